#pragma once
// The camera frame sink between the capture engine and the conference
// engine. Per meeting frame, on the capture queue: paces to "save.video.fps",
// fits the frame to the size the engine asked for ("StartCaptureVideoWidth" x
// "StartCaptureVideoHeight"), replaces the picture by a black camera-off
// picture with a line of text while the camera is switched off in the
// settings (the rate then falls to one a second after five frames), and
// pushes it as BGRA to the engine's frame input while the capture runs.
//
// The bridge arms and clears the sink under lock(); a push holds the same
// lock from its test of isStart to the sink's return, so no frame reaches a
// sink after the stop released the lock.
//
// Installed as the bridge's CameraRenderCalls; the capture engine's meeting
// frame receiver.

#include "bridge/CameraRenderCalls.h"
#include "media/MediaClock.h"
#include "media/VLCameraEngine.h"
#include "platform/SerialQueue.h"

#include <atomic>
#include <mutex>

struct VideoParam;

class VLCameraRender final : public CameraRenderCalls, public CameraFrameReceiver {
public:
    static VLCameraRender* sharedInstance();
    // Tests: back to the first state (entered in the one reset when made).
    void resetForTests();
    // Tests: a sink of its own on a given clock.
    explicit VLCameraRender(nk::media::MediaClock* clock);

    std::recursive_mutex& lock() override { return m_lock; }
    void setDataSink(IVideoDataSink* sink) override { m_dataSink = sink; }
    void setIsStart(bool start) override { m_isStart = start; }
    void setTimePrev(uint64_t time) override { m_timePrev.store(time); }
    void setCloseSendCount(uint64_t count) override { m_closeSendCount.store(count); }
    IVideoDataSink* dataSink() const { return m_dataSink; }
    bool isStart() const { return m_isStart; }
    uint64_t timePrev() const { return m_timePrev.load(); }
    uint64_t closeSendCount() const { return m_closeSendCount.load(); }

    void captureOutput(const QNSampleBuffer& sample) override;
    // A frame already of the target size, pushed from its own buffer.
    void captureOutputScale(const QNSampleBuffer& sample);
    // Any other frame: resized to the target size, then pushed.
    void captureOutputCut(const QNSampleBuffer& sample);
    // The camera's buffer unchanged, labelled packed 4:2:2 (no caller).
    void captureOutputOld(const QNSampleBuffer& sample);
    // BGRA bytes converted to packed 4:2:2 on a queue of its own (no caller).
    void DoRenderVideoData(const uint8_t* bytes, int64_t len, int32_t width, int32_t height);

    // The centred white "用户已关闭摄像头" over the buffer's pixels.
    static void drawCloseCameraTextToVideoFrame(QNPixelBuffer& buffer);
    static int closeCameraTextPixelSize(int width);
    void reachabilityChanged() {}

private:
    enum class CameraState { Unset, On, Off };
    static CameraState cameraState();
    void push(QNPixelBuffer& buffer);
    void pushBuffer(const QNPixelBuffer& buffer, int32_t format);
    void pushLocked(const VideoParam& param, const uint8_t* data, uint32_t length);

    nk::media::MediaClock* m_clock;
    std::recursive_mutex m_lock;
    IVideoDataSink* m_dataSink = nullptr;  // under m_lock
    bool m_isStart = false;                // under m_lock
    std::atomic<uint64_t> m_timePrev{0};
    std::atomic<uint64_t> m_closeSendCount{0};
    nk::SerialQueue m_convertQueue{QStringLiteral("com.netkorvel.cameraRender")};
};
