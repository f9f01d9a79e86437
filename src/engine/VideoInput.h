#pragma once
// The engine's frame input (IVideoDataSink) for my camera: while armed, each
// pushed frame goes to the relay on the video channel. Safe from any thread
// (the client's capture queue pushes); it copies before it returns.
// Disarming waits for a push in flight, so once arm(false) returns no frame
// reaches the link until the input is armed again.

#include "LqRoutine/VideoFrame.h"
#include "RelayLink.h"

#include <atomic>
#include <mutex>

namespace nk::engine {

class VideoInput final : public IVideoDataSink {
public:
    explicit VideoInput(RelayLink& link) : m_link(link) {}
    void arm(bool armed);
    uint64_t framesSent() const { return m_sent.load(); }

    int32_t PushVideoData(const VideoParam* param, const uint8_t* data, uint32_t length) override;

private:
    RelayLink& m_link;
    std::mutex m_pushing;  // held for the length of a push and by arm()
    bool m_armed = false;
    std::atomic<uint64_t> m_sent{0};
};

}  // namespace nk::engine
