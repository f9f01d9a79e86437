// The player's drawing, read back from an offscreen framebuffer. Mesa's
// software renderer draws (LIBGL_ALWAYS_SOFTWARE=1), so the pixels are the
// same on every machine.

#include "PageBytes.h"
#include "PagePlayer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

namespace {

using nk::swfview::PagePlayer;
using nk::test::bytesOf;

constexpr QSize kView(800, 600);

// One compatibility-profile context with an 800x600 framebuffer bound.
struct GlTarget {
    QOffscreenSurface surface;
    QOpenGLContext context;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;

    bool make() {
        QSurfaceFormat format;
        format.setRenderableType(QSurfaceFormat::OpenGL);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        surface.setFormat(format);
        surface.create();
        context.setFormat(format);
        if (!context.create() || !context.makeCurrent(&surface)) return false;
        fbo = std::make_unique<QOpenGLFramebufferObject>(kView);
        return fbo->bind();
    }
    QString renderer() {
        const auto* text = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
        return QString::fromLatin1(text ? text : "");
    }
};

class PageDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(target.make()) << "no OpenGL context";
        ASSERT_TRUE(target.renderer().contains(QLatin1String("llvmpipe"))) << target.renderer().toStdString();
        player.SetViewPort(0, 0, kView.width(), kView.height());
        player.SetBkColor(255, 255, 255);
    }
    QImage draw() {
        player.Draw(nullptr);
        return target.fbo->toImage();
    }
    bool open(const QByteArray& data, const QByteArray& config) {
        return player.OpenFile(bytesOf(data), int(data.size()), bytesOf(config), int(config.size()), 1) != 0;
    }

    GlTarget target;
    PagePlayer player;
    // Centres of the quadrants, in the framebuffer image (rows top down).
    const QPoint topLeft{200, 150}, topRight{600, 150}, bottomLeft{200, 450}, bottomRight{600, 450};
};

TEST_F(PageDrawTest, EachQuadrantShowsItsColour) {
    // The page is freed before it is drawn: the player drew from its copy.
    auto bytes = std::make_unique<QByteArray>(nk::test::encoded(nk::test::quadrantImage({400, 300}), "png"));
    ASSERT_TRUE(open(*bytes, {}));
    bytes.reset();
    const QImage image = draw();
    EXPECT_EQ(image.pixelColor(topLeft), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(topRight), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(bottomLeft), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(bottomRight), QColor(Qt::yellow));
}

TEST_F(PageDrawTest, AnUnreachedStepIsCoveredInTheBackground) {
    const QByteArray page = nk::test::encoded(nk::test::quadrantImage({400, 300}), "png");
    // Step 1 uncovers the top-left quadrant, step 2 the bottom-right one.
    ASSERT_TRUE(open(page, nk::test::stepsConfig({QRect(0, 0, 200, 150), QRect(200, 150, 200, 150)})));
    QImage image = draw();
    EXPECT_EQ(image.pixelColor(topLeft), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(bottomRight), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(topRight), QColor(Qt::green));

    player.GotoAnimation(1, 0);
    image = draw();
    EXPECT_EQ(image.pixelColor(topLeft), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(bottomRight), QColor(Qt::white));

    player.nextAnimation();  // halfway through the animation: half covered
    for (int tick = 0; tick < 2; ++tick) player.callOnTimer();
    image = draw();
    const QColor fading = image.pixelColor(bottomRight);
    EXPECT_GT(fading.blue(), 0);
    EXPECT_LT(fading.blue(), 255);
    for (int tick = 0; tick < 3; ++tick) player.callOnTimer();
    EXPECT_EQ(draw().pixelColor(bottomRight), QColor(Qt::yellow));
}

TEST_F(PageDrawTest, APageChangeAndANewContextMakeTheTextureAgain) {
    ASSERT_TRUE(open(nk::test::pngPage({64, 48}, Qt::red), {}));
    EXPECT_EQ(draw().pixelColor(topLeft), QColor(Qt::red));
    ASSERT_TRUE(open(nk::test::encoded(nk::test::plainImage({64, 48}, Qt::blue), "jpeg", 100), {}));
    const QColor blue = draw().pixelColor(topLeft);
    EXPECT_LT(blue.red(), 8);
    EXPECT_GT(blue.blue(), 247);

    GlTarget other;  // another context, current from here on
    ASSERT_TRUE(other.make());
    player.Draw(nullptr);
    EXPECT_EQ(other.fbo->toImage().pixelColor(topLeft).rgb(), blue.rgb());

    player.CloseFile();
    player.SetBkColor(0, 0, 0);
    player.Draw(nullptr);
    EXPECT_EQ(other.fbo->toImage().pixelColor(topLeft), QColor(Qt::black));  // only the background
}

}  // namespace

namespace {

// The viewer a person runs draws the same page through libSwfView.
TEST(PagePlayerView, WritesThePageAtTheStepAsked) {
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("page.png")), config = dir.filePath(QStringLiteral("cfg.xml")),
                  out = dir.filePath(QStringLiteral("out.png"));
    ASSERT_TRUE(nk::test::quadrantImage({400, 300}).save(page, "png"));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(nk::test::stepsConfig({QRect(0, 0, 200, 150), QRect(200, 150, 200, 150)}));
    file.close();

    QProcess viewer;
    viewer.start(QStringLiteral(NK_PAGEPLAYER_VIEW), {page, config, QStringLiteral("--step"), QStringLiteral("1"),
                                                      QStringLiteral("--grab"), out});
    ASSERT_TRUE(viewer.waitForFinished(30000));
    ASSERT_EQ(viewer.exitCode(), 0) << viewer.readAllStandardError().toStdString();
    const QImage image(out);
    ASSERT_EQ(image.size(), QSize(400, 300));
    EXPECT_EQ(image.pixelColor(100, 75), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(300, 225), QColor(Qt::white));  // step 2 not reached

    viewer.start(QStringLiteral(NK_PAGEPLAYER_VIEW), {config, QStringLiteral("--size"), QStringLiteral("10x10"),
                                                      QStringLiteral("--grab"), out});
    ASSERT_TRUE(viewer.waitForFinished(30000));
    EXPECT_EQ(viewer.exitCode(), 1);  // not a page
}

}  // namespace
