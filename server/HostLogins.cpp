/*
 * Keeps the time of the latest host login for each meeting and name: note records it and clears
 * out old entries, and recent measures its age.
 */
#include "HostLogins.h"

#include <QElapsedTimer>
#include <memory>

namespace nk::relay {
namespace {

// The separator keeps "ab" with "c" apart from "a" with "bc".
QString keyOf(const QString& meeting, const QString& name) { return meeting + u'\n' + name; }

}  // namespace

HostLogins::HostLogins(Clock clock) : m_clock(std::move(clock)) {
    // Copies of the default clock share one timer, which lives as long as they do.
    if (!m_clock) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        m_clock = [timer] { return timer->elapsed(); };
    }
}

void HostLogins::note(const QString& meeting, const QString& name) {
    const qint64 now = m_clock();
    // Old entries go, so that the table stays as small as a minute's host logins.
    for (auto it = m_lastLoginMs.begin(); it != m_lastLoginMs.end();)
        it = now - it.value() > kClaimWindowMs ? m_lastLoginMs.erase(it) : std::next(it);
    m_lastLoginMs.insert(keyOf(meeting, name), now);
}

bool HostLogins::recent(const QString& meeting, const QString& name) const {
    const auto it = m_lastLoginMs.constFind(keyOf(meeting, name));
    // The age is tested here too, since old entries leave only when note runs; exactly 60000 ms
    // still counts.
    return it != m_lastLoginMs.constEnd() && m_clock() - it.value() <= kClaimWindowMs;
}

}  // namespace nk::relay
