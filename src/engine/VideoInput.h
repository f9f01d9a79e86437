#pragma once
// The engine's frame input (IVideoDataSink) for my camera: while armed, each
// pushed frame is converted straight into the camera encoder's I420 picture,
// coded (VP8, video/VideoSender.h) and sent to the relay on the video channel.
// Safe from any thread (the client's capture queue pushes); it is done with
// the bytes before it returns. Disarming waits for a push in flight, so once
// arm(false) returns no frame reaches the link until the input is armed again;
// arming starts the stream anew with a key frame.
//
// While the relay says nobody displays my camera (setWatched(false)) a pushed
// frame is taken and dropped, neither converted nor coded: the capture and
// its local preview go on, nothing reaches the link; the first frame once
// someone displays it again is a key frame.
//
// My own tile is drawn from the frames pushed here, not from the relay.

#include "LqRoutine/VideoFrame.h"
#include "RelayLink.h"
#include "video/VideoSender.h"

#include <QByteArray>
#include <atomic>
#include <mutex>

namespace nk::engine {

class VideoInput final : public IVideoDataSink {
public:
    static constexpr int kFps = 15;

    explicit VideoInput(RelayLink& link);
    void arm(bool armed);
    uint64_t framesSent() const { return m_sent.load(); }
    // The relay asks for a key frame; its congestion report lowers the rate. Any thread.
    void requestKey() { m_sender.requestKey(); }
    void congested() { m_sender.congested(); }
    // Whether anyone receives my camera; true until the relay says otherwise. Any thread.
    void setWatched(bool watched);
    bool watched() const { return m_watched.load(); }

    // My own tile shows my own pictures: while shown, each pushed frame,
    // watched by others or not, is also kept as packed 4:2:2 (the latest one
    // only) until taken. Any thread.
    void showLocal(bool show);
    // The picture kept since the last take; false when there is none.
    bool takeLocal(QByteArray& yuyv, int& width, int& height);

    int32_t PushVideoData(const VideoParam* param, const uint8_t* data, uint32_t length) override;

private:
    void keepLocal(const uint8_t* data, int64_t stride, int64_t bpp, int width, int height);

    RelayLink& m_link;
    std::mutex m_pushing;  // held for the length of a push and by arm()
    bool m_armed = false;
    video::VideoSender m_sender;
    std::atomic<bool> m_watched{true};
    std::atomic<uint64_t> m_sent{0};
    std::atomic<bool> m_showLocal{false};
    std::mutex m_localLock;  // guards the kept picture
    QByteArray m_local;
    int m_localWidth = 0;
    int m_localHeight = 0;
    bool m_localFresh = false;
};

}  // namespace nk::engine
