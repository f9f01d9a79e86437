#pragma once
// One coded stream of mine (my camera or my desktop share): an encoder, the
// stream's sequence numbers, its key frames and its rate. Each picture goes
// to the relay as one media frame (engine/protocol/VideoPacket.h).
//
// Key frames: the first picture, every one the relay asks for (a receiver
// that begins the stream or lost pictures), and one at least every
// kKeyPeriodMs. Rate: the size's target (targetKbps); each congestion signal
// (the relay's report, or my own link's send queue past kBacklogBytes) cuts it
// by 30 %, down to the size's floor; kRecoverMs without one raises it by 10 %
// again, up to the target.
//
// prepare() and send() belong to one thread (the stream's producer);
// requestKey() and congested() are safe from any thread.

#include "VideoCodec.h"

#include <QByteArray>
#include <atomic>
#include <cstdint>
#include <functional>

namespace nk::engine::video {

class VideoSender {
public:
    using Send = std::function<void(QByteArray frame)>;
    using Backlog = std::function<qsizetype()>;   // bytes my link has not written yet
    using ClockMs = std::function<int64_t()>;     // monotonic milliseconds

    static constexpr int64_t kKeyPeriodMs = 10000;
    static constexpr int64_t kRecoverMs = 2000;
    static constexpr qsizetype kBacklogBytes = 512 * 1024;

    VideoSender(StreamKind kind, uint16_t channel, Send send, Backlog backlog = {}, ClockMs clock = {});

    // The input picture for a frame of that size, the encoder (re)opened when
    // the size changed; an empty view (y null) when libvpx refuses it.
    I420View prepare(int width, int height, int fps);
    // Codes the prepared picture and sends it; false on an encoder error.
    bool send();
    void requestKey() { m_keyWanted.store(true); }
    void congested() { m_congestion.fetch_add(1); }
    // The next picture starts the stream anew (sequence 0, a key frame, the full rate).
    void restart();

    uint64_t framesSent() const { return m_sent.load(); }
    uint64_t keyFramesSent() const { return m_keys.load(); }
    uint64_t bytesSent() const { return m_bytes.load(); }
    int kbps() const { return m_encoder.kbps(); }

private:
    void adjustRate(int64_t now);

    StreamKind m_kind;
    uint16_t m_channel;
    Send m_send;
    Backlog m_backlog;
    ClockMs m_clock;
    VideoEncoder m_encoder;
    int m_fps = 15;
    uint32_t m_sequence = 0;
    int64_t m_lastKeyMs = 0;
    int64_t m_rateChangedMs = 0;
    uint32_t m_congestionSeen = 0;
    std::atomic<bool> m_keyWanted{false};
    std::atomic<bool> m_restart{false};
    std::atomic<uint32_t> m_congestion{0};
    std::atomic<uint64_t> m_sent{0};
    std::atomic<uint64_t> m_keys{0};
    std::atomic<uint64_t> m_bytes{0};
};

}  // namespace nk::engine::video
