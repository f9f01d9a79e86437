#include "JitterBuffer.h"

#include "engine/protocol/AudioTrace.h"

#include <algorithm>
#include <cmath>

namespace nk::engine::audio {

const char* JitterBuffer::push(std::uint32_t sequence, const QByteArray& payload, std::int64_t arrivalMs) {
    if (m_packets.count(sequence)) {
        ++m_stats.dropped;
        return "a repeated sequence number";
    }
    // Late: its time has passed, as happens on any network.
    if (m_playing && before(sequence, m_next) && std::int32_t(m_next - sequence) <= kWindow) {
        ++m_stats.dropped;
        return nullptr;
    }
    // Everything held lies within kWindow frames, so that the order by
    // sequence (which wraps) stays one order. A packet far ahead of it is a
    // sender back after a pause, or one that started again: it starts afresh.
    // One far behind is stale.
    const std::uint32_t newest = m_packets.empty() ? m_next : m_packets.rbegin()->first;
    if (!m_packets.empty() || m_playing) {
        const std::int64_t ahead = std::int32_t(sequence - newest);
        if (ahead < -kWindow || (m_playing && before(sequence, m_next))) {
            ++m_stats.dropped;
            return "a sequence number far behind the stream's";
        }
        if (ahead > kWindow) {
            m_stats.dropped += m_packets.size();
            clear();
            m_haveTransit = false;
        }
    }
    const std::int64_t transit = arrivalMs - std::int64_t(sequence) * kFrameMs;
    // One wild arrival moves the estimate by a bounded step.
    if (m_haveTransit) m_jitterMs += (std::min(std::abs(double(transit - m_lastTransit)), 500.0) - m_jitterMs) / 16.0;
    m_haveTransit = true;
    m_lastTransit = transit;
    m_packets.emplace(sequence, payload);
    while (int(m_packets.size()) > kMaxPackets) {
        m_packets.erase(m_packets.begin());
        ++m_stats.dropped;
    }
    return nullptr;
}

int JitterBuffer::targetDelayMs() const {
    // Room for the jitter three times over, in whole frames.
    const int wanted = int(std::ceil((kFrameMs + 3 * m_jitterMs) / kFrameMs)) * kFrameMs;
    return std::clamp(wanted, kMinDelayMs, kMaxDelayMs);
}

int JitterBuffer::bufferedMs() const {
    if (m_packets.empty()) return 0;
    const std::uint32_t first = m_playing ? m_next : m_packets.begin()->first;
    return int(std::clamp<std::int64_t>(std::int64_t(std::int32_t(m_packets.rbegin()->first - first)) + 1, 0, kWindow + 1)) * kFrameMs;
}

bool JitterBuffer::pop(std::int16_t* out) {
    if (!m_playing) {
        if (m_packets.empty() || bufferedMs() < targetDelayMs()) {
            nk::proto::AudioTrace::stamp("gap", m_next);
            return false;
        }
        m_playing = true;
        m_next = m_packets.begin()->first;
        m_missing = 0;
    }
    // Far behind (a burst after a stall): skip to the target delay.
    if (bufferedMs() > targetDelayMs() + 3 * kFrameMs) {
        m_next = m_packets.rbegin()->first - std::uint32_t(targetDelayMs() / kFrameMs) + 1;
        while (!m_packets.empty() && before(m_packets.begin()->first, m_next)) {
            m_packets.erase(m_packets.begin());
            ++m_stats.dropped;
        }
    }
    const char* played = "play";
    if (const auto it = m_packets.find(m_next); it != m_packets.end()) {
        if (m_decoder.decode(it->second, out)) ++m_stats.decoded;
        else ++m_stats.undecodable;
        m_packets.erase(it);
        m_missing = 0;
    } else if (const auto after = m_packets.find(m_next + 1); after != m_packets.end()) {
        m_decoder.recover(after->second, out);
        played = "recover";
        ++m_stats.recovered;
        m_missing = 0;
    } else if (!m_packets.empty() || m_missing < kMaxConcealedFrames) {
        m_decoder.conceal(out);
        played = "conceal";
        ++m_stats.concealed;
        ++m_missing;
    } else {
        // Dry: the sender went quiet (DTX, a closed microphone) or the link stalled.
        m_playing = false;
        m_decoder.reset();
        nk::proto::AudioTrace::stamp("gap", m_next);
        return false;
    }
    nk::proto::AudioTrace::stamp(played, m_next);
    ++m_next;
    return true;
}

void JitterBuffer::clear() {
    m_packets.clear();
    m_playing = false;
    m_missing = 0;
    m_decoder.reset();
}

}  // namespace nk::engine::audio
