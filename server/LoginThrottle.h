#pragma once
// Holds back password guessing at the quick login, per client address.
// Five wrong passwords are answered at once; each further one puts the
// address on hold, for 1 s, then twice as long each time up to 15 minutes.
// While an address is held, no password from it is checked at all, right or
// wrong: it is answered 429 with "Retry-After", so that a guesser learns
// nothing from answers it does not wait for (a person behind that address
// waits too). A wrong password finds no meeting, so the count is the
// address's over all meetings; it is forgotten an hour after the last wrong
// one. Loopback (127.0.0.0/8) counts as one address, and so does an IPv6 /64,
// since a single machine has all of either. Another address is never held.
// Pure apart from its clock; main thread of the service.

#include <QHash>
#include <QString>
#include <functional>

namespace nk::relay {

class LoginThrottle {
public:
    using Clock = std::function<qint64()>;  // monotonic milliseconds; tests pass their own
    static constexpr int kFreeWrong = 5;
    static constexpr qint64 kFirstHoldMs = 1000;
    static constexpr qint64 kLongestHoldMs = 15 * 60 * 1000;
    static constexpr qint64 kForgetMs = 60 * 60 * 1000;
    static constexpr qint64 kLogEveryMs = 60000;

    explicit LoginThrottle(Clock clock = {});
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // The group an address counts in: itself, or its loopback or /64 group.
    static QString groupOf(const QString& address);

    struct Hold {
        qint64 retryAfterMs = 0;  // > 0: refuse with 429, unchecked
        bool log = false;         // this refusal writes the address's line of the minute
        int unlogged = 0;         // refusals since that address's last line
    };
    // Before any password from `address` is checked.
    Hold check(const QString& address);
    // A wrong password from `address` (one that was checked).
    void wrongPassword(const QString& address);

private:
    struct Record {
        int wrong = 0;
        qint64 heldUntilMs = 0;
        qint64 lastWrongMs = 0;
        qint64 loggedMs = -kLogEveryMs;
        int unlogged = 0;
    };
    void forgetOld(qint64 now);
    Clock m_clock;
    QHash<QString, Record> m_byGroup;
};

}  // namespace nk::relay
