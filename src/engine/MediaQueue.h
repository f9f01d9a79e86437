#pragma once
// A queue of frames with a byte budget. Past the budget the oldest media
// frames are dropped, never a control message or a connection event, so a
// slow consumer of video loses pictures, not the meeting. Pictures go before
// sound: audio frames are dropped only when no other media frame is left. Drops are counted
// and reported at most once per second (the report carries the number since
// the last one).
//
// Coded video (engine/protocol/VideoPacket.h) goes a stream at a time and only
// up to the stream's next key frame: a delta needs every picture since the key
// frame before it, so a picture that is dropped takes its stream's later
// deltas with it. When no key frame of that stream is queued, the deltas that
// are pushed later go too until one is, and the key-frame callback asks for
// one (once per break).
//
// Not thread-safe: its owner holds the lock it needs.

#include "engine/protocol/Frame.h"
#include "engine/protocol/ProtocolOps.h"
#include "engine/protocol/VideoPacket.h"

#include <QByteArray>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <utility>

namespace nk::engine {

// A coded video stream: its sender (0 for my own) and its channel.
using VideoStream = std::pair<std::int64_t, std::uint16_t>;

inline bool isVideoChannel(std::uint16_t channel) {
    return channel == nk::proto::op::kChannelVideo || channel == nk::proto::op::kChannelDesktop;
}
// Whether `bytes` hold a readable video packet header. What does not is a
// frame on its own, dropped alone like any other media frame.
inline bool isVideoPacket(const char* bytes, qsizetype size) {
    return size >= nk::proto::VideoPacket::kHeaderBytes && nk::proto::VideoPacket::read(bytes, size).has_value();
}

// What a queue needs to know of its entries: their bytes, whether they are
// media frames that may be dropped, and which coded video stream they carry.
struct WireFrameMeasure {
    // An encoded frame (FrameWriter): its kind is the sixth byte.
    static qsizetype bytes(const QByteArray& frame) { return frame.size(); }
    static bool isMedia(const QByteArray& frame) {
        return frame.size() > 5 && std::uint8_t(frame[5]) == std::uint8_t(nk::proto::FrameKind::Media);
    }
    // Its channel is the seventh and eighth bytes.
    static bool isAudio(const QByteArray& frame) {
        return isMedia(frame) && frame.size() > 7 &&
               channelOf(frame) == nk::proto::kAudioChannel;
    }
    // My own pictures: the video packet follows the frame's eight head bytes.
    static std::optional<VideoStream> videoStream(const QByteArray& frame) {
        if (!isMedia(frame) || frame.size() < 8 || !isVideoChannel(channelOf(frame)) || !isVideoPacket(frame.constData() + 8, frame.size() - 8))
            return std::nullopt;
        return VideoStream{0, channelOf(frame)};
    }
    static bool isKeyFrame(const QByteArray& frame) {
        return frame.size() > 8 && nk::proto::VideoPacket::isKey(frame.constData() + 8, frame.size() - 8);
    }

private:
    static std::uint16_t channelOf(const QByteArray& frame) {
        return std::uint16_t((std::uint16_t(std::uint8_t(frame[6])) << 8) | std::uint8_t(frame[7]));
    }
};

template <class T, class Measure>
class MediaQueue {
public:
    using Report = std::function<void(std::uint64_t dropped)>;
    using Clock = std::function<std::int64_t()>;  // monotonic milliseconds
    using KeyWanted = std::function<void(const VideoStream& stream)>;

    static constexpr qsizetype kDefaultBudget = 16 * 1024 * 1024;

    explicit MediaQueue(Report report, qsizetype budget = kDefaultBudget, Clock clock = {})
        : m_report(std::move(report)), m_budget(budget), m_clock(clock ? std::move(clock) : Clock(steadyMs)) {}

    // Called, with the owner's lock held, for a video stream that lost
    // pictures and has no key frame queued.
    void setKeyWanted(KeyWanted keyWanted) { m_keyWanted = std::move(keyWanted); }

    void push(T entry) {
        if (!m_broken.empty()) {
            if (const std::optional<VideoStream> stream = Measure::videoStream(entry); stream && m_broken.count(*stream)) {
                if (!Measure::isKeyFrame(entry)) {
                    countDrop();
                    reportDrops();
                    return;
                }
                m_broken.erase(*stream);
            }
        }
        m_bytes += Measure::bytes(entry);
        m_entries.push_back(std::move(entry));
        if (m_bytes > m_budget) trim();
    }
    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }
    qsizetype bytes() const { return m_bytes; }
    std::uint64_t dropped() const { return m_dropped; }
    const T& front() const { return m_entries.front(); }
    T popFront() {
        T entry = std::move(m_entries.front());
        m_entries.pop_front();
        m_bytes -= Measure::bytes(entry);
        return entry;
    }
    // Everything queued, oldest first; the queue is empty afterwards.
    std::deque<T> takeAll() {
        std::deque<T> taken;
        taken.swap(m_entries);
        m_bytes = 0;
        return taken;
    }
    // Empties the queue; the streams start afresh (their next pictures are key frames).
    void clear() {
        takeAll();
        m_broken.clear();
    }

private:
    static std::int64_t steadyMs() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    void trim() {
        for (const bool audioToo : {false, true}) {
            for (std::size_t i = 0; i < m_entries.size() && m_bytes > m_budget;) {
                const T& entry = m_entries[i];
                if (!Measure::isMedia(entry) || (!audioToo && Measure::isAudio(entry))) {
                    ++i;
                    continue;
                }
                const std::optional<VideoStream> stream = Measure::videoStream(entry);
                erase(i);
                if (stream) dropUpToKey(*stream, i);
            }
        }
        reportDrops();
    }

    // The pictures of `stream` from `from` on up to its next key frame.
    void dropUpToKey(const VideoStream& stream, std::size_t from) {
        for (std::size_t i = from; i < m_entries.size();) {
            if (Measure::videoStream(m_entries[i]) != stream) {
                ++i;
                continue;
            }
            if (Measure::isKeyFrame(m_entries[i])) return;
            erase(i);
        }
        if (m_broken.insert(stream).second && m_keyWanted) m_keyWanted(stream);
    }

    void erase(std::size_t i) {
        m_bytes -= Measure::bytes(m_entries[i]);
        m_entries.erase(m_entries.begin() + std::ptrdiff_t(i));
        countDrop();
    }

    void countDrop() {
        ++m_dropped;
        ++m_unreported;
    }

    void reportDrops() {
        const std::int64_t now = m_clock();
        if (m_unreported == 0 || (m_reportedAt >= 0 && now - m_reportedAt < 1000)) return;
        m_reportedAt = now;
        const std::uint64_t count = std::exchange(m_unreported, 0);
        if (m_report) m_report(count);
    }

    std::deque<T> m_entries;
    Report m_report;
    KeyWanted m_keyWanted;
    std::set<VideoStream> m_broken;  // streams that wait for a key frame
    qsizetype m_budget;
    Clock m_clock;
    qsizetype m_bytes = 0;
    std::uint64_t m_dropped = 0;
    std::uint64_t m_unreported = 0;
    std::int64_t m_reportedAt = -1;
};

}  // namespace nk::engine
