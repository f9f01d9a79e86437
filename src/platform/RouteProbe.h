#pragma once
// The system's answer for a reachability target: the target is reachable
// when the kernel has a route to it (a UDP socket connects; no packet is
// sent). Host names are resolved first (getaddrinfo: blocks). The route's
// interface counts as Wi-Fi when its sysfs folder has "wireless" or
// "phy80211". Call from a worker queue, never the main thread.

#include "platform/ReachabilityProbe.h"

namespace nk {

class RouteProbe : public ReachabilityProbe {
public:
    // `netClassFolder`: where the interfaces' folders are; tests point it elsewhere.
    explicit RouteProbe(const QString& netClassFolder = QStringLiteral("/sys/class/net"));
    ReachabilityAnswer probe(const ReachabilityTarget& target) override;

private:
    ReachabilityAnswer probeAddress(const sockaddr* address, socklen_t length) const;
    bool isWireless(const QString& interfaceName) const;

    QString m_netClassFolder;
};

}  // namespace nk
