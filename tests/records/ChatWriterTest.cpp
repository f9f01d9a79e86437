/*
 * Checks that chat input, a list of text and emoticon runs, is written as a plain field and a rich
 * markup field, and that the rich field reads back as the expected pieces. VLTransferString
 * writes, VLChatMessage carries both fields and VLRichParserEvent reads. The reader's shared
 * emoticon tables also supply the paths given to the writer and the expected tags. The last test
 * holds the longest output against the nk::proto limits.
 */
#include "platform/UserDefaults.h"
#include "records/RecordsDefaultsKeys.h"
#include "records/VLChatMessage.h"
#include "records/VLRichParserEvent.h"
#include "records/VLTransferString.h"
#include "engine/protocol/ChatLimits.h"

#include <gtest/gtest.h>

namespace {

// A typed space is written as &nbsp; and reads back as U+00A0, so expected pieces need this
// character, not a plain space.
const QString kNbsp = QString(QChar(0x00A0));
const QString kStartTag =
    QStringLiteral("<SPAN style =\"FONT-STYLE: normal; COLOR: #333333; FONT-SIZE: 10pt; FONT-WEIGHT: normal\">");

class ChatWriter : public ::testing::Test {
protected:
    void SetUp() override {
        // The stored folder key goes first, so the shared tables are rebuilt without a value an
        // earlier test may have left.
        nk::UserDefaults::standard().remove(QLatin1String(nk::records::kEmotionFolderKey));
        VLRichParserEvent::sharedInstance()->initAllVariable();
    }
    static QString path(const QString& name) { return VLRichParserEvent::sharedInstance()->emojiPaths().value(name); }
    static QString image(const QString& name) { return VLRichParserEvent::sharedInstance()->emojiImages().value(name); }
    static QString img(const QString& name) {
        return "<IMG src=\"" + path(name) + "\" width=auto height=auto thePath custom=\"false\">";
    }
};

VLChatRun text(const QString& t) { return VLChatRun{t, {}}; }
VLChatRun emoticon(const QString& name) { return VLChatRun{{}, name}; }

TEST_F(ChatWriter, WritesBothFieldsAndReadsBackAsTyped) {
    // An unknown name gives an empty path, and the writer gives it an empty src too, so without
    // this check the tags could match for the wrong reason.
    ASSERT_FALSE(path("高兴").isEmpty());
    struct Case {
        const char* what;
        QList<VLChatRun> runs;
        QString plain;     // the text field as sent (after VLChatMessage::setText)
        QString body;      // the rich text between the start tag and "</SPAN>"
        QStringList read;  // the pieces the reader gives back
    };
    // In the first case the space becomes &nbsp;, each apostrophe &#39;, the newline <BR> and the
    // slash &#47;. The reader undoes the escapes and cuts at breaks and images, which gives four
    // pieces. In the typed escape case the plain field ends as "&", while the rich field still
    // returns "&amp;".
    const QList<Case> cases = {
        {"the format's worked example",
         {text("Hi 'all'\n"), emoticon("高兴"), text("ok/no")},
         "Hi 'all'\n【高兴】ok/no",
         "Hi&nbsp;&#39;all&#39;<BR>" + img("高兴") + "ok&#47;no",
         {"Hi" + kNbsp + "'all'", "\n", image("高兴"), "ok/no"}},
        {"an emoticon between letters", {text("a"), emoticon("高兴"), text("b")}, "a【高兴】b",
         "a" + img("高兴") + "b", {"a", image("高兴"), "b"}},
        {"an emoticon alone", {emoticon("鲜花")}, "【鲜花】", img("鲜花"), {image("鲜花")}},
        {"two emoticons in a row", {emoticon("亲亲"), emoticon("无聊")}, "【亲亲】【无聊】", img("亲亲") + img("无聊"),
         {image("亲亲"), image("无聊")}},
        {"markup characters", {text("&<>")}, "&<>", "&amp;&lt;&gt;", {"&<>"}},
        {"slashes and quotes", {text("a/b\\c\"d'e")}, "a/b\\c\"d'e", "a&#47;b&#92;c&quot;d&#39;e", {"a/b\\c\"d'e"}},
        {"CR LF, LF and CR", {text("1\r\n2\n3\r4")}, "1\r\n2\n3\r4", "1<BR>2<BR>3<BR>4",
         {"1", "\n", "2", "\n", "3", "\n", "4"}},
        {"a typed escape", {text("&amp;")}, "&", "&amp;amp;", {"&amp;"}},
        // A typed "⌘" is text: the emoticon after it keeps its place.
        {"a typed placeholder before an emoticon", {text("⌘"), emoticon("高兴")}, "⌘【高兴】", "⌘" + img("高兴"),
         {"⌘", image("高兴")}},
        {"bracketed name typed as text", {text("【高兴】")}, "【高兴】", "【高兴】", {"【高兴】"}},
    };
    const auto paths = VLRichParserEvent::sharedInstance()->emojiPaths();
    for (const Case& c : cases) {
        const QString rich = VLTransferString::getChatRichText(c.runs, paths);
        EXPECT_EQ(rich, kStartTag + c.body + "</SPAN>") << c.what;
        VLChatMessage message;
        message.setText(VLTransferString::getChatPlainText(c.runs));
        message.setRichText(rich);
        EXPECT_EQ(message.text(), c.plain) << c.what;
        EXPECT_EQ(message.richText(), rich) << c.what;
        EXPECT_EQ(VLRichParserEvent::sharedInstance()->getChatParserRichText(message.richText()), c.read) << c.what;
        EXPECT_EQ(VLRichParserEvent::getChatContentStyle(rich), QStringList({"normal", "#333333", "10pt", "normal"}))
            << c.what;
    }
}

TEST_F(ChatWriter, WritesTheStyleItIsGivenAndAnUnknownEmoticonAsNothing) {
    VLChatTextStyle style;
    style.weight = QStringLiteral("bold");
    // The size is given without a unit; the writer adds "pt".
    style.size = QStringLiteral("12");
    EXPECT_EQ(VLTransferString::getChatSpanStartTag(style),
              "<SPAN style =\"FONT-STYLE: normal; COLOR: #333333; FONT-SIZE: 12pt; FONT-WEIGHT: bold\">");
    const QString rich = VLTransferString::getChatRichText({text("x"), emoticon("没有"), text("y")}, {});
    EXPECT_EQ(rich, kStartTag + "x<IMG src=\"\" width=auto height=auto thePath custom=\"false\">y</SPAN>");
    // An image with an empty src yields no piece, yet it still separates the texts: "x" and "y" do
    // not join.
    EXPECT_EQ(VLRichParserEvent::sharedInstance()->getChatParserRichText(rich), QStringList({"x", "y"}));
    EXPECT_EQ(VLTransferString::getChatPlainText({}), QString(""));
    EXPECT_EQ(VLTransferString::getChatRichText({}, {}), kStartTag + "</SPAN>");
}

}  // namespace

// The meeting service holds a chat message to what a 512-unit input can
// write: every unit's longest element (each escape, each emoticon of the
// table) fits the bound, and 512 of the longest give it exactly.
TEST_F(ChatWriter, NoInputOf512UnitsWritesMoreThanTheServiceTakes) {
    const auto paths = VLRichParserEvent::sharedInstance()->emojiPaths();
    // With an empty table the loop below would check nothing and longestName would stay empty.
    ASSERT_FALSE(paths.isEmpty());
    QString longestName;
    int longestRich = 0;
    for (auto it = paths.cbegin(); it != paths.cend(); ++it) {
        const int rich = int(VLTransferString::getSendImageXml(it.value()).size());
        EXPECT_LE(rich, nk::proto::kMaxChatRichUnitLength) << it.key().toStdString();
        // The two extra units are the brackets 【 and 】 around the name.
        EXPECT_LE(it.key().size() + 2, nk::proto::kMaxChatPlainUnitLength) << it.key().toStdString();
        if (rich > longestRich) longestRich = rich, longestName = it.key();
    }
    for (QChar c = QChar(1); c.unicode() < 0x3000; c = QChar(c.unicode() + 1))
        EXPECT_LE(VLTransferString::getEscapeString(QString(c)).size(), nk::proto::kMaxChatRichUnitLength) << c.unicode();
    EXPECT_EQ(VLTransferString::getChatSpanStartTag({}).size(), nk::proto::kChatSpanStartLength);

    const QList<VLChatRun> emoticons(nk::proto::kMaxChatInputUnits, VLChatRun{{}, longestName});
    // Equality ties the limit to the real output: a longest path one unit longer would add 512
    // units here and fail, so the limit has to change together with the table or the tag.
    EXPECT_EQ(VLTransferString::getChatRichText(emoticons, paths).size(), nk::proto::kMaxChatRichLength);
    EXPECT_LE(VLTransferString::getChatPlainText(emoticons).size(), nk::proto::kMaxChatPlainLength);
    const QList<VLChatRun> spaces{VLChatRun{QString(nk::proto::kMaxChatInputUnits, ' '), {}}};
    EXPECT_LE(VLTransferString::getChatRichText(spaces, paths).size(), nk::proto::kMaxChatRichLength);
}
