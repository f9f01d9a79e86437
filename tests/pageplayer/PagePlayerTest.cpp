// The page player behind libSwfView: steps, the animation's timer events,
// reopening the open page, and pages it must refuse.

#include "PageBytes.h"
#include "PageImage.h"
#include "PagePlayer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace {

using nk::swfview::PagePlayer;
using nk::test::bytesOf;

class RecordingSink final : public SwfPlayerSink {
public:
    QStringList events;
    void OnBeginDraw(SwfPlayerBase*) override { events << QStringLiteral("OnBeginDraw"); }
    void OnEndDraw(SwfPlayerBase*) override { events << QStringLiteral("OnEndDraw"); }
    void OnSetTimer(SwfPlayerBase*) override { events << QStringLiteral("OnSetTimer"); }
    void OnKillTimer(SwfPlayerBase*) override { events << QStringLiteral("OnKillTimer"); }
    void NeedDraw(SwfPlayerBase*) override { events << QStringLiteral("NeedDraw"); }
    void OnOpenComplete(SwfPlayerBase*, int pageId) override { events << QStringLiteral("OnOpenComplete %1").arg(pageId); }
};

class PagePlayerTest : public ::testing::Test {
protected:
    void SetUp() override { player.setSwfPlayerSink(&sink); }

    bool open(const QByteArray& data, const QByteArray& config, int pageId) {
        return player.OpenFile(bytesOf(data), int(data.size()), config.isEmpty() ? nullptr : bytesOf(config),
                               int(config.size()), pageId) != 0;
    }
    // Runs the timer until the player kills it; the number of ticks.
    int tickUntilKilled() {
        for (int ticks = 1; ticks <= 50; ++ticks) {
            player.callOnTimer();
            if (sink.events.last() == QLatin1String("OnKillTimer")) return ticks;
        }
        return -1;
    }

    PagePlayer player;
    RecordingSink sink;
    const QByteArray page = nk::test::pngPage({80, 60});
    const QByteArray twoSteps = nk::test::stepsConfig({QRect(0, 0, 40, 30), QRect(40, 30, 40, 30)});
};

TEST_F(PagePlayerTest, OpensAtStepZeroAndReportsThePageId) {
    EXPECT_EQ(player.isFileOpened(), 0);
    ASSERT_TRUE(open(page, twoSteps, 7));
    EXPECT_EQ(player.isFileOpened(), 1);
    EXPECT_EQ(player.GetFrameCount(), 2);
    EXPECT_EQ(player.currentStep(), 0);
    EXPECT_EQ(sink.events, QStringList({"NeedDraw", "OnOpenComplete 7"}));

    ASSERT_TRUE(open(nk::test::encoded(nk::test::plainImage({64, 48}, Qt::cyan), "jpeg"), {}, 8));
    EXPECT_EQ(player.GetFrameCount(), 0);  // no configuration: no steps
    player.CloseFile();
    EXPECT_EQ(player.isFileOpened(), 0);
    EXPECT_EQ(player.ReOpenFile(), 0);
}

TEST_F(PagePlayerTest, NextAnimationWalksTheStepsThenAnswersMinusOne) {
    ASSERT_TRUE(open(page, twoSteps, 1));
    sink.events.clear();
    EXPECT_EQ(player.nextAnimation(), 1);
    // An animated change: the timer starts, five ticks each ask for a draw,
    // and the timer stops.
    EXPECT_EQ(sink.events, QStringList{"OnSetTimer"});
    EXPECT_EQ(tickUntilKilled(), PagePlayer::kAnimationTicks);
    EXPECT_EQ(sink.events, QStringList({"OnSetTimer", "NeedDraw", "NeedDraw", "NeedDraw", "NeedDraw", "NeedDraw",
                                        "OnKillTimer"}));
    player.callOnTimer();  // a late tick changes nothing
    EXPECT_EQ(sink.events.size(), 7);

    EXPECT_EQ(player.nextAnimation(), 2);
    EXPECT_EQ(player.nextAnimation(), -1);  // the last step: the caller turns the page
    EXPECT_EQ(player.currentStep(), 2);
}

TEST_F(PagePlayerTest, GotoAnimationClampsAndJumpsWithoutTimer) {
    ASSERT_TRUE(open(page, twoSteps, 1));
    sink.events.clear();
    player.GotoAnimation(99, 0);
    EXPECT_EQ(player.currentStep(), 2);
    EXPECT_EQ(sink.events, QStringList{"NeedDraw"});
    player.GotoAnimation(-5, 0);
    EXPECT_EQ(player.currentStep(), 0);

    player.GotoAnimation(2, 1);  // an animated change, cut short by a jump
    player.callOnTimer();
    player.GotoAnimation(1, 0);
    EXPECT_EQ(sink.events.mid(2), QStringList({"OnSetTimer", "NeedDraw", "OnKillTimer", "NeedDraw"}));
    EXPECT_EQ(player.currentStep(), 1);
}

TEST_F(PagePlayerTest, ReopeningTheOpenPageKeepsItsStep) {
    ASSERT_TRUE(open(page, twoSteps, 3));
    player.GotoAnimation(2, 0);
    ASSERT_TRUE(open(page, twoSteps, 3));  // a redraw of the page shown
    EXPECT_EQ(player.currentStep(), 2);
    EXPECT_EQ(sink.events.last(), QLatin1String("OnOpenComplete 3"));

    ASSERT_TRUE(open(page, twoSteps, 4));  // another page id: a new page
    EXPECT_EQ(player.currentStep(), 0);
    player.GotoAnimation(1, 0);
    ASSERT_TRUE(open(page, nk::test::stepsConfig({QRect(0, 0, 10, 10)}), 4));  // other bytes: a new page
    EXPECT_EQ(player.currentStep(), 0);
    EXPECT_EQ(player.GetFrameCount(), 1);
}

TEST_F(PagePlayerTest, OpenCopiesTheCallersBytes) {
    auto* data = new unsigned char[size_t(page.size())];
    std::memcpy(data, page.constData(), size_t(page.size()));
    auto* config = new unsigned char[size_t(twoSteps.size())];
    std::memcpy(config, twoSteps.constData(), size_t(twoSteps.size()));
    ASSERT_EQ(player.OpenFile(data, int(page.size()), config, int(twoSteps.size()), 5), 1);
    delete[] data;
    delete[] config;
    player.Draw(nullptr);  // no context current: draws nothing, reads nothing freed
    EXPECT_EQ(player.GetFrameCount(), 2);
    EXPECT_TRUE(open(page, twoSteps, 5));
}

TEST_F(PagePlayerTest, PathFormReadsThePageAndItsConfiguration) {
    QTemporaryDir dir;
    const QString pagePath = dir.filePath(QStringLiteral("页.png")), configPath = dir.filePath(QStringLiteral("cfg.xml"));
    for (const auto& [path, bytes] : {std::pair{pagePath, page}, {configPath, twoSteps}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    ASSERT_EQ(player.OpenFile(pagePath.toUtf8().constData(), configPath.toUtf8().constData(), 6), 1);
    EXPECT_EQ(player.GetFrameCount(), 2);
    ASSERT_EQ(player.OpenFile(pagePath.toUtf8().constData(), nullptr, 0), 1);
    EXPECT_EQ(player.GetFrameCount(), 0);
    EXPECT_EQ(player.OpenFile(dir.filePath(QStringLiteral("none")).toUtf8().constData(), nullptr, 0), 0);
    EXPECT_EQ(player.OpenFile(nullptr, nullptr, 0), 0);
    EXPECT_EQ(player.GetFrameCount(), 0);  // the open page stays
}

// A JPEG whose frame header claims another size: the bytes of a real one
// with the height and width of its SOF0 segment replaced.
QByteArray jpegDeclaring(int width, int height) {
    QByteArray bytes = nk::test::encoded(nk::test::plainImage({16, 16}, Qt::red), "jpeg");
    const qsizetype sof = bytes.indexOf("\xFF\xC0");
    if (sof < 0) return {};
    bytes[sof + 5] = char(height >> 8);
    bytes[sof + 6] = char(height & 0xFF);
    bytes[sof + 7] = char(width >> 8);
    bytes[sof + 8] = char(width & 0xFF);
    return bytes;
}

QByteArray manySteps(int count) {
    QByteArray xml = "<animation version=\"1\">";
    for (int i = 0; i < count; ++i) xml += "<step x=\"0\" y=\"0\" w=\"1\" h=\"1\"/>";
    return xml + "</animation>";
}

TEST_F(PagePlayerTest, HostilePagesAreRefusedAndTheOpenPageStays) {
    ASSERT_TRUE(open(page, twoSteps, 1));
    player.GotoAnimation(1, 0);

    const QByteArray png = nk::test::pngPage({80, 60});
    const QByteArray hugePng = [&] {
        QByteArray b = png;  // IHDR width at byte 16, height at 20
        for (int at : {16, 20}) b.replace(at, 4, QByteArray("\x00\x00\x4e\x20", 4));  // 20000
        return b;
    }();
    const QByteArray oversize(int(nk::swfview::kMaxPageBytes) + 1, '\x89');
    struct Case {
        const char* name;
        QByteArray data;
        QByteArray config;
        int dataLength;  // -2: the data's own length
        int configLength;
    } cases[] = {
        {"truncated PNG", png.left(png.size() - 20), {}, -2, 0},
        {"PNG header only", png.left(33), {}, -2, 0},
        {"PNG declaring 20000x20000", hugePng, {}, -2, 0},
        {"JPEG declaring 60000x60000", jpegDeclaring(60000, 60000), {}, -2, 0},
        {"neither PNG nor JPEG", QByteArray("GIF89a........"), {}, -2, 0},
        {"length -1", png, {}, -1, 0},
        {"length 0", png, {}, 0, 0},
        {"configuration length -1", png, twoSteps, -2, -1},
        {"over 16 MiB", oversize, {}, -2, 0},
        {"configuration over 64 KiB", png, QByteArray(64 * 1024 + 1, ' '), -2, -2},
        {"DTD with an entity", png,
         "<?xml version=\"1.0\"?><!DOCTYPE animation [<!ENTITY e \"x\">]><animation version=\"1\">&e;</animation>",
         -2, -2},
        {"undeclared entity", png, "<animation version=\"1\">&lol;</animation>", -2, -2},
        {"10 000 steps", png, manySteps(10000), -2, -2},
        {"257 steps", png, manySteps(257), -2, -2},
        {"step outside the page", png, nk::test::stepsConfig({QRect(50, 10, 31, 10)}), -2, -2},
        {"step of no width", png, nk::test::stepsConfig({QRect(10, 10, 0, 10)}), -2, -2},
        {"step overflowing int", png, "<animation version=\"1\"><step x=\"2147483647\" y=\"0\" w=\"2\" h=\"1\"/></animation>",
         -2, -2},
        {"step lacking h", png, "<animation version=\"1\"><step x=\"0\" y=\"0\" w=\"2\"/></animation>", -2, -2},
        {"not UTF-8", png, "<animation version=\"1\"><!-- \xff\xfe --></animation>", -2, -2},
        {"another encoding", png, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><animation version=\"1\"/>", -2, -2},
        {"version 2", png, "<animation version=\"2\"/>", -2, -2},
        {"other root", png, "<steps/>", -2, -2},
        {"unclosed", png, "<animation version=\"1\"><step x=\"0\" y=\"0\" w=\"1\" h=\"1\"/>", -2, -2},
    };
    for (const Case& c : cases) {
        const int dataLength = c.dataLength == -2 ? int(c.data.size()) : c.dataLength;
        const int configLength = c.configLength == -2 ? int(c.config.size()) : c.configLength;
        EXPECT_EQ(player.OpenFile(bytesOf(c.data), dataLength, c.config.isEmpty() ? nullptr : bytesOf(c.config),
                                  configLength, 2),
                  0)
            << c.name;
        EXPECT_EQ(player.isFileOpened(), 1) << c.name;
        EXPECT_EQ(player.GetFrameCount(), 2) << c.name;
        EXPECT_EQ(player.currentStep(), 1) << c.name;
    }
    EXPECT_EQ(player.OpenFile(nullptr, 10, nullptr, 0, 2), 0);
    EXPECT_EQ(player.OpenFile(bytesOf(png), int(png.size()), nullptr, 5, 2), 0);  // a length without bytes
    EXPECT_EQ(player.currentStep(), 1);
}

TEST_F(PagePlayerTest, AConfigurationOfNoStepsOpens) {
    for (const QByteArray& config : {QByteArray("<animation version=\"1\"/>"),
                                     QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- none -->\n"
                                                "<animation version=\"1\">\n</animation>\n")}) {
        EXPECT_TRUE(open(page, config, 1)) << config.constData();
        EXPECT_EQ(player.GetFrameCount(), 0);
        EXPECT_EQ(player.nextAnimation(), -1);
    }
}

}  // namespace

namespace {

// The blank page that the page views fall back on opens in the player.
TEST_F(PagePlayerTest, TheBlankPageResourcesOpen) {
    const QString folder = QStringLiteral(NK_ASSETS_DIR "/document/");
    QFile data(folder + QStringLiteral("emptyPageData")), config(folder + QStringLiteral("emptyAniCfg"));
    ASSERT_TRUE(data.open(QIODevice::ReadOnly) && config.open(QIODevice::ReadOnly));
    const QByteArray pageBytes = data.readAll();
    EXPECT_EQ(QImage::fromData(pageBytes).size(), QSize(1024, 768));
    ASSERT_TRUE(open(pageBytes, config.readAll(), 0));
    EXPECT_EQ(player.GetFrameCount(), 0);
}

}  // namespace
