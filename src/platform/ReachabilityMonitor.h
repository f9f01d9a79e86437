#pragma once
// Network reachability monitor of one target (a host name or a socket
// address), on its own serial worker queue. It probes once when started, then
// again on every link, address or route change the kernel reports and every
// few seconds; when the answer differs from the last one it calls the
// reachable or the unreachable block on its queue and then posts
// changedNotificationName() on the main thread (object: {"monitor": id}).
// Create, start, stop and destroy on the main thread. Nothing here blocks the
// caller: probes run on the queue, and the destructor never waits for one.

#include "platform/ReachabilityProbe.h"

#include <QString>
#include <functional>
#include <memory>

namespace nk {

class ReachabilityMonitor {
public:
    using Block = std::function<void(ReachabilityMonitor*)>;
    static constexpr int kRecheckIntervalMs = 5000;

    static QString changedNotificationName();

    // Null for an empty host name or an address that is neither IPv4 nor IPv6.
    static std::unique_ptr<ReachabilityMonitor> reachabilityWithHostName(const QString& hostName, quint16 port,
                                                                         std::shared_ptr<ReachabilityProbe> probe);
    static std::unique_ptr<ReachabilityMonitor> reachabilityWithAddress(const sockaddr* address,
                                                                        std::shared_ptr<ReachabilityProbe> probe);
    ~ReachabilityMonitor();
    ReachabilityMonitor(const ReachabilityMonitor&) = delete;
    ReachabilityMonitor& operator=(const ReachabilityMonitor&) = delete;

    // Set before startNotifier. Called on the monitor's queue; after
    // stopNotifier returns, neither is called again.
    void setReachableBlock(Block block);
    void setUnreachableBlock(Block block);

    bool startNotifier();
    void stopNotifier();

    // The answers of the last probe (false before the first); any thread.
    bool isReachable() const;
    bool isReachableViaWiFi() const;
    // "WiFi", "Network" or "No Connection", for log lines.
    QString currentReachabilityString() const;

    const ReachabilityTarget& target() const;
    // Probes again soon (on the queue), as a system change would.
    void checkNow();

private:
    struct Core;
    ReachabilityMonitor(const ReachabilityTarget& target, std::shared_ptr<ReachabilityProbe> probe);
    std::shared_ptr<Core> m_core;
};

}  // namespace nk
