// The OpenGL video views on Mesa under Xvfb: colour and orientation of a
// drawn YUYV frame against a CPU reference, texture reuse, frames that do
// not fit, the desktop-share view's release, the media view's doubled
// hosting, and the media progress slider on a fake clock.

#include "VideoTestSupport.h"

#include "TestSupport.h"
#include "media/VLVideoFrame.h"
#include "meeting/MeetingNotificationNames.h"
#include "media/VLCameraEngine.h"
#include "media/VLVideoFrameRGB.h"
#include "meeting/video/MyCameraGLView.h"
#include "meeting/video/MyLodSliderView.h"
#include "meeting/video/QNShowLodView.h"
#include "meeting/video/QNVideoSurface.h"
#include "meeting/video/VLASDrawView.h"
#include "meeting/video/VLShowVideoView.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"

#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <thread>
#include <gtest/gtest.h>

namespace {

using namespace nk::test::video;

// A shown window holding one GL view over its whole area.
template <typename View>
struct Shown {
    // The view is created with this window as its parent, so Qt deletes it when the window goes.
    // Nothing here may delete `view` separately while keeping the pointer in use.
    QWidget window;
    View* view = nullptr;
    // Extra arguments land between the rectangle and the parent in the view's constructor.
    // VLASDrawView takes its pixel format that way, while the other views pass none.
    template <typename... Args>
    explicit Shown(int width, int height, Args&&... args) {
        window.resize(width, height);
        view = new View(QRectF(0, 0, width, height), std::forward<Args>(args)..., &window);
        window.show();
        // A constructor cannot hold a fatal gtest assertion, which returns from its function. A
        // window that never appears is therefore recorded as a failure and the test carries on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Runs the queued refreshes, then draws.
    QImage picture() {
        // setPixelBuffer only queues the refresh, so a grab without this pass of the loop could
        // come before the new frame's refresh has run.
        QCoreApplication::processEvents();
        return view->grabFramebuffer();
    }
};

// Every bar's centre of both halves against the reference.
void expectBars(const QImage& image, int width, int height) {
    // A wrong size ends this helper only; the calling test goes on with its next line.
    ASSERT_EQ(image.size(), QSize(width, height));
    const int barWidth = width / 8;
    for (int half = 0; half < 2; ++half) {
        // For a height of 32 the rows sampled are 8 and 24, the middle of each half and well away
        // from the seam between them.
        const int y = half == 0 ? height / 4 : height * 3 / 4;
        for (int bar = 0; bar < 8; ++bar) {
            // The lower half carries the bars in reverse, so a picture drawn upside down fails: at
            // 64 wide, x = 4 must show bar 0 in row 8 and bar 7 in row 24.
            const int source = half == 0 ? bar : 7 - bar;
            const QColor want = referenceColour(barColours()[size_t(source)]);
            const QColor got = image.pixelColor(bar * barWidth + barWidth / 2, y);
            // A difference of up to 3 is let through, since the GPU's arithmetic and the CPU
            // reference need not round alike.
            EXPECT_LE(channelDistance(got, want), 3)
                << "bar " << bar << " row " << y << " got " << got.name().toStdString() << " want "
                << want.name().toStdString();
        }
    }
}

TEST(ShowVideoView, ColourBarsMatchTheReferenceWithTheFirstRowOnTop) {
    Shown<VLShowVideoView> shown(64, 32);
    shown.view->setPixelBuffer(yuvFrame(64, 32, colourBars(64, 32)));
    // The flag is raised by the hand-over and lowered by the draw, so it has to be read before
    // picture() and again after it.
    EXPECT_TRUE(shown.view->needReset());
    expectBars(shown.picture(), 64, 32);
    EXPECT_FALSE(shown.view->needReset());
    EXPECT_EQ(shown.view->texturesCreated(), 1);
}

TEST(ShowVideoView, EveryPixelPairShowsItsOwnChromaAtFullSize) {
    // Eight pairs a row, each pair another bar, the rows shifted by one pair.
    const int width = 16, height = 4;
    QByteArray bytes(width * height * 2, Qt::Uninitialized);
    auto* p = reinterpret_cast<uint8_t*>(bytes.data());
    // Both pixels of a pair share a bar, and the next row starts one bar later: x = 6 in row 2
    // gives (3 + 2) % 8 = 5. Neighbouring pairs always differ, so chroma blended across pairs or
    // rows would show.
    auto barAt = [](int x, int row) { return size_t((x / 2 + row) % 8); };
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; x += 2) {
            const Yuv& s = barColours()[barAt(x, row)];
            // YUYV packs two pixels into four bytes, so the offset is two bytes per pixel: x = 2
            // in row 1 starts at (16 + 2) * 2 = 36.
            uint8_t* q = p + (row * width + x) * 2;
            // Both luma bytes are equal, which makes the pair one flat colour that a single
            // reference value can judge.
            q[0] = s.y;
            q[1] = s.u;
            q[2] = s.y;
            q[3] = s.v;
        }
    Shown<VLShowVideoView> shown(width, height);
    shown.view->setPixelBuffer(yuvFrame(width, height, bytes));
    const QImage image = shown.picture();
    ASSERT_EQ(image.size(), QSize(width, height));
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x)
            EXPECT_LE(channelDistance(image.pixelColor(x, row), referenceColour(barColours()[barAt(x, row)])), 3)
                << x << "," << row;
}

TEST(ShowVideoView, AFrameOfTheSameSizeReusesTheTextureAndAnotherSizeMakesOne) {
    Shown<VLShowVideoView> shown(64, 32);
    shown.view->setPixelBuffer(yuvFrame(64, 32, colourBars(64, 32)));
    shown.picture();
    // The content changes but not the size, so the existing texture must take the new bytes. The
    // draw that follows is what would raise the count if it did not.
    shown.view->setPixelBuffer(yuvFrame(64, 32, colourBars(64, 32, false)));
    shown.picture();
    EXPECT_EQ(shown.view->texturesCreated(), 1);
    // Stretched over the view, still in place.
    shown.view->setPixelBuffer(yuvFrame(128, 64, colourBars(128, 64)));
    // The 128-wide frame has bars of 16 pixels, which shrink to 8 in the 64-wide view, so the same
    // sample points still hit the bar centres.
    expectBars(shown.picture(), 64, 32);
    EXPECT_EQ(shown.view->texturesCreated(), 2);
    // After a clean, the same size counts as new.
    shown.view->setPixelBuffer(std::shared_ptr<VLVideoFrame>());
    EXPECT_FALSE(shown.view->hasFrame());
    EXPECT_EQ(shown.view->videoRect(), QRectF());
    shown.view->setPixelBuffer(yuvFrame(128, 64, colourBars(128, 64)));
    EXPECT_TRUE(shown.view->needReset());
    shown.picture();
    // The third texture has the same 128 x 64 size as the second: clearing the frame also made the
    // view forget the size it had a texture for.
    EXPECT_EQ(shown.view->texturesCreated(), 3);
}

// The frames a view must drop, keeping its last picture.
struct BadFrame {
    const char* what;
    int width, height;
    // Kept apart from the dimensions so that a row can claim one size and deliver another.
    qsizetype bytes;
};
// A 64 x 32 frame needs 4096 bytes. Rows with a bad dimension still bring enough bytes for their
// size, so only the dimension can get them refused: 63 x 32 comes with exactly its 4032 bytes, yet
// an odd width leaves half a YUYV pair.
const BadFrame kBadFrames[] = {
    {"two bytes short", 64, 32, 64 * 32 * 2 - 2},
    {"odd width", 63, 32, 63 * 32 * 2},
    {"width 0", 0, 32, 64 * 32 * 2},
    {"height 0", 64, 0, 64 * 32 * 2},
    {"negative width", -64, 32, 64 * 32 * 2},
    {"no bytes", 64, 32, 0},
};

TEST(ShowVideoView, FramesThatDoNotFitAreDroppedAndTheLastPictureStays) {
    Shown<VLShowVideoView> shown(64, 32);
    shown.view->setPixelBuffer(yuvFrame(64, 32, colourBars(64, 32)));
    const QImage before = shown.picture();
    for (const BadFrame& bad : kBadFrames) {
        // The filler is one uniform value, so a bad frame that got drawn would wipe out the bars
        // and differ from `before`.
        shown.view->setPixelBuffer(yuvFrame(bad.width, bad.height, QByteArray(bad.bytes, char(0x10))));
        EXPECT_EQ(shown.view->videoRect(), QRectF(0, 0, 64, 32)) << bad.what;
        EXPECT_EQ(shown.picture(), before) << bad.what;
    }
    // Still one texture: the refusals must not create one, nor make the view drop the one it has.
    EXPECT_EQ(shown.view->texturesCreated(), 1);
}

TEST(ShowVideoView, TheFramesBytesOutliveTheRecordBeingEmptied) {
    Shown<VLShowVideoView> shown(64, 32);
    auto frame = yuvFrame(64, 32, colourBars(64, 32));
    shown.view->setPixelBuffer(frame);
    // Nothing has been drawn yet at this point; drawing happens in picture(). The view must
    // therefore hold its own share of the bytes rather than read them back from the record.
    frame->cleanObj();  // what the renderer does after the hand-over
    expectBars(shown.picture(), 64, 32);
}

TEST(ShowVideoView, TheRefreshShowsAHiddenViewOnlyWithAFrame) {
    Shown<VLShowVideoView> shown(64, 32);
    shown.view->setHidden(true);
    // With no frame set, a refresh must leave the view hidden, so an empty view does not pop up
    // over its surroundings.
    shown.view->update();
    EXPECT_TRUE(shown.view->isHidden());
    shown.view->setPixelBuffer(yuvFrame(64, 32, colourBars(64, 32)));
    EXPECT_TRUE(shown.view->isHidden());  // the refresh is queued
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown.view->isHidden());
}

TEST(ASDrawView, DrawsBarsGrowsItsBufferAndKeepsTheLastPictureForANullFrame) {
    Shown<VLASDrawView> shown(64, 32, QNOpenGLFrameView::pixelFormat());
    shown.view->setPixelBuffer(yuvFrame(64, 32, colourBars(64, 32)));
    expectBars(shown.picture(), 64, 32);
    shown.view->setPixelBuffer(yuvFrame(128, 64, colourBars(128, 64)));
    EXPECT_EQ(shown.view->bufferCapacity(), 128 * 64 * 2);
    // The picture is thrown away, but the draw is needed: without it the 128 x 64 frame would not
    // have its texture counted below.
    shown.picture();
    shown.view->setPixelBuffer(yuvFrame(64, 32, colourBars(64, 32, false)));
    // The smaller frame needs only 4096 bytes, yet the buffer stays at 16384: it grows on demand
    // and does not shrink with the frame.
    EXPECT_EQ(shown.view->bufferCapacity(), 128 * 64 * 2);
    EXPECT_EQ(shown.view->asRect(), QRectF(0, 0, 64, 32));
    const QImage unreversed = shown.picture();
    // One texture per change of size, 64 x 32, 128 x 64 and 64 x 32 again: going back to an
    // earlier size does not find its old texture.
    EXPECT_EQ(shown.view->texturesCreated(), 3);
    // A null frame is ignored here, whereas VLShowVideoView treats it as a request to clear.
    // Callers cannot swap one view for the other and rely on null.
    shown.view->setPixelBuffer(std::shared_ptr<VLVideoFrame>());
    for (const BadFrame& bad : kBadFrames)
        shown.view->setPixelBuffer(yuvFrame(bad.width, bad.height, QByteArray(bad.bytes, char(0x10))));
    EXPECT_EQ(shown.picture(), unreversed);
}

TEST(ASDrawView, OnceReleasedItIgnoresFramesAndStaysCleared) {
    Shown<VLASDrawView> shown(64, 32, QNOpenGLFrameView::pixelFormat());
    shown.view->setPixelBuffer(yuvFrame(64, 32, colourBars(64, 32)));
    shown.picture();
    // Unlike a null frame, this release is final: the buffer is given back, the flag stays set and
    // a later valid frame is not taken.
    shown.view->cleanPixelBuffer();
    EXPECT_TRUE(shown.view->freeBufferBit());
    EXPECT_EQ(shown.view->bufferCapacity(), 0);
    shown.view->setPixelBuffer(yuvFrame(64, 32, colourBars(64, 32)));
    EXPECT_FALSE(shown.view->hasFrame());
    const QImage cleared = shown.picture();
    // Alpha 0 near two opposite corners shows that the whole view was cleared to transparent and
    // that no bar was left behind.
    EXPECT_EQ(cleared.pixelColor(4, 4).alpha(), 0);
    EXPECT_EQ(cleared.pixelColor(60, 28).alpha(), 0);
}

TEST(ShowLodView, HostsItsVideoViewAtTwiceItsSizeCoveringItOnScreen) {
    QWidget window;
    window.resize(400, 300);
    auto* host = new QNShowLodView(QRectF(0, 0, 400, 300), &window);
    ASSERT_NE(host->openGLView(), nullptr);
    EXPECT_EQ(host->scaleSubviews(), 2.0);
    // frame() counts in the host's doubled units and geometry() in widget pixels: 800 x 600 at a
    // scale of 2 covers 400 x 300 on screen. Mixing the two up gives a view twice too large or
    // half too small.
    EXPECT_EQ(host->openGLView()->frame(), QRectF(0, 0, 800, 600));
    EXPECT_EQ(host->openGLView()->geometry(), QRect(0, 0, 400, 300));
    host->setFrameSize(QSizeF(200, 100));
    EXPECT_EQ(host->openGLView()->frame(), QRectF(0, 0, 400, 200));
    EXPECT_EQ(host->openGLView()->geometry().size(), QSize(200, 100));
    host->setHidden(true);
    EXPECT_TRUE(host->openGLView()->isHidden());
    host->setHidden(false);
    EXPECT_FALSE(host->openGLView()->isHidden());
    auto frame = yuvFrame(64, 32, colourBars(64, 32));
    host->setPixelBuffer(frame);
    EXPECT_EQ(host->openGLView()->videoRect(), QRectF(0, 0, 64, 32));
    // Equal data pointers show that the bytes are shared along the way from the host to its inner
    // view.
    EXPECT_EQ(host->openGLView()->videoData().constData(), frame->yuvData().constData());  // not copied
    host->setPixelBuffer(nullptr);
    EXPECT_FALSE(host->openGLView()->hasFrame());
}

// Views under one host with a shared surface: one drawable, each view's
// picture in its own rectangle, the backdrop elsewhere, views drawn in
// stacking order, a hidden view not at all.
TEST(VideoSurface, ViewsOfOneHostDrawIntoOneSurfaceInPlaceAndInStackingOrder) {
    QWidget window;
    window.resize(200, 100);
    // Installed before the views are made, so that they join it on construction. A second call for
    // the same host returns the same surface, which makes repeated installs harmless.
    QNVideoSurface* surface = QNVideoSurface::installShared(&window);
    ASSERT_EQ(QNVideoSurface::installShared(&window), surface);
    surface->setBackdrop(QColor(246, 246, 246));
    // A plain parent counts from its top.
    auto* left = new VLShowVideoView(QRectF(0, 0, 64, 32), &window);
    // Starting at x = 100 leaves a gap from 64 to 99, where the backdrop is checked at x = 80.
    auto* right = new VLShowVideoView(QRectF(100, 0, 64, 32), &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (VLShowVideoView* view : {left, right}) {
        EXPECT_EQ(view->surface(), surface);
        EXPECT_FALSE(view->hasOwnSurface());
    }
    // One GL widget for two views: the views themselves must not bring drawables of their own.
    EXPECT_EQ(window.findChildren<QNOpenGLWindowView*>().size(), 1);
    left->setPixelBuffer(yuvFrame(64, 32, colourBars(64, 32)));
    right->setPixelBuffer(yuvFrame(64, 32, colourBars(64, 32, false)));
    QCoreApplication::processEvents();
    expectBars(left->grabFramebuffer(), 64, 32);
    const QImage whole = surface->grabFramebuffer();
    const QColor firstBar = referenceColour(barColours()[0]);
    const QColor lastBar = referenceColour(barColours()[7]);
    // x = 104 is 4 pixels into the right view and row 24 lies in its lower half. Its bars are not
    // reversed there, so bar 0 is due; the left view's frame would give bar 7.
    EXPECT_LE(channelDistance(whole.pixelColor(104, 24), firstBar), 3) << "not reversed below";
    EXPECT_EQ(whole.pixelColor(80, 16), QColor(246, 246, 246)) << "between the views";
    EXPECT_EQ(whole.pixelColor(30, 80), QColor(246, 246, 246)) << "below them";
    // A grab of the window shows the pictures where the views are.
    const QImage grabbed = window.grab().toImage();
    EXPECT_LE(channelDistance(grabbed.pixelColor(4, 8), firstBar), 3);
    // Row 24 is in the reversed lower half, so the first bar stands at the right end, x = 60.
    EXPECT_LE(channelDistance(grabbed.pixelColor(60, 24), firstBar), 3);

    // A new frame redraws its own rectangle only.
    const quint64 fullRedraws = surface->fullRedraws();
    left->setPixelBuffer(yuvFrame(64, 32, colourBars(64, 32)));
    QCoreApplication::processEvents();
    expectBars(left->grabFramebuffer(), 64, 32);
    // The count was taken just before the new frame; a view that asked for the whole surface to be
    // redrawn would raise it.
    EXPECT_EQ(surface->fullRedraws(), fullRedraws);

    // Overlapping: the view stacked higher shows.
    right->setFrame(QRectF(32, 0, 64, 32));
    // The right view now covers x 32 to 95 and shares 32 to 63 with the left. At x = 36 the right
    // view shows its bar 0 and the left its bar 4, so the colour tells which is on top.
    right->raise();
    QCoreApplication::processEvents();
    EXPECT_LE(channelDistance(surface->grabFramebuffer().pixelColor(36, 8), firstBar), 3) << "right above";
    left->raise();
    QCoreApplication::processEvents();
    // At x = 60 the left view shows bar 7, while the right one, 28 pixels into its own picture,
    // would show bar 3.
    EXPECT_LE(channelDistance(surface->grabFramebuffer().pixelColor(60, 8), lastBar), 3) << "left above";
    right->setHidden(true);
    QCoreApplication::processEvents();
    // x = 90 lies beyond the left view's edge at 64, so only the hidden view could paint there.
    EXPECT_EQ(surface->grabFramebuffer().pixelColor(90, 8), QColor(246, 246, 246)) << "hidden, not drawn";

    // A view that goes lets go of its texture in the surface's context.
    delete right;
    // Deleting a view must take it off the surface's list, or the surface would go on to draw a
    // dead pointer.
    EXPECT_EQ(surface->viewCount(), 1);
    // Views outside any shared surface get their own.
    QWidget other;
    other.resize(64, 32);
    auto* alone = new VLShowVideoView(QRectF(0, 0, 64, 32), &other);
    EXPECT_TRUE(alone->hasOwnSurface());
    EXPECT_NE(alone->surface(), surface);
    // Moved under the shared one, it gives its own up.
    alone->setParent(&window);
    // Changing the parent is enough to switch surfaces; no new frame or refresh is needed for it.
    EXPECT_EQ(alone->surface(), surface);
    EXPECT_FALSE(alone->hasOwnSurface());
    EXPECT_EQ(surface->viewCount(), 2);
}

// A shared surface's view keeps its picture in the texture alone; the
// surface going first leaves the views able to live on.
TEST(VideoSurface, AViewOfASharedSurfaceLetsGoOfTheBytesOnceDrawnAndOutlivesTheSurface) {
    QWidget window;
    window.resize(64, 32);
    QNVideoSurface* surface = QNVideoSurface::installShared(&window);
    auto* view = new VLShowVideoView(QRectF(0, 0, 64, 32), &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    view->setPixelBuffer(yuvFrame(64, 32, colourBars(64, 32)));
    expectBars(view->grabFramebuffer(), 64, 32);
    EXPECT_TRUE(view->hasFrame());
    // hasFrame() stays true although the bytes are gone, so code that needs the picture must not
    // take an empty videoData() for a missing frame.
    EXPECT_TRUE(view->videoData().isEmpty());
    // A frame that does not fit still leaves the last picture.
    view->setPixelBuffer(yuvFrame(63, 32, QByteArray(63 * 32 * 2, char(0x10))));
    expectBars(view->grabFramebuffer(), 64, 32);
    // The refused frame does not count as drawn, and the picture can only have come from the
    // texture, since the bytes were already released.
    EXPECT_EQ(view->framesDrawn(), 1u);
    delete surface;
    // The view must drop its pointer when the surface dies first; the next frame then gets the
    // view a surface of its own.
    EXPECT_EQ(view->surface(), nullptr);
    view->setPixelBuffer(yuvFrame(64, 32, colourBars(64, 32)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->hasOwnSurface());
    expectBars(view->grabFramebuffer(), 64, 32);
}

// A BGRA buffer: left half red, right half blue, rows `padding` bytes longer
// than their pixels (the padding a bright green that must never show).
QNPixelBuffer splitBuffer(int width, int height, int padding) {
    QNPixelBuffer buffer;
    buffer.width = width;
    buffer.height = height;
    // The row stride in bytes: 64 pixels with 48 bytes of padding give 304. Readers must step by
    // this and not by width * 4.
    buffer.bytesPerRow = width * 4 + padding;
    buffer.bytes = QByteArray(qsizetype(buffer.bytesPerRow) * height, Qt::Uninitialized);
    for (int row = 0; row < height; ++row) {
        auto* line = reinterpret_cast<uint8_t*>(buffer.bytes.data()) + qsizetype(row) * buffer.bytesPerRow;
        // Runs over the padding too, in steps of four bytes, so `padding` must be a multiple of 4
        // or the row's last bytes stay uninitialised. With 48 bytes, cells 64 to 75 turn green.
        for (int x = 0; x < buffer.bytesPerRow / 4; ++x) {
            const bool pixel = x < width;
            const bool left = x < width / 2;
            line[x * 4 + 0] = pixel ? (left ? 0 : 255) : 0;    // blue
            line[x * 4 + 1] = pixel ? 0 : 255;                 // green
            line[x * 4 + 2] = pixel ? (left ? 255 : 0) : 0;    // red
            line[x * 4 + 3] = 255;
        }
    }
    return buffer;
}

TEST(CameraGLView, AWideCameraBufferIsDrawnAspectFitCentredOnBlack) {
    // The smaller ratio wins: min(320 / 1280, 240 / 720) = 0.25 gives 320 x 180, and the 60 rows
    // left over are split into 30 above and 30 below.
    EXPECT_EQ(MyCameraGLView::pictureRect(QSizeF(1280, 720), QSizeF(320, 240)), QRectF(0, 30, 320, 180));
    // Small pictures are enlarged as well: min(4, 6) = 4 gives 400 x 200, with 50 rows above.
    EXPECT_EQ(MyCameraGLView::pictureRect(QSizeF(100, 50), QSizeF(400, 300)), QRectF(0, 50, 400, 200));
    Shown<MyCameraGLView> shown(320, 240);
    shown.view->setPixelBuffer(splitBuffer(1280, 720, 0));
    const QImage picture = shown.picture();
    EXPECT_EQ(shown.view->pixelSize(), QSizeF(1280, 720));
    EXPECT_EQ(picture.pixelColor(160, 10), QColor(0, 0, 0)) << "band above";
    EXPECT_EQ(picture.pixelColor(160, 230), QColor(0, 0, 0)) << "band below";
    // The picture covers rows 30 to 209, so rows 35 and 204 lie just inside its top and bottom
    // edges.
    EXPECT_EQ(picture.pixelColor(40, 35), QColor(255, 0, 0));
    EXPECT_EQ(picture.pixelColor(280, 204), QColor(0, 0, 255));
}

TEST(CameraGLView, PaddedRowsDrawWithoutSkew) {
    Shown<MyCameraGLView> shown(64, 32);
    // 48 bytes are 12 pixels. Reading the rows as if tightly packed would slip by 12 more pixels
    // on each row and let green in, which is why rows down to the last are sampled.
    shown.view->setPixelBuffer(splitBuffer(64, 32, 48));
    const QImage picture = shown.picture();
    for (int y : {0, 16, 31}) {
        EXPECT_EQ(picture.pixelColor(30, y), QColor(255, 0, 0)) << y;
        EXPECT_EQ(picture.pixelColor(33, y), QColor(0, 0, 255)) << y;
        EXPECT_EQ(picture.pixelColor(63, y), QColor(0, 0, 255)) << y;
    }
}

TEST(CameraGLView, TheRgbFrameWinsOverThePixelBufferAndThePlaceholderComesLast) {
    Shown<MyCameraGLView> shown(64, 32);
    QImage placeholder(64, 32, QImage::Format_RGB32);
    placeholder.fill(QColor(0, 255, 0));
    shown.view->setEmptyImage(placeholder);
    EXPECT_EQ(shown.picture().pixelColor(32, 16), QColor(0, 255, 0));
    // The buffer arrives from the capture queue, through the preview receiver.
    const std::shared_ptr<QNCameraPreviewDelegate> receiver = shown.view->previewDelegate();
    std::thread capture([&] {
        QNSampleBuffer sample;
        sample.pixelBuffer = splitBuffer(64, 32, 0);
        receiver->previewOutput(nullptr, sample);
    });
    capture.join();
    // The join only proves that the receiver's call returned on the capture thread. The view may
    // get the buffer later, so the test waits for it before drawing.
    ASSERT_TRUE(nk::test::waitFor([&] { return shown.view->hasPixelBuffer(); }));
    EXPECT_EQ(shown.picture().pixelColor(10, 16), QColor(255, 0, 0));
    auto rgb = std::make_shared<VLVideoFrameRGB>();
    rgb->setWidth(64);
    rgb->setHeight(32);
    rgb->setData(QByteArray(64 * 32 * 4, char(0x80)));  // grey, B, G, R, 0
    shown.view->setFrameBuffer(rgb);
    EXPECT_EQ(shown.picture().pixelColor(10, 16), QColor(128, 128, 128));
    // Taking the RGB frame away uncovers the pixel buffer, which was kept underneath; after that
    // the placeholder shows, and plain black once nothing is left.
    shown.view->setFrameBuffer(nullptr);
    EXPECT_EQ(shown.picture().pixelColor(10, 16), QColor(255, 0, 0));
    shown.view->setPixelBuffer(std::nullopt);
    EXPECT_EQ(shown.picture().pixelColor(10, 16), QColor(0, 255, 0));
    shown.view->setEmptyImage(QImage());
    EXPECT_EQ(shown.picture().pixelColor(10, 16), QColor(0, 0, 0));
}

TEST(CameraGLView, TheSameBufferTwiceRedrawsOnce) {
    Shown<MyCameraGLView> shown(64, 32);
    const QNPixelBuffer buffer = splitBuffer(64, 32, 0);
    // Taken as a base because showing the view may already have asked for redraws.
    const int before = shown.view->redrawsRequested();
    shown.view->setPixelBuffer(buffer);
    shown.view->setPixelBuffer(buffer);
    EXPECT_EQ(shown.view->redrawsRequested(), before + 1);
    // A buffer short of its rows is refused.
    QNPixelBuffer shortBuffer = splitBuffer(64, 32, 0);
    // One pixel short, 8188 bytes instead of 8192: reading the last row in full would run past the
    // end.
    shortBuffer.bytes.chop(4);
    shown.view->setPixelBuffer(shortBuffer);
    EXPECT_EQ(shown.view->redrawsRequested(), before + 1);
}

// The slider's posts, counted.
struct SliderPosts {
    QObject context;
    QStringList values;
    // The observer captures `this`, so the object must stay where it is while posts can arrive.
    SliderPosts() {
        nk::NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(MeetingNotificationName::lodSliderBarValueChanged), &context,
            [this](const nk::Notification& n) {
                // A post without an object adds an empty string instead of being skipped, so the
                // number of entries still equals the number of posts.
                values << n.object.value_or(QVariantMap()).value(QStringLiteral("MyLodSliderBarValue")).toString();
            });
    }
};

TEST(LodSlider, ProgressSetsTheValueHeldWithinTheRange) {
    MyLodSliderView slider(QRectF(0, 0, 260, 28));
    const struct {
        quint64 total, current;
        double value;
    } cases[] = {{0, 10, 0.0}, {100, 250, 1.0}, {1000, 250, 0.25}, {1000, 0, 0.0}, {1000, 1000, 1.0}};
    // A total of 0 must give 0 rather than a division by zero, and 250 of 100, a ratio of 2.5, is
    // held at 1.
    for (const auto& c : cases) {
        slider.setLiveodItemTotalTime(c.total, c.current);
        EXPECT_DOUBLE_EQ(slider.doubleValue(), c.value) << c.total << " " << c.current;
    }
    EXPECT_EQ(slider.knobBottomFixSpace(), 4.0);
    // The track leaves the 4-point space free at both ends: 260 - 2 * 4 = 252.
    EXPECT_EQ(slider.trackRect(), QRectF(4, 14.5, 252, 2));
}

TEST(LodSlider, DragPositionsMapToValuesClampedToTheEnds) {
    MyLodSliderView slider(QRectF(0, 0, 260, 28));
    const struct {
        double x, value;
    } cases[] = {{-20, 0.0}, {4, 0.0}, {130, 0.5}, {256, 1.0}, {400, 1.0}, {67, 0.25}};
    // Positions count along the track, (x - 4) / 252: x = 67 gives 63 / 252 = 0.25, and anything
    // off the track is held at 0 or 1.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(slider.valueForPosition(c.x), c.value) << c.x;
}

TEST(LodSlider, DragsPostAtMostEvery80MsStrictlyAndTheReleaseNever) {
    nk::ManualClock clock;
    SliderPosts posts;
    MyLodSliderView slider(QRectF(0, 0, 260, 28));
    slider.pressAt(QPointF(130, 14));  // posts at once: the first of the slider's life
    // The drags fall at 50, 100, 150 and 200 ms. Those at 100 and 200 ms, x = 150 and x = 170,
    // give 146 / 252 = 0.579365 and 166 / 252 = 0.658730.
    for (int i = 1; i <= 4; ++i) {
        clock.advance(50);
        slider.dragTo(QPointF(130 + i * 10, 14));
    }
    QCoreApplication::processEvents();
    // 0, 100 and 200 ms post; 50 and 150 ms fall within 80 ms of a post.
    EXPECT_EQ(posts.values, QStringList({"0.500000", "0.579365", "0.658730"}));
    clock.advance(80);  // exactly 80 ms after the last post
    slider.dragTo(QPointF(10, 14));
    // The drag just before was held back by the time limit, and the release does not make up for
    // it: a listener never hears of that last position.
    slider.release();
    QCoreApplication::processEvents();
    EXPECT_EQ(posts.values.size(), 3);
    EXPECT_FALSE(slider.isMouseDown());
    // Far more than 80 ms, so the time limit cannot be what keeps the next drag quiet; only the
    // ended press can.
    clock.advance(1000);
    slider.dragTo(QPointF(200, 14));  // after the release: no drag
    QCoreApplication::processEvents();
    EXPECT_EQ(posts.values.size(), 3);
}

TEST(LodSlider, WithDraggingDisabledPressesAndDragsChangeNothing) {
    nk::ManualClock clock;
    SliderPosts posts;
    MyLodSliderView slider(QRectF(0, 0, 260, 28));
    slider.setMouseEnabled(false);
    slider.pressAt(QPointF(130, 14));
    slider.dragTo(QPointF(200, 14));
    QCoreApplication::processEvents();
    EXPECT_EQ(slider.doubleValue(), 0.0);
    EXPECT_FALSE(slider.isMouseDown());
    EXPECT_TRUE(posts.values.isEmpty());
    // A press outside does nothing either.
    slider.setMouseEnabled(true);
    // Dragging is enabled again and x = 300 lies outside the 260-wide slider, so the position
    // alone is the reason for the refusal.
    slider.pressAt(QPointF(300, 14));
    EXPECT_FALSE(slider.isMouseDown());
}

TEST(LodSlider, TheKnobTravelsTheWidthLessItsOwn) {
    MyLodSliderView slider(QRectF(0, 0, 260, 28));
    const double kW = slider.knobRect().width();
    EXPECT_EQ(kW, 14) << "the knob image, 14 x 14 points";
    slider.setDoubleValue(0);
    EXPECT_EQ(slider.knobRect().x(), 0);
    EXPECT_EQ(slider.playedRect().width(), 0);
    slider.setDoubleValue(1);
    EXPECT_EQ(slider.knobRect().x(), 260 - kW);
    // The played part ends at the knob's left edge, 260 - 14 = 246 at full value. The knob's
    // travel thus differs from the 252-wide track used to turn positions into values.
    EXPECT_EQ(slider.playedRect().width(), 260 - kW);
}

}  // namespace
