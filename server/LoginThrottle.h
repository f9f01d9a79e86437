#pragma once
// Slows down password guessing at the quick login, per client address:
// after 5 wrong passwords within a minute, each further wrong one is
// answered late, 1 s, then doubling up to 60 s; with more than 4 such late
// answers still waiting, a wrong one is refused at once with 429 and
// "Retry-After". A right password is never delayed. A wrong password finds
// no meeting, so the count is the address's over all meetings.
// Pure apart from its clock; main thread of the service.

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

namespace nk::relay {

class LoginThrottle {
public:
    using Clock = std::function<qint64()>;  // monotonic milliseconds; tests pass their own
    static constexpr int kFreeWrongPerMinute = 5;
    static constexpr qint64 kWindowMs = 60000;
    static constexpr qint64 kFirstDelayMs = 1000;
    static constexpr qint64 kLongestDelayMs = 60000;
    static constexpr int kMaxWaiting = 4;

    explicit LoginThrottle(Clock clock = {});
    void setClock(Clock clock) { m_clock = std::move(clock); }

    struct Verdict {
        qint64 delayMs = 0;         // answer this late
        qint64 retryAfterMs = 0;    // > 0: refuse with 429 instead
    };
    // A wrong password from `address`: how to answer it.
    Verdict wrongPassword(const QString& address);

private:
    struct Record {
        QList<qint64> wrongAtMs;  // within the window
        QList<qint64> dueAtMs;    // late answers not sent yet
    };
    Clock m_clock;
    QHash<QString, Record> m_byAddress;
};

}  // namespace nk::relay
