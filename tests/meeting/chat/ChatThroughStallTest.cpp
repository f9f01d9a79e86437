// What a person types into the chat while the meeting service stands still
// (SIGSTOP) for 15 s: six messages, each typed and sent with Return through
// the X server 2.5 s after the one before, from the moment the service stops.
// The first go out on the connection the engine still holds, the later ones
// while the client gives up the silent service and reconnects; each leaves
// the input at once, and a bot hears all six once, in the order typed, when
// the service runs again. A message sent while the client reconnects to a
// meeting that then ends gets a line in the chat saying it was not sent.
// Past the bound of what the engine keeps of its requests (lowered to 64
// for the test), a message typed while it reconnects is refused: the target selector says so, the keyboard stays in the input and
// the text with it, and what is typed next follows it there. Run on an X
// server of the test's own under openbox.

#include "ChatHeard.h"
#include "ChatPerson.h"
#include "EventRecord.h"
#include "MeetingFixture.h"
#include "PersonInMeeting.h"
#include "StderrCapture.h"
#include "TestSupport.h"
#include "XPerson.h"
#include "XScreen.h"
#include "bridge/QNMeetingManager.h"
#include "dispatch/QNMeetingDelegate.h"
#include "meeting/chat/QNChatPopupButton.h"
#include "meeting/chat/QNChatTextView.h"
#include "meeting/chat/QNChatWindowController.h"
#include "meeting/chat/QNMeetingChatView.h"
#include "records/VLChatMessageInfo.h"
#include "records/VLTransferString.h"
#include "ui/QNDismissPopoverController.h"
#include "ui/QNMeetingAlertView.h"
#include "ui/MyStateButton.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QRegularExpression>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

namespace person = nk::test::person;
namespace xs = nk::test::xscreen;

constexpr uint32_t kReturn = 0xff0d;
constexpr int kMessages = 6;
constexpr int kEveryMs = 2500;
constexpr int kStallMs = 15000;

// Run by OwnScreen.ChatThroughStall on an X server of its own.
class ChatThroughStall : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.ChatThroughStall";
        ASSERT_TRUE(person::available()) << "the X server's test extension";
    }
};

TEST_F(ChatThroughStall, SixMessagesTypedThroughAFifteenSecondStallReachABotOnceInOrder) {
    nk::test::MeetingFixture meeting;
    QNChatWindowController* controller = nk::chattest::joinAsAttendee(meeting);
    ASSERT_TRUE(controller);
    QNMeetingChatView* panel = controller->chatView();
    ASSERT_TRUE(panel);
    nk::test::BotProcess& bot = meeting.addBot(QStringLiteral("听众"), {QStringLiteral("--leave-after"), QStringLiteral("600")});
    ASSERT_NE(bot.joinedUserId(), 0) << bot.errors().toStdString();
    nk::chattest::openChatWindow(meeting, controller);
    if (HasFatalFailure()) return;
    QNChatTextView* input = panel->textInputView();
    nk::chattest::clickInto(input);
    if (HasFatalFailure()) return;

    // What the bot heard of these messages, in order.
    auto heard = [&] {
        QStringList texts;
        for (const QString& line : bot.lines()) {
            const nk::test::EventRecord record = nk::test::EventRecord::parse(line);
            const QString text = record.args.value("text").toString();
            if (record.event == QLatin1String("OnChatMessage") && text.contains(QLatin1String("stall"))) texts << text;
        }
        return texts;
    };
    QStringList typed;
    meeting.service().freeze(true);
    QElapsedTimer stall;
    stall.start();
    for (int i = 0; i < kMessages; ++i) {
        SCOPED_TRACE(i);
        while (stall.elapsed() < qint64(i) * kEveryMs) person::settle(20);
        // The client's banners may have taken the keyboard: the person clicks back into the input.
        if (!input->hasFocus()) nk::chattest::clickInto(input);
        if (HasFatalFailure()) break;
        const QString text = QStringLiteral("stall %1 at %2 ms").arg(i + 1).arg(stall.elapsed());
        person::type(text);
        ASSERT_TRUE(nk::test::waitFor([&] { return input->toRawText() == text; })) << input->toRawText().toStdString();
        person::tap(kReturn);
        // Taken at once, also while the client reconnects: nothing stays in the input.
        EXPECT_TRUE(nk::test::waitFor([&] { return input->toRawText().isEmpty(); }, 5000))
            << "left in the input: " << input->toRawText().toStdString();
        input->clear();
        typed << VLTransferString::getChatPlainText({VLChatRun{text, {}}});
    }
    while (stall.elapsed() < kStallMs) person::settle(50);
    meeting.service().freeze(false);

    EXPECT_TRUE(nk::test::waitFor([&] { return heard().size() >= kMessages; }, 60000))
        << "the bot heard " << heard().join(" | ").toStdString() << "\n"
        << meeting.client().log.lines().filter(QStringLiteral("chat")).join('\n').toStdString();
    // Once each, in the order typed; give a duplicate time to come.
    person::settle(2000);
    EXPECT_EQ(heard().join(" | ").toStdString(), typed.join(" | ").toStdString());
    // The list shows them as mine, and no line says one was not sent.
    int mine = 0;
    for (const auto& info : panel->chatAllList()) {
        EXPECT_NE(info->messageType(), VLChatMessageInfo::kSystem) << info->chatContent().join(QString()).toStdString();
        if (info->messageType() == VLChatMessageInfo::kSentByMe) ++mine;
    }
    EXPECT_EQ(mine, kMessages);
    EXPECT_TRUE(panel->sentWhileReconnecting().isEmpty());
    controller->window()->close();
}

// A message sent while the client reconnects to a service that stays
// stopped past the engine's reconnect window: the meeting ends, and the chat
// says under the message that it was not sent.
TEST_F(ChatThroughStall, AMessageSentWhileReconnectingToAMeetingThatEndsSaysSoInTheChat) {
    qputenv("NK_RECONNECT_WINDOW_MS", "4000");
    nk::test::MeetingFixture meeting;
    QNChatWindowController* controller = nk::chattest::joinAsAttendee(meeting);
    ASSERT_TRUE(controller);
    int quits = 0;
    meeting.client().delegate.setQuitApplication([&quits] { ++quits; });
    QPointer<QNMeetingChatView> panel = controller->chatView();
    ASSERT_TRUE(panel);
    nk::chattest::openChatWindow(meeting, controller);
    if (HasFatalFailure()) return;
    QNChatTextView* input = panel->textInputView();
    nk::chattest::clickInto(input);
    if (HasFatalFailure()) return;

    meeting.service().freeze(true);
    const bool reconnecting = nk::test::waitFor([&] { return panel && panel->reconnecting(); }, 30000);
    EXPECT_TRUE(reconnecting) << "the client gave up the silent service";
    if (reconnecting && !input->hasFocus()) nk::chattest::clickInto(input);
    const QString text = QStringLiteral("never sent");
    if (reconnecting && !HasFatalFailure()) {
        person::type(text);
        EXPECT_TRUE(nk::test::waitFor([&] { return input->toRawText() == text; }));
        // The time-out alert that follows the end is answered as a person does, with its button.
        person::pressOnceShown(
            []() -> QWidget* {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* alert = w->isVisible() ? w->findChild<QNMeetingAlertView*>() : nullptr) return alert->defaultButton();
                return nullptr;
            },
            nullptr, 30000);
        person::tap(kReturn);
        EXPECT_TRUE(nk::test::waitFor([&] { return input->toRawText().isEmpty(); }, 5000));
    }
    auto unsentLine = [&] {
        if (!panel) return QString();
        for (const auto& info : panel->chatAllList())
            if (info->messageType() == VLChatMessageInfo::kSystem) return info->chatContent().join(QString());
        return QString();
    };
    const bool said = nk::test::waitFor([&] { return !unsentLine().isEmpty(); }, 30000);
    meeting.service().freeze(false);
    qunsetenv("NK_RECONNECT_WINDOW_MS");
    ASSERT_TRUE(said) << "no line in the chat";
    // The system's own words for a failed send, then what was not sent (its spaces as the chat shows them).
    EXPECT_TRUE(unsentLine().startsWith(QStringLiteral("群聊消息发送失败，请稍后重试：never"))) << unsentLine().toStdString();
    EXPECT_TRUE(unsentLine().endsWith(QStringLiteral("sent"))) << unsentLine().toStdString();
    EXPECT_TRUE(nk::test::waitFor([&] { return quits >= 1; }, 15000)) << "the run ends after the alert";
}

// Run by OwnScreen.ChatPastTheHeldBound on an X server of its own.
class ChatPastTheHeldBound : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.ChatPastTheHeldBound";
        ASSERT_TRUE(person::available()) << "the X server's test extension";
        // The engines give up the silent service sooner, which leaves the stall's time for typing.
        qputenv("NK_RELAY_SILENCE_MS", "3000");
        // What the engine keeps of its requests, typed messages among them, at most.
        qputenv("NK_KEPT_REQUESTS_MAX", "64");
        // The engine's trace, which names each request's number and the service's pongs.
        QNMeetingManager::sharedInstance()->setLogLevel(3);
    }
    void TearDown() override {
        QNMeetingManager::sharedInstance()->setLogLevel(2);
        qunsetenv("NK_RELAY_SILENCE_MS");
        qunsetenv("NK_KEPT_REQUESTS_MAX");
    }
};

constexpr int kHeldBound = 64;
constexpr int kTyped = 70;
constexpr int kHeldStallMs = 26000;
constexpr double kAlike = 0.8;
const QString kPublicFailed = QStringLiteral("群聊消息发送失败，请稍后重试");

// The send failure the selector shows, while it shows.
QNDismissPopoverController* failureShown(QNMeetingChatView* panel) {
    QNDismissPopoverController* up = panel->chatTargetSelector()->popoverController();
    if (!up || !up->popoverController() || !up->popoverController()->isPopoverVisible() || !up->dismissView()) return nullptr;
    return up->dismissView()->text() == kPublicFailed ? up : nullptr;
}

TEST_F(ChatPastTheHeldBound, SeventyMessagesTypedWhileReconnectingSendSixtyFourAndTheInputKeepsTheRest) {
    nk::test::MeetingFixture meeting;
    // The engine's own lines, its trace among them.
    nk::test::StderrCapture engineLog;
    QNChatWindowController* controller = nk::chattest::joinAsAttendee(meeting);
    ASSERT_TRUE(controller);
    QNMeetingChatView* panel = controller->chatView();
    ASSERT_TRUE(panel);
    nk::test::BotProcess& bot = meeting.addBot(QStringLiteral("听众"), {QStringLiteral("--leave-after"), QStringLiteral("600")});
    ASSERT_NE(bot.joinedUserId(), 0) << bot.errors().toStdString();
    nk::chattest::openChatWindow(meeting, controller);
    if (HasFatalFailure()) return;
    QWidget* chatWindow = controller->window();
    QNChatTextView* input = panel->textInputView();
    nk::chattest::clickInto(input);
    if (HasFatalFailure()) return;
    // The keys a person types go to the chat window, and in it to the input.
    auto typesIntoTheInput = [&] { return xs::inputFocus() == xs::Window(chatWindow->winId()) && input->hasFocus(); };
    auto whereTheKeysGo = [&] {
        return QStringLiteral("the X server's focus is on %1 (the chat window is %2); the input %3 the keyboard")
            .arg(xs::inputFocus())
            .arg(chatWindow->winId())
            .arg(input->hasFocus() ? QStringLiteral("has") : QStringLiteral("has not"))
            .toStdString();
    };

    // What the client sent so far the service has said it handled, so that the bound is the typed messages' alone.
    ASSERT_TRUE(nk::test::waitFor([&] { return nk::test::traceSaysAllHandled(engineLog.text()); }, 20000))
        << "no pong said the service handled what the client sent";
    // The service stands still; once the client has given it up, every message waits for the rejoin.
    meeting.service().freeze(true);
    QElapsedTimer stall;
    stall.start();
    ASSERT_TRUE(nk::test::waitFor([&] { return panel->reconnecting(); }, 20000)) << "the client gave up the silent service";
    ASSERT_TRUE(typesIntoTheInput()) << whereTheKeysGo();

    QStringList sent;
    QString kept;
    QPointer<QNDismissPopoverController> failure;
    for (int i = 1; i <= kTyped; ++i) {
        SCOPED_TRACE(i);
        const QString text = QStringLiteral("m%1 ").arg(i);
        person::type(text);
        ASSERT_TRUE(nk::test::waitFor([&] { return input->toRawText() == kept + text; }))
            << "the input holds \"" << input->toRawText().toStdString() << "\"; " << whereTheKeysGo();
        person::tap(kReturn);
        if (i <= kHeldBound) {
            ASSERT_TRUE(nk::test::waitFor([&] { return input->toRawText().isEmpty(); }, 5000))
                << "left in the input: " << input->toRawText().toStdString();
            sent << VLTransferString::getChatPlainText({VLChatRun{text, {}}});
            continue;
        }
        // Refused at once: a new failure at the selector, the text kept, the keyboard where it was.
        QPointer<QNDismissPopoverController> before = failure;
        ASSERT_TRUE(nk::test::waitFor([&] {
            failure = failureShown(panel);
            return failure && failure != before;
        }, 5000)) << "no send failure at the selector";
        kept += text;
        person::settle(100);
        EXPECT_EQ(input->toRawText().toStdString(), kept.toStdString());
        EXPECT_TRUE(typesIntoTheInput()) << whereTheKeysGo();
    }
    // Typed on without Return, while the failure still shows.
    person::type(QStringLiteral("tail"));
    kept += QStringLiteral("tail");
    EXPECT_TRUE(nk::test::waitFor([&] { return input->toRawText() == kept; })) << input->toRawText().toStdString();
    EXPECT_TRUE(failureShown(panel)) << "the failure shows";
    EXPECT_TRUE(typesIntoTheInput()) << whereTheKeysGo();
    // The input shows it all, as the X server shows it.
    QImage shot;
    double score = 0;
    const bool shown = nk::test::waitFor(
        [&] {
            xs::sync();
            shot = xs::readScreen(person::placeOf(input, person::Still::WindowOnly));
            score = xs::findText(shot, kept, input->document()->defaultFont()).score;
            return score >= kAlike;
        },
        5000);
    QDir().mkpath(QStringLiteral("screenshots"));
    shot.save(QStringLiteral("screenshots/chat-past-the-held-bound.png"));
    EXPECT_TRUE(shown) << "the input does not show \"" << kept.toStdString() << "\" (score " << score << ")";

    while (stall.elapsed() < kHeldStallMs) person::settle(50);
    meeting.service().freeze(false);

    // The 64 reach the bot once each, in order; back in the meeting, Return sends what the input kept.
    auto heard = [&] { return nk::chattest::heardBy(bot).filter(QRegularExpression(QStringLiteral("^m\\d+"))); };
    EXPECT_TRUE(nk::test::waitFor([&] { return heard().size() >= kHeldBound; }, 60000)) << heard().join(u'|').toStdString();
    ASSERT_TRUE(nk::test::waitFor([&] { return !panel->reconnecting(); }, 30000));
    if (!input->hasFocus()) nk::chattest::clickInto(input);
    person::tap(kReturn);
    EXPECT_TRUE(nk::test::waitFor([&] { return input->toRawText().isEmpty(); }, 5000)) << input->toRawText().toStdString();
    sent << VLTransferString::getChatPlainText({VLChatRun{kept, {}}});
    EXPECT_TRUE(nk::test::waitFor([&] { return heard().size() > kHeldBound; }, 20000)) << heard().join(u'|').toStdString();
    person::settle(1000);
    EXPECT_EQ(heard().join(u'|').toStdString(), sent.join(u'|').toStdString());
    controller->window()->close();
}

}  // namespace

TEST(OwnScreen, ChatPastTheHeldBound) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("ChatPastTheHeldBound.*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

TEST(OwnScreen, ChatThroughStall) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    // The meeting that ends ends the run, as it ends the client's: that test
    // has a process of its own.
    const QString ended = QStringLiteral("ChatThroughStall.AMessageSentWhileReconnectingToAMeetingThatEnds*");
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("ChatThroughStall.*:-") + ended, true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
    const xs::OwnServerRun alone = xs::runOnOwnXServer(ended, true);
    EXPECT_TRUE(alone.passed) << alone.output.toStdString();
}
