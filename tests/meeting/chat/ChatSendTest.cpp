// The chat panel's input and send flow without an engine: the keys, the
// limit, the checks in their order and what a refused send keeps.

#include "../support/RecordingBanners.h"
#include "ChatTestSupport.h"
#include "meeting/chat/QNChatPopupButton.h"
#include "meeting/chat/QNMeetingChatView.h"
#include "platform/TestReset.h"
#include "records/VLChatMessage.h"
#include "records/VLRichParserEvent.h"
#include "records/VLTransferString.h"
#include "ui/QNBaseButton.h"
#include "ui/QNDismissPopoverController.h"

#include <QTest>
#include <QTextCursor>

using namespace nk::chattest;

namespace {

// Drives a real QNMeetingChatView with key clicks and text edits and reads a send's outcome in two
// places. Warnings from the checks land in banners.messages, while a send that passes them and
// then fails shows a bubble on the target selector. SetUp makes the server reachable and adds kMe
// before it builds the panel, so a test starts with the checks passing and then breaks conditions
// through center. One panel serves a whole test, so the input and the recorded messages must be
// cleared between cases.
class ChatSend : public ChatTest {
protected:
    // The base SetUp comes first because it assigns center, which is null until then. The recorder
    // is installed before the panel is built, so a banner raised during construction would be
    // caught too.
    void SetUp() override {
        ChatTest::SetUp();
        AnchoredBannerCalls::install(&banners);
        center->setIsMeetingReach(true);
        addParticipant(kMe, "Me");
        panel = std::make_unique<QNMeetingChatView>(QRectF(0, 0, 300, 600));
        // Send errors are bubbles at the target selector, shown only in a visible window.
        panel->show();
    }
    // The panel is destroyed while the shared state and the test measures set by ChatTest are
    // still in place. The base TearDown removes those measures last.
    void TearDown() override {
        panel.reset();
        nk::resetAllForTests();
        ChatTest::TearDown();
    }
    QNChatTextView* input() const { return panel->textInputView(); }
    // Inserts through the text cursor in one edit instead of sending keystrokes, so a "\n" in the
    // text becomes content and does not act as a Return press. The cursor ends up behind the
    // insertion, so successive calls append.
    void type(const QString& text) { input()->textCursor().insertText(text); }
    // The name has to be a key of emojiImages(): value() returns a default-constructed entry for
    // an unknown one, and no emoticon of that name would be inserted.
    void emoticon(const QString& name) {
        input()->insertEmoticon(VLRichParserEvent::sharedInstance()->emojiImages().value(name));
    }
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(input(), key, mods); }
    // The text of the bubble at the target selector, then closes it.
    QString takeBubble() {
        QNChatPopupButton* selector = panel->chatTargetSelector();
        QNDismissPopoverController* bubble = selector->popoverController();
        // Without a bubble the result is an empty string, which matches none of the expected
        // notices. The text is copied before the close, and closing keeps one case's bubble from
        // being read by the next.
        const QString text = bubble && bubble->dismissView() ? bubble->dismissView()->text() : QString();
        selector->closePopoverIfNeeded();
        return text;
    }

    RecordingBanners banners;
    std::unique_ptr<QNMeetingChatView> panel;
};

TEST_F(ChatSend, ThePlainAndRichTextsAreTheWritersOfTheInputRuns) {
    type("a<b> ⌘");
    emoticon("高兴");
    type("\nz");
    const auto message = panel->getCurrentChatMessage();
    ASSERT_TRUE(message);
    // A run holds either text or an emoticon's name, with the other field empty. The line break
    // belongs to the text run after the emoticon.
    const QList<VLChatRun> runs = {{"a<b> ⌘", {}}, {{}, "高兴"}, {"\nz", {}}};
    EXPECT_EQ(message->text(), VLTransferString::getChatPlainText(runs));
    // The literal pins the format itself, since the comparison above would also pass if the writer
    // and the panel shared a mistake.
    EXPECT_EQ(message->text(), "a<b> ⌘【高兴】\nz");
    EXPECT_EQ(message->richText(),
              VLTransferString::getChatRichText(runs, VLRichParserEvent::sharedInstance()->emojiPaths()));
    input()->clear();
    // An empty input yields a null message, not a message with empty text.
    EXPECT_FALSE(panel->getCurrentChatMessage());
}

TEST_F(ChatSend, FiveHundredTwelveUnitsPassAndMoreAreCutWithTheEmoticonsKept) {
    emoticon("鲜花");
    type(QString(510, 'x'));
    emoticon("高兴");
    // An emoticon counts as one unit in the raw text: 1 + 510 + 1 = 512, exactly at the limit, so
    // no banner is due yet.
    EXPECT_EQ(input()->toRawText().size(), 512);
    EXPECT_TRUE(banners.messages.isEmpty());
    // isVisibleTo asks about the button relative to the input, so the answer does not depend on
    // the window being on screen.
    EXPECT_TRUE(input()->chatSendButton()->isVisibleTo(input()));
    // Two more units would make 514. Both are dropped, and the insertion raises one banner, not
    // one per character.
    type("yz");
    EXPECT_EQ(banners.messages, QStringList{"超出聊天消息的最大字符数量"});
    EXPECT_EQ(input()->toRawText().size(), 512);
    EXPECT_EQ(input()->emoticonFileNames().size(), 2);
    // A cut never leaves half a surrogate pair.
    input()->clear();
    // The emoji takes two UTF-16 units, so 511 + 2 = 513. Cutting at 512 would keep its first
    // half, therefore the whole pair goes and 511 units remain.
    type(QString(511, 'x'));
    type(QString::fromUtf8("😀"));
    EXPECT_EQ(input()->toRawText(), QString(511, 'x'));
    input()->clear();
    EXPECT_FALSE(input()->chatSendButton()->isVisibleTo(input()));
}

TEST_F(ChatSend, ReturnAndEnterSendButModifiedKeysDoNot) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool sends;
    };
    // Enter carries KeypadModifier when it comes from the numeric keypad, so that flag must not
    // count as a modifier that blocks sending.
    const QList<Case> cases = {
        {Qt::Key_Return, Qt::NoModifier, true},     {Qt::Key_Enter, Qt::KeypadModifier, true},
        {Qt::Key_Return, Qt::ShiftModifier, false}, {Qt::Key_Return, Qt::AltModifier, false},
        {Qt::Key_Enter, Qt::ShiftModifier, false},  {Qt::Key_Return, Qt::ControlModifier, false},
        {Qt::Key_Return, Qt::MetaModifier, false},  {Qt::Key_Enter, Qt::ControlModifier, false},
    };
    for (const Case& c : cases) {
        input()->clear();
        banners.messages.clear();
        type("hi");
        press(c.key, c.mods);
        // No engine: a send ends in the refusal, and no key makes a line break.
        EXPECT_EQ(input()->toRawText(), "hi") << int(c.key) << " " << int(c.mods);
        // For a key that must not send, the comparison has to be false, which an absent bubble
        // satisfies because takeBubble() then returns an empty string.
        EXPECT_EQ(takeBubble() == "群聊消息发送失败，请稍后重试", c.sends) << int(c.key) << " " << int(c.mods);
        // The failed send reports through the bubble alone, so the banner list stays empty whether
        // or not the key sends.
        EXPECT_TRUE(banners.messages.isEmpty());
    }
}

TEST_F(ChatSend, ReturnOnThePanelItselfSendsALoadedInput) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QString text;
        bool sends;
    };
    // The last two rows are the limits of the shortcut: a key other than Return or Enter does
    // nothing, and Return with an empty input has nothing to send.
    const QList<Case> cases = {
        {Qt::Key_Return, Qt::NoModifier, "hi", true},       {Qt::Key_Enter, Qt::KeypadModifier, "hi", true},
        {Qt::Key_Return, Qt::ShiftModifier, "hi", false},   {Qt::Key_Return, Qt::AltModifier, "hi", false},
        {Qt::Key_Return, Qt::ControlModifier, "hi", false}, {Qt::Key_Return, Qt::MetaModifier, "hi", false},
        {Qt::Key_Space, Qt::NoModifier, "hi", false},       {Qt::Key_Return, Qt::NoModifier, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2 '%3'").arg(int(c.key)).arg(int(c.mods)).arg(c.text).toStdString());
        input()->clear();
        banners.messages.clear();
        type(c.text);
        // The key goes to the panel and not to the text view, as when the focus is outside the
        // input.
        QTest::keyClick(panel.get(), c.key, c.mods);
        EXPECT_EQ(input()->toRawText(), c.text);
        EXPECT_EQ(takeBubble() == "群聊消息发送失败，请稍后重试", c.sends);
        EXPECT_TRUE(banners.messages.isEmpty());
    }
}

TEST_F(ChatSend, OnlyTheEmoticonsAttachmentCharactersAreReplaced) {
    // Qt's text document stands this same character (U+FFFC) in for an embedded object, so a typed
    // one looks like an emoticon in the raw text and must be told apart by its format.
    const QChar object(QChar::ObjectReplacementCharacter);
    struct Case {
        QString before, after;  // typed around one emoticon
        QString plain;
    };
    // In the first row the raw text is a, U+FFFC, U+FFFC, b. The first one was typed and stays,
    // the second is the emoticon and becomes 【高兴】.
    const QList<Case> cases = {
        {QString("a") + object, "b", QString("a") + object + "【高兴】b"},
        {"x", QString(object) + object, QString("x【高兴】") + object + object},
        {QString(object), "", QString(object) + "【高兴】"},
    };
    for (const Case& c : cases) {
        input()->clear();
        type(c.before);
        emoticon("高兴");
        type(c.after);
        const auto message = panel->getCurrentChatMessage();
        ASSERT_TRUE(message);
        EXPECT_EQ(message->text(), c.plain);
        // The rich text must keep as many typed characters as the plain text, here 1, 2 and 1. One
        // more would mean that the emoticon's own character leaked through.
        EXPECT_EQ(message->richText().count(object), c.plain.count(object));
    }
}

TEST_F(ChatSend, ChecksComeInOrderAndARefusedSendKeepsTheText) {
    // Blank input: nothing at all.
    press(Qt::Key_Return);
    EXPECT_TRUE(banners.messages.isEmpty());
    // Spaces and line breaks only.
    type("  \n ");
    // The input is not empty here, only blank, which is why this press gets a warning while the
    // one before it was silent.
    press(Qt::Key_Return);
    EXPECT_EQ(banners.messages, QStringList{"发送内容不能为空，请重新输入"});
    // An emoticon alone is not blank.
    input()->clear();
    banners.messages.clear();
    emoticon("高兴");
    press(Qt::Key_Return);
    EXPECT_TRUE(banners.messages.isEmpty());
    EXPECT_EQ(takeBubble(), "群聊消息发送失败，请稍后重试");
    EXPECT_EQ(input()->emoticonFileNames().size(), 1);
    // The permission test comes before the empty one.
    input()->clear();
    banners.messages.clear();
    // The value 0 forbids public chat and 1 allows it. The input is empty at this point, so the
    // banner proves that the permission was tested first.
    center->broadcastManagerDidReceiveBroadcastInfoKey("room.enable.public.chat", 0);
    press(Qt::Key_Return);
    EXPECT_EQ(banners.messages, QStringList{"群聊功能已设置为禁止"});
    center->broadcastManagerDidReceiveBroadcastInfoKey("room.enable.public.chat", 1);
    // Unreachable server, then my own chat off.
    banners.messages.clear();
    type("hi");
    center->setIsMeetingReach(false);
    // Read while the server counts as unreachable, because the flag is set back before the
    // messages are compared.
    const QString unreachable = center->reachabilityStringInfo();
    press(Qt::Key_Return);
    center->setIsMeetingReach(true);
    center->setIsChattingEnabled(false);
    press(Qt::Key_Return);
    EXPECT_EQ(banners.messages, QStringList({unreachable, "您的聊天功能已设置为禁止"}));
    EXPECT_EQ(input()->toRawText(), "hi");
    // A refused send must not leave a row in the message list either.
    EXPECT_TRUE(panel->chatAllList().isEmpty());
}

// Where two checks fail at once, the earlier one speaks: the room's
// permission, an empty input, the server, blank text, my own chat.
TEST_F(ChatSend, WhenTwoChecksFailTheEarlierOneSpeaks) {
    const struct {
        const char* name;
        const char* text;
        bool publicForbidden, unreachable, chatOff;
        const char* warning;  // "@" stands for the reachability text
    } cases[] = {
        {"forbidden before empty", "", true, false, false, "群聊功能已设置为禁止"},
        {"empty before unreachable", "", false, true, false, ""},
        {"unreachable before blank", "  \n ", false, true, false, "@"},
        {"blank before my chat off", " \n", false, false, true, "发送内容不能为空，请重新输入"},
        {"my chat off", "hi", false, false, true, "您的聊天功能已设置为禁止"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        input()->clear();
        type(QString::fromUtf8(c.text));
        // All three switches are set for every case, so nothing carries over from the case before.
        center->broadcastManagerDidReceiveBroadcastInfoKey("room.enable.public.chat", c.publicForbidden ? 0 : 1);
        center->setIsMeetingReach(!c.unreachable);
        center->setIsChattingEnabled(!c.chatOff);
        const QString expected =
            QString::fromUtf8(c.warning) == "@" ? center->reachabilityStringInfo() : QString::fromUtf8(c.warning);
        // Cleared after the switches are set, so that a banner caused by switching cannot be
        // mistaken for one caused by the key.
        banners.messages.clear();
        press(Qt::Key_Return);
        EXPECT_EQ(banners.messages, expected.isEmpty() ? QStringList() : QStringList{expected});
        // Qt's raw text marks a paragraph break with U+2029, so it is turned back into "\n" before
        // comparing with what was typed.
        EXPECT_EQ(input()->toRawText().replace(QChar(0x2029), u'\n'), QString::fromUtf8(c.text)) << "kept";
    }
    EXPECT_TRUE(panel->chatAllList().isEmpty());
}

// The placeholder names the host as " (我) " when the host is me.
TEST_F(ChatSend, TheForbiddenPlaceholderNamesMeWhenIAmTheHost) {
    const struct {
        bool host;
        qint64 target;
        const char* placeholder;
    } cases[] = {
        {false, 0, "主持人已经已禁止群聊"},
        {true, 0, "主持人 (我) 已经已禁止群聊"},
        {false, 42, "主持人已经已禁止私聊"},
        {true, 42, "主持人 (我) 已经已禁止私聊"},
    };
    // Both kinds are forbidden for the whole test, so the target alone decides which kind the
    // placeholder names: 0 is everyone, and 42 gives the private text although no such participant
    // was added.
    center->broadcastManagerDidReceiveBroadcastInfoKey("room.enable.public.chat", 0);
    center->broadcastManagerDidReceiveBroadcastInfoKey("room.enable.private.chat", 0);
    for (const auto& c : cases) {
        // The role is written straight into the session's user info, so the panel is told to
        // refresh its input state explicitly below.
        center->getUserSessionByID(kMe)->userInfo()->setRole(c.host ? qint64(VLUserInfo::kRoleOrganizer) : 0);
        panel->setSendTargetID(c.target);
        panel->updateChatMessageTextInputViewState();
        EXPECT_EQ(input()->placeholder(), QString::fromUtf8(c.placeholder)) << c.host << " " << c.target;
    }
}

TEST_F(ChatSend, APrivateTargetIsCheckedAndLookedUp) {
    // Participant 42 is not added yet on purpose: the target can be set without a lookup, and the
    // missing user shows up only when sending.
    panel->setSendTargetID(42);
    type("psst");
    center->broadcastManagerDidReceiveBroadcastInfoKey("room.enable.private.chat", 0);
    EXPECT_EQ(panel->textViewBecomeFirstResponder(input()), false);
    panel->updateChatMessageTextInputViewState();
    EXPECT_EQ(input()->placeholder(), "主持人已经已禁止私聊");
    press(Qt::Key_Return);
    EXPECT_EQ(banners.messages, QStringList{"私聊功能已设置为禁止"});
    // A refused focus keeps the typed text.
    EXPECT_EQ(input()->toRawText(), "psst");
    center->broadcastManagerDidReceiveBroadcastInfoKey("room.enable.private.chat", 1);
    EXPECT_EQ(panel->textViewBecomeFirstResponder(input()), true);
    banners.messages.clear();
    press(Qt::Key_Return);
    // With private chat allowed again the checks pass, so the failed lookup is reported in the
    // bubble and not as a banner.
    EXPECT_TRUE(banners.messages.isEmpty());
    EXPECT_EQ(takeBubble(), "查询用户失败，请确认用户是否在会议中");
    addParticipant(42, "Ann");
    const auto record = panel->callRealSendMessage();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->messageType(), VLChatMessageInfo::kPrivate);
    EXPECT_EQ(record->receiveUserID(), 42);
    // The test never gave the panel this name; it is found from the target's id once Ann is in the
    // meeting.
    EXPECT_EQ(record->receiveUserName(), "Ann");
    EXPECT_EQ(record->senderUserName(), "Me");
    // The numeric id and the string id are two forms of one value and have to agree.
    EXPECT_EQ(record->idValue(), record->strID().toULongLong());
    EXPECT_EQ(record->chatContent(), QStringList{"psst"});
}

TEST_F(ChatSend, ASentRecordIsMineAndAPublicOneGoesToEveryone) {
    type("hi");
    const auto record = panel->callRealSendMessage();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->messageType(), VLChatMessageInfo::kPublic);
    EXPECT_EQ(record->receiveUserID(), 0);
    EXPECT_EQ(record->receiveUserName(), "所有人");
    VLUserInfo other;
    other.setUserID(42);
    other.setUserName("Ann");
    // Ann is passed as both users, yet kSentByMe makes the record mine: my id, and "我" in place of
    // my name.
    const auto mine = panel->senderChatMessage(record->chatMessage(), &other, &other, VLChatMessageInfo::kSentByMe);
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->senderUserID(), kMe);
    EXPECT_EQ(mine->senderUserName(), "我");
    // Ids grow from record to record, even for the same chat message.
    EXPECT_GT(mine->idValue(), record->idValue());
    // A kind of 3 is not accepted and gives a null record.
    EXPECT_FALSE(panel->senderChatMessage(record->chatMessage(), &other, &other, 3));
}

}  // namespace
