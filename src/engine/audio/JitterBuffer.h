#pragma once
// One sender's received packets, held long enough to smooth out the network:
// playing starts once the buffer holds its target delay, which follows the
// measured arrival jitter between kMinDelayMs and kMaxDelayMs. Each pop()
// yields the next 20 ms: the packet itself, or for a lost one its copy from
// the next packet's forward error correction, or concealment. A frame held
// up on its way (its sender's machine, the relay's or mine busy) is
// concealed for as long as such a delay lasts, kMaxConcealedFrames, rather
// than heard as a drop-out; a buffer that runs dry for longer goes quiet
// (the sender went quiet, or the link stalled) and fills up again;
// one that holds far more than its target skips ahead; it never holds more
// than kMaxPackets, all within kWindow frames of each other. Late and
// repeated packets are dropped; a sender's sequence far ahead of what is
// held starts the buffer afresh.
//
// Not thread-safe; the mixer's thread owns it.

#include "OpusCodec.h"

#include <QByteArray>
#include <cstdint>
#include <map>

namespace nk::engine::audio {

class JitterBuffer {
public:
    static constexpr int kMinDelayMs = 40;
    static constexpr int kMaxDelayMs = 120;
    static constexpr int kMaxConcealedFrames = 10;
    static constexpr int kMaxPackets = 50;
    // How far apart, in frames, the packets held may lie.
    static constexpr int kWindow = 4 * kMaxPackets;

    struct Stats {
        std::uint64_t decoded = 0;
        std::uint64_t recovered = 0;  // from forward error correction
        std::uint64_t concealed = 0;
        std::uint64_t dropped = 0;    // late, repeated, or skipped to catch up
        std::uint64_t undecodable = 0;  // not an Opus packet the decoder reads
    };

    // Why the packet is refused: a repeated sequence number, or one far
    // behind the stream's; null when it is held, and for a packet merely late.
    const char* push(std::uint32_t sequence, const QByteArray& payload, std::int64_t arrivalMs);
    // The next 20 ms (kFrameSamples samples); false, with `out` untouched,
    // while there is nothing to play.
    bool pop(std::int16_t* out);
    void clear();

    int targetDelayMs() const;
    int bufferedMs() const;
    bool playing() const { return m_playing; }
    const Stats& stats() const { return m_stats; }

private:
    static bool before(std::uint32_t a, std::uint32_t b) { return std::int32_t(a - b) < 0; }
    struct Order {
        bool operator()(std::uint32_t a, std::uint32_t b) const { return before(a, b); }
    };

    OpusFrameDecoder m_decoder;
    std::map<std::uint32_t, QByteArray, Order> m_packets;
    bool m_playing = false;
    std::uint32_t m_next = 0;
    int m_missing = 0;
    // Arrival jitter in ms (RFC 3550's running estimate), from the transit
    // times of consecutive packets.
    double m_jitterMs = 0;
    bool m_haveTransit = false;
    std::int64_t m_lastTransit = 0;
    Stats m_stats;
};

}  // namespace nk::engine::audio
