// The chat family: message kinds, the sender from the meeting state or a
// minimal record, the plain text from the last span, and the sends.

#include "FakeMeetingCenter.h"
#include "FamilyHost.h"
#include "Journal.h"

#include "bridge/IChatEventOSX.h"
#include "records/VLChatMessage.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Writes one journal line per callback under the prefix delegate:, into the same journal the
// observer uses, so the expected lists check the order between the two as well as the values. The
// manager argument is left out of the lines.
class RecordingChatDelegate final : public VLBroadcastChatDelegate {
public:
    explicit RecordingChatDelegate(Journal* journal) : m_journal(journal) {}
    void didReceivePublicMessageFromUser(QNMeetingManager*, const Message& m, const User& u) override {
        add("public", m, u);
    }
    void didReceivePanelistMessageFromUser(QNMeetingManager*, const Message& m, const User& u) override {
        add("panelist", m, u);
    }
    void didReceivePrivateMessageFromUser(QNMeetingManager*, const Message& m, const User& u) override {
        add("private", m, u);
    }
    void didChatEmotionIconUpdate(QNMeetingManager*, const QString& url) override {
        m_journal->add("delegate:icon(" + url + ")");
    }
    void didFailPrivateMessage(QNMeetingManager*, const QString& text) override {
        m_journal->add("delegate:notSent(" + text + ")");
    }
    void didSetChattingEnabled(QNMeetingManager*, bool enabled) override {
        m_journal->add(QStringLiteral("delegate:enabled(%1)").arg(enabled));
    }

private:
    // Null is spelled out so that it can be told from an empty string: a null text prints
    // text=null, a missing sender prints from=-1:none, and a sender with an empty name ends at the
    // colon, as in from=78:.
    void add(const char* kind, const Message& m, const User& u) {
        m_journal->add(QStringLiteral("delegate:%1(text=%2, rich=%3, from=%4:%5)")
                           .arg(kind, m->text().isNull() ? "null" : m->text(),
                                m->richText().isNull() ? "null" : m->richText())
                           .arg(u ? u->userID() : -1)
                           .arg(u ? u->userName() : "none"));
    }
    Journal* m_journal;
};

// Receives what the engine passed, markup included, where the delegate gets the extracted text.
// Two callbacks are recorded, so a private message leaves no observer line in the journal even
// though an observer is set.
class RecordingChatObserver final : public ChatDelegate {
public:
    explicit RecordingChatObserver(Journal* journal) : m_journal(journal) {}
    void OnChatWithPublic(const UserInfo* sender, const std::string& msg, const std::string&) override {
        m_journal->add(QStringLiteral("observer:OnChatWithPublic(%1, %2)")
                           .arg(sender ? sender->userID : -1)
                           .arg(QString::fromStdString(msg)));
    }
    void OnChatMyselfEnable(int8_t enabled) override {
        m_journal->add(QStringLiteral("observer:OnChatMyselfEnable(%1)").arg(enabled));
    }

private:
    Journal* m_journal;
};

class ChatFamilyTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the delegate and the sink go before the journal
    // and the host they point to.
    FakeRoutine engine;
    FamilyHost host;
    Journal journal;
    RecordingChatDelegate delegate{&journal};
    FakeMeetingCenter center;
    IChatEventOSX sink{&host};

    void SetUp() override {
        host.engine = &engine;
        host.chat = &delegate;
        host.chatObserver = std::make_shared<RecordingChatObserver>(&journal);
        // Participant 5 is the only one with a session; any other sender has to bring its own
        // name.
        center.addParticipant(5, QStringLiteral("王五"));
    }
};

TEST_F(ChatFamilyTest, TheKindChoosesTheOperationAndTheSenderComesFromTheMeeting) {
    // Id 5 has a session, so the name stored there replaces the one passed in.
    sink.OnChatMessage(5, "ignored", LQ_CHAT_PUBLIC, "<span>hi</span>", "");
    sink.OnChatMessage(5, "ignored", LQ_CHAT_PANELIST, "<span>p</span>", "");
    // Id 77 has no session, so the sender is built from the id and the name in the event.
    sink.OnChatMessage(77, "访客", LQ_CHAT_PRIVATE, "<span>x</span>", "");
    // The bytes FF FE are not valid UTF-8: the name comes out empty, yet the message and the id
    // still arrive.
    sink.OnChatMessage(78, "\xff\xfe", LQ_CHAT_PRIVATE, "<span>y</span>", "");
    // Kind 3 matches none of the three operations and is dropped, which is why five events give
    // four lines.
    sink.OnChatMessage(5, "ignored", 3, "<span>z</span>", "");
    EXPECT_EQ(lines(journal), lines({
                                  "delegate:public(text=hi, rich=null, from=5:王五)",
                                  "delegate:panelist(text=p, rich=null, from=5:王五)",
                                  "delegate:private(text=x, rich=null, from=77:访客)",
                                  "delegate:private(text=y, rich=null, from=78:)",
                              }));
}

// The plain text of a message is its last span, and the match runs over line
// breaks, so a multi-line message keeps all of its text.
TEST_F(ChatFamilyTest, ThePlainTextIsTheLastSpanAlsoOverLineBreaks) {
    struct Case {
        const char* plain;
        const char* text;  // nullptr: null
    };
    // The first row also mixes upper and lower case tags, and both have to count as spans. Input
    // without a span gives null rather than the raw input.
    const Case cases[] = {
        {"<span>one</span><SPAN>two</SPAN>", "two"},
        {"<span>first line\nsecond line</span>", "first line\nsecond line"},
        {"no span at all", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const auto message = QNMeetingManagerChat::ChatMessageWithText(c.plain, "");
        if (c.text)
            EXPECT_EQ(message->text(), QString::fromUtf8(c.text)) << c.plain;
        else
            EXPECT_TRUE(message->text().isNull()) << c.plain;
    }
    const auto rich = QNMeetingManagerChat::ChatMessageWithText(
        "<span>a</span>", "<P><SPAN style=\"color:#000000\">a</SPAN></P>");
    // Rich text keeps the span element itself, tags and style included, and loses only the
    // paragraph around it, whereas plain text keeps just what is inside the span.
    EXPECT_EQ(rich->richText(), QStringLiteral("<SPAN style=\"color:#000000\">a</SPAN>"));
}

TEST_F(ChatFamilyTest, SenderRecordFormsAndSimpleEventsGoToObserverThenDelegate) {
    UserInfo sender;
    sender.userID = 9;
    sender.userName = "九";
    // Id 9 has no session either; here both id and name come from the record.
    sink.OnChatWithPublic(&sender, "<span>s</span>", "");
    // A null sender does not drop the message: the delegate gets it with a null user.
    sink.OnChatWithPersion(nullptr, "<span>n</span>", "");
    sink.OnChatMyselfEnable(0);
    sink.OnChatEmotionIconUpdate("http://x/e.png");
    // My own text as I sent it, no span taken out of it.
    sink.OnChatWithPersionFailed("a <span>b</span> 【高兴】", "<SPAN>b</SPAN>");
    EXPECT_EQ(lines(journal), lines({
                                  "observer:OnChatWithPublic(9, <span>s</span>)",
                                  "delegate:public(text=s, rich=null, from=9:九)",
                                  "delegate:private(text=n, rich=null, from=-1:none)",
                                  "observer:OnChatMyselfEnable(0)",
                                  "delegate:enabled(0)",
                                  "delegate:icon(http://x/e.png)",
                                  "delegate:notSent(a <span>b</span> 【高兴】)",
                              }));
}

TEST_F(ChatFamilyTest, SendsCarryTextRichTextAndTheReceiver) {
    VLChatMessage message;
    message.setText(QStringLiteral("你好"));
    message.setRichText(QStringLiteral("<SPAN>你好</SPAN>"));
    {
        // What was written stays out of the log; its length and start stand in.
        nk::test::LogCapture log;
        // The log counts characters, not UTF-8 bytes: 2 for the text, and 6 + 2 + 7 = 15 for the
        // rich text with its opening and closing tags.
        EXPECT_TRUE(host.sendMessageToPublic(&message));
        EXPECT_FALSE(log.contains("你好")) << log.lines().join('\n').toStdString();
        EXPECT_TRUE(log.contains("text: <2 chars>, richText: <15 chars>")) << log.lines().join('\n').toStdString();
    }
    // A null message is still sent, with both strings empty.
    EXPECT_TRUE(host.sendMessageToPrivate(nullptr, 12));
    // Given a receiver id, sendMessage ends in the same engine call as the private send.
    EXPECT_TRUE(host.sendMessage(&message, 13));
    EXPECT_TRUE(host.setUser(12, false));
    EXPECT_EQ(engine.texts(), (std::vector<std::string>{"ChatWithPublic(\"你好\", \"<SPAN>你好</SPAN>\")",
                                                      "ChatWithPersion(\"\", \"\", 12)",
                                                      "ChatWithPersion(\"你好\", \"<SPAN>你好</SPAN>\", 13)",
                                                      "ChatEnable(12, false)"}));
    host.engine = nullptr;
    EXPECT_FALSE(host.ChatEnable(1, true));
    // Opened after the ChatEnable call, so the line found below comes from the panelist send.
    nk::test::LogCapture log;
    EXPECT_FALSE(host.sendMessageToPanelist(&message));
    EXPECT_TRUE(log.contains("mRoutine is nil"));
}

}  // namespace
