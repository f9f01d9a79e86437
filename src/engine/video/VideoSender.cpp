/*
 * Turns the pictures of one stream into media frames and adapts the encoder's bit rate to
 * congestion. A producer calls prepare() to get the input picture, fills it, then calls send(),
 * which first adjusts the rate, then encodes and passes each resulting packet to the send
 * callback. Other threads reach this path only through atomics, which prepare() and send() pick up
 * at the next picture.
 */
#include "VideoSender.h"

#include "engine/EngineLog.h"
#include "engine/protocol/FrameWriter.h"
#include "engine/protocol/VideoPacket.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace nk::engine::video {

namespace {

int64_t steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

VideoSender::VideoSender(StreamKind kind, uint16_t channel, Send send, Backlog backlog, ClockMs clock)
    : m_kind(kind), m_channel(channel), m_send(std::move(send)), m_backlog(std::move(backlog)),
      m_clock(clock ? std::move(clock) : ClockMs(steadyMs)) {}

void VideoSender::restart() { m_restart.store(true); }

I420View VideoSender::prepare(int width, int height, int fps) {
    fps = std::max(1, fps);
    // Closing the encoder here, on the producer's thread, forces the reopening below, which brings
    // back sequence 0 and the full rate.
    if (m_restart.exchange(false)) m_encoder.close();
    if (!m_encoder.isOpen() || m_encoder.width() != width || m_encoder.height() != height || m_fps != fps) {
        QString error;
        m_fps = fps;
        m_sequence = 0;
        m_rateChangedMs = m_clock();
        if (!m_encoder.open(m_kind, width, height, fps, targetKbps(m_kind, width, height, fps), &error)) {
            EngineLog::write(EngineLog::Warning, QStringLiteral("no video encoder for %1 x %2: %3").arg(width).arg(height).arg(error));
            return {};
        }
    }
    return m_encoder.input();
}

void VideoSender::adjustRate(int64_t now) {
    const uint32_t congestion = m_congestion.load();
    // The backlog callback is optional, and calling an empty std::function would throw.
    const bool backlogged = m_backlog && m_backlog() > kBacklogBytes;
    const int target = targetKbps(m_kind, m_encoder.width(), m_encoder.height(), m_fps);
    const int floor = floorKbps(m_kind, m_encoder.width(), m_encoder.height(), m_fps);
    if (congestion != m_congestionSeen || backlogged) {
        // Marked as seen even when the next test returns, so a report inside the 500 ms window is
        // swallowed, not acted on later. A stream still at its target skips that window and is cut
        // at once.
        m_congestionSeen = congestion;
        // One cut per recovery period: reports of one congestion come in bursts.
        if (now - m_rateChangedMs < kRecoverMs / 4 && m_encoder.kbps() < target) return;
        // Repeated cuts compound: 1000 kbit/s becomes 700, then 490, unless the floor is higher.
        const int cut = std::max(floor, m_encoder.kbps() * 7 / 10);
        if (cut != m_encoder.kbps())
            EngineLog::write(EngineLog::Info, QStringLiteral("video channel %1 congested: %2 kbit/s").arg(m_channel).arg(cut));
        m_encoder.setKbps(cut);
        m_rateChangedMs = now;
    } else if (now - m_rateChangedMs >= kRecoverMs && m_encoder.kbps() < target) {
        // From 700 this gives 771. The added 1 keeps small rates rising where the integer division
        // would round the gain away.
        m_encoder.setKbps(std::min(target, m_encoder.kbps() * 11 / 10 + 1));
        m_rateChangedMs = now;
    }
}

bool VideoSender::send() {
    if (!m_encoder.isOpen()) return false;
    const int64_t now = m_clock();
    adjustRate(now);
    const bool periodic = m_sequence == 0 || now - m_lastKeyMs >= kKeyPeriodMs;
    // The exchange stands first so that it runs even when a periodic key is due; one key frame
    // then answers both.
    const bool key = m_keyWanted.exchange(false) || periodic;
    const uint32_t codec = m_kind == StreamKind::Camera ? nk::proto::VideoPacket::kCodecVp8 : nk::proto::VideoPacket::kCodecVp9;
    QString error;
    const bool ok = m_encoder.encode(key, [&](const uint8_t* data, size_t bytes, bool isKey) {
        char* body = nullptr;
        QByteArray frame = nk::proto::FrameWriter::media(m_channel, nk::proto::VideoPacket::kHeaderBytes + qsizetype(bytes), &body);
        if (!body) return;
        // The number advances only for a packet that is really built, because receivers take a gap
        // as lost pictures.
        nk::proto::VideoPacket::writeHeader(body, uint32_t(m_encoder.width()), uint32_t(m_encoder.height()), codec, m_sequence++, isKey);
        std::memcpy(body + nk::proto::VideoPacket::kHeaderBytes, data, bytes);
        // The encoder's own flag counts, not the request, so a key frame it chose itself also
        // restarts the period.
        if (isKey) {
            m_lastKeyMs = now;
            m_keys.fetch_add(1);
        }
        // The size is read before the frame is moved away.
        m_bytes.fetch_add(uint64_t(frame.size()));
        m_sent.fetch_add(1);
        m_send(std::move(frame));
    }, &error);
    if (!ok) EngineLog::write(EngineLog::Warning, QStringLiteral("video channel %1: %2").arg(m_channel).arg(error));
    return ok;
}

}  // namespace nk::engine::video
