#pragma once
// The engine's frame input (IVideoDataSink) for my camera: while armed, each
// pushed frame goes to the relay on the video channel. Safe from any thread
// (the client's capture queue pushes); it copies before it returns.

#include "LqRoutine/VideoFrame.h"
#include "RelayLink.h"

#include <atomic>

namespace nk::engine {

class VideoInput final : public IVideoDataSink {
public:
    explicit VideoInput(RelayLink& link) : m_link(link) {}
    void arm(bool armed) { m_armed.store(armed); }
    uint64_t framesSent() const { return m_sent.load(); }

    int32_t PushVideoData(const VideoParam* param, const uint8_t* data, uint32_t length) override;

private:
    RelayLink& m_link;
    std::atomic<bool> m_armed{false};
    std::atomic<uint64_t> m_sent{0};
};

}  // namespace nk::engine
