#pragma once
// What a peer sends that the engine cannot use is logged at most once per
// kIntervalMs per key (a sender and its channel), with the count of refusals
// since the last line: a peer that sends nothing but garbage cannot fill the
// log, and none of its refusals goes unsaid.
//
// One owner thread; no locking.

#include "engine/EngineLog.h"

#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace nk::engine {

class RefusalLog {
public:
    using Clock = std::function<int64_t()>;  // monotonic milliseconds
    using Key = std::pair<int64_t, int64_t>;
    static constexpr int64_t kIntervalMs = 5000;

    explicit RefusalLog(Clock clock = {})
        : m_clock(clock ? std::move(clock) : Clock([] {
              return int64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count());
          })) {}

    // Counts one refusal of `key`'s; when a line is due, writes `what` with
    // the count ("<what> (<n> refused since the last line)") and answers true.
    bool refuse(const Key& key, const QString& what) {
        Entry& entry = m_entries[key];
        ++entry.refused;
        const int64_t now = m_clock();
        if (entry.loggedAtMs >= 0 && now - entry.loggedAtMs < kIntervalMs) return false;
        EngineLog::write(EngineLog::Warning,
                         QStringLiteral("%1 (%2 refused since the last line)").arg(what).arg(entry.refused));
        entry.loggedAtMs = now;
        entry.refused = 0;
        return true;
    }
    void forget(const Key& key) { m_entries.erase(key); }
    void clear() { m_entries.clear(); }

private:
    struct Entry {
        int64_t refused = 0;
        int64_t loggedAtMs = -1;
    };
    Clock m_clock;
    std::map<Key, Entry> m_entries;
};

}  // namespace nk::engine
