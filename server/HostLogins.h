#pragma once
// The host logins (quick logins with a meeting's host password) of the last
// minute, by meeting and name: a participant that typed the host password may
// take the host role for itself within that minute (the host claim), also
// when it joined with an attendee code. Main thread of the service.

#include <QHash>
#include <QString>
#include <functional>

namespace nk::relay {

class HostLogins {
public:
    using Clock = std::function<qint64()>;  // monotonic milliseconds; tests pass their own
    static constexpr qint64 kClaimWindowMs = 60000;

    explicit HostLogins(Clock clock = {});

    void note(const QString& meeting, const QString& name);
    bool recent(const QString& meeting, const QString& name) const;

private:
    Clock m_clock;
    QHash<QString, qint64> m_lastLoginMs;  // meeting "\n" name -> when
};

}  // namespace nk::relay
