// Received frames: size checks in 64 bits, copies taken before the engine's
// call returns, delivery on the main thread, and the YUYV to RGBA conversion.

#include "bridge/QNMeetingManager.h"
#include "media/FrameGeometry.h"
#include "media/VLASStreamRender.h"
#include "media/VLVideoFrame.h"
#include "media/VLVideoRender.h"
#include "media/YuyvRgbaConverter.h"
#include "platform/MainDispatcher.h"
#include "TestSupport.h"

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
    std::vector<uint8_t> bytes(size_t(width) * size_t(height) * 2);
    for (size_t i = 0; i < bytes.size(); i += 4) {
        bytes[i] = y;
        bytes[i + 1] = u;
        bytes[i + 2] = y;
        bytes[i + 3] = v;
    }
    return bytes;
}

TEST(FrameGeometryTest, FramesFitOnlyWhenEveryByteArrivedWithoutWrapAround) {
    struct Case {
        int64_t width, height;
        uint32_t bpp;
        uint64_t length;
        bool fits;
    };
    const Case cases[] = {
        {640, 480, 2, 614400, true},
        {640, 480, 2, 614399, false},
        {640, 480, 2, 900000, true},  // more bytes than needed: the frame is read, the rest ignored
        {0, 480, 2, 614400, false},
        {640, -480, 2, 614400, false},
        {640, 480, 0, 614400, false},
        // 65536 x 32768 x 2 is 2^32: in 32-bit arithmetic it would read as 0
        // bytes and "fit" an empty buffer.
        {65536, 32768, 2, 0, false},
        {65536, 32768, 2, 0xFFFFFFFFull, false},
        {INT32_MAX, INT32_MAX, 4, UINT64_MAX, false},  // larger than any frame we accept
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameGeometry::fits(c.width, c.height, c.bpp, c.length), c.fits)
            << c.width << "x" << c.height << " bpp " << c.bpp << " len " << c.length;
    EXPECT_EQ(FrameGeometry::bytesPerPixel(LQ_VIDEO_FORMAT_YUYV422), 2u);
    EXPECT_EQ(FrameGeometry::bytesPerPixel(LQ_VIDEO_FORMAT_BGRA32), 4u);
    EXPECT_EQ(FrameGeometry::bytesPerPixel(99), 0u);
}

TEST(YuyvRgbaConverterTest, ConvertsKnownColours) {
    struct Case {
        uint8_t y, u, v;
        int r, g, b;
    };
    const Case cases[] = {
        {235, 128, 128, 255, 255, 255},  // white
        {16, 128, 128, 0, 0, 0},         // black
        {81, 90, 240, 255, 0, 0},        // red
    };
    YuyvRgbaConverter converter;
    for (const Case& c : cases) {
        const auto frame = yuyvFrame(8, 4, c.y, c.u, c.v);
        const QByteArray rgba = converter.convert(frame.data(), 8, 4);
        ASSERT_EQ(rgba.size(), 8 * 4 * 4);
        const auto* p = reinterpret_cast<const uint8_t*>(rgba.constData()) + 4 * 9;
        EXPECT_NEAR(p[0], c.r, 6) << int(c.y);
        EXPECT_NEAR(p[1], c.g, 6) << int(c.y);
        EXPECT_NEAR(p[2], c.b, 6) << int(c.y);
        EXPECT_EQ(p[3], 255);
    }
    EXPECT_TRUE(converter.convert(nullptr, 8, 4).isEmpty());
    EXPECT_TRUE(converter.convert(yuyvFrame(2, 2, 16, 128, 128).data(), 0, 2).isEmpty());
}

struct FrameRecorder final : VLBroadcastVideoDelegate, VLBroadcastASStreamDelegate {
    std::vector<std::pair<qint64, std::shared_ptr<VLVideoFrame>>> frames;
    std::vector<QImage> images;
    bool onMainThread = true;

    void userIDRenderVideoFrame(QNMeetingManager*, qint64 userID, const std::shared_ptr<VLVideoFrame>& frame) override {
        onMainThread = onMainThread && nk::MainDispatcher::isMainThread();
        frames.emplace_back(userID, frame);
    }
    void renderDesktopShareFrame(QNMeetingManager*, const QImage& image) override {
        onMainThread = onMainThread && nk::MainDispatcher::isMainThread();
        images.push_back(image);
    }
};

class RendererTest : public ::testing::Test {
protected:
    FrameRecorder recorder;
    void SetUp() override {
        QNMeetingManager::sharedInstance()->setVideoDelegate(&recorder);
        QNMeetingManager::sharedInstance()->setStreamDelegate(&recorder);
    }
    void TearDown() override { QNMeetingManager::resetForTests(); }
};

TEST_F(RendererTest, AReceivedVideoFrameIsCopiedBeforeTheCallReturnsAndDeliveredOnTheMainThread) {
    auto bytes = yuyvFrame(640, 480, 200, 128, 128);
    std::thread engine([&] {
        VLVideoRender::sharedInstance()->OnVideoData4Render(42, 640, 480, LQ_VIDEO_FORMAT_YUYV422, 1.0f, bytes.data(),
                                                            int32_t(bytes.size()));
        std::fill(bytes.begin(), bytes.end(), 0);  // the engine reuses its buffer at once
    });
    engine.join();
    ASSERT_TRUE(nk::test::waitFor([&] { return !recorder.frames.empty(); }));
    EXPECT_TRUE(recorder.onMainThread);
    const auto& [user, frame] = recorder.frames.front();
    EXPECT_EQ(user, 42);
    EXPECT_EQ(frame->width(), 640);
    EXPECT_EQ(frame->height(), 480);
    ASSERT_EQ(frame->bytes().size(), 640 * 480 * 2);
    EXPECT_EQ(uint8_t(frame->bytes().at(0)), 200);
}

// A frame whose bytes do not cover its size (or whose format is unknown) is
// dropped before anything reads it; only a frame that fits is copied.
TEST_F(RendererTest, FramesShorterThanTheirSizeOrOfUnknownFormatAreDropped) {
    auto bytes = yuyvFrame(64, 48, 200, 128, 128);
    nk::test::LogCapture log;
    auto* render = VLVideoRender::sharedInstance();
    render->OnVideoData4Render(1, 64, 48, LQ_VIDEO_FORMAT_YUYV422, 1.0f, bytes.data(), int32_t(bytes.size()) - 1);
    render->OnVideoData4Render(1, 65536, 32768, LQ_VIDEO_FORMAT_YUYV422, 1.0f, bytes.data(), int32_t(bytes.size()));
    render->OnVideoData4Render(1, 64, 48, 77, 1.0f, bytes.data(), int32_t(bytes.size()));
    render->OnVideoData4Render(1, 64, 48, LQ_VIDEO_FORMAT_YUYV422, 1.0f, bytes.data(), -1);
    render->OnVideoData4Render(1, 64, 48, LQ_VIDEO_FORMAT_YUYV422, 1.0f, nullptr, int32_t(bytes.size()));
    VLASStreamRender::sharedInstance()->OnAsStreamData(bytes.data(), uint32_t(bytes.size()) - 1, 64, 48);
    VLASStreamRender::sharedInstance()->OnAsStreamData(bytes.data(), uint32_t(bytes.size()), 63, 48);
    nk::MainDispatcher::drain();
    EXPECT_TRUE(recorder.frames.empty());
    EXPECT_TRUE(recorder.images.empty());
    EXPECT_EQ(log.count(QStringLiteral("frame dropped")), 7);
}

TEST_F(RendererTest, ADesktopShareFrameArrivesAsAnRgbaImageOfItsSize) {
    auto bytes = yuyvFrame(320, 240, 235, 128, 128);
    VLASStreamRender::sharedInstance()->OnAsStreamData(bytes.data(), uint32_t(bytes.size()), 320, 240);
    std::fill(bytes.begin(), bytes.end(), 0);
    ASSERT_TRUE(nk::test::waitFor([&] { return !recorder.images.empty(); }));
    const QImage& image = recorder.images.front();
    EXPECT_EQ(image.size(), QSize(320, 240));
    EXPECT_GE(qRed(image.pixel(10, 10)), 249);
    EXPECT_GE(qBlue(image.pixel(10, 10)), 249);
    EXPECT_TRUE(recorder.onMainThread);
}

}  // namespace
