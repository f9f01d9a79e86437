// Document pages between real processes: bots open documents through their
// engines, the relay carries the pages, and what this process's engine
// receives opens in the page player, for a late joiner byte for byte too.

#include "BotProcess.h"
#include "EngineParticipant.h"
#include "EventRecord.h"
#include "PagePlayer.h"
#include "RelayProcess.h"
#include "StderrCapture.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace nk::test;

namespace {

// Joins bots, each a process of its own, and alice, an engine inside the test, to one relay, and
// follows document pages between them. The fixture starts the relay and joins alice before each
// test, since every launch code comes from that relay. Documents come from a bot, through
// documentOpenedBy, or from alice's own DocOpen. Pages alice holds are read and played directly;
// what a bot received is known only from its events, so contents are compared there by size and
// SHA-256 digest.
QByteArray bytesOf(const std::string& s) { return QByteArray(s.data(), qsizetype(s.size())); }
// The digest is lower-case hex, as toHex writes it, and is compared as text with the field in a
// bot's event.
QString sha256(const std::string& s) {
    return QString::fromLatin1(QCryptographicHash::hash(bytesOf(s), QCryptographicHash::Sha256).toHex());
}

// Only a result of 1 counts as opened. The caller owns the player, so it can ask for the frame
// count of this page afterwards.
bool opensInPlayer(nk::swfview::PagePlayer& player, const LqPage& page) {
    const std::string& data = page.data();
    const std::string& config = page.animationConfig();
    return player.OpenFile(reinterpret_cast<const unsigned char*>(data.data()), int(data.size()),
                           reinterpret_cast<const unsigned char*>(config.data()), int(config.size()),
                           int(page.id())) == 1;
}

class DocumentPagesTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can take it that alice
    // has joined.
    void SetUp() override {
        ASSERT_TRUE(relay.started()) << relay.log().toStdString();
        ASSERT_TRUE(alice.connectAndJoin(relay.launchCode("alice"))) << alice.lines().join('\n').toStdString();
    }
    // The file is closed when the local QFile goes out of scope, so its bytes are written out
    // before the caller uses the returned path.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }
    static QByteArray png(QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "png");
        return bytes;
    }
    // The document a bot opened, as this process's engine holds it.
    LqDocument* documentOpenedBy(BotProcess& bot, const QString& name) {
        // Gives null when either side fails to report the document in time. Alice's own event has
        // to be awaited too: the bot may report its document before the relay has brought it to
        // her.
        if (!bot.waitFor("OnDocOpened", {{"name", name}})) return nullptr;
        if (!alice.waitFor("OnDocOpened", {{"name", name}})) return nullptr;
        // Takes whatever document is current for alice, not one looked up by name, so call this
        // right after the bot opens its document and before another is opened.
        return alice.routine()->DocGetCurrentDoc();
    }

    // Members are destroyed in reverse order, so alice goes before the relay she is connected to.
    // The log capture is made before her and outlives her, which keeps her engine's first and last
    // output in it.
    RelayProcess relay;
    StderrCapture engineLog;
    EngineParticipant alice;
    QTemporaryDir dir;
};

}  // namespace

TEST_F(DocumentPagesTest, GeneratedAndImagePagesOpenInThePlayerAndALateJoinerGetsTheSameBytes) {
    BotProcess bob({"--launch-code", relay.launchCode("bob"), "--open-document", "季度报告.pptx", "--leave-after", "30"});
    LqDocument* slides = documentOpenedBy(bob, "季度报告.pptx");
    ASSERT_NE(slides, nullptr) << alice.lines().join('\n').toStdString();
    ASSERT_EQ(slides->pages().size(), 3u);
    nk::swfview::PagePlayer player;
    // One player opens all the pages in turn, so each frame count is read before the next page is
    // opened.
    QList<int> steps;
    for (LqPage* page : slides->pages()) {
        EXPECT_EQ(page->width(), 800);
        EXPECT_EQ(page->height(), 600);
        ASSERT_TRUE(opensInPlayer(player, *page)) << engineLog.text().toStdString();
        steps << player.GetFrameCount();
    }
    // Only the second generated page is animated, with three steps; this also fixes the order of
    // the pages.
    EXPECT_EQ(steps, QList<int>({0, 3, 0}));

    const QByteArray photo = png({320, 200});
    const QString photoPath = writeFile(QStringLiteral("照片.png"), photo);
    BotProcess carol({"--launch-code", relay.launchCode("carol"), "--open-document", photoPath, "--leave-after", "30"});
    LqDocument* image = documentOpenedBy(carol, QStringLiteral("照片.png"));
    ASSERT_NE(image, nullptr) << alice.lines().join('\n').toStdString();
    ASSERT_EQ(image->pages().size(), 1u);
    const LqPage* only = image->pages().front();
    EXPECT_EQ(bytesOf(only->data()), photo);  // the file's bytes, as they were
    EXPECT_EQ(only->width(), 320);
    EXPECT_EQ(only->height(), 200);
    ASSERT_TRUE(opensInPlayer(player, *only));
    EXPECT_EQ(player.GetFrameCount(), 0);

    // A late joiner's snapshot carries the same pages.
    BotProcess late({"--launch-code", relay.launchCode("late"), "--leave-after", "30"});
    // Four pages in all, three generated and one photo. Both digests are asked for in the same
    // event as the ids, so right bytes under a wrong page do not pass.
    for (const LqDocument* doc : {slides, image})
        for (const LqPage* page : doc->pages())
            EXPECT_TRUE(late.waitFor("OnDocPageReady", {{"doc", qint64(doc->id())},
                                                        {"page", qint64(page->id())},
                                                        {"dataSha256", sha256(page->data())},
                                                        {"aniCfgSha256", sha256(page->animationConfig())}}))
                << doc->name() << " page " << page->id() << "\n"
                << late.lines().join('\n').toStdString();
}

TEST_F(DocumentPagesTest, APageNearTheCapReachesALateJoinerWhole) {
    // Noise does not compress: about 3.9 MB of PNG, 5.2 MB in base64.
    QImage noise(1140, 1140, QImage::Format_RGB32);
    // A fixed seed gives the same picture on each run. The multiplication wraps at 32 bits, and
    // the OR sets only the pixel's unused top byte, not the state carried to the next pixel.
    quint32 state = 12345;
    for (int y = 0; y < noise.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x) row[x] = (state = state * 1664525u + 1013904223u) | 0xff000000u;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    noise.save(&buffer, "png", 0);
    // Guards the test's own premise: 1140 x 1140 pixels at 3 bytes are 3,898,800 bytes, between
    // 3,145,728 and the cap of 4,194,304. A smaller file would pass without testing a page near
    // the cap.
    ASSERT_GT(bytes.size(), 3 * 1024 * 1024);
    ASSERT_LE(bytes.size(), 4 * 1024 * 1024);
    const QString path = writeFile(QStringLiteral("noise.png"), bytes);

    // Alice opens the file before the late bot starts, so the bot can have the page only from what
    // it is sent on joining.
    LqDocument* doc = alice.routine()->DocOpen(path.toStdString());
    ASSERT_NE(doc, nullptr) << engineLog.text().toStdString();
    BotProcess late({"--launch-code", relay.launchCode("late"), "--leave-after", "30"});
    EXPECT_TRUE(late.waitFor("OnDocPageReady", {{"doc", qint64(doc->id())}, {"width", 1140}, {"data", qint64(bytes.size())},
                                                {"dataSha256", sha256(bytes.toStdString())}}))
        << late.lines().join('\n').toStdString();
}

TEST_F(DocumentPagesTest, AnImageTheEngineCannotSendIsRefusedAndNothingIsSent) {
    // Bob joins before the refused opens, so he is there to hear of any document sent by mistake.
    BotProcess bob({"--launch-code", relay.launchCode("bob"), "--leave-after", "30"});
    ASSERT_TRUE(bob.waitFor("OnRoomJoin", {{"result", 0}}));
    IRoutine* engine = alice.routine();

    QByteArray wide = png({16, 16});
    // The width follows 8 signature bytes, 4 of length and 4 of type, so it starts at byte 16,
    // high byte first: 0x2001 is 8193. The length is passed explicitly because the literal begins
    // with zero bytes, which would otherwise end it.
    wide.replace(16, 4, QByteArray("\x00\x00\x20\x01", 4));  // IHDR width 8193
    QByteArray large = png({16, 16});
    // Zeros after the end of a valid 16 x 16 PNG leave its header as it was, so the file's size is
    // the only thing wrong with it.
    large.append(QByteArray(4 * 1024 * 1024, '\0'));  // past the page cap
    const struct {
        const char* name;
        QString path;
        const char* reason;
    } cases[] = {
        {"missing", dir.filePath(QStringLiteral("none.png")), "cannot be read"},
        {"not an image", writeFile(QStringLiteral("text.jpg"), "hello"), "neither PNG nor JPEG"},
        {"cut-off header", writeFile(QStringLiteral("cut.png"), png({16, 16}).left(20)), "IHDR"},
        {"over 8192 on a side", writeFile(QStringLiteral("wide.png"), wide), "over 8192 on a side"},
        {"over 4 MiB", writeFile(QStringLiteral("large.png"), large), "exceeds 4194304 bytes"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine->DocOpen(c.path.toStdString()), nullptr) << c.name;
        EXPECT_TRUE(engineLog.text().contains(QLatin1String(c.reason))) << c.name << "\n" << engineLog.text().toStdString();
    }
    // The first document the others hear of is the next one opened.
    const QString fine = writeFile(QStringLiteral("fine.jpeg"), [] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImage(40, 30, QImage::Format_RGB32).save(&buffer, "jpeg");
        return bytes;
    }());
    LqDocument* doc = engine->DocOpen(fine.toStdString());
    ASSERT_NE(doc, nullptr) << engineLog.text().toStdString();
    // JPEG is lossy, so the size is checked here and not the pixels; 40 by 30 also shows that
    // width and height are not swapped.
    EXPECT_EQ(doc->pages().front()->width(), 40);
    EXPECT_EQ(doc->pages().front()->height(), 30);
    ASSERT_TRUE(bob.waitFor("OnDocOpened", {{"name", "fine.jpeg"}}));
    // Counted only once fine.jpeg has arrived, by when a notice for one of the five refused files
    // would have come ahead of it.
    EXPECT_EQ(bob.count("OnDocOpened"), 1);

    // A whiteboard has no data: the client shows its blank page.
    ASSERT_TRUE(engine->DocNewWhiteboard("白板", false));
    ASSERT_TRUE(bob.waitFor("OnDocPageReady", {{"data", 0}, {"aniCfg", 0}}));
}
