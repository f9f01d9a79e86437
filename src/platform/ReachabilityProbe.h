#pragma once
// What a reachability monitor watches and how it asks the system about it.
// Probes block (host lookup) and run on the monitor's worker queue only.

#include <QString>
#include <netinet/in.h>
#include <sys/socket.h>

namespace nk {

struct ReachabilityTarget {
    QString hostName;            // a host-name target; empty for an address target
    quint16 port = 0;            // host byte order
    sockaddr_storage address{};  // an address target, port in network byte order
    socklen_t addressLength = 0;

    bool isHostName() const { return addressLength == 0; }
};

struct ReachabilityAnswer {
    bool reachable = false;  // a route to the target exists
    bool viaWiFi = false;    // ... and it leaves through a wireless interface
    bool operator==(const ReachabilityAnswer& o) const { return reachable == o.reachable && viaWiFi == o.viaWiFi; }
    bool operator!=(const ReachabilityAnswer& o) const { return !(*this == o); }
};

class ReachabilityProbe {
public:
    virtual ~ReachabilityProbe() = default;
    // May block; called on the monitor's queue, one call at a time.
    virtual ReachabilityAnswer probe(const ReachabilityTarget& target) = 0;
};

}  // namespace nk
