/*
 * Checks the reader that turns received rich text into a list of text runs, line breaks and
 * emoticon image names, together with its style values and time strings. The fixture writes the
 * emoticon folder into a user default and then initialises the shared reader again, so these tests
 * share state and reset it before and after each run. Markup goes in through pieces(), and the
 * list that comes back is compared with the expected one, often row by row from a table. The style
 * and time tests call static functions and need no fixture.
 */
#include "TestSupport.h"
#include "platform/UserDefaults.h"
#include "records/RecordsDefaultsKeys.h"
#include "records/VLEmotionNames.h"
#include "records/VLRichParserEvent.h"
#include "records/VLRichTextDocument.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The reader turns &nbsp; into this character and not into a plain space, so expected texts must
// be built with it.
const QString kNbsp = QString(QChar(0x00A0));
const QString kHappyImage = QStringLiteral("nk_emotion_33.png");  // 高兴
// In memory this holds one backslash. It is the path written in the markup, while kHappyImage is
// the file name the reader answers with.
const QString kHappyPath = QStringLiteral("emotion\\nk_emotion_33.png");
// The blank before the equals sign belongs to the input: the style must still be read as four
// values.
const QString kWriterStyle =
    QStringLiteral("<SPAN style =\"FONT-STYLE: normal; COLOR: #333333; FONT-SIZE: 10pt; FONT-WEIGHT: normal\">");

// src goes in unescaped, so it must not contain a double quote, which would end the attribute
// early.
QString img(const QString& src) {
    return QStringLiteral("<IMG src=\"%1\" width=auto height=auto thePath custom=\"false\">").arg(src);
}

// Each test starts from the emoticon folder built with the program.
class RichTextReader : public ::testing::Test {
protected:
    void SetUp() override { useFolder(QString()); }
    void TearDown() override { useFolder(QString()); }

    // An empty folder removes the key instead of storing "", which brings back the built-in
    // folder. The reader is one shared instance, so it has to be initialised after the default has
    // changed; the new folder then takes effect.
    static void useFolder(const QString& folder) {
        if (folder.isEmpty()) nk::UserDefaults::standard().remove(QLatin1String(nk::records::kEmotionFolderKey));
        else nk::UserDefaults::standard().setString(QLatin1String(nk::records::kEmotionFolderKey), folder);
        VLRichParserEvent::sharedInstance()->initAllVariable();
    }

    static QStringList pieces(const QString& richText) {
        return VLRichParserEvent::sharedInstance()->getChatParserRichText(richText);
    }
};

TEST_F(RichTextReader, FindsTheEmoticonFolderBuiltWithTheProgram) {
    auto* reader = VLRichParserEvent::sharedInstance();
    ASSERT_FALSE(reader->emotionFolder().isEmpty());
    EXPECT_EQ(reader->emojiPaths().size(), nk::records::kEmotionCount);
    EXPECT_EQ(reader->emojiImages().size(), nk::records::kEmotionCount);
    const auto array = reader->emojiArray();
    // The loop below indexes array[i], so a wrong size has to end the test here.
    ASSERT_EQ(array.size(), nk::records::kEmotionCount);
    QSet<QString> paths;
    for (int i = 0; i < nk::records::kEmotionCount; ++i) {
        const QString name = QString::fromUtf8(nk::records::kEmotionNames[i]);
        // firstKey() and first() may not be called on an empty map, hence ASSERT and not EXPECT.
        ASSERT_EQ(array[i].size(), 1);
        EXPECT_EQ(array[i].firstKey(), name);
        const QString image = array[i].first();
        EXPECT_TRUE(VLRichParserEvent::isImage(image)) << image.toStdString();
        EXPECT_EQ(reader->imageForEmojiFile(image).size(), QSize(24, 24));
        // Every path must survive the serialiser and the reader's pattern.
        const QString path = reader->emojiPaths().value(name);
        EXPECT_TRUE(path.startsWith("emotion") && path.endsWith("png")) << path.toStdString();
        // Markup carries only the path, so two names with one path could not be told apart on
        // reading. The set drops duplicates, and its final size shows that there were none.
        paths.insert(path);
        EXPECT_EQ(pieces("<span>" + img(path) + "</span>"), QStringList{image}) << name.toStdString();
    }
    EXPECT_EQ(paths.size(), nk::records::kEmotionCount);
}

TEST_F(RichTextReader, ReadsMarkupIntoPieces) {
    struct Case {
        const char* what;
        QString markup;
        QStringList expected;
    };
    // Text counts only when it sits directly in the first span, and whatever stands between two
    // runs keeps them apart: a comment between a and b gives two pieces, not "ab". Entities are
    // decoded once, so &amp;quot; becomes &quot; and not a quotation mark. In the lower-case row
    // toLower() changes only tag and attribute names, because the path has no capitals.
    const QList<Case> cases = {
        {"writer's own output", kWriterStyle + "Hi&nbsp;&#39;all&#39;<BR>" + img(kHappyPath) + "ok&#47;no</SPAN>",
         {"Hi" + kNbsp + "'all'", "\n", kHappyImage, "ok/no"}},
        {"text, break, emoticon, text", "<SPAN>one<BR>" + img(kHappyPath) + "two</SPAN>",
         {"one", "\n", kHappyImage, "two"}},
        {"lower-case markup", "<span>one<br>" + img(kHappyPath).toLower() + "two</span>",
         {"one", "\n", kHappyImage, "two"}},
        {"entities become characters", "<SPAN>&lt;b&gt;&amp;&quot;</SPAN>", {"<b>&\""}},
        {"a typed &quot; reads back as typed", "<SPAN>&amp;quot;&amp;amp;</SPAN>", {"&quot;&amp;"}},
        {"two breaks in a row", "<SPAN>a<BR><BR>b</SPAN>", {"a", "\n", "\n", "b"}},
        {"several spaces survive", "<SPAN>a&nbsp;&nbsp;&nbsp;b</SPAN>", {"a" + kNbsp + kNbsp + kNbsp + "b"}},
        {"only an emoticon", "<SPAN>" + img(kHappyPath) + "</SPAN>", {kHappyImage}},
        {"nested element text is left out", "<SPAN>a<b>bold</b><SPAN>inner</SPAN>c</SPAN>", {"a", "c"}},
        {"only the first span counts", "<SPAN>first</SPAN><SPAN>second</SPAN>", {"first"}},
        {"first span in document order", "<html><body><div><SPAN>deep</SPAN></div><SPAN>later</SPAN></body></html>",
         {"deep"}},
        {"comment ignored", "<SPAN>a<!-- note -->b</SPAN>", {"a", "b"}},
        {"unknown emoticon path", "<SPAN>" + img("emotion\\nothere.png") + "</SPAN>", {}},
        {"image without emoticon path", "<SPAN>" + img("http://example.com/x.png") + "</SPAN>", {}},
        {"no span", "<div>plain</div>", {}},
        {"not HTML at all", "just text", {}},
        {"empty", "", {}},
        {"null", QString(), {}},
        {"unclosed span", "<SPAN>abc", {"abc"}},
        {"unclosed image tag", "<SPAN>a<IMG src=\"emotion", {"a"}},
        {"stray brackets", "<<<>>><SPAN><>x</SPAN>", {"<>x"}},
        {"Chinese text", "<SPAN>你好，世界</SPAN>", {"你好，世界"}},
        {"a text run naming a path stays text", "<SPAN>/etc/passwd</SPAN>", {"/etc/passwd"}},
    };
    for (const Case& c : cases) EXPECT_EQ(pieces(c.markup), c.expected) << c.what;
}

TEST_F(RichTextReader, PeerTextNeverNamesAFile) {
    QTemporaryDir dir;
    // A real image next to the table but not in it, and one with an image
    // extension outside the folder: neither may be taken as an emoticon.
    QFile(QDir(VLRichParserEvent::sharedInstance()->emotionFolder()).filePath("nk_emotion_01.png"))
        .copy(dir.filePath("outside.png"));
    const QString outside = dir.filePath("outside.png");
    // Without this check a failed copy would let the refusals below pass merely because the file
    // is absent.
    ASSERT_TRUE(QFile::exists(outside));
    for (const QString& name :
         {outside, QStringLiteral("../emotion/nk_emotion_01.png"), QStringLiteral("nk_emotion_01@2x.png"),
          QStringLiteral("emotionImage.json"), QStringLiteral("nk_emotion_01.PNG"), QStringLiteral("nk_emotion_01"),
          QStringLiteral("..png"), QString()}) {
        EXPECT_FALSE(VLRichParserEvent::isImage(name)) << name.toStdString();
        // A refused name gives a null image, so callers can test the result instead of catching an
        // error.
        EXPECT_TRUE(VLRichParserEvent::sharedInstance()->imageForEmojiFile(name).isNull()) << name.toStdString();
    }
    // An image element whose src walks out of the folder adds nothing.
    EXPECT_EQ(pieces("<SPAN>" + img("emotion/../../../../" + outside) + "</SPAN>"), QStringList());
}

TEST_F(RichTextReader, BackslashPathsAndTablesFromAnotherFolder) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    // ASSERT_TRUE needs a function returning void and leaves only this lambda, not the test around
    // it.
    auto writeTable = [&](const char* file, const QJsonObject& table) {
        QFile out(QDir(folder).filePath(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QJsonDocument(table).toJson());
    };
    // Both tables are keyed by emoticon name: this one gives the path used in markup, the next one
    // the image file. Reading goes from path to name to image.
    writeTable("emotionPath.json", QJsonObject{{"亲亲", "emotion\\faces\\kiss.gif"},
                                               {"色", "emotion/plain.png"},
                                               {"嘘", "emotion\\faces\\kiss.gif"}});
    writeTable("emotionImage.json", QJsonObject{{"亲亲", "kiss.gif"}, {"色", ""}, {"嘘", "hush.gif"}});
    // The file stays empty, so isImage() accepting it below rests on the name and the file's
    // presence, not on its content.
    QFile(QDir(folder).filePath("kiss.gif")).open(QIODevice::WriteOnly);
    // Has to follow the writes, because the tables are read while the reader initialises.
    useFolder(folder);

    auto* reader = VLRichParserEvent::sharedInstance();
    EXPECT_EQ(reader->emotionFolder(), folder);
    EXPECT_TRUE(VLRichParserEvent::isImage("kiss.gif"));
    EXPECT_FALSE(VLRichParserEvent::isImage("hush.gif"));  // in the table but not in the folder
    // The serialiser writes the backslashes as "%5C"; the reader turns them
    // back. Two names share that path: the last in key order (嘘) wins.
    EXPECT_EQ(pieces("<SPAN>" + img("emotion\\faces\\kiss.gif") + "</SPAN>"), QStringList{"hush.gif"});
    // A name whose image file name is empty adds nothing.
    EXPECT_EQ(pieces("<SPAN>" + img("emotion/plain.png") + "</SPAN>"), QStringList());
    const auto array = reader->emojiArray();
    // Three table entries still give a full-length array, since positions follow the fixed name
    // list and a name without an image leaves an empty map.
    ASSERT_EQ(array.size(), nk::records::kEmotionCount);
    // The outer parentheses keep the macro from splitting the initialiser at its comma.
    EXPECT_EQ(array[0], (QMap<QString, QString>{{"亲亲", "kiss.gif"}}));
    EXPECT_TRUE(array[1].isEmpty());  // 弱爆 has no image
}

TEST_F(RichTextReader, MissingFolderLeavesEmptyTables) {
    QTemporaryDir dir;
    useFolder(dir.filePath("missing"));
    auto* reader = VLRichParserEvent::sharedInstance();
    EXPECT_TRUE(reader->emojiPaths().isEmpty());
    EXPECT_TRUE(reader->emojiImages().isEmpty());
    ASSERT_EQ(reader->emojiArray().size(), nk::records::kEmotionCount);
    for (const auto& entry : reader->emojiArray()) EXPECT_TRUE(entry.isEmpty());
    // The built-in name is refused now, so nothing from the earlier folder is left in the tables.
    EXPECT_FALSE(VLRichParserEvent::isImage(kHappyImage));
    // An emoticon that cannot be resolved adds no piece but still separates the text around it.
    EXPECT_EQ(pieces("<SPAN>a" + img(kHappyPath) + "b</SPAN>"), (QStringList{"a", "b"}));
}

TEST_F(RichTextReader, RefusesOversizedInput) {
    const QString open = QStringLiteral("<SPAN style=\"COLOR: #333333\">");
    const QString close = QStringLiteral("</SPAN>");
    const qsizetype limit = VLRichTextDocument::kMaxBytes;
    // The tags take 29 and 7 characters. Everything is ASCII, so characters equal bytes and the
    // filler brings the text exactly to the limit, which is still accepted.
    const QString atLimit = open + QString(limit - open.size() - close.size(), QLatin1Char('a')) + close;
    ASSERT_EQ(atLimit.toUtf8().size(), limit);
    EXPECT_EQ(pieces(atLimit).size(), 1);
    EXPECT_EQ(VLRichParserEvent::getChatContentStyle(atLimit), QStringList{"#333333"});

    nk::test::LogCapture log;
    // One character more, and a multi-byte one: the limit counts UTF-8 bytes.
    const QString over = open + QString(limit - open.size() - close.size() - 1, QLatin1Char('a')) + "é" + close;
    // A received message is read for its pieces and its style: one refusal, one line.
    EXPECT_TRUE(pieces(over).isEmpty());
    EXPECT_TRUE(VLRichParserEvent::getChatContentStyle(over).isEmpty());
    // The filler lost one byte and é adds two, so the text has 262144 characters but 262145 bytes.
    // A limit on characters would have let it through.
    EXPECT_EQ(log.count("rich text of 262145 bytes refused"), 1);
    // Stands after the count, so whatever this further document logs cannot disturb it.
    EXPECT_TRUE(VLRichTextDocument(over).wasRefused());
}

TEST(RichTextStyle, ReadsTheFirstSpansStyleValues) {
    struct Case {
        const char* what;
        QString markup;
        QStringList expected;
    };
    // Upper-case property names are dropped and only their values remain, in the order written;
    // lower-case names stay, joined to the value without a blank. Empty entries between semicolons
    // add nothing, so ":\n\tbold ;; " leaves just "bold".
    const QList<Case> cases = {
        {"writer's style", kWriterStyle + "x</SPAN>", {"normal", "#333333", "10pt", "normal"}},
        {"colour only", "<SPAN style=\"COLOR: #333333\">x</SPAN>", {"#333333"}},
        {"no style attribute", "<SPAN>x</SPAN>", {}},
        {"empty style", "<SPAN style=\"\">x</SPAN>", {}},
        {"lower-case names stay", "<span style=\"color: #ff0000; font-weight: bold\">x</span>",
         {"color:#ff0000", "font-weight:bold"}},
        {"line breaks and tabs removed", "<SPAN style=\"FONT-WEIGHT:\n\tbold ;; \">x</SPAN>", {"bold"}},
        {"only the first span", "<SPAN>x</SPAN><SPAN style=\"COLOR: #111111\">y</SPAN>", {}},
        {"no span", "<div style=\"COLOR: #111111\">y</div>", {}},
        {"null", QString(), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(VLRichParserEvent::getChatContentStyle(c.markup), c.expected) << c.what;
}

TEST(RichTextTime, StepsAndTimesOfDay) {
    EXPECT_EQ(VLRichParserEvent::timeStepValue(5, 5), 0u);
    // The difference of 2999999 gives 2: the step is cut off, not rounded.
    EXPECT_EQ(VLRichParserEvent::timeStepValue(1000, 1000 + 2999999), 2u);
    const quint64 first = VLRichParserEvent::timeNowValue();
    // Two reads may fall on the same tick, so equal values are allowed.
    EXPECT_GE(VLRichParserEvent::timeNowValue(), first);

    // Only the minute contains a 4 and only the second is 05, so finding those digits proves that
    // these parts were printed, whatever the locale's layout.
    const QDateTime date(QDate(2031, 7, 9), QTime(13, 4, 5));
    for (const QString& text : {VLRichParserEvent::getChatShortStyleTime(date),
                                VLRichParserEvent::getChatLongStyleTime(date),
                                VLRichParserEvent::getChatFullStyleTime(date)}) {
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(text.contains("2031")) << text.toStdString();
        EXPECT_TRUE(text.contains("4")) << text.toStdString();
    }
    EXPECT_TRUE(VLRichParserEvent::getChatLongStyleTime(date).contains("05"));
    EXPECT_TRUE(VLRichParserEvent::getChatShortStyleTime(QDateTime()).isEmpty());
}

}  // namespace
