// Chat events: the envelope of a received message, the permission popover
// following the latest state, and the notifications' payloads.

#include "DispatchTest.h"
#include "dispatch/QNNotificationNames.h"
#include "records/VLChatMessage.h"
#include "records/VLChatMessageInfo.h"
#include "records/VLRichParserEvent.h"
#include "records/VLUserInfo.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

std::shared_ptr<VLUserInfo> user(qint64 id, const QString& name) {
    auto info = std::make_shared<VLUserInfo>();
    info->setUserID(id);
    info->setUserName(name);
    return info;
}

// The text is set as rich text, so markup such as SPAN tags is still in it when the envelope is
// built.
std::shared_ptr<VLChatMessage> message(const QString& text) {
    auto m = std::make_shared<VLChatMessage>();
    m->setRichText(text);
    return m;
}

}  // namespace

class ChatEventTest : public DispatchTest {};

TEST_F(ChatEventTest, EnvelopePartiesFollowTheType) {
    center->setMyUserID(7);
    // One row gives the type and the two parties passed in, then the sender and receiver the
    // envelope must show. The parties passed in are not always the ones shown.
    struct Case {
        qint64 type;
        std::shared_ptr<VLUserInfo> from, to;
        qint64 senderID;
        QString senderName;
        qint64 receiverID;
        QString receiverName;
    };
    // With my ID 7, types 1 and 3 go from the sender to me. Type 2 goes to everyone as receiver 0,
    // even though B is passed. Type 4 is my own message, so the sender is 7 and A is ignored. Type
    // 5 replaces the sender with -100. A null sender gives ID 0 and an empty name, not a failure.
    const Case cases[] = {
        {1, user(42, "A"), nullptr, 42, "A", 7, "我"},
        {2, user(42, "A"), user(9, "B"), 42, "A", 0, "所有人"},
        {3, user(42, "A"), nullptr, 42, "A", 7, "我"},
        {4, user(42, "A"), user(9, "B"), 7, "我", 9, "B"},
        {5, user(42, "A"), nullptr, -100, "系统消息", 7, "我"},
        {1, nullptr, nullptr, 0, "", 7, "我"},
    };
    for (const Case& c : cases) {
        const QDateTime before = QDateTime::currentDateTime();
        auto info = dispatch->receiveChatMessage(message("<SPAN>hi</SPAN>"), c.from, c.to, c.type);
        ASSERT_TRUE(info) << c.type;
        EXPECT_EQ(info->messageType(), c.type);
        EXPECT_EQ(info->senderUserID(), c.senderID) << c.type;
        EXPECT_EQ(info->senderUserName(), c.senderName) << c.type;
        EXPECT_EQ(info->receiveUserID(), c.receiverID) << c.type;
        EXPECT_EQ(info->receiveUserName(), c.receiverName) << c.type;
        EXPECT_EQ(info->strID(), QString::number(info->idValue()));
        EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(info->receiveTime()).hasMatch());
        EXPECT_EQ(info->receiveTime(), info->sendDate().toString("HH:mm:ss"));
        // The second of slack allows for a send date that is slightly earlier than the time taken
        // before the call.
        EXPECT_GE(info->sendDate(), before.addSecs(-1));
        // The tags are gone from the parsed content, which is a list of pieces and not one string.
        EXPECT_EQ(info->chatContent(), QStringList{"hi"});
    }
    // Types outside 1 to 5 give a null result; 0 and 6 are the values right next to that range.
    for (qint64 type : {0, 6, -1})
        EXPECT_FALSE(dispatch->receiveChatMessage(message("hi"), user(42, "A"), nullptr, type)) << type;
}

TEST_F(ChatEventTest, AReceivedBodyLongerThanAnyInputWritesIsCutWithTheMark) {
    const QString body = QStringLiteral("<SPAN>") + QString(100000, u'x') + QStringLiteral("</SPAN>");
    auto info = dispatch->receiveChatMessage(message(body), user(42, "A"), nullptr, 2);
    ASSERT_TRUE(info);
    // Of the 100000 characters the first 512 stay as one entry, and the cut mark follows as an
    // entry of its own.
    EXPECT_EQ(info->chatContent(), (QStringList{QString(512, u'x'), VLRichParserEvent::cutMark()}));
    // The message itself is kept whole.
    EXPECT_EQ(info->chatMessage()->richText(), body);
}

TEST_F(ChatEventTest, MessageNotificationsCarryTheRecordsAndTheEnvelope) {
    center->setMyUserID(7);
    const QString names[] = {QString::fromLatin1(QNNotificationName::didReceivePublicMessageFromUser),
                             QString::fromLatin1(QNNotificationName::didReceivePrivateMessageFromUser),
                             QString::fromLatin1(QNNotificationName::didReceivePanelistMessageFromUser)};
    for (const QString& name : names) record(name);
    auto from = user(42, "A");
    auto msg = message("hello");
    dispatch->didReceivePublicMessageFromUser(manager, msg, from);
    dispatch->didReceivePrivateMessageFromUser(manager, msg, from);
    dispatch->didReceivePanelistMessageFromUser(manager, msg, from);
    EXPECT_TRUE(posts.empty());  // queued, never inline
    drain();
    ASSERT_EQ(posts.size(), 3u);
    // The message type is not passed in; it follows from the operation called: public gives 2,
    // private 1 and panelist 3, in the order of the calls above.
    const qint64 types[] = {2, 1, 3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(posts[i].name, names[i]);
        const QVariantMap& p = *posts[i].object;
        // QVariantMap returns its keys in ascending order, so the expected list has to be written
        // alphabetically.
        EXPECT_EQ(p.keys(), (QStringList{"fromUser", "message", "messageInfo"}));
        // Shared pointers compare by address: the payload must hold the same record that was
        // reported, not an equal copy.
        EXPECT_EQ(p.value("fromUser").value<std::shared_ptr<VLUserInfo>>(), from);
        EXPECT_EQ(p.value("message").value<std::shared_ptr<VLChatMessage>>(), msg);
        auto info = p.value("messageInfo").value<std::shared_ptr<VLChatMessageInfo>>();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->messageType(), types[i]);
        EXPECT_EQ(info->chatMessage(), msg);
    }
}

TEST_F(ChatEventTest, PermissionStateIsSetAtOnceAndEachPostCarriesItsOwnValue) {
    record(QString::fromLatin1(QNNotificationName::didSetChattingEnabled));
    // Both reports come before the queue runs. The center already stands at true by then, so a
    // first post of "0" shows that the value was fixed when it was reported and not read from the
    // center later.
    dispatch->didSetChattingEnabled(manager, false);
    EXPECT_FALSE(center->isChattingEnabled());
    dispatch->didSetChattingEnabled(manager, true);
    EXPECT_TRUE(center->isChattingEnabled());
    drain();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].object->value("enabled"), "0");
    EXPECT_EQ(posts[1].object->value("enabled"), "1");
}
