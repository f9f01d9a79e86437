#pragma once
// Whether the meeting server can be reached, as three flags that any thread
// may read, and the notification "applicationReachabilityDidChanged:" (object
// {"Reachability": this service, "ReachabilityState": "1" or "0"}, no user
// info), always posted on the main thread at every change.
//
// Threads: install, reset, uninstall and the refresh run on the main thread;
// the reachable and unreachable steps run on the monitor's queue. The flags
// are written from both, each an atomic boolean. The service lives for the
// whole process; nothing here blocks the caller.

#include "platform/NotificationCenter.h"
#include "platform/ReachabilityMonitor.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <atomic>
#include <functional>
#include <memory>

class QNNetworkReachability : public QObject {
    Q_OBJECT
public:
    static const char* const kDidChangedNotification;  // "applicationReachabilityDidChanged:"
    // The user-defaults key of the built-in default meeting host, and its value when unset.
    static const char* const kDefaultHostKey;
    static const char* const kDefaultHostValue;

    static QNNetworkReachability* sharedInstance();
    static QString defaultMeetingHost();

    void resetReachability(const QString& hostName);
    // `port` is text or a number.
    void resetReachabilityWithHostIP(const QString& address, const QVariant& port);
    void installReachabilityWithHost(const QString& hostName);
    // An IPv4 text ("." and no ":") or an IPv6 literal (":" and no ".") is
    // watched as that address; a dotted text that is not an IPv4 address is
    // a host name and is resolved. A text with both or neither watches nothing.
    void installReachabilityWithHostIP(const QString& address, const QVariant& port);
    void installReachability();
    void uninstallReachability();

    void reachableBlockSelector(nk::ReachabilityMonitor* monitor);
    void unreachableBlockSelector(nk::ReachabilityMonitor* monitor);
    void reachabilityChanged(const nk::Notification& notification);

    QString reachabilityStringInfo() const;  // "本机网络已连接" or "本机网络连接已断开"
    bool checkIsInternetConnectionReachability() const;

    bool isServerReach() const;
    bool isLocalWiFiReach() const;
    bool isInternetConnectionReach() const;
    void setIsServerReach(bool value);
    void setIsLocalWiFiReach(bool value);
    void setIsInternetConnectionReach(bool value);

    // The monitor of the current target, or nullptr. Main thread.
    nk::ReachabilityMonitor* serverReach() const { return m_serverReach.get(); }

    // Makes the probe each new monitor asks; tests inject their own.
    using ProbeFactory = std::function<std::shared_ptr<nk::ReachabilityProbe>()>;
    void setProbeFactory(ProbeFactory factory);
    // Tests: no monitor, flags false, the system probe.
    void resetForTests();

private:
    struct Flags {
        std::atomic<bool> server{false};
        std::atomic<bool> wifi{false};
        std::atomic<bool> internet{false};
    };

    QNNetworkReachability();
    void step(nk::ReachabilityMonitor* monitor, bool reachable);
    std::shared_ptr<nk::ReachabilityProbe> newProbe() const;

    std::shared_ptr<Flags> m_flags;
    std::unique_ptr<nk::ReachabilityMonitor> m_serverReach;
    ProbeFactory m_probeFactory;
};
