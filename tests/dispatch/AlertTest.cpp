#include "DispatchTest.h"
#include "dispatch/QNNotificationNames.h"
#include "ui/MyStateButton.h"
#include "ui/QNAlertWindowController.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNMeetingAlertView.h"

#include <QApplication>
#include <QTest>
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
