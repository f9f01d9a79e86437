// Received frames: size checks in 64 bits, copies taken before the engine's
// call returns, delivery on the main thread, records emptied after their
// hand-over, and the desktop-share image in one conversion.

#include "LargestAllocation.h"
#include "TestSupport.h"
#include "FirstState.h"
#include "bridge/QNMeetingManager.h"
#include "media/FrameGeometry.h"
#include "media/VLASStreamRender.h"
#include "media/VLVideoFrame.h"
#include "media/VLVideoFrameRGB.h"
#include "media/VLVideoRender.h"
#include "platform/MainDispatcher.h"

#include <LqRoutine/VideoFrame.h>

#include <QImage>
#include <QThread>
#include <gtest/gtest.h>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

// A frame of one colour: Y, U, V for every pixel pair.
std::vector<uint8_t> yuyvFrame(int width, int height, uint8_t y, uint8_t u, uint8_t v) {
    // The sides are widened before they are multiplied. Four bytes hold two pixels, which have a Y
    // each and share U and V, so a 4 x 2 frame is 16 bytes in four groups. With an odd pixel count
    // the last two bytes stay 0.
    std::vector<uint8_t> bytes(size_t(width) * size_t(height) * 2);
    for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
        bytes[i] = y;
        bytes[i + 1] = u;
        bytes[i + 2] = y;
        bytes[i + 3] = v;
    }
    return bytes;
}

TEST(FrameGeometryTest, FramesFitOnlyWhenEveryByteArrivedWithoutWrapAround) {
    struct Case {
        // The sides are 64 bits wide, so negative and very large values reach the check unchanged.
        int64_t width, height;
        uint32_t bpp;
        uint64_t length;
        bool fits;
    };
    // 640 * 480 * 2 = 614400, so the second row is one byte short. The last row is refused for its
    // sides and not for its bytes: (2^31 - 1)^2 * 4 = 2^64 - 2^34 + 4 is still below UINT64_MAX,
    // so a check of the length alone would let it pass.
    const Case cases[] = {
        {640, 480, 2, 614400, true},
        {640, 480, 2, 614399, false},
        {640, 480, 2, 900000, true},  // more bytes than needed: the frame is read, the rest ignored
        {0, 480, 2, 614400, false},
        {640, -480, 2, 614400, false},
        {640, 480, 0, 614400, false},
        {8192, 1, 2, 16384, true},
        {8193, 1, 2, 16386, false},  // sides end at 8192
        // 65536 x 32768 x 2 is 2^32: in 32-bit arithmetic it would read as 0
        // bytes and "fit" an empty buffer.
        {65536, 32768, 2, 0, false},
        {INT32_MAX, INT32_MAX, 4, UINT64_MAX, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameGeometry::fits(c.width, c.height, c.bpp, c.length), c.fits)
            << c.width << "x" << c.height << " bpp " << c.bpp << " len " << c.length;
    EXPECT_EQ(FrameGeometry::bytesPerPixel(LQ_VIDEO_FORMAT_YUYV422), 2u);
    EXPECT_EQ(FrameGeometry::bytesPerPixel(LQ_VIDEO_FORMAT_BGRA32), 4u);
    // An unknown format has 0 bytes per pixel, and fits refuses 0, as the table shows. Code that
    // chains the two therefore drops unknown formats without a check of its own.
    EXPECT_EQ(FrameGeometry::bytesPerPixel(99), 0u);
}

TEST(VLVideoFrameTest, CopiesShareTheBytesAndCleaningKeepsTheSize) {
    VLVideoFrame frame;
    EXPECT_EQ(frame.width(), 0.0f);
    frame.setWidth(641);
    frame.setHeight(481);
    frame.setYuvData(QByteArray("abcd"));
    const auto copy = frame.copyWithZone();
    EXPECT_EQ(copy->width(), 641.0f);
    EXPECT_EQ(copy->height(), 481.0f);
    // Equal addresses prove that the bytes are shared and not duplicated, so a copy of a large
    // frame is cheap.
    EXPECT_EQ(copy->yuvData().constData(), frame.yuvData().constData());
    EXPECT_TRUE(copy->luma().isNull() && copy->chromaB().isNull() && copy->chromaR().isNull());
    // Cleaning drops this record's hold on the bytes. The copy has its own reference, so the data
    // lives on, and FrameRecorder below relies on that to keep frames whose originals are emptied.
    frame.cleanObj();
    EXPECT_EQ(frame.width(), 641.0f);
    EXPECT_TRUE(frame.yuvData().isNull());
    EXPECT_EQ(copy->yuvData(), QByteArray("abcd"));
}

// What the listeners got: copies of the records (the render empties its own
// after the hand-over) and the records themselves.
struct FrameRecorder final : VLBroadcastVideoDelegate, VLBroadcastASStreamDelegate {
    // One entry per delivery, with the sender's ID and a copy taken during the callback.
    std::vector<std::pair<qint64, std::shared_ptr<VLVideoFrame>>> frames;
    std::vector<std::shared_ptr<VLVideoFrame>> handedOver;
    std::vector<std::shared_ptr<VLVideoFrameRGB>> rgbFrames;
    std::vector<std::shared_ptr<VLVideoFrame>> shareFrames;
    std::vector<std::shared_ptr<VLVideoFrameRGB>> shareRgbFrames;
    std::vector<QImage> images;
    // Addresses for comparing whether two images used the same memory. They are not followed,
    // since the image behind one may be gone.
    std::vector<const uchar*> imageMemory;
    // When false, the recorder holds no reference to a delivered image, which lets its memory be
    // used again.
    bool keepImages = true;
    bool onMainThread = true;

    // Latches: one call on another thread leaves the flag false for the rest of the test, however
    // many correct ones follow.
    void note() { onMainThread = onMainThread && nk::MainDispatcher::isMainThread(); }
    void userIDRenderVideoFrame(QNMeetingManager*, qint64 userID, const std::shared_ptr<VLVideoFrame>& frame) override {
        note();
        frames.emplace_back(userID, frame->copyWithZone());
        // This is the same object that the render holds, kept so that a test can see it emptied
        // later.
        handedOver.push_back(frame);
    }
    void userIDRenderVideoFrameRGB(QNMeetingManager*, qint64, const std::shared_ptr<VLVideoFrameRGB>& frame) override {
        note();
        rgbFrames.push_back(frame->copyWithZone());
    }
    void renderDesktopShareFrame(QNMeetingManager*, const QImage& image) override {
        note();
        // constBits does not detach. bits() on a shared image would copy it first and report the
        // address of the copy.
        imageMemory.push_back(image.constBits());
        // The other branch stores a deep copy of one pixel: images still grows by one per
        // delivery, so waits and indices work, but the large buffer is not held.
        if (keepImages) images.push_back(image);
        else images.push_back(image.copy(0, 0, 1, 1));
    }
    void renderDesktopShareFrameYUV(QNMeetingManager*, const std::shared_ptr<VLVideoFrame>& frame) override {
        note();
        shareFrames.push_back(frame->copyWithZone());
    }
    void renderDesktopShareFrameRGB(QNMeetingManager*, const std::shared_ptr<VLVideoFrameRGB>& frame) override {
        note();
        shareRgbFrames.push_back(frame->copyWithZone());
    }
};

class RendererTest : public nk::test::FirstStateTest {
protected:
    FrameRecorder recorder;
    void SetUp() override {
        // Work left in the queue by an earlier test runs before the recorder is installed, so it
        // is not counted here.
        nk::MainDispatcher::drain();
        QNMeetingManager::sharedInstance()->setVideoDelegate(&recorder);
        QNMeetingManager::sharedInstance()->setStreamDelegate(&recorder);
    }
    void TearDown() override {
        // Deliveries still queued are run while the recorder exists; later they would reach a
        // destroyed object.
        nk::MainDispatcher::drain();
    }
};

TEST_F(RendererTest, AReceivedVideoFrameIsCopiedBeforeTheCallReturnsAndEmptiedAfterItsHandOver) {
    auto bytes = yuyvFrame(640, 480, 200, 128, 128);
    std::thread engine([&] {
        VLVideoRender::sharedInstance()->OnVideoData4Render(42, 640, 480, LQ_VIDEO_FORMAT_YUYV422, 1.0f, bytes.data(),
                                                            int32_t(bytes.size()));
        std::fill(bytes.begin(), bytes.end(), 0);  // the engine reuses its buffer at once
    });
    // After the join, both the call and the overwriting are over, and the delivery has still to
    // run on this thread. A first byte of 200 below can therefore come from nothing but a copy
    // made inside the call.
    engine.join();
    ASSERT_TRUE(nk::test::waitFor([&] { return !recorder.frames.empty(); }));
    EXPECT_TRUE(recorder.onMainThread);
    // These references point into the vector, and the second delivery below may move its elements,
    // so from there on the test goes through back().
    const auto& [user, frame] = recorder.frames.front();
    EXPECT_EQ(user, 42);
    EXPECT_EQ(frame->width(), 640.0f);
    EXPECT_EQ(frame->height(), 480.0f);
    EXPECT_EQ(frame->frameFormat(), uint32_t(LQ_VIDEO_FORMAT_YUYV422));
    ASSERT_EQ(frame->yuvData().size(), 640 * 480 * 2);
    EXPECT_EQ(uint8_t(frame->yuvData().at(0)), 200);
    // The copy in frames still has its bytes while the original record is empty, so the render
    // cleaned its record after the callback.
    EXPECT_TRUE(recorder.handedOver.front()->yuvData().isNull());

    // On the main thread the frame is delivered before the call returns.
    VLVideoRender::sharedInstance()->OnVideoData4Render(7, 640, 480, LQ_VIDEO_FORMAT_YUYV422, 1.0f, bytes.data(),
                                                        int32_t(bytes.size()));
    // No wait stands before this check: had the frame been queued, the size would still be 1.
    ASSERT_EQ(recorder.frames.size(), 2u);
    EXPECT_EQ(recorder.frames.back().first, 7);
}

TEST_F(RendererTest, TheRgbRoutePadsRowsToFourPixelsOnItsQueue) {
    // I420 6 x 2 of white.
    std::vector<uint8_t> planar(6 * 2, 235);
    // An I420 frame of 6 x 2 has 12 bytes of Y, then 3 of U and 3 of V, 18 in all. The value 128
    // in U and V means no colour.
    planar.resize(6 * 2 + 3 * 2, 128);
    VLVideoRender::sharedInstance()->OnVideoData4RenderRGB(5, 6, 2, 0, 1.0f, planar.data(), int32_t(planar.size()));
    ASSERT_TRUE(nk::test::waitFor([&] { return !recorder.rgbFrames.empty(); }));
    EXPECT_TRUE(recorder.onMainThread);
    const auto& rgb = recorder.rgbFrames.front();
    // The width is rounded up to a multiple of four, 6 to 8, and the record reports the padded
    // width. A reader that steps by 6 pixels would start the second row in the wrong place.
    EXPECT_EQ(rgb->width(), 8.0f);
    EXPECT_EQ(rgb->height(), 2.0f);
    ASSERT_EQ(rgb->data().size(), 8 * 2 * 4);
    const auto* px = reinterpret_cast<const uint8_t*>(rgb->data().constData());
    // 0 and 5 are real pixels, 6 and 7 the padding, which is white here as well. The fourth byte
    // is 0 on this route, while the share route further down sets it to 255.
    for (int x : {0, 5, 6, 7}) {
        EXPECT_EQ(px[x * 4], 255) << x;
        EXPECT_EQ(px[x * 4 + 3], 0) << x;
    }
    // The capture starts after the good frame, so it counts the second call alone.
    nk::test::LogCapture log;
    VLVideoRender::sharedInstance()->OnVideoData4RenderRGB(5, 6, 2, 0, 1.0f, planar.data(), int32_t(planar.size()) - 1);
    // 17 of 18 bytes arrived. The message is there as soon as the call returns, so the size is
    // checked before the work goes to the queue.
    EXPECT_EQ(log.count(QStringLiteral("frame dropped")), 1);
}

// A frame whose bytes do not cover its size (or whose format is unknown) is
// dropped before anything reads it; only a frame that fits is copied.
TEST_F(RendererTest, FramesShorterThanTheirSizeOrOfUnknownFormatAreDropped) {
    // 64 * 48 * 2 = 6144 bytes. Each call below spoils one thing and leaves the rest valid, so
    // that no other check can be the cause of the drop.
    auto bytes = yuyvFrame(64, 48, 200, 128, 128);
    nk::test::LogCapture log;
    auto* render = VLVideoRender::sharedInstance();
    render->OnVideoData4Render(1, 64, 48, LQ_VIDEO_FORMAT_YUYV422, 1.0f, bytes.data(), int32_t(bytes.size()) - 1);
    render->OnVideoData4Render(1, 65536, 32768, LQ_VIDEO_FORMAT_YUYV422, 1.0f, bytes.data(), int32_t(bytes.size()));
    render->OnVideoData4Render(1, 64, 48, 77, 1.0f, bytes.data(), int32_t(bytes.size()));
    // A length of -1 converted to unsigned would look like more than four billion bytes and cover
    // nearly any frame, so the sign must be tested first.
    render->OnVideoData4Render(1, 64, 48, LQ_VIDEO_FORMAT_YUYV422, 1.0f, bytes.data(), -1);
    render->OnVideoData4Render(1, 64, 48, LQ_VIDEO_FORMAT_YUYV422, 1.0f, nullptr, int32_t(bytes.size()));
    // An odd width is refused because two pixels share one group of four bytes. The length is not
    // the reason: 63 * 48 * 2 = 6048 is less than the 6144 bytes given.
    VLASStreamRender::sharedInstance()->OnAsStreamData(bytes.data(), uint32_t(bytes.size()), 63, 48);
    VLASStreamRender::sharedInstance()->OnAsStreamData(bytes.data(), uint32_t(bytes.size()), 0, 48);
    VLASStreamRender::sharedInstance()->OnAsStreamData(nullptr, uint32_t(bytes.size()), 64, 48);
    // Anything queued by mistake is delivered now, so the empty lists below mean that no frame got
    // through. The 8 messages are five from the video calls and three from the share calls.
    nk::MainDispatcher::drain();
    EXPECT_TRUE(recorder.frames.empty());
    EXPECT_TRUE(recorder.images.empty());
    EXPECT_EQ(log.count(QStringLiteral("frame dropped")), 8);
}

TEST_F(RendererTest, HugeSidesAreDroppedBeforeAnythingIsAllocated) {
    auto bytes = yuyvFrame(64, 48, 200, 128, 128);
    nk::test::LogCapture log;
    {
        // Recording lasts as long as this object, and the inner block ends it before the remaining
        // checks. It covers the whole process, so the worker's allocations count as well.
        nk::test::LargestAllocation allocations;
        std::thread engine([&] {
            VLASStreamRender::sharedInstance()->OnAsStreamData(bytes.data(), uint32_t(bytes.size()), 40000, 40000);
            VLVideoRender::sharedInstance()->OnVideoData4Render(1, 40000, 40000, LQ_VIDEO_FORMAT_YUYV422, 1.0f,
                                                                bytes.data(), int32_t(bytes.size()));
            VLVideoRender::sharedInstance()->OnVideoData4RenderRGB(1, 40000, 40000, 0, 1.0f, bytes.data(),
                                                                   int32_t(bytes.size()));
        });
        engine.join();
        // Drained while recording is still on, so that an allocation made by a late delivery would
        // be seen too.
        nk::MainDispatcher::drain();
        // The limit is 67108864 bytes. A YUYV buffer of 40000 x 40000 would take 3200000000, so
        // the limit leaves ample room for ordinary bookkeeping and still catches any buffer of the
        // claimed size.
        EXPECT_LT(allocations.largest(), size_t(64) << 20);
    }
    EXPECT_TRUE(recorder.images.empty());
    EXPECT_EQ(log.count(QStringLiteral("frame dropped")), 3);
}

TEST_F(RendererTest, AShareFrameFromAWorkerArrivesOnTheMainThreadAsAnOpaqueImage) {
    auto bytes = yuyvFrame(4, 2, 235, 128, 128);
    std::thread engine([&] {
        VLASStreamRender::sharedInstance()->OnAsStreamData(bytes.data(), uint32_t(bytes.size()), 4, 2);
        // As with the video frame, the sender's buffer is overwritten at once, so white pixels
        // below prove that the bytes were copied in time.
        std::fill(bytes.begin(), bytes.end(), 0);
    });
    engine.join();
    ASSERT_TRUE(nk::test::waitFor([&] { return !recorder.images.empty(); }));
    EXPECT_TRUE(recorder.onMainThread);
    const QImage& image = recorder.images.front();
    EXPECT_EQ(image.size(), QSize(4, 2));
    EXPECT_FALSE(image.hasAlphaChannel());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(image.pixel(x, y), qRgba(255, 255, 255, 255)) << x << "," << y;
}

TEST_F(RendererTest, AShortShareFrameIsConvertedWithZerosForItsMissingRows) {
    // Two rows of white arrive of a 4 x 4 frame; Y = U = V = 0 for the rest.
    const auto bytes = yuyvFrame(4, 2, 235, 128, 128);
    // 16 of the 32 bytes arrive. A video frame this short is dropped, while a share frame is
    // filled up with zeros and still shown.
    VLASStreamRender::sharedInstance()->OnAsStreamData(bytes.data(), uint32_t(bytes.size()), 4, 4);
    ASSERT_TRUE(nk::test::waitFor([&] { return !recorder.images.empty(); }));
    const QImage& image = recorder.images.front();
    ASSERT_EQ(image.size(), QSize(4, 4));
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));
    // Row 3 did not arrive. With Y = U = V = 0 in video range, red and blue fall below zero and
    // are clamped, while green is about 1.164 * (0 - 16) + (0.392 + 0.813) * 128 = 135.6. The
    // missing part is therefore green, not black, and the tolerance covers rounding.
    const QRgb missing = image.pixel(2, 3);
    EXPECT_EQ(qRed(missing), 0);
    EXPECT_NEAR(qGreen(missing), 135, 3);
    EXPECT_EQ(qBlue(missing), 0);
    EXPECT_EQ(qAlpha(missing), 255);
}

TEST_F(RendererTest, OnlyTheNewestShareFrameWaitsForABusyMainThread) {
    // The main thread runs this loop, so every frame waits; each carries its own Y.
    for (int i = 0; i < 50; ++i) {
        // Y runs from 20 to 20 + 49 * 4 = 216, which fits in a byte, so each frame can be told
        // from the others by its colour.
        const auto bytes = yuyvFrame(16, 2, uint8_t(20 + i * 4), 128, 128);
        VLASStreamRender::sharedInstance()->OnAsStreamData(bytes.data(), uint32_t(bytes.size()), 16, 2);
    }
    ASSERT_TRUE(nk::test::waitFor([&] { return !recorder.images.empty(); }));
    // A second waiting image would be delivered here and spoil the count of 1. Without the drain
    // the test could end before an extra one showed.
    nk::MainDispatcher::drain();
    ASSERT_EQ(recorder.images.size(), 1u);
    const auto newest = yuyvFrame(16, 2, uint8_t(20 + 49 * 4), 128, 128);
    // The expected pixel comes from the same conversion as the delivered one, so the test needs no
    // colour formula of its own.
    EXPECT_EQ(recorder.images.front().pixel(0, 0),
              VLASStreamRender::imageOf(QByteArray(reinterpret_cast<const char*>(newest.data()), qsizetype(newest.size())),
                                        16, 2)
                  .pixel(0, 0));
}

TEST_F(RendererTest, TheNextImageReusesTheMemoryOfOneNobodyKept) {
    const auto bytes = yuyvFrame(32, 8, 100, 128, 128);
    // Sends one frame and waits for its delivery. Without the wait a second frame would replace
    // the first, as the test above shows, and there would be no two images to compare.
    auto send = [&] {
        const size_t before = recorder.imageMemory.size();
        VLASStreamRender::sharedInstance()->OnAsStreamData(bytes.data(), uint32_t(bytes.size()), 32, 8);
        return nk::test::waitFor([&] { return recorder.imageMemory.size() > before; });
    };
    recorder.keepImages = false;
    ASSERT_TRUE(send());
    ASSERT_TRUE(send());
    // The recorder kept one pixel of the first image, so nobody held its buffer when the second
    // was made.
    EXPECT_EQ(recorder.imageMemory[0], recorder.imageMemory[1]);
    recorder.keepImages = true;
    ASSERT_TRUE(send());
    ASSERT_TRUE(send());
    // images[2] still holds its buffer, so the next image had to take another. Writing into the
    // same one would have changed a picture that a listener kept.
    EXPECT_NE(recorder.imageMemory[2], recorder.imageMemory[3]);  // the kept one stays as it was
    EXPECT_EQ(recorder.images[2].pixel(0, 0), recorder.images[3].pixel(0, 0));
}

TEST_F(RendererTest, TheFurtherShareEntriesDeliverRecordsAndImages) {
    const auto yuyv = yuyvFrame(4, 2, 235, 128, 128);
    VLASStreamRender::sharedInstance()->OnAsStreamDataYUV(yuyv.data(), uint32_t(yuyv.size()), 4, 2);
    // 6 x 2 packed 24-bit pixels, each pixel (i, i+1, i+2) with i its index.
    std::vector<uint8_t> rgb(6 * 2 * 3);
    // Pixel 9, for example, is (9, 10, 11), so a value read back tells which source pixel it came
    // from.
    for (size_t i = 0; i < 12; ++i) rgb[i * 3] = uint8_t(i), rgb[i * 3 + 1] = uint8_t(i + 1), rgb[i * 3 + 2] = uint8_t(i + 2);
    VLASStreamRender::sharedInstance()->OnAsStreamDataRGB(rgb.data(), uint32_t(rgb.size()), 6, 2);
    // One and a half rows arrive: the image holds the whole pixels only.
    VLASStreamRender::sharedInstance()->OnAsStreamDataIMG(rgb.data(), uint32_t(6 * 3 + 4 * 3 + 2), 6, 2);
    // The image call got 18 + 12 + 2 = 32 of 36 bytes: the first row, four pixels of the second
    // and two bytes of the fifth. The three deliveries are awaited together, so their order does
    // not matter.
    ASSERT_TRUE(nk::test::waitFor([&] {
        return !recorder.shareFrames.empty() && !recorder.shareRgbFrames.empty() && !recorder.images.empty();
    }));
    EXPECT_TRUE(recorder.onMainThread);
    EXPECT_EQ(recorder.shareFrames.front()->width(), 4.0f);
    EXPECT_EQ(recorder.shareFrames.front()->yuvData().size(), 16);

    const auto& frame = recorder.shareRgbFrames.front();
    EXPECT_EQ(frame->width(), 8.0f);
    ASSERT_EQ(frame->data().size(), 8 * 2 * 4);
    const auto* px = reinterpret_cast<const uint8_t*>(frame->data().constData());
    EXPECT_EQ(px[5 * 4], 5);
    EXPECT_EQ(px[7 * 4], 5);  // padding repeats the sixth pixel
    EXPECT_EQ(px[7 * 4 + 3], 255);
    // The padded row is 8 * 4 = 32 bytes long, so the second row begins at byte 32 and holds
    // source pixel 6.
    EXPECT_EQ(px[8 * 4 * 1 + 0], 6);  // second row starts with pixel 6

    const QImage& image = recorder.images.front();
    ASSERT_EQ(image.size(), QSize(6, 2));
    // Column 3 of row 1 is pixel 6 + 3 = 9, the last whole one, and its first byte is read as red.
    // Pixel 10 lacks one byte, so it stays transparent instead of showing a half-filled colour.
    EXPECT_EQ(image.pixel(3, 1), qRgba(9, 10, 11, 255));
    EXPECT_EQ(qAlpha(image.pixel(4, 1)), 0);  // its bytes did not arrive
    // With 35 of 36 bytes this conversion gives nothing at all, unlike the image entry, which
    // keeps the whole pixels it got.
    EXPECT_TRUE(VLASStreamRender::copyFrameRGB32Algin(rgb.data(), uint32_t(rgb.size()) - 1, 6, 2).isEmpty());
}

}  // namespace
