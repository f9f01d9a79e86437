#include "LoginThrottle.h"

#include <QElapsedTimer>
#include <algorithm>
#include <memory>

namespace nk::relay {

LoginThrottle::LoginThrottle(Clock clock) : m_clock(std::move(clock)) {
    if (!m_clock) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        m_clock = [timer] { return timer->elapsed(); };
    }
}

LoginThrottle::Verdict LoginThrottle::wrongPassword(const QString& address) {
    const qint64 now = m_clock();
    // Addresses whose records ran out go, so that the table stays small.
    for (auto it = m_byAddress.begin(); it != m_byAddress.end();) {
        Record& r = it.value();
        r.wrongAtMs.erase(std::remove_if(r.wrongAtMs.begin(), r.wrongAtMs.end(), [&](qint64 t) { return now - t >= kWindowMs; }),
                          r.wrongAtMs.end());
        r.dueAtMs.erase(std::remove_if(r.dueAtMs.begin(), r.dueAtMs.end(), [&](qint64 t) { return t <= now; }), r.dueAtMs.end());
        it = r.wrongAtMs.isEmpty() && r.dueAtMs.isEmpty() ? m_byAddress.erase(it) : std::next(it);
    }
    Record& record = m_byAddress[address];
    const int over = int(record.wrongAtMs.size()) + 1 - kFreeWrongPerMinute;
    if (over <= 0) {
        record.wrongAtMs.append(now);
        return {};
    }
    const qint64 delay = std::min(kLongestDelayMs, kFirstDelayMs << std::min(over - 1, 16));
    if (record.dueAtMs.size() >= kMaxWaiting) return {0, delay};
    record.wrongAtMs.append(now);
    record.dueAtMs.append(now + delay);
    return {delay, 0};
}

}  // namespace nk::relay
