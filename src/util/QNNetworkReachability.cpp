/*
 * Watches one target at a time through a reachability monitor and turns its reports into three
 * flags and a notification. The install methods choose the monitor, and installReachability then
 * attaches the observer and the two blocks and starts it. A block leads to step, which writes the
 * flags and posts on the main thread; the monitor's own change notification only refreshes the
 * flags. To change the target, use the reset methods, which take down the previous monitor and
 * observer before installing.
 */
#include "QNNetworkReachability.h"

#include "QNDispatchThreadHelp.h"
#include "ValueConversions.h"
#include "platform/Log.h"
#include "platform/MainDispatcher.h"
#include "platform/RouteProbe.h"
#include "platform/TestReset.h"
#include "platform/UserDefaults.h"
#include "util/UtilNotificationNames.h"

#include <QCoreApplication>
#include <QThread>
#include <arpa/inet.h>
#include <cstring>

const char* const QNNetworkReachability::kDidChangedNotification = UtilNotificationName::applicationReachabilityDidChanged;
const char* const QNNetworkReachability::kDefaultHostKey = "reachability.defaultHost";
const char* const QNNetworkReachability::kDefaultHostValue = "localhost";

QNNetworkReachability* QNNetworkReachability::sharedInstance() {
    static QNNetworkReachability* service = new QNNetworkReachability;  // lives for the whole process
    // A static initialiser runs once, so the test reset is registered a single time however often
    // the instance is asked for. The comma expression merely supplies a value to store.
    static const bool resettable =
        (nk::addTestReset("QNNetworkReachability", nk::TestResetKind::Singleton, [] { service->resetForTests(); }),
         true);
    (void)resettable;
    return service;
}

// qAddPostRoutine takes a plain function pointer, so the routine cannot capture this and fetches
// the instance again. That happens when the application object is destroyed, long after this
// constructor has returned. Without an application object at construction time no routine is
// registered.
QNNetworkReachability::QNNetworkReachability() : m_flags(std::make_shared<Flags>()) {
    // The monitor's worker thread ends with the application object.
    if (QCoreApplication::instance()) qAddPostRoutine([] { QNNetworkReachability::sharedInstance()->uninstallReachability(); });
}

QString QNNetworkReachability::defaultMeetingHost() {
    const QString host = nk::UserDefaults::standard().stringForKey(QString::fromLatin1(kDefaultHostKey));
    // A stored empty text counts as unset.
    return host.isEmpty() ? QString::fromLatin1(kDefaultHostValue) : host;
}

void QNNetworkReachability::resetReachability(const QString& hostName) {
    // Must come first: installing adds an observer again and replaces the monitor without stopping
    // the old one.
    uninstallReachability();
    installReachabilityWithHost(hostName);
}

void QNNetworkReachability::resetReachabilityWithHostIP(const QString& address, const QVariant& port) {
    uninstallReachability();
    installReachabilityWithHostIP(address, port);
}

void QNNetworkReachability::installReachabilityWithHost(const QString& hostName) {
    // Port 0 is passed below because only a name is given here.
    const QString host = hostName.isEmpty() ? defaultMeetingHost() : hostName;
    m_serverReach = nk::ReachabilityMonitor::reachabilityWithHostName(host, 0, newProbe());
    installReachability();
}

void QNNetworkReachability::installReachabilityWithHostIP(const QString& address, const QVariant& port) {
    const quint16 hostPort = static_cast<quint16>(intValue(port));
    const bool dot = address.contains(QLatin1Char('.'));
    const bool colon = address.contains(QLatin1Char(':'));
    const QByteArray text = address.toLatin1();
    if (dot && !colon) {
        sockaddr_in v4{};
        v4.sin_family = AF_INET;
        // Socket addresses hold the port in network byte order.
        v4.sin_port = htons(hostPort);
        if (inet_aton(text.constData(), &v4.sin_addr))
            m_serverReach = nk::ReachabilityMonitor::reachabilityWithAddress(reinterpret_cast<sockaddr*>(&v4), newProbe());
        else  // not an IPv4 address: a host name such as meet.example.com
            m_serverReach = nk::ReachabilityMonitor::reachabilityWithHostName(address, hostPort, newProbe());
    } else if (colon && !dot) {
        sockaddr_in6 v6{};
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(hostPort);
        if (inet_pton(AF_INET6, text.constData(), &v6.sin6_addr) != 1) std::memset(&v6.sin6_addr, 0, sizeof v6.sin6_addr);
        m_serverReach = nk::ReachabilityMonitor::reachabilityWithAddress(reinterpret_cast<sockaddr*>(&v6), newProbe());
    } else {
        return;  // nothing usable to watch: no monitor until the next reset
    }
    installReachability();
}

void QNNetworkReachability::installReachability() {
    if (!m_serverReach) return;
    // The observer is registered under this object and this name; uninstallReachability removes it
    // with the same pair.
    nk::NotificationCenter::defaultCenter().addObserver(
        nk::ReachabilityMonitor::changedNotificationName(), this,
        [this](const nk::Notification& n) { reachabilityChanged(n); });

    // The service is never destroyed, so the blocks may hold it plainly.
    m_serverReach->setReachableBlock([this](nk::ReachabilityMonitor* monitor) {
        nk::log::write(QStringLiteral("QN Block Says Reachable(%1)").arg(monitor->currentReachabilityString()));
        reachableBlockSelector(monitor);
    });
    m_serverReach->setUnreachableBlock([this](nk::ReachabilityMonitor* monitor) {
        nk::log::write(QStringLiteral("QN Block Says Unreachable(%1)").arg(monitor->currentReachabilityString()));
        unreachableBlockSelector(monitor);
    });
    // Started last, so that the observer and both blocks are in place for the first report.
    m_serverReach->startNotifier();
}

// Harmless when nothing is installed. The flags keep their last values, so readers go on seeing
// the state of the previous target until a new report arrives.
void QNNetworkReachability::uninstallReachability() {
    nk::NotificationCenter::defaultCenter().removeObserver(this, nk::ReachabilityMonitor::changedNotificationName());
    if (m_serverReach) m_serverReach->stopNotifier();
    m_serverReach.reset();
}

void QNNetworkReachability::reachableBlockSelector(nk::ReachabilityMonitor* monitor) { step(monitor, true); }

void QNNetworkReachability::unreachableBlockSelector(nk::ReachabilityMonitor* monitor) { step(monitor, false); }

void QNNetworkReachability::step(nk::ReachabilityMonitor* monitor, bool reachable) {
    if (!monitor) return;
    // The server flag follows the block that was called, while the other two are asked from the
    // monitor.
    m_flags->server = reachable;
    m_flags->wifi = monitor->isReachableViaWiFi();
    m_flags->internet = monitor->isReachable();

    // The posted block shares ownership of the flags and reads the state when it runs, not now. If
    // the target comes up and drops again before the main thread gets to it, both notifications
    // may say "0".
    std::shared_ptr<Flags> flags = m_flags;
    auto post = [this, flags] {
        const QVariantMap object{
            {QStringLiteral("Reachability"), QVariant::fromValue<QObject*>(this)},
            {QStringLiteral("ReachabilityState"), QString::asprintf("%d", flags->server.load() ? 1 : 0)}};
        // The current thread is evaluated inside the block, so it names the thread that posts and
        // not the monitor's queue.
        QNDispatchThreadHelp::sharedInstance()->postNotificationWithName(
            QString::fromLatin1(kDidChangedNotification), QThread::currentThread(), object, std::nullopt, false);
    };
    // On the main thread the notification goes out before step returns; elsewhere it is handed
    // over.
    if (nk::MainDispatcher::isMainThread()) post();
    else QNDispatchThreadHelp::callInMainThread(post);
}

void QNNetworkReachability::reachabilityChanged(const nk::Notification&) {
    // Without a monitor, as after an uninstall, there is nothing to ask and the flags stay as they
    // are.
    if (!m_serverReach) return;
    const bool reachable = m_serverReach->isReachable();
    m_flags->server = reachable;
    m_flags->internet = reachable;
    m_flags->wifi = m_serverReach->isReachableViaWiFi();
}

QString QNNetworkReachability::reachabilityStringInfo() const {
    return isServerReach() ? QStringLiteral("本机网络已连接") : QStringLiteral("本机网络连接已断开");
}

bool QNNetworkReachability::checkIsInternetConnectionReachability() const { return isServerReach(); }

bool QNNetworkReachability::isServerReach() const { return m_flags->server; }
bool QNNetworkReachability::isLocalWiFiReach() const { return m_flags->wifi; }
bool QNNetworkReachability::isInternetConnectionReach() const { return m_flags->internet; }
void QNNetworkReachability::setIsServerReach(bool value) { m_flags->server = value; }
void QNNetworkReachability::setIsLocalWiFiReach(bool value) { m_flags->wifi = value; }
void QNNetworkReachability::setIsInternetConnectionReach(bool value) { m_flags->internet = value; }

// Takes effect at the next install; a running monitor keeps the probe it was created with. An
// empty factory brings back RouteProbe.
void QNNetworkReachability::setProbeFactory(ProbeFactory factory) { m_probeFactory = std::move(factory); }

std::shared_ptr<nk::ReachabilityProbe> QNNetworkReachability::newProbe() const {
    if (m_probeFactory) return m_probeFactory();
    return std::make_shared<nk::RouteProbe>();
}

void QNNetworkReachability::resetForTests() {
    // The monitor is stopped before the flags are cleared, since its blocks could set them again.
    uninstallReachability();
    m_probeFactory = nullptr;
    m_flags->server = false;
    m_flags->wifi = false;
    m_flags->internet = false;
}
