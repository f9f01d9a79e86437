// Desktop sharing: the pure helpers (coordinates, packing, fit and cache
// write with their rounding to 16), and the engine's states, rate and pull
// on the bridge's recording engine with a capture source of pictures.

#include "CenterTest.h"
#include "TestSupport.h"
#include "bridge/IAsEventOSX.h"
#include "media/QNDesktopEngine.h"
#include "platform/MainDispatcher.h"
#include "platform/NotificationCenter.h"
#include "platform/TestReset.h"

#include <QPainter>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

using namespace nk::media;

namespace {

// The flip keeps x and takes y as screen height minus y minus rectangle height: 900 - 20 - 200 =
// 680. Applied twice it gives the input back, so one function converts in both directions.
TEST(DesktopCaptureHelpersTest, CoordinatesFlipAgainstThePrimaryScreen) {
    const QRectF screen(0, 0, 1440, 900);
    const QRectF r(10, 20, 300, 200);
    EXPECT_EQ(flippedScreenBoundsToBounds(r, screen), QRectF(10, 680, 300, 200));
    EXPECT_EQ(flippedScreenBoundsToBounds(flippedScreenBoundsToBounds(r, screen), screen), r);
    EXPECT_EQ(flippedScreenBoundsToBounds(screen, screen), screen);
    // A point flips with one less than a rectangle edge, because it names a pixel: 900 - 0 - 1 =
    // 899, the last row. Without a screen to flip against, the answer is the origin.
    EXPECT_EQ(carbonPointForCocoaPoint({0, 0}, screen), QPointF(0, 899));
    EXPECT_EQ(carbonPointForCocoaPoint({5, 5}, QRectF()), QPointF(0, 0));
}

// The top row is red and the bottom row blue, so the order of rows and the order of channels both
// show in the bytes. A zero channel comes out as 1, while other values pass unchanged.
TEST(DesktopCaptureHelpersTest, PackingWritesBlueGreenRedBottomRowFirstWithoutZeros) {
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(255, 0, 0));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgb(0, 0, 255));
    // Three bytes a pixel with no padding between rows: 2 x 2 x 3 = 12. The caller provides the
    // room; the packer does not grow the buffer and answers null when it is too small, as the
    // two-byte case below shows.
    QByteArray buffer(12, '\0');
    ASSERT_EQ(VLImageHelper::convertImageToBitmapRGB(image, &buffer), &buffer);
    EXPECT_EQ(buffer, QByteArray("\xff\x01\x01\xff\x01\x01\x01\x01\xff\x01\x01\xff", 12));
    QImage one(1, 1, QImage::Format_RGB32);
    one.setPixel(0, 0, qRgb(255, 0, 128));
    QByteArray pixel(3, '\0');
    VLImageHelper::convertImageToBitmapRGB(one, &pixel);
    EXPECT_EQ(pixel, QByteArray("\x80\x01\xff", 3));
    EXPECT_EQ(VLImageHelper::convertImageToBitmapRGB(one, nullptr), nullptr);
    QByteArray tooShort(2, '\0');
    EXPECT_EQ(VLImageHelper::convertImageToBitmapRGB(one, &tooShort), nullptr);
}

// Each side goes to the nearest multiple of 16 on its own, and an exact half goes down: 1080 / 16
// = 67.5 gives 67 x 16 = 1072, while 1050 / 16 = 65.6 gives 66 x 16 = 1056. A side can therefore
// shrink while the other stays or grows.
TEST(DesktopCaptureHelpersTest, TheCacheRoundsToSixteenCroppingOrAddingWhite) {
    struct Case {
        int w, h, cw, ch;
    };
    // The last case is the lower limit: 8 / 16 = 0.5 goes down to 0, so the cache gets a width of
    // 0 and holds no pixels.
    const Case cases[] = {{1920, 1080, 1920, 1072}, {1680, 1050, 1680, 1056}, {1366, 768, 1360, 768},
                          {1370, 768, 1376, 768},   {100, 100, 96, 96},       {8, 100, 0, 96}};
    for (const Case& c : cases) {
        // Every picture byte 7, so that added white shows.
        const QByteArray picture(qsizetype(c.w) * c.h * 3, char(7));
        DesktopCache cache;
        writeCache(reinterpret_cast<const uint8_t*>(picture.constData()), c.w, c.h, &cache);
        EXPECT_EQ(cache.size, QSizeF(c.cw, c.ch)) << c.w << "x" << c.h;
        if (c.cw == 0) continue;
        // Reads the first byte of a pixel. Rows are packed at the rounded width, not the
        // picture's, so the offset must use cw.
        const auto at = [&](int x, int row) { return uint8_t(cache.buffer[(qsizetype(row) * c.cw + x) * 3]); };
        EXPECT_EQ(at(0, 0), 7);
        // The last column of the last row is the corner that growth in either direction fills, so
        // one pixel tells cropping (7) from added white (255).
        EXPECT_EQ(at(c.cw - 1, c.ch - 1), c.ch > c.h || c.cw > c.w ? 255 : 7) << c.w << "x" << c.h;
    }
    // 1680 x 1050: the six added rows lie above the picture (rows come bottom first).
    const QByteArray picture(1680 * 1050 * 3, char(7));
    DesktopCache cache;
    writeCache(reinterpret_cast<const uint8_t*>(picture.constData()), 1680, 1050, &cache);
    // Row 1049 is the picture's last and row 1050 the first added one, so this pair pins the exact
    // border between them.
    EXPECT_EQ(uint8_t(cache.buffer[qsizetype(1049) * 1680 * 3]), 7);
    EXPECT_EQ(uint8_t(cache.buffer[qsizetype(1050) * 1680 * 3]), 255);
    // The fit: 5120 x 2880 scales by 0.75 to 3840 x 2160; smaller ones stay.
    EXPECT_FLOAT_EQ(fitFactor(QSizeF(5120, 2880)), 0.75f);
    EXPECT_FLOAT_EQ(fitFactor(QSizeF(1920, 1080)), 1.0f);
    // A white frame of a window that is not viewable.
    DesktopCache white;
    writeWhiteCache(800, 600, &white);
    // A white frame is rounded by the same rule as a captured one: 600 / 16 = 37.5 goes down to 37
    // x 16 = 592, and 800 is already 50 x 16.
    EXPECT_EQ(white.size, QSizeF(800, 592));
    EXPECT_EQ(uint8_t(white.buffer[0]), 255);
}

TEST(DesktopCaptureHelpersTest, BitmapsAndScalers) {
    // Fractions of a size are cut off, not rounded: 10.7 x 3.2 becomes 10 x 3. Four bytes a pixel
    // make 40 bytes a row, padded to the next multiple of 16, which is 48. The memory starts out
    // zeroed, hence transparent.
    QImage bitmap = createBitmapContextWithSize(QSizeF(10.7, 3.2));
    ASSERT_EQ(bitmap.size(), QSize(10, 3));
    EXPECT_EQ(bitmap.bytesPerLine(), 48);
    EXPECT_EQ(bitmap.pixel(9, 2), 0u);
    // The first release empties the image, so a second one finds no data and answers -2. That
    // differs from -1 for a null pointer.
    EXPECT_EQ(releaseBitmapContextData(&bitmap), 0);
    EXPECT_EQ(releaseBitmapContextData(&bitmap), -2);
    EXPECT_EQ(releaseBitmapContextData(nullptr), -1);

    QImage red(100, 50, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    // Both scalers must keep the same signature and the same answers here, including a null image
    // for an empty source or a factor of 0.
    for (auto scale : {createScaleImageRefWithCGImage, createScaleImageRefWithCGImage2}) {
        const QImage half = scale(red, 0.5);
        EXPECT_EQ(half.size(), QSize(50, 25));
        EXPECT_EQ(qRed(half.pixel(10, 10)), 255);
        EXPECT_TRUE(scale(QImage(), 0.5).isNull());
        EXPECT_TRUE(scale(red, 0).isNull());
    }
    EXPECT_EQ(qAlpha(createScaleImageRefWithCGImage(red, 0.015).pixel(0, 0)), 0);  // 1 x 0.75: nothing drawn
    QImage cursor(4, 4, QImage::Format_RGB32);
    cursor.fill(qRgb(0, 0, 255));
    // The thumbnail keeps the aspect ratio inside the box: 100 x 50 in 50 x 50 gives 50 x 25. The
    // cursor's rectangle counts from the bottom, so an origin of 0, 0 puts it at the lower left,
    // around row 23 of 25.
    const QImage thumb = thumbnailImageWithCGImageRef(red, QSizeF(50, 50), cursor, QRectF(0, 0, 4, 4));
    ASSERT_EQ(thumb.size(), QSize(50, 25));
    EXPECT_EQ(qBlue(thumb.pixel(1, 23)), 255);  // lower left
    EXPECT_EQ(qRed(thumb.pixel(1, 1)), 255);
    EXPECT_EQ(NSLogCGImageDataDescriptions(QImage()), -1);
    EXPECT_EQ(NSLogCGImageInfoDescriptions(red), 0);
}

// Pictures instead of a window server: a screen of one colour, one window.
struct PictureSource final : DesktopCaptureSource {
    // The tests flip these switches in the middle of a share to change what the next capture
    // finds.
    bool x11 = true;
    bool hasWindow = true;
    bool viewable = true;
    // Counts screen and window captures together, so a test can tell how many pulls really led to
    // one.
    int captures = 0;
    bool available() override { return x11; }
    QRect primaryScreenRect() override { return QRect(0, 0, 320, 240); }
    QImage captureScreen(const QRect& region) override {
        ++captures;
        // A null region stands for the whole screen. Its 320 x 240 are multiples of 16, so
        // rounding leaves full-screen frames alone; the window's 200 x 120 become 192 x 112.
        QImage image(region.isNull() ? QSize(320, 240) : region.size(), QImage::Format_RGB32);
        image.fill(qRgb(0, 200, 0));
        return image;
    }
    // A null rectangle is how the source says that the window no longer exists, which is separate
    // from a window that exists but is not viewable.
    QRect screenRectWithWindowNumber(uint32_t) override { return hasWindow ? QRect(50, 60, 200, 120) : QRect(); }
    bool isWindowViewable(uint32_t) override { return viewable; }
    QImage captureWindow(uint32_t) override {
        ++captures;
        QImage image(200, 120, QImage::Format_RGB32);
        image.fill(qRgb(255, 0, 0));
        return image;
    }
    QImage cursorImage(QPoint*) override { return {}; }
};

class DesktopEngineTest : public CenterTest {
protected:
    void SetUp() override {
        CenterTest::SetUp();
        // Starts are refused while this ID is 0, and the tests pass the same 42 to OnAsBegin to
        // mark the share as their own.
        center->setMyUserID(42);
        engine();  // an engine object, as in a meeting
        auto owned = std::make_unique<PictureSource>();
        // The raw pointer is taken before the move, since the engine owns the source from then on.
        // It is valid only as long as desktop lives.
        source = owned.get();
        desktop = std::make_unique<QNDesktopEngine>(std::move(owned));
        DesktopCaptureCalls::install(desktop.get());
    }
    void TearDown() override {
        // Work still queued on the main thread runs first, while the engine and its source exist;
        // destroying them earlier would leave it pointing at freed objects.
        nk::MainDispatcher::drain();
        nk::resetAllForTests();
        desktop.reset();
        CenterTest::TearDown();
    }
    int sent(const std::string& name) const {
        int n = 0;
        for (const EngineCall& call : FakeEngine::current()->calls) n += call.name == name;
        return n;
    }
    // The engine's pull, as the bridge's sink answers it.
    bool pull(QSize* size = nullptr) {
        // Width and height start at 0 and are copied out even when the pull is refused, so a
        // caller must look at the answer before the size.
        IAsEventOSX sink(manager);
        std::string data;
        int32_t w = 0, h = 0;
        const bool answered = sink.OnAsCaptureData(data, w, h);
        if (size) *size = QSize(w, h);
        return answered;
    }
    // Lets the scheduled capture run and its conversion land.
    void settle() {
        // Each pull can schedule a capture for later. Without this wait the next pull would still
        // see the old cache, or find a capture in flight and schedule none.
        nk::test::waitFor([&] { return !desktop->captureInFlight(); });
    }
    PictureSource* source = nullptr;
    std::unique_ptr<QNDesktopEngine> desktop;
};

TEST_F(DesktopEngineTest, StartsAskTheEngineOnceAndTheRateFollowsTheMode) {
    EXPECT_EQ(desktop->OnAsQueryFps(), 10);
    ASSERT_TRUE(desktop->startCaptureASStreamDesktop());
    EXPECT_TRUE(desktop->startCaptureASStreamDesktop());
    // While a request stands, a further start answers yes without asking the engine again. This
    // one also leaves the mode at 1, so the window does not replace the screen.
    EXPECT_TRUE(desktop->startCaptureASStreamWithWindow(7));
    EXPECT_EQ(sent("AsBegin"), 1);
    EXPECT_EQ(desktop->myModeState(), 1);
    // While requested: a region switches the mode, keeps the old region; a
    // zero region resets both; the whole screen as a region is mode 1.
    EXPECT_TRUE(desktop->startCaptureASStreamWithScreen(QRectF(0, 0, 100, 100)));
    EXPECT_EQ(desktop->myModeState(), 2);
    EXPECT_EQ(desktop->mCaptureScreenRegion(), QRectF());
    // The region equals the source's primary screen rectangle, which is what turns it into mode 1.
    EXPECT_TRUE(desktop->startCaptureASStreamWithScreen(QRectF(0, 0, 320, 240)));
    EXPECT_EQ(desktop->myModeState(), 1);
    EXPECT_EQ(sent("AsBegin"), 1);
    ASSERT_TRUE(desktop->stopCaptureASStream());
    EXPECT_EQ(sent("AsEnd"), 1);
    ASSERT_TRUE(desktop->startCaptureASStreamWithWindow(7));
    EXPECT_EQ(desktop->OnAsQueryFps(), 6);
    EXPECT_EQ(desktop->mWindowID(), 7);
    // Window 0 is refused even with a request standing, where another start would be answered yes.
    EXPECT_FALSE(desktop->startCaptureASStreamWithWindow(0));
    // Outside a meeting nothing starts.
    desktop->stopCaptureASStream();
    center->setMyUserID(0);
    EXPECT_FALSE(desktop->startCaptureASStreamDesktop());
}

TEST_F(DesktopEngineTest, PullsAnswerTheLastCaptureWhileLiveAndNothingAfterTheEnd) {
    ASSERT_TRUE(desktop->startCaptureASStreamWithScreen(QRectF(0, 0, 100, 100)));
    EXPECT_EQ(desktop->myModeState(), 2);
    EXPECT_FALSE(pull());  // nothing captured yet; a capture is scheduled
    settle();
    EXPECT_FALSE(pull());  // requested, not live: the cache stays empty
    settle();
    // Only this call makes the share live. It takes the room token, and captures that land from
    // now on are written to the cache.
    desktop->OnAsBegin(42);
    EXPECT_EQ(sent("RoomGetToken"), 1);
    // The two earlier captures landed before the share was live and were dropped, so this pull
    // finds nothing and schedules the first one that counts.
    EXPECT_FALSE(pull());
    settle();
    QSize size;
    ASSERT_TRUE(pull(&size));
    // The region of 100 x 100 is cropped to 6 x 16 = 96 on each side.
    EXPECT_EQ(size, QSize(96, 96));
    settle();
    desktop->OnAsEnd();
    EXPECT_EQ(sent("RoomReleaseToken"), 1);
    EXPECT_FALSE(pull());
    settle();
    // The request stays: the stop asks the engine to end again.
    EXPECT_TRUE(desktop->myStatus() & QNDesktopEngine::kStatusRequested);
}

TEST_F(DesktopEngineTest, OneCaptureIsInFlightAtATime) {
    ASSERT_TRUE(desktop->startCaptureASStreamDesktop());
    desktop->OnAsBegin(42);
    // Nothing runs the event loop between these pulls, so the first one's capture stays pending
    // and the other nineteen must not add their own.
    for (int i = 0; i < 20; ++i) pull();  // the main thread is busy here
    settle();
    EXPECT_EQ(source->captures, 1);
}

TEST_F(DesktopEngineTest, OutsideX11EveryStartAnswersNoAndSaysSoOnce) {
    source->x11 = false;
    nk::test::LogCapture log;
    EXPECT_FALSE(desktop->startCaptureASStreamDesktop());
    EXPECT_FALSE(desktop->startCaptureASStreamWithWindow(7));
    EXPECT_FALSE(desktop->startCaptureASStreamWithScreen(QRectF(0, 0, 10, 10)));
    // The refusal comes before the engine is asked, so no begin is left that would need an end.
    EXPECT_EQ(sent("AsBegin"), 0);
    EXPECT_EQ(log.count(QStringLiteral("desktop sharing needs an X11 session")), 1);
}

TEST_F(DesktopEngineTest, TheEndOfAnothersShareLeavesMyRequestAndTokenAlone) {
    ASSERT_TRUE(desktop->startCaptureASStreamDesktop());
    // No OnAsBegin came first, so my share is requested but not live. The end then has no token of
    // mine to release, and the status must stay exactly the requested bit.
    desktop->OnAsEnd();
    EXPECT_EQ(sent("RoomReleaseToken"), 0);
    EXPECT_EQ(desktop->myStatus(), QNDesktopEngine::kStatusRequested);
}

TEST_F(DesktopEngineTest, AWindowThatClosedIsReportedAndOneNotViewableSendsWhite) {
    QObject context;
    QStringList closed;
    nk::NotificationCenter::defaultCenter().addObserver(
        QNDesktopEngine::kWindowClosedNotification, &context,
        [&](const nk::Notification& n) { closed << n.object.value_or(QVariantMap()).value("windowID").toString(); });
    ASSERT_TRUE(desktop->startCaptureASStreamWithWindow(77));
    desktop->OnAsBegin(42);
    pull();
    settle();
    QSize size;
    ASSERT_TRUE(pull(&size));
    EXPECT_EQ(size, QSize(192, 112));
    settle();
    // The window still has its rectangle, so the white frame takes the same 192 x 112 and the
    // receiver sees no change of size.
    source->viewable = false;
    pull();
    settle();
    ASSERT_TRUE(pull(&size));
    // Lets the capture scheduled by the last pull finish while the window still exists; otherwise
    // it could add a report to the two counted below.
    settle();
    EXPECT_EQ(size, QSize(192, 112));
    source->hasWindow = false;
    pull();
    settle();
    pull();
    settle();
    // Each capture that finds the window gone reports it again, so an observer must cope with
    // repeats.
    EXPECT_EQ(closed, (QStringList{"77", "77"}));
    EXPECT_TRUE(pull(&size));  // the cache keeps the last frame
}

TEST_F(DesktopEngineTest, TheSynchronousFormsCaptureOnTheCallersThread) {
    ASSERT_TRUE(desktop->startCaptureASStreamDesktop());
    desktop->OnAsBegin(42);
    // The cache is filled when this returns, so no settle is needed before reading the size.
    desktop->cachedDesktopImageFromMainScreen();
    EXPECT_EQ(desktop->cacheSize(), QSizeF(320, 240));
    // The Buffer forms: not rounded, the size of the picture.
    QByteArray buffer;
    ASSERT_EQ(desktop->captureDesktopImageFromScreen(QRect(0, 0, 100, 100), &buffer), &buffer);
    EXPECT_EQ(buffer.size(), 100 * 100 * 3);
    EXPECT_EQ(desktop->cacheSize(), QSizeF(100, 100));
    // The screen's green is 200, or c8 in hex, and the empty blue and red channels are raised to
    // 1.
    EXPECT_EQ(QByteArray(buffer.constData(), 3), QByteArray("\x01\xc8\x01", 3));
    ASSERT_EQ(desktop->captureDesktopImageFromWindow(77, &buffer), &buffer);
    EXPECT_EQ(desktop->cacheSize(), QSizeF(200, 120));
    source->hasWindow = false;
    EXPECT_EQ(desktop->captureDesktopImageFromWindow(77, &buffer), nullptr);
    int32_t w = 0, h = 0;
    EXPECT_NE(desktop->OnAsCaptureData(w, h), nullptr);
    // The Buffer forms changed cacheSize to 200 x 120, yet the pull still answers the 320 x 240
    // frame cached at the start. The two sizes can differ, so a frame must be read with the size
    // returned beside it.
    EXPECT_EQ(QSize(w, h), QSize(320, 240));
    EXPECT_TRUE(desktop->hasWindowNumber(77));
}

// Counts the previews, which every capture hands out, written or not.
struct PreviewCount final : QNDesktopPreviewDelegate {
    // Atomic, so that a preview handed out on another thread can be counted while the test polls
    // the number.
    std::atomic<int> previews{0};
    void previewOutput(QNDesktopEngine*, const QImage&) override { ++previews; }
};

TEST_F(DesktopEngineTest, ACaptureOfTheOtherKindThanTheModeWritesNothing) {
    auto previews = std::make_shared<PreviewCount>();
    desktop->setPreviewDelegate(previews);
    // Sharing a window: a screen capture that lands now is not written.
    ASSERT_TRUE(desktop->startCaptureASStreamWithWindow(77));
    desktop->OnAsBegin(42);
    desktop->cachedDesktopImageFromMainScreen();
    EXPECT_EQ(desktop->cacheSize(), QSizeF());
    desktop->cacheDesktopImageFromWindow2(77);
    // The first preview came from the screen capture that was not written, the second from this
    // window capture. The size check that follows relies on the cache being written by the time
    // the preview goes out.
    nk::test::waitFor([&] { return previews->previews == 2; });
    EXPECT_EQ(desktop->cacheSize(), QSizeF(192, 112));
    // Sharing the screen: a window capture is not written.
    ASSERT_TRUE(desktop->stopCaptureASStream());
    ASSERT_TRUE(desktop->startCaptureASStreamDesktop());
    desktop->OnAsBegin(42);
    desktop->cacheDesktopImageFromWindow2(77);
    nk::test::waitFor([&] { return previews->previews == 3; });
    // The empty size shows two things: the stop and new start dropped the window's 192 x 112
    // frame, and the window capture that just landed did not put one back.
    EXPECT_EQ(desktop->cacheSize(), QSizeF());
    desktop->cachedDesktopImageFromMainScreen();
    EXPECT_EQ(desktop->cacheSize(), QSizeF(320, 240));
}

TEST_F(DesktopEngineTest, LeavingEndsMyRequestSoTheNextJoinSendsNoBegin) {
    QObject context;
    int closing = 0;
    nk::NotificationCenter::defaultCenter().addObserver(QNDesktopEngine::kCloseShareNotification, &context,
                                                        [&](const nk::Notification&) { ++closing; });
    ASSERT_TRUE(desktop->startCaptureASStreamDesktop());
    desktop->OnAsBegin(42);
    nk::NotificationCenter::defaultCenter().post(QStringLiteral("notification.clearmyself.broadcast.leave"), QVariantMap());
    EXPECT_EQ(closing, 1);
    EXPECT_EQ(desktop->myStatus(), 0);
    EXPECT_EQ(desktop->myModeState(), 0);
    // A join with a request still standing would ask the engine to begin again. The count stays at
    // the one begin from the start above, because leaving cleared the status.
    nk::NotificationCenter::defaultCenter().post(QStringLiteral("notification.joinsuccess.broadcast.receive"), QVariantMap());
    EXPECT_EQ(sent("AsBegin"), 1);
    EXPECT_FALSE(pull());
}

}  // namespace

TEST_F(DesktopEngineTest, TheScreenOfARectangleInEitherCoordinates) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(desktop->screenFromRect(QRectF(10, 10, 20, 20)), screen);
    EXPECT_EQ(desktop->screenFromCarbonRect(QRectF(10, 10, 20, 20)), screen);
    // The rectangle ends at x = -400, and flipping changes only y, so it misses the primary screen
    // in both coordinate systems.
    EXPECT_EQ(desktop->screenFromRect(QRectF(-500, -500, 100, 100)), nullptr);
    EXPECT_EQ(desktop->screenFromCarbonRect(QRectF(-500, -500, 100, 100)), nullptr);
}
