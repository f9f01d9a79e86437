#include "ReachabilityMonitor.h"

#include "MainDispatcher.h"
#include "NotificationCenter.h"
#include "RouteChangeWatcher.h"
#include "SerialQueue.h"
#include "PlatformNotificationNames.h"

#include <QTimer>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

namespace nk {

namespace {

// Queues of stopped monitors whose probe is still running. They end on
// their own thread once the probe is done; until then they are held here,
// so a process that exits first leaves them reachable rather than lost.
struct DrainingQueues {
    std::mutex lock;
    std::vector<std::shared_ptr<SerialQueue>> queues;
};

DrainingQueues& drainingQueues() {
    static auto* draining = new DrainingQueues;  // lives as long as the process
    return *draining;
}

}  // namespace

// Shared by the monitor and the closures on its queue. The queue's closures
// hold it, so whichever lets go last frees it; that is the queue's own
// thread whenever a probe is still running.
struct ReachabilityMonitor::Core {
    ReachabilityTarget target;
    std::shared_ptr<ReachabilityProbe> probe;
    std::shared_ptr<SerialQueue> queue;  // main thread only

    // Guards running, owner and the blocks; held while a block runs, so that
    // stopNotifier waits for a running block but never for a probe.
    std::mutex lock;
    bool running = false;
    bool stopped = false;
    ReachabilityMonitor* owner = nullptr;
    Block reachableBlock;
    Block unreachableBlock;

    std::atomic<bool> started{false};
    std::atomic<bool> probing{false};
    std::atomic<bool> known{false};
    std::atomic<bool> reachable{false};
    std::atomic<bool> viaWiFi{false};

    // Queue thread only.
    RouteChangeWatcher* watcher = nullptr;
    QTimer* timer = nullptr;

    void probeNow();
};

void ReachabilityMonitor::Core::probeNow() {
    // `probing` before `started`, and the reverse in stopNotifier: either the
    // stop sees the probe, or the probe sees the stop.
    probing = true;
    if (!started) {
        probing = false;
        return;
    }
    const ReachabilityAnswer answer = probe ? probe->probe(target) : ReachabilityAnswer{};
    probing = false;
    qulonglong id = 0;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!running) return;
        const ReachabilityAnswer last{reachable, viaWiFi};
        if (known && answer == last) return;
        known = true;
        reachable = answer.reachable;
        viaWiFi = answer.viaWiFi;
        const Block& block = answer.reachable ? reachableBlock : unreachableBlock;
        if (block) block(owner);
        id = reinterpret_cast<quintptr>(owner);
    }
    MainDispatcher::post([id] {
        NotificationCenter::defaultCenter().post(changedNotificationName(),
                                                 QVariantMap{{QStringLiteral("monitor"), QVariant::fromValue(id)}});
    });
}

QString ReachabilityMonitor::changedNotificationName() {
    return QString::fromLatin1(PlatformNotificationName::reachabilityMonitorChanged);
}

ReachabilityMonitor::ReachabilityMonitor(const ReachabilityTarget& target, std::shared_ptr<ReachabilityProbe> probe)
    : m_core(std::make_shared<Core>()) {
    m_core->target = target;
    m_core->probe = std::move(probe);
    m_core->owner = this;
}

std::unique_ptr<ReachabilityMonitor> ReachabilityMonitor::reachabilityWithHostName(
    const QString& hostName, quint16 port, std::shared_ptr<ReachabilityProbe> probe) {
    if (hostName.isEmpty()) return nullptr;
    ReachabilityTarget target;
    target.hostName = hostName;
    target.port = port;
    return std::unique_ptr<ReachabilityMonitor>(new ReachabilityMonitor(target, std::move(probe)));
}

std::unique_ptr<ReachabilityMonitor> ReachabilityMonitor::reachabilityWithAddress(
    const sockaddr* address, std::shared_ptr<ReachabilityProbe> probe) {
    if (!address) return nullptr;
    ReachabilityTarget target;
    if (address->sa_family == AF_INET) target.addressLength = sizeof(sockaddr_in);
    else if (address->sa_family == AF_INET6) target.addressLength = sizeof(sockaddr_in6);
    else return nullptr;
    std::memcpy(&target.address, address, target.addressLength);
    const quint16 netPort = address->sa_family == AF_INET ? reinterpret_cast<const sockaddr_in*>(address)->sin_port
                                                          : reinterpret_cast<const sockaddr_in6*>(address)->sin6_port;
    target.port = ntohs(netPort);
    return std::unique_ptr<ReachabilityMonitor>(new ReachabilityMonitor(target, std::move(probe)));
}

ReachabilityMonitor::~ReachabilityMonitor() { stopNotifier(); }

void ReachabilityMonitor::setReachableBlock(Block block) {
    std::lock_guard<std::mutex> guard(m_core->lock);
    m_core->reachableBlock = std::move(block);
}

void ReachabilityMonitor::setUnreachableBlock(Block block) {
    std::lock_guard<std::mutex> guard(m_core->lock);
    m_core->unreachableBlock = std::move(block);
}

bool ReachabilityMonitor::startNotifier() {
    std::shared_ptr<Core> core = m_core;
    {
        std::lock_guard<std::mutex> guard(core->lock);
        if (core->running) return true;
        if (core->stopped) return false;  // one run per monitor: make a new one
        core->running = true;
    }
    core->started = true;
    core->queue = std::make_shared<SerialQueue>(QStringLiteral("nk.reachability"));
    return core->queue->async([core] {
        core->watcher = new RouteChangeWatcher([core] { core->probeNow(); });
        core->timer = new QTimer;
        core->timer->setInterval(kRecheckIntervalMs);
        QObject::connect(core->timer, &QTimer::timeout, [core] { core->probeNow(); });
        core->timer->start();
        core->probeNow();
    });
}

void ReachabilityMonitor::stopNotifier() {
    std::shared_ptr<Core> core = m_core;
    {
        std::lock_guard<std::mutex> guard(core->lock);
        if (!core->running) return;
        core->running = false;
        core->stopped = true;
        core->owner = nullptr;
        core->reachableBlock = nullptr;
        core->unreachableBlock = nullptr;
    }
    core->started = false;
    // The watcher and the timer live in the queue's thread: end them there.
    std::shared_ptr<SerialQueue> queue = std::move(core->queue);
    auto teardown = [core] {
        delete core->watcher;
        core->watcher = nullptr;
        delete core->timer;
        core->timer = nullptr;
    };
    if (core->probing) {
        // A probe may block for a while (host lookup): never wait for it.
        // The queue then ends on its own thread once the probe is done.
        SerialQueue* draining = queue.get();
        {
            std::lock_guard<std::mutex> guard(drainingQueues().lock);
            drainingQueues().queues.push_back(queue);
        }
        queue->async([teardown, draining] {
            teardown();
            std::shared_ptr<SerialQueue> last;
            {
                std::lock_guard<std::mutex> guard(drainingQueues().lock);
                auto& queues = drainingQueues().queues;
                for (auto it = queues.begin(); it != queues.end(); ++it) {
                    if (it->get() != draining) continue;
                    last = std::move(*it);
                    queues.erase(it);
                    break;
                }
            }
        });
        return;
    }
    queue->async(teardown);
    queue.reset();  // waits only for the teardown just queued
}

bool ReachabilityMonitor::isReachable() const { return m_core->reachable; }

bool ReachabilityMonitor::isReachableViaWiFi() const { return m_core->viaWiFi; }

QString ReachabilityMonitor::currentReachabilityString() const {
    if (!m_core->reachable) return QStringLiteral("No Connection");
    return m_core->viaWiFi ? QStringLiteral("WiFi") : QStringLiteral("Network");
}

const ReachabilityTarget& ReachabilityMonitor::target() const { return m_core->target; }

void ReachabilityMonitor::checkNow() {
    std::shared_ptr<Core> core = m_core;
    if (!core->started || !core->queue) return;
    core->queue->async([core] { core->probeNow(); });
}

}  // namespace nk
