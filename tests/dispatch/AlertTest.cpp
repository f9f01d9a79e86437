#include "DispatchTest.h"
#include "XPerson.h"
#include "XScreen.h"
#include "dispatch/QNNotificationNames.h"
#include "ui/MyStateButton.h"
#include "ui/QNAlertWindowController.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNMeetingAlertView.h"

#include <QApplication>
#include <QTest>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <LqRoutine/RoomCodes.h>

namespace {

// The live alert window (the newest when several are open).
QNMeetingAlertView* openAlert() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            if (auto* view = w->findChild<QNMeetingAlertView*>()) return view;
    return nullptr;
}

// Answers the next modal alert with `act` on the first turn inside its run.
void answerInside(std::function<void(QNMeetingAlertView*)> act) {
    QTimer::singleShot(0, [act] {
        QNMeetingAlertView* view = openAlert();
        ASSERT_NE(view, nullptr);
        act(view);
    });
}

}  // namespace

TEST_F(DispatchTest, ModalAlertCodesReachTheCompletionBeforeTheCallReturns) {
    QWidget parent;
    parent.resize(400, 300);
    parent.show();
    struct Case {
        const char* what;
        std::function<void(QNMeetingAlertView*)> act;
        qint64 code;
    } cases[] = {
        {"Return", [](QNMeetingAlertView* v) { QTest::keyClick(v, Qt::Key_Return); }, -1000},
        {"keypad Enter", [](QNMeetingAlertView* v) { QTest::keyClick(v, Qt::Key_Enter, Qt::KeypadModifier); }, -1000},
        {"Escape", [](QNMeetingAlertView* v) { QTest::keyClick(v, Qt::Key_Escape); }, 0},
        {"second button", [](QNMeetingAlertView* v) { v->alternateButtonDidPressed(nullptr); }, -1001},
        {"third button", [](QNMeetingAlertView* v) { v->otherButtonDidPressed(nullptr); }, -1002},
    };
    for (const Case& c : cases) {
        std::vector<qint64> codes;
        answerInside(c.act);
        dispatch->showWindowAlertModelMessage(QStringLiteral("温馨提示"), QStringLiteral("会议已结束"),
                                              {"确认", "取消", "稍后", "不用"},
                                              [&codes](qint64 code) { codes.push_back(code); }, &parent);
        EXPECT_EQ(codes, std::vector<qint64>{c.code}) << c.what;
    }
}

TEST_F(DispatchTest, FourTitlesShowThreeButtonsAndTheWarningColoursTheBody) {
    QWidget parent;
    parent.show();
    std::vector<qint64> codes;
    dispatch->showWindowAlertSheetWarning(QStringLiteral("温馨提示"), QStringLiteral("上传失败"),
                                          {"一", "二", "三", "四"}, [&codes](qint64 c) { codes.push_back(c); },
                                          &parent, true);
    EXPECT_TRUE(codes.empty()) << "a sheet returns before the answer";
    QNMeetingAlertView* view = openAlert();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->strDefault, QStringLiteral("一"));
    EXPECT_EQ(view->strAlternate, QStringLiteral("二"));
    EXPECT_EQ(view->strOther, QStringLiteral("三"));
    EXPECT_EQ(view->informativeView()->textColor(), QNMeetingDelegate::alertWarningColor());
    EXPECT_NE(view->messageView()->textColor(), QNMeetingDelegate::alertWarningColor());
    view->defaultButtonDidPressed(nullptr);
    drain();
    EXPECT_EQ(codes, std::vector<qint64>{-1000}) << "once, later";
}

TEST_F(DispatchTest, AlertParentIsTheLoginWindowOutsideAMeeting) {
    // No login window class is registered yet: outside a meeting there is
    // no parent and nothing is shown.
    center->setMyUserID(0);
    EXPECT_EQ(dispatch->defualtModalWindow(), nullptr);
    bool called = false;
    dispatch->showMainWindowAlertModelMessage(QStringLiteral("温馨提示"), QStringLiteral("x"), {"确认"},
                                              [&called](qint64) { called = true; });
    EXPECT_FALSE(called) << "a refused presentation never calls the completion";
    drain();
    EXPECT_EQ(QNAlertWindowController::liveAlertCount(), 0) << "and leaves no alert behind";
    center->setMyUserID(7);
    EXPECT_EQ(dispatch->defualtModalWindow(), dispatch->mainMeetingWindowController()->window());
}

TEST_F(DispatchTest, EventsReportedDuringAModalAlertArePostedBeforeTheAnswer) {
    QWidget parent;
    parent.show();
    dispatch->installBroadcastManagerEventDelegate(dispatch);
    record(QNNotificationName::didSetStatus);
    std::size_t postsBeforeAnswer = 0;
    answerInside([this, &postsBeforeAnswer](QNMeetingAlertView* view) {
        STATE paused;
        paused.SetPause();
        manager->OnRoomPublish(paused);
        // Answered once the report has been handled inside the modal run.
        QTimer::singleShot(0, [this, view, &postsBeforeAnswer] {
            QTimer::singleShot(0, [this, view, &postsBeforeAnswer] {
                postsBeforeAnswer = posts.size();
                QTest::keyClick(view, Qt::Key_Return);
            });
        });
    });
    std::vector<qint64> codes;
    dispatch->showWindowAlertModelMessage(QStringLiteral("温馨提示"), QStringLiteral("x"), {"确认"},
                                          [&codes](qint64 code) { codes.push_back(code); },
                                          &parent);
    EXPECT_EQ(codes, std::vector<qint64>{-1000});
    EXPECT_EQ(postsBeforeAnswer, 1u);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].object->value("status").toString(), QStringLiteral("3"));
}

// The keys a person presses on a modal alert, through the X server (XTEST) to
// the window that holds the keyboard, on an X server of the test's own under
// openbox: Return and keypad Enter answer -1000, Escape 0. An alert that
// does not answer within 10 s is closed by the test with no code, so a
// key that does nothing fails here in seconds instead of holding the test.
TEST_F(DispatchTest, KeysThroughTheXServerAnswerAModalAlert) {
    namespace xs = nk::test::xscreen;
    namespace person = nk::test::person;
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by AlertOnScreen.UnderAWindowManager";
    ASSERT_TRUE(person::available());
    QWidget parent;
    parent.resize(400, 300);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    const struct {
        const char* what;
        uint32_t keysym;
        qint64 code;
    } cases[] = {{"keypad Enter", 0xff8d, -1000}, {"Return", 0xff0d, -1000}, {"Escape", 0xff1b, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<qint64> codes;
        bool pressed = false, closedByTest = false;
        QElapsedTimer clock, sincePress;
        clock.start();
        QTimer person_;
        person_.setInterval(50);
        QObject::connect(&person_, &QTimer::timeout, [&] {
            QNMeetingAlertView* view = openAlert();
            if (!view) return;
            // Once it holds the keyboard; again while it stays (the window
            // manager may still have been giving it the focus): a key that
            // does nothing never answers it.
            if (view->window()->isActiveWindow() && (!pressed || sincePress.elapsed() > 2000) &&
                clock.elapsed() < 8000) {
                pressed = true;
                sincePress.start();
                person::tap(c.keysym);
                return;
            }
            if (clock.elapsed() > 10000) {
                person_.stop();
                closedByTest = true;
                view->window()->close();
            }
        });
        person_.start();
        dispatch->showWindowAlertModelMessage(QStringLiteral("温馨提示"), QStringLiteral("会议已结束"), {"确认", "取消"},
                                              [&codes](qint64 code) { codes.push_back(code); }, &parent);
        person_.stop();
        EXPECT_TRUE(pressed) << "the alert never held the keyboard";
        EXPECT_FALSE(closedByTest) << "the key did not answer the alert";
        EXPECT_EQ(codes, std::vector<qint64>{c.code});
        drain();
    }
}

TEST(AlertOnScreen, UnderAWindowManager) {
    namespace xs = nk::test::xscreen;
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("DispatchTest.KeysThroughTheXServer*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}
