#pragma once
// A queue of frames with a byte budget. Past the budget the oldest media
// frames are dropped, never a control message or a connection event, so a
// slow consumer of video loses pictures, not the meeting. Pictures go before
// sound: audio frames are dropped only when no other media frame is left. Drops are counted
// and reported at most once per second (the report carries the number since
// the last one).
//
// Not thread-safe: its owner holds the lock it needs.

#include "engine/protocol/Frame.h"

#include <QByteArray>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace nk::engine {

// What a queue needs to know of its entries: their bytes and whether they are
// media frames that may be dropped.
struct WireFrameMeasure {
    // An encoded frame (FrameWriter): its kind is the sixth byte.
    static qsizetype bytes(const QByteArray& frame) { return frame.size(); }
    static bool isMedia(const QByteArray& frame) {
        return frame.size() > 5 && std::uint8_t(frame[5]) == std::uint8_t(nk::proto::FrameKind::Media);
    }
    // Its channel is the seventh and eighth bytes.
    static bool isAudio(const QByteArray& frame) {
        return isMedia(frame) && frame.size() > 7 &&
               ((std::uint16_t(std::uint8_t(frame[6])) << 8) | std::uint8_t(frame[7])) == nk::proto::kAudioChannel;
    }
};

template <class T, class Measure>
class MediaQueue {
public:
    using Report = std::function<void(std::uint64_t dropped)>;
    using Clock = std::function<std::int64_t()>;  // monotonic milliseconds

    static constexpr qsizetype kDefaultBudget = 16 * 1024 * 1024;

    explicit MediaQueue(Report report, qsizetype budget = kDefaultBudget, Clock clock = {})
        : m_report(std::move(report)), m_budget(budget), m_clock(clock ? std::move(clock) : Clock(steadyMs)) {}

    void push(T entry) {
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
    void clear() { takeAll(); }

private:
    static std::int64_t steadyMs() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    void trim() {
        for (const bool audioToo : {false, true}) {
            for (auto it = m_entries.begin(); it != m_entries.end() && m_bytes > m_budget;) {
                if (!Measure::isMedia(*it) || (!audioToo && Measure::isAudio(*it))) {
                    ++it;
                    continue;
                }
                m_bytes -= Measure::bytes(*it);
                it = m_entries.erase(it);
                ++m_dropped;
                ++m_unreported;
            }
        }
        const std::int64_t now = m_clock();
        if (m_unreported == 0 || (m_reportedAt >= 0 && now - m_reportedAt < 1000)) return;
        m_reportedAt = now;
        const std::uint64_t count = std::exchange(m_unreported, 0);
        if (m_report) m_report(count);
    }

    std::deque<T> m_entries;
    Report m_report;
    qsizetype m_budget;
    Clock m_clock;
    qsizetype m_bytes = 0;
    std::uint64_t m_dropped = 0;
    std::uint64_t m_unreported = 0;
    std::int64_t m_reportedAt = -1;
};

}  // namespace nk::engine
