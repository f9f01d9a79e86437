// A private chat the windowed client writes while its engine reconnects to
// a meeting service that was killed, to a bot that does not come back to the
// service started again: once the reconnect window after the rejoin has
// passed, the sender's chat says that it was not sent, once.

#include "BotProcess.h"
#include "MeetingFixture.h"
#include "TestSupport.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "meeting/chat/QNChatTextView.h"
#include "meeting/chat/QNChatWindowController.h"
#include "meeting/chat/QNMeetingChatView.h"
#include "records/VLChatMessageInfo.h"

#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

struct ReconnectWindow {
    ~ReconnectWindow() { qunsetenv("NK_RECONNECT_WINDOW_MS"); }
};

QStringList failureLines(const QNMeetingChatView& panel) {
    QStringList lines;
    for (const auto& info : panel.chatAllList())
        if (info->messageType() == VLChatMessageInfo::kSystem) lines << info->chatContent().join(QString());
    return lines;
}

}  // namespace

TEST(ChatOverARestart, APrivateChatWhoseReceiverDoesNotComeBackGetsOneFailureLine) {
    ReconnectWindow restoreTheWindow;
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("林一"), nk::test::MeetingFixture::attendeePassword())) << meeting.failure().toStdString();
    auto* controller = qobject_cast<QNChatWindowController*>(QNMeetingDelegate::sharedInstance()->chatWindowController());
    ASSERT_TRUE(controller && controller->chatView());
    QNMeetingChatView* panel = controller->chatView();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    nk::test::BotProcess& bot = meeting.addBot(QStringLiteral("听众"), {QStringLiteral("--leave-after"), QStringLiteral("600")});
    const qint64 botId = bot.joinedUserId();
    ASSERT_NE(botId, 0) << bot.errors().toStdString();
    ASSERT_TRUE(nk::test::waitFor([&] { return center->getUserSessionByID(botId) != nullptr; }, 30000));

    meeting.service().stop(true);
    bot.kill();
    ASSERT_TRUE(nk::test::waitFor([&] { return panel->reconnecting(); }, 30000)) << "the client lost the service";
    // Read at the rejoin: the reconnection under way keeps its own window.
    qputenv("NK_RECONNECT_WINDOW_MS", "1500");
    // The panel's send, as Return runs it, to the bot.
    const QString text = QStringLiteral("仅给听众");
    panel->setSendTargetID(botId);
    panel->textInputView()->textCursor().insertText(text);
    panel->textInputViewChatSendButtonDidPress();
    ASSERT_EQ(panel->sentWhileReconnecting().size(), 1) << "the chat waits in the engine";
    ASSERT_TRUE(meeting.service().restart(true)) << meeting.service().log().toStdString();

    EXPECT_TRUE(nk::test::waitFor([&] { return !failureLines(*panel).isEmpty(); }, 60000))
        << meeting.client().log.lines().filter(QStringLiteral("chat")).join('\n').toStdString();
    EXPECT_FALSE(panel->reconnecting()) << "back in the new meeting";
    // Heartbeats past the line: a participant who joins now is seen.
    nk::test::BotProcess& later = meeting.addBot(QStringLiteral("后来"), {QStringLiteral("--leave-after"), QStringLiteral("600")});
    const qint64 laterId = later.joinedUserId();
    ASSERT_NE(laterId, 0) << later.errors().toStdString();
    EXPECT_TRUE(nk::test::waitFor([&] { return center->getUserSessionByID(laterId) != nullptr; }, 30000));
    EXPECT_EQ(failureLines(*panel), QStringList{QStringLiteral("私聊消息发送失败，请稍后重试：") + text});
}
