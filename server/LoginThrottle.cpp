/*
 * Counts wrong passwords per address group and tells the caller how long that group has to wait.
 * check() comes before a password is compared and wrongPassword() after a mismatch; both find the
 * group's record through groupOf(), so they agree on who is counted.
 */
#include "LoginThrottle.h"

#include "platform/Clock.h"

#include <QHostAddress>
#include <algorithm>

namespace nk::relay {

LoginThrottle::LoginThrottle(Clock clock) : m_clock(clock ? std::move(clock) : Clock([] { return nk::Clock::current().nowMs(); })) {}

QString LoginThrottle::groupOf(const QString& address) {
    QHostAddress host(address);
    // Text that is no IP address forms a group of its own.
    if (host.isNull()) return address;
    bool isV4 = false;
    const quint32 v4 = host.toIPv4Address(&isV4);  // IPv4-mapped IPv6 addresses too
    if (isV4) {
        if ((v4 >> 24) == 127) return QStringLiteral("127.0.0.0/8");
        return QHostAddress(v4).toString();
    }
    Q_IPV6ADDR bytes = host.toIPv6Address();
    std::fill(bytes.c + 8, bytes.c + 16, quint8(0));
    return QHostAddress(bytes).toString() + QStringLiteral("/64");
}

void LoginThrottle::forgetOld(qint64 now) {
    for (auto it = m_byGroup.begin(); it != m_byGroup.end();) {
        const Record& r = it.value();
        it = now - r.lastWrongMs >= kForgetMs && now >= r.heldUntilMs ? m_byGroup.erase(it) : std::next(it);
    }
}

LoginThrottle::Hold LoginThrottle::check(const QString& address) {
    const qint64 now = m_clock();
    const auto it = m_byGroup.find(groupOf(address));
    if (it == m_byGroup.end() || now >= it->heldUntilMs) return {};
    Record& r = *it;
    Hold hold;
    hold.retryAfterMs = r.heldUntilMs - now;
    ++r.unlogged;
    if (now - r.loggedMs >= kLogEveryMs) {
        hold.log = true;
        hold.unlogged = r.unlogged;
        r.loggedMs = now;
        r.unlogged = 0;
    }
    return hold;
}

void LoginThrottle::wrongPassword(const QString& address) {
    const qint64 now = m_clock();
    forgetOld(now);
    Record& r = m_byGroup[groupOf(address)];
    r.lastWrongMs = now;
    const int over = ++r.wrong - kFreeWrong;
    if (over <= 0) return;
    // The sixth wrong password gives 1000 << 0, or 1 s, the seventh 2 s; the sixteenth would give
    // 1024 s and is cut to 900 s. The inner limit keeps the shift in range however high the count
    // goes.
    const qint64 hold = std::min(kLongestHoldMs, kFirstHoldMs << std::min(over - 1, 20));
    r.heldUntilMs = now + hold;
}

}  // namespace nk::relay
