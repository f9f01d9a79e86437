// The video region in a real meeting under Xvfb: the local meeting service,
// the client joined through its login window and four camera bots. The
// region shows them in a 2 x 2 grid, each tile drawing the bot's colour bars
// in place with its name under them; a double click shows that tile full
// size over the strip of the other three. Before the first camera the
// meeting holds nothing OpenGL; the first one draws through the region's
// own window, and the screen shows a tile's name bar over the bot's bars.

#include "BotCameraBars.h"
#include "MeetingFixture.h"
#include "TestSupport.h"
#include "VideoTestSupport.h"
#include "XPerson.h"
#include "XScreen.h"
#include "../window/WindowTestSupport.h"
#include "meeting/video/QNMeetingVideoView2.h"
#include "meeting/video/QNShowVideoView.h"
#include "meeting/video/QNVideoItemView.h"
#include "meeting/video/QNVideoRegionView.h"
#include "meeting/video/QNVideoSurface.h"
#include "meeting/video/VLShowVideoView.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "ui/QNStateButton.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

using nk::test::video::Yuv;

// The bots' seven bars, as their synthetic camera draws them.
const Yuv kBotBars[] = {{235, 128, 128}, {210, 16, 146}, {170, 166, 16}, {145, 54, 34},
                        {106, 202, 222}, {81, 90, 240},  {41, 240, 110}};

// How many of the seven bars show their colour at their centre, in the
// upper half of the tile's picture (the moving white sweep may cover one).
int barsInPlace(const QImage& image, const QRect& picture) {
    int matches = 0;
    for (int bar = 0; bar < 7; ++bar) {
        const QPoint centre(picture.left() + int((bar + 0.5) * picture.width() / 7.0), picture.top() + picture.height() / 3);
        const QColor want = nk::test::video::referenceColour(kBotBars[bar]);
        if (nk::test::video::channelDistance(image.pixelColor(centre), want) <= 12) ++matches;
    }
    return matches;
}

QRect pictureOf(const QNVideoItemView* tile, const QWidget* grabbed) {
    const QWidget* video = tile->videoView();
    return QRect(video->mapTo(grabbed, QPoint(0, 0)), video->size());
}

QString pngPath(const char* name) { return QDir::current().filePath(QString::fromLatin1(name)); }

// Mesa's software driver and the LLVM it compiles with, in this process.
QStringList openGLDriversMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return {QStringLiteral("(no /proc/self/maps)")};
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n'))
        for (const char* name : {"swrast", "llvmpipe", "libLLVM", "_dri.so"})
            if (line.contains(name) && !found.contains(QString::fromLatin1(name))) found << QString::fromLatin1(name);
    return found;
}

// The OpenGL the client's windows hold: views with a context, and OpenGL widgets.
int openGLHeld() {
    int held = QOpenGLContext::globalShareContext() ? 1 : 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (QNOpenGLWindowView* view : top->findChildren<QNOpenGLWindowView*>())
            if (view->context() || view->hasWindow()) ++held;
        held += int(top->findChildren<QOpenGLWidget*>().size());
    }
    return held;
}

TEST(VideoRegionEndToEnd, FourCamerasFillA2x2GridAndADoubleClickShowsOneOverTheStrip) {
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("林一"), nk::test::MeetingFixture::attendeePassword()))
        << meeting.failure().toStdString();
    QNMeetingWindowView2* view = meeting.meetingView();
    ASSERT_NE(view, nullptr);
    QNVideoRegionView* region = view->videoView();
    // The window's X window before any picture: the first pictures must not
    // make it again (a flash, a new place, dialogs losing their place above).
    const WId nativeWindow = view->window()->winId();
    const QStringList names{"甲", "乙", "丙", "丁"};
    QList<qint64> ids;
    for (const QString& name : names) ids << meeting.addBot(name, {QStringLiteral("--camera")}).joinedUserId();
    // Every tile holds its bot with a frame drawn.
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            for (qint64 id : ids) {
                QNVideoItemView* tile = region->getVideoItemViewByItemID(id);
                if (!tile || !tile->videoView()->openGLView()->hasFrame() ||
                    tile->videoView()->openGLView()->framesDrawn() < 2)
                    return false;
            }
            return true;
        },
        20000));
    drainEvents();
    EXPECT_EQ(view->window()->winId(), nativeWindow) << "the first pictures made the meeting window again";
    EXPECT_EQ(region->lineSubviews(), 2);
    QImage grid = region->grab().toImage();
    EXPECT_TRUE(grid.save(pngPath("video_region_grid.png")));
    for (int i = 0; i < 4; ++i) {
        QNVideoItemView* tile = region->getVideoItemViewByItemID(ids[i]);
        EXPECT_FALSE(tile->isHidden());
        EXPECT_EQ(tile->videoLabel()->text(), names[i]);
        EXPECT_FALSE(tile->labelSuper()->isHidden());
        EXPECT_GE(barsInPlace(grid, pictureOf(tile, region)), 6) << "tile of " << names[i].toStdString();
    }

    // A double click on the first tile: full size over the strip of the others.
    QNVideoItemView* first = region->getVideoItemViewByItemID(ids[0]);
    QMouseEvent press(QEvent::MouseButtonDblClick, QPointF(20, 20), first->mapToGlobal(QPointF(20, 20)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    first->mouseDown(&press);
    ASSERT_TRUE(nk::test::waitFor([&] { return region->isVideoShowModeFullScreen() && view->theFullScreenState() == 2; }));
    ASSERT_TRUE(nk::test::waitFor([&] { return first->frame().size() == region->bounds().size(); }));
    drainEvents();
    EXPECT_FALSE(region->fullScreenBackSubs()->isHidden());
    QImage full = region->grab().toImage();
    EXPECT_TRUE(full.save(pngPath("video_region_full_screen.png")));
    EXPECT_GE(barsInPlace(full, pictureOf(first, region)), 6);
    for (int i = 1; i < 4; ++i) {
        QNVideoItemView* thumbnail = region->getVideoItemViewByItemID(ids[i]);
        EXPECT_TRUE(region->fullScreenBackSubs()->frame().contains(thumbnail->frame())) << i;
    }
}

// A meeting without video holds no OpenGL; the first camera draws through
// the region's own window, the meeting window kept a raster window, and the
// X server shows the tile's translucent name bar over the bot's bars.
// On an X server of its own (OwnScreen below), which no other test draws on.
TEST(VideoRegionEndToEnd, AMeetingWithoutVideoHoldsNoOpenGLAndTheFirstCameraShowsItsNameBarOverThePicture) {
    namespace xs = nk::test::xscreen;
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.TheFirstCameraShowsItsNameBarOverThePicture";
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("林一"), nk::test::MeetingFixture::attendeePassword()))
        << meeting.failure().toStdString();
    QNMeetingWindowView2* view = meeting.meetingView();
    ASSERT_NE(view, nullptr);
    QWidget* top = view->window();
    ASSERT_TRUE(nk::test::waitFor([&] { return top->windowHandle() && top->windowHandle()->isExposed(); }));
    drainEvents();
    EXPECT_EQ(openGLHeld(), 0);
    EXPECT_EQ(openGLDriversMapped(), QStringList());
    const WId nativeWindow = top->winId();

    const QString name = QStringLiteral("Camera");
    const qint64 id = meeting.addBot(name, {QStringLiteral("--camera")}).joinedUserId();
    QNVideoRegionView* region = view->videoView();
    QNVideoItemView* tile = nullptr;
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            tile = region->getVideoItemViewByItemID(id);
            return tile && tile->videoView()->openGLView()->framesDrawn() >= 2 && !tile->labelSuper()->isHidden();
        },
        20000));
    drainEvents();
    EXPECT_EQ(top->winId(), nativeWindow);
    EXPECT_EQ(top->windowHandle()->surfaceType(), QSurface::RasterSurface);
    QNVideoSurface* surface = region->videoSurface();
    ASSERT_TRUE(surface->hasWindow());
    EXPECT_TRUE(surface->isOverlaid(tile));

    // The pointer away from the window: no hover over the tile.
    xs::movePointer(top->screen()->geometry().bottomRight());
    const VLShowVideoView* picture = tile->videoView()->openGLView();
    const QRect pictureOnScreen = nk::test::person::placeOf(picture);
    const QNBaseView* bar = tile->labelSuper();
    const QRect barOnScreen = nk::test::person::placeOf(bar);
    ASSERT_TRUE(pictureOnScreen.contains(barOnScreen)) << "the name bar lies over the picture";
    // Each bar's colour at the picture's top third, and blended with the
    // name bar's at its top row, above its text.
    const QColor barFill = bar->backgroundColor();
    const double alpha = barFill.alphaF();
    auto blended = [&](const QColor& under) {
        const auto mix = [&](int below, int above) { return int(std::lround(below * (1 - alpha) + above * alpha)); };
        return QColor(mix(under.red(), barFill.red()), mix(under.green(), barFill.green()), mix(under.blue(), barFill.blue()));
    };
    QImage screen;
    int barsSeen = 0, blendedRight = 0;
    const bool shown = nk::test::waitFor(
        [&] {
            screen = xs::readScreen(pictureOnScreen);
            barsSeen = nk::test::botBarsInOrder(screen.copy(0, 0, screen.width(), screen.height() / 2));
            blendedRight = 0;
            const int barRow = barOnScreen.top() - pictureOnScreen.top() + 1;
            for (int i = 0; i < 7; ++i) {
                const int x = int((i + 0.5) * screen.width() / 7.0);
                const QColor under = screen.pixelColor(x, screen.height() / 3);
                if (nk::test::colourDistance(screen.pixelColor(x, barRow), blended(under)) <= 12) ++blendedRight;
            }
            return barsSeen >= 5 && blendedRight >= 5;
        },
        10000);
    screen.save(pngPath("video_region_name_bar_on_screen.png"));
    EXPECT_TRUE(shown) << barsSeen << " bars in order, " << blendedRight << " of 7 blended right under the name bar";
    const QImage barImage = xs::readScreen(barOnScreen);
    EXPECT_GE(xs::findText(barImage, name, tile->videoLabel()->font()).score, 0.75) << "the name shows in its bar";
    EXPECT_NE(openGLDriversMapped(), QStringList()) << "the driver loads with the first picture";

    // A person's pointer over the tile, through the X server, shows its
    // full-screen button above the picture, and a press there reaches it.
    namespace person = nk::test::person;
    ASSERT_TRUE(person::available());
    person::moveTo(person::middleOf(tile));
    QWidget* fullScreen = tile->fullScreenButton();
    ASSERT_TRUE(nk::test::waitFor([&] { return fullScreen && fullScreen->isVisible(); })) << "the hover button";
    person::pressOn(fullScreen);
    EXPECT_TRUE(nk::test::waitFor([&] { return region->isVideoShowModeFullScreen(); })) << "the press reached the button";
}

TEST(OwnScreen, TheFirstCameraShowsItsNameBarOverThePicture) {
    namespace xs = nk::test::xscreen;
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(
        QStringLiteral("VideoRegionEndToEnd.AMeetingWithoutVideoHoldsNoOpenGLAndTheFirstCameraShowsItsNameBarOverThePicture"), false);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

}  // namespace
