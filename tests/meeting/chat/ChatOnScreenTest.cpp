// The chat window as a person uses it, on an X server of the test's own
// under openbox, in a meeting of a meeting service of the test's own with a
// bot that listens; every press and key goes through the X server (XTEST),
// and what the window shows is read from the X server's screen. The test
// program runs in the zone Asia/Shanghai (its CTest environment), so local
// time is not UTC: the time row above a message shows the local time. The
// input's caret stands inside the input's margin, before and after a
// message went; closing the chat window takes it off the screen.

#include "MeetingFixture.h"
#include "TestSupport.h"
#include "XPerson.h"
#include "XScreen.h"
#include "dispatch/QNMeetingDelegate.h"
#include "meeting/chat/QNChatTextView.h"
#include "meeting/chat/QNMeetingChatView.h"
#include "meeting/chat/QNMeetingTimeCell.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

namespace xs = nk::test::xscreen;
namespace person = nk::test::person;

QPoint centreOf(const QWidget* w) { return person::middleOf(w); }

QImage readWidget(const QWidget* w) {
    xs::sync();
    return xs::readScreen(person::placeOf(w, person::Still::WindowOnly));
}

void saveShot(const QImage& image, const QString& name) {
    QDir().mkpath(QStringLiteral("screenshots"));
    image.save(QStringLiteral("screenshots/%1.png").arg(name));
}

// The x of the input's caret on the screen: the leftmost column of the
// input's viewport holding a dark vertical run of at least 10 pixels (the
// input is white and empty); -1 while none shows (the caret blinks).
int caretOnScreen(QNChatTextView* input) {
    QWidget* viewport = input->viewport();
    const QImage image = readWidget(viewport);
    for (int x = 0; x < image.width() / 2; ++x) {
        int run = 0, best = 0;
        for (int y = 0; y < image.height(); ++y) {
            run = qGray(image.pixel(x, y)) < 100 ? run + 1 : 0;
            best = std::max(best, run);
        }
        if (best >= 10) return x;
    }
    return -1;
}

bool mapped(qint64 pid, QWidget* window) {
    xs::sync();
    const std::vector<xs::Window> windows = xs::windowsOfProcess(pid);
    return std::find(windows.begin(), windows.end(), xs::Window(window->winId())) != windows.end();
}

}  // namespace

TEST(ChatOnScreen, TheTimeRowIsLocalTheCaretStaysInTheMarginAndClosingTakesTheWindowAway) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by ChatOnScreen.UnderAWindowManager";
    ASSERT_TRUE(person::available());
    ASSERT_EQ(QDateTime::currentDateTime().offsetFromUtc(), 8 * 3600) << "the test runs in Asia/Shanghai";
    nk::test::MeetingFixture meeting;
    nk::test::BotProcess& bot = meeting.addBot(QStringLiteral("听众"));
    ASSERT_NE(bot.joinedUserId(), 0);
    ASSERT_TRUE(meeting.join(QStringLiteral("说话者"), nk::test::MeetingFixture::attendeePassword()))
        << meeting.failure().toStdString();
    QNMeetingWindowView2* view = meeting.meetingView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));

    // 聊天 opens the chat window.
    QNMeetingDelegate* dispatch = QNMeetingDelegate::sharedInstance();
    auto* panel = qobject_cast<QNMeetingChatView*>(dispatch->chatView());
    ASSERT_NE(panel, nullptr);
    QWidget* chatWindow = panel->window();
    const qint64 pid = QCoreApplication::applicationPid();
    // Until 聊天 is pressed the chat window is not on the screen.
    EXPECT_FALSE(mapped(pid, chatWindow)) << "the chat window is mapped before 聊天 was pressed";
    person::pressOn(view->leftToolBarView()->chatItem()->leftBaseButton());
    ASSERT_TRUE(nk::test::waitFor([&] { return chatWindow->isVisible(); }, 10000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(chatWindow));
    EXPECT_TRUE(nk::test::waitFor([&] { return mapped(pid, chatWindow); }, 10000));

    // A click into the input: the caret stands inside its margin.
    QNChatTextView* input = panel->textInputView();
    const int margin = int(input->textContainerInset().width());
    ASSERT_GT(margin, 0);
    person::pressOn(input);
    ASSERT_TRUE(nk::test::waitFor([&] { return input->hasFocus(); }, 5000));
    int caret = -1;
    EXPECT_TRUE(nk::test::waitFor([&] { return (caret = caretOnScreen(input)) >= 0; }, 10000)) << "no caret shows";
    saveShot(readWidget(input), QStringLiteral("chat-input-caret"));
    EXPECT_GE(caret, margin - 1) << "the caret stands at x " << caret;

    // A message typed and sent with Return.
    const QString text = QStringLiteral("现在几点");
    person::type(text);
    person::tap(0xff0d);
    ASSERT_TRUE(bot.waitFor(QStringLiteral("OnChatMessage"), QJsonObject{{"text", text}}, 15000));
    ASSERT_TRUE(nk::test::waitFor([&] { return input->toPlainText().isEmpty(); }, 5000));
    // The input emptied: its caret is still inside the margin.
    caret = -1;
    EXPECT_TRUE(nk::test::waitFor([&] { return (caret = caretOnScreen(input)) >= 0; }, 10000)) << "no caret shows";
    EXPECT_GE(caret, margin - 1) << "after sending, the caret stands at x " << caret;

    // The time row above it: local time, as the screen shows it.
    QNMeetingTimeCell* time = nullptr;
    ASSERT_TRUE(nk::test::waitFor([&] {
        panel->reloadData();
        time = panel->getChatTimeItem(panel->chatTableView(), 0);
        return time && time->isVisible() && time->timeCellDate().isValid();
    }, 10000));
    const QDateTime when = time->timeCellDate();
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    const QString local = chinese.toString(when.toLocalTime(), QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    const QString utc = chinese.toString(when.toUTC(), QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    ASSERT_NE(local, utc);
    EXPECT_EQ(time->timeTextLabel()->text().toStdString(), local.toStdString()) << "UTC reads " << utc.toStdString();
    saveShot(readWidget(time), QStringLiteral("chat-time-row"));

    // The meeting window clicked, then 聊天 again: the chat window stands
    // above the meeting window.
    QWidget* meetingWindow = view->window();
    person::click(person::middleOf(meetingWindow));
    auto above = [&] {
        xs::sync();
        const std::vector<xs::Window> order = xs::stackingOrder();
        const auto chatAt = std::find(order.begin(), order.end(), xs::Window(chatWindow->winId()));
        const auto meetingAt = std::find(order.begin(), order.end(), xs::Window(meetingWindow->winId()));
        return chatAt != order.end() && meetingAt != order.end() && chatAt > meetingAt;
    };
    person::pressOn(view->leftToolBarView()->chatItem()->leftBaseButton());
    EXPECT_TRUE(nk::test::waitFor(above, 10000)) << "the chat window stays behind the meeting window";

    // The window's close button: the chat window leaves the screen.
    xs::closeAsWindowManager(xs::Window(chatWindow->winId()));
    EXPECT_TRUE(nk::test::waitFor([&] { return !chatWindow->isVisible(); }, 10000));
    EXPECT_TRUE(nk::test::waitFor([&] { return !mapped(pid, chatWindow); }, 10000)) << "the chat window is still mapped";
    // 聊天 brings it back.
    person::pressOn(view->leftToolBarView()->chatItem()->leftBaseButton());
    EXPECT_TRUE(nk::test::waitFor([&] { return chatWindow->isVisible() && mapped(pid, chatWindow); }, 10000));
}

TEST(ChatOnScreen, UnderAWindowManager) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("ChatOnScreen.TheTimeRow*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}
