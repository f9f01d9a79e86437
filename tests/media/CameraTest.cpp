// The camera capture engine over the synthetic backend (camera list and
// records, size rules, preset ladder, frame rate, status bits, consent), the
// Qt backend on a machine without cameras, and the frame sink on a clock
// stepped by hand (pacing, fitting, the camera-off picture, pushes).

#include "TestSupport.h"
#include "FirstState.h"
#include "media/MediaCaptureCalls.h"
#include "media/QtCameraBackend.h"
#include "media/SyntheticCameraBackend.h"
#include "media/VLCameraEngine.h"
#include "media/VLCameraRender.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <LqRoutine/VideoFrame.h>

#include <QImage>
#include <gtest/gtest.h>
#include <atomic>
#include <mutex>
#include <vector>

namespace {

using nk::media::ManualClock;

// Every size becomes one format at 30 frames a second; the order of the sizes is kept.
CameraDevice device(const QString& id, const QString& name, QList<QSize> sizes) {
    CameraDevice d{id, name, {}};
    for (QSize s : sizes) d.formats << CameraFormat{s, 30};
    return d;
}

// The counter is atomic so that a capture thread may raise it while the test thread polls it.
struct CountingReceiver final : CameraFrameReceiver {
    std::atomic<int> frames{0};
    void captureOutput(const QNSampleBuffer&) override { ++frames; }
};

struct CountingPreview final : QNCameraPreviewDelegate {
    std::atomic<int> frames{0};
    void previewOutput(VLCameraEngine*, const QNSampleBuffer&) override { ++frames; }
};

class CameraEngineTest : public nk::test::FirstStateTest {
protected:
    // The engine owns the backend, and synthetic only points into it. The pointer is valid while
    // that engine lives and is overwritten by the next call, so after a second engineWith it no
    // longer speaks for the first engine.
    std::unique_ptr<VLCameraEngine> engineWith(QList<CameraDevice> devices) {
        auto backend = std::make_unique<SyntheticCameraBackend>(std::move(devices));
        // Must come before the move, which leaves backend null.
        synthetic = backend.get();
        return std::make_unique<VLCameraEngine>(std::move(backend), &clock);
    }
    ManualClock clock;
    SyntheticCameraBackend* synthetic = nullptr;
};

TEST_F(CameraEngineTest, TheBuiltInCameraIsLeftOutOnlyBesideAnotherAndFaceTimeNamesComeFirst) {
    const QString builtIn = VLCameraEngine::facetimeName();
    // Alone, the built-in camera is listed; beside "b" it is dropped, so a machine always has
    // something to offer.
    EXPECT_EQ(engineWith({device("a", builtIn, {{640, 480}})})->getCameraDeviceList(), QStringList{"a"});
    EXPECT_EQ(engineWith({device("a", builtIn, {{640, 480}}), device("b", "USB", {{640, 480}})})->getCameraDeviceList(),
              QStringList{"b"});

    auto engine = engineWith({device("usb", "USB", {{640, 480}, {1280, 720}}), device("f1", "FaceTime one", {{640, 480}}),
                              device("f2", "FaceTime two", {{640, 480}})});
    EXPECT_EQ(engine->numberOfCaptureDevices(), 3);
    const QVariantList records = engine->getCurrentCameraInfos();
    ASSERT_EQ(records.size(), 3);
    // The devices went in as usb, f1, f2 and come out as f2, f1, usb: FaceTime names lead, and
    // among them the one listed later comes first.
    EXPECT_EQ(records[0].toMap().value("uniqueName"), "f2");
    EXPECT_EQ(records[1].toMap().value("uniqueName"), "f1");
    const QVariantMap usb = records[2].toMap();
    EXPECT_EQ(usb.value("localizedName"), "USB");
    EXPECT_EQ(usb.value("modelName"), "USB");
    const QVariantMap sizes = usb.value("pixelSizeInfo").toMap();
    // Keys are "width*height" and values "{width, height}", one entry for each format size.
    EXPECT_EQ(sizes.value("640*480"), "{640, 480}");
    EXPECT_EQ(sizes.value("1280*720"), "{1280, 720}");
    EXPECT_EQ(sizes.size(), 2);
}

TEST_F(CameraEngineTest, TheLargestUsableSizeStaysWithin1280By720) {
    auto engine = engineWith({device("three", "A", {{640, 480}, {1280, 720}, {1920, 1080}}),
                              device("big", "B", {{1920, 1080}})});
    // 1920 x 1080 exceeds both bounds and is passed over, leaving 1280 x 720. A camera with no
    // usable size, an empty id and an unknown id all answer 0 x 0.
    EXPECT_EQ(engine->getMaxCameraPixelSize("three"), QSizeF(1280, 720));
    EXPECT_EQ(engine->getMaxCameraPixelSize("big"), QSizeF(0, 0));
    EXPECT_EQ(engine->getMaxCameraPixelSize(""), QSizeF(0, 0));
    EXPECT_EQ(engine->getMaxCameraPixelSize("nobody"), QSizeF(0, 0));
    // The big camera's build falls back to the default camera ("three").
    EXPECT_TRUE(engine->startCaptureVideo("big", 640, 480, 15, nullptr));
    EXPECT_EQ(synthetic->openDevice(), "three");
    engine->stopVideoCapture();
    // With no other camera to fall back to, the build fails and leaves no session. synthetic now
    // points to this engine's backend, so the check of the open device had to come earlier.
    auto onlyBig = engineWith({device("big", "B", {{1920, 1080}})});
    EXPECT_FALSE(onlyBig->startCaptureVideo("big", 640, 480, 15, nullptr));
    EXPECT_FALSE(onlyBig->hasSession());
}

// A size is usable when it is within 1280 wide or within 720 high: one of
// the two is enough.
TEST_F(CameraEngineTest, ASizeWithinEitherBoundIsUsable) {
    // 1920 x 720 passes by its height and 960 x 1080 by its width. 1920 x 1080 in the test above
    // passes by neither.
    auto engine = engineWith({device("wide", "C", {{1920, 720}}), device("tall", "D", {{960, 1080}})});
    EXPECT_EQ(engine->getMaxCameraPixelSize("wide"), QSizeF(1920, 720));
    EXPECT_EQ(engine->getMaxCameraPixelSize("tall"), QSizeF(960, 1080));
}

TEST_F(CameraEngineTest, ThePresetLadderAndTheFrameRateRule) {
    // Pairs sit on both sides of each step: 351 still gives 320 x 240, 352 gives 352 x 288. Below
    // 200 the requested size is used as it is, so the height of 150 shows only in the first row;
    // above 1280 the result stays at 1280 x 720. A width of 0 has no preset.
    const std::pair<int, QSize> ladder[] = {
        {199, {199, 150}},  {200, {320, 240}},  {351, {320, 240}},  {352, {352, 288}},
        {360, {352, 288}},  {361, {640, 480}},  {640, {640, 480}},  {641, {960, 540}},
        {969, {960, 540}},  {970, {1280, 720}}, {1280, {1280, 720}}, {1281, {1280, 720}},
    };
    for (auto [width, size] : ladder) EXPECT_EQ(VLCameraEngine::presetSize(width, 150), size) << width;
    EXPECT_FALSE(VLCameraEngine::presetSize(0, 150));

    // The rate is held between 1 and 25: 40 comes down to 25, and 0 and -5 go up to 1. Text that
    // is no number also gives 1, while an absent setting gives 15.
    const std::pair<const char*, int> rates[] = {{nullptr, 15}, {"40", 25}, {"0", 1}, {"-5", 1}, {"abc", 1}};
    for (auto [text, fps] : rates) {
        if (text)
            nk::UserDefaults::standard().setString("save.video.fps", text);
        else
            nk::UserDefaults::standard().remove("save.video.fps");
        EXPECT_EQ(VLCameraEngine::captureFrameRate(), fps) << (text ? text : "absent");
    }
    // The session opens the format of the preset's size.
    auto engine = engineWith({device("c", "C", {{320, 240}, {640, 480}, {1280, 720}})});
    // Zero for width, height and rate is accepted and here opens the largest of the three formats.
    ASSERT_TRUE(engine->startCaptureVideo("c", 0, 0, 0, nullptr));
    EXPECT_EQ(engine->sessionFormat()->size, QSize(1280, 720));
    EXPECT_EQ(engine->mWidth(), 1280);
}

TEST_F(CameraEngineTest, TheSessionStopsOnlyWhenNeitherThePreviewNorTheMeetingWantsFrames) {
    auto engine = engineWith(SyntheticCameraBackend::defaultDevices());
    CountingReceiver receiver;
    engine->startCameraPreview("synthetic-camera", 640, 480, 15);
    EXPECT_EQ(engine->myStatus(), VLCameraEngine::kStatusPreview);
    ASSERT_TRUE(engine->hasSession());
    // Without this allowance the capture start on the next line would wait for consent, and the
    // capture bit would not be set.
    engine->allowCaptureStart();
    engine->startCameraCapture("synthetic-camera", 320, 240, 15, &receiver);
    // Preview and capture are separate bits, so the status is their OR, and stopping one must
    // clear only its own.
    EXPECT_EQ(engine->myStatus(), VLCameraEngine::kStatusPreview | VLCameraEngine::kStatusCapture);
    EXPECT_EQ(engine->mSink(), &receiver);
    engine->stopCameraPreview();
    EXPECT_TRUE(engine->hasSession());  // the meeting still wants frames
    // Frames arrive on their own time, so the test waits for a count instead of reading it once.
    ASSERT_TRUE(nk::test::waitFor([&] { return receiver.frames > 2; }));
    engine->stopCameraCapture();
    EXPECT_EQ(engine->myStatus(), 0);
    EXPECT_FALSE(engine->hasSession());
    EXPECT_EQ(engine->mSink(), nullptr);
    EXPECT_FALSE(synthetic->isRunning());

    // A failed build leaves the bits set and no session behind.
    auto none = engineWith({});
    none->startCameraPreview("x", 640, 480, 15);
    EXPECT_EQ(none->myStatus(), VLCameraEngine::kStatusPreview);
    EXPECT_FALSE(none->hasSession());
}

TEST_F(CameraEngineTest, AStartNobodyAllowedOpensNothingAndIsDeclinedAfter30Seconds) {
    auto engine = engineWith(SyntheticCameraBackend::defaultDevices());
    QObject context;
    int asked = 0;
    nk::NotificationCenter::defaultCenter().addObserver(VLCameraEngine::kNeedsConsentNotification, &context,
                                                        [&](const nk::Notification&) { ++asked; });
    CountingReceiver receiver;
    engine->startCameraCapture("synthetic-camera", 640, 480, 15, &receiver);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(engine->hasPendingCapture());
    EXPECT_FALSE(synthetic->isRunning());
    EXPECT_EQ(engine->myStatus(), 0);
    // 29 s keeps the request and 30 s exactly drops it. Moving the clock alone changes nothing
    // here: the expiry is tested when declineExpiredCapture is called.
    clock.advanceMilliseconds(29000);
    engine->declineExpiredCapture();
    EXPECT_TRUE(engine->hasPendingCapture());
    clock.advanceMilliseconds(1000);
    engine->declineExpiredCapture();
    EXPECT_FALSE(engine->hasPendingCapture());
    EXPECT_EQ(receiver.frames, 0);

    // An allowance older than 10 s does not count. A start that waits is no
    // start; accepting allows the next one, which the conference engine asks
    // for (here, as it would), and frames come.
    engine->allowCaptureStart();
    // One millisecond past the 10 s limit, so the start below waits again and returns false.
    clock.advanceMilliseconds(10001);
    EXPECT_FALSE(engine->startCameraCapture("synthetic-camera", 640, 480, 15, &receiver));
    EXPECT_TRUE(engine->hasPendingCapture());
    EXPECT_FALSE(synthetic->isRunning());
    // Accepting clears the waiting request and leaves an allowance, but opens no camera; the
    // caller has to start again.
    engine->acceptPendingCapture();
    EXPECT_FALSE(engine->hasPendingCapture());
    EXPECT_FALSE(synthetic->isRunning());
    EXPECT_TRUE(engine->startCameraCapture("synthetic-camera", 640, 480, 15, &receiver));
    ASSERT_TRUE(nk::test::waitFor([&] { return receiver.frames > 2; }));
    engine->stopCameraCapture();

    // An allowance within 10 s opens at once, once.
    engine->allowCaptureStart();
    clock.advanceMilliseconds(9000);
    engine->startCameraCapture("synthetic-camera", 640, 480, 15, &receiver);
    EXPECT_FALSE(engine->hasPendingCapture());
    EXPECT_TRUE(synthetic->isRunning());
    engine->stopCameraCapture();
    // The earlier start used up the allowance, so this one waits although the clock has not moved
    // since.
    engine->startCameraCapture("synthetic-camera", 640, 480, 15, &receiver);
    EXPECT_TRUE(engine->hasPendingCapture());
    engine->stopCameraCapture();  // a stop drops the waiting request
    EXPECT_FALSE(engine->hasPendingCapture());
}

TEST_F(CameraEngineTest, WhileAStartWaitsThePreviewsFramesReachNoSinkAndAcceptingKeepsItAfterThePreview) {
    auto engine = engineWith(SyntheticCameraBackend::defaultDevices());
    auto preview = std::make_shared<CountingPreview>();
    engine->setPreviewDelegate(preview);
    CountingReceiver receiver;
    engine->startCameraPreview("synthetic-camera", 640, 480, 15);
    // No allowance was given, so this start only waits, while the preview that is already running
    // goes on receiving frames.
    engine->startCameraCapture("synthetic-camera", 640, 480, 15, &receiver);
    ASSERT_TRUE(nk::test::waitFor([&] { return preview->frames > 3; }));
    EXPECT_EQ(receiver.frames, 0);
    engine->acceptPendingCapture();
    // Acceptance doesn't connect the receiver to the running session; the start on the next line
    // does.
    EXPECT_EQ(receiver.frames, 0);
    engine->startCameraCapture("synthetic-camera", 640, 480, 15, &receiver);  // the conference engine's start, allowed
    ASSERT_TRUE(nk::test::waitFor([&] { return receiver.frames > 2; }));
    engine->setPreviewDelegate(nullptr);
    engine->stopCameraPreview();
    // Counting from here shows that new frames still come once the preview is gone, rather than
    // ones that arrived before.
    const int before = receiver.frames;
    ASSERT_TRUE(nk::test::waitFor([&] { return receiver.frames > before + 2; }));
    engine->stopCameraCapture();
}

TEST_F(CameraEngineTest, TheCentersCaptureCallsReachTheCameraAndAnswerNoShare) {
    auto engine = engineWith(SyntheticCameraBackend::defaultDevices());
    // The second argument is null in this test, and the two share calls further down answer false.
    MediaCaptureCalls calls(engine.get(), nullptr);
    CountingReceiver receiver;
    calls.allowCaptureStart();
    engine->startCameraCapture("synthetic-camera", 640, 480, 15, &receiver);
    // No waiting request shows that the allowance given through calls reached the engine itself.
    EXPECT_FALSE(engine->hasPendingCapture());
    engine->startCameraPreview("synthetic-camera", 640, 480, 15);
    EXPECT_EQ(calls.myStatus(), VLCameraEngine::kStatusCapture | VLCameraEngine::kStatusPreview);
    calls.stopCameraPreview();
    EXPECT_EQ(calls.myStatus(), VLCameraEngine::kStatusCapture);
    EXPECT_FALSE(calls.isBegin());
    EXPECT_FALSE(calls.stopCaptureASStream());
    engine->stopCameraCapture();
}

TEST(QtCameraBackendTest, WithoutCamerasNothingIsListedAndNoBuildSucceeds) {
    // This test has no fixture, so it resets the state by itself.
    nk::resetAllForTests();
    ManualClock clock;
    VLCameraEngine engine(std::make_unique<QtCameraBackend>(), &clock);
    EXPECT_EQ(engine.numberOfCaptureDevices(), 0);
    EXPECT_TRUE(engine.getCurrentCameraInfos().isEmpty());
    EXPECT_FALSE(engine.startCaptureVideo("", 640, 480, 15, nullptr));
    QtCameraBackend backend;
    EXPECT_FALSE(backend.start("nothing", CameraFormat{{640, 480}, 30}, [](const QNSampleBuffer&) {}));
}

// The engine's frame input, recording what was pushed and when.
struct RecordingSink final : IVideoDataSink {
    struct Push {
        VideoParam param;
        uint32_t length;
        uint64_t atMs;
        QImage picture;
    };
    // Has to be set before the first push, which reads the time from it; the fixture's SetUp does
    // so.
    ManualClock* clock = nullptr;
    std::vector<Push> pushes;
    int32_t PushVideoData(const VideoParam* param, const uint8_t* data, uint32_t length) override {
        // This image only wraps the caller's bytes, which need not outlive the call. The copy
        // stored below owns its pixels, so tests can look at them later.
        QImage picture(data, param->width, param->height, param->stride, QImage::Format_ARGB32_Premultiplied);
        pushes.push_back({*param, length, clock->nowNanoseconds() / 1000000, picture.copy()});
        return 0;
    }
};

class CameraRenderTest : public nk::test::FirstStateTest {
protected:
    void SetUp() override {
        sink.clock = &clock;
        // The renderer's setters are called under its own lock here, as in the test that switches
        // the capture off.
        std::lock_guard<std::recursive_mutex> guard(render.lock());
        render.setDataSink(&sink);
        // Without this the renderer pushes nothing, as the last test shows.
        render.setIsStart(true);
    }
    void set(const char* key, const char* value) { nk::UserDefaults::standard().setString(key, value); }
    // A frame every 25 ms for 2 s, starting at 0.
    void run(int w, int h, int ms = 2000) {
        // Both ends are included: 2000 ms makes 81 frames, and 500 ms makes 21. The clock moves
        // after each frame, so the first is seen at the current reading.
        for (int t = 0; t <= ms; t += 25) {
            QNSampleBuffer sample;
            sample.pixelBuffer = SyntheticCameraBackend::frame(w, h, uint64_t(t));
            render.captureOutput(sample);
            clock.advanceMilliseconds(25);
        }
    }
    // Declared before render, which is given its address; members are initialised in this order.
    ManualClock clock{0};
    VLCameraRender render{&clock};
    RecordingSink sink;
};

TEST_F(CameraRenderTest, FramesArePacedToTheConfiguredRate) {
    set("save.video.fps", "10");
    set("StartCaptureVideoWidth", "640");
    set("StartCaptureVideoHeight", "480");
    clock.advanceMilliseconds(1);  // a clock reading of 0 means no frame yet
    run(640, 480);
    // At 10 frames a second one frame in four goes out: 0, 100, up to 2000 ms after the start,
    // which is 21 pushes out of 81 frames.
    ASSERT_EQ(sink.pushes.size(), 21u);
    const auto& first = sink.pushes.front();
    EXPECT_EQ(first.param.format, LQ_VIDEO_FORMAT_BGRA32);
    // 640 pixels of 4 bytes, with no padding at the row end.
    EXPECT_EQ(first.param.stride, 2560);
    EXPECT_EQ(first.length, 640u * 480 * 4);
    EXPECT_EQ(first.param.extra1 | first.param.extra2 | first.param.extra3, 0);
}

TEST_F(CameraRenderTest, WithTheCameraOffFiveFramesGoOutThenOneASecondBlackWithTheText) {
    set("save.video.fps", "10");
    set("save.video.width", "0");
    set("save.video.height", "480");
    set("StartCaptureVideoWidth", "640");
    set("StartCaptureVideoHeight", "480");
    // The settings added to those of the pacing test are save.video.width 0 and save.video.height
    // 480; with them the renderer sends its camera-off picture. The clock leaves 0 for the same
    // reason as there.
    clock.advanceMilliseconds(1);
    run(640, 480);
    std::vector<uint64_t> at;
    // Takes off the 1 ms the clock started with, so the times count from the first frame.
    for (const auto& p : sink.pushes) at.push_back(p.atMs - 1);
    // Five pushes at the normal spacing of 100 ms, then one a second: 400 + 1000 = 1400. The next
    // would be due at 2400, after the run ends.
    EXPECT_EQ(at, (std::vector<uint64_t>{0, 100, 200, 300, 400, 1400}));
    // The counter stays at five although six pictures went out.
    EXPECT_EQ(render.closeSendCount(), 5u);
    const QImage& picture = sink.pushes.back().picture;
    EXPECT_EQ(picture.pixel(0, 0), qRgba(0, 0, 0, 255));
    int white = 0;
    // Counts the columns in the middle of the picture that are bright on row 240 or 250. Two rows
    // are sampled so that a gap in the letters on one of them matters less.
    for (int x = 200; x < 440; ++x) white += qRed(picture.pixel(x, 240)) > 200 || qRed(picture.pixel(x, 250)) > 200;
    EXPECT_GT(white, 10);
}

TEST_F(CameraRenderTest, FramesAreFittedToTheTargetSize) {
    struct Case {
        const char *tw, *th;
        int w, h;
    };
    // The 1280 x 720 source has another aspect ratio than the targets, yet the output has exactly
    // the target size. Absent settings give 320 x 240, and 160 x 120 is raised to it.
    const Case cases[] = {{"640", "480", 640, 480}, {nullptr, nullptr, 320, 240}, {"160", "120", 320, 240}};
    for (const Case& c : cases) {
        sink.pushes.clear();
        // Zero stands for no frame yet. The clock doesn't move in this test, so without it pacing
        // could hold back the frame of the next case.
        render.setTimePrev(0);
        if (c.tw) {
            set("StartCaptureVideoWidth", c.tw);
            set("StartCaptureVideoHeight", c.th);
        } else {
            // Removed, not just left unset, because the case before stored its own values.
            nk::UserDefaults::standard().remove("StartCaptureVideoWidth");
            nk::UserDefaults::standard().remove("StartCaptureVideoHeight");
        }
        QNSampleBuffer sample;
        sample.pixelBuffer = SyntheticCameraBackend::frame(1280, 720, 0);
        render.captureOutput(sample);
        ASSERT_EQ(sink.pushes.size(), 1u) << c.w;
        EXPECT_EQ(sink.pushes[0].param.width, c.w);
        EXPECT_EQ(sink.pushes[0].param.height, c.h);
        EXPECT_EQ(sink.pushes[0].param.stride, c.w * 4);
        EXPECT_EQ(sink.pushes[0].length, uint32_t(c.w * c.h * 4));
    }
    EXPECT_EQ(sink.pushes.size(), 1u);
    // The size isn't proportional throughout: 960 and 1280 share 72, and a width of 1281 falls
    // back to 24, the same as 320.
    for (auto [width, size] : {std::pair{320, 24}, {640, 48}, {960, 72}, {1280, 72}, {1281, 24}})
        EXPECT_EQ(VLCameraRender::closeCameraTextPixelSize(width), size) << width;
}

TEST_F(CameraRenderTest, NothingIsPushedWhileTheCaptureIsNotStarted) {
    {
        // The block ends the guard before the frames are sent, so the lock covers only the switch.
        std::lock_guard<std::recursive_mutex> guard(render.lock());
        render.setIsStart(false);
    }
    // 21 frames go in, enough for several pushes if the capture were started.
    run(640, 480, 500);
    EXPECT_TRUE(sink.pushes.empty());
}

}  // namespace
