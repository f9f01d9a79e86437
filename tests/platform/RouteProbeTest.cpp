/*
 * Runs the route probe against loopback and a monitor built on such a probe, which reports through
 * a block on its own queue and then through a notification. The probe test can point the probe at
 * a made-up sysfs tree; the monitor tests pass in probes whose answer, or whose return, they
 * control. Blocks and observers write into locals of the test, and the test polls those with
 * waitFor before it takes the next step.
 */
#include "TestSupport.h"
#include "platform/MainDispatcher.h"
#include "platform/NotificationCenter.h"
#include "platform/ReachabilityMonitor.h"
#include "platform/RouteProbe.h"
#include "platform/TestReset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <arpa/inet.h>
#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// Names the target by address alone and leaves hostName unset, so a probe of it needs no name
// lookup.
nk::ReachabilityTarget loopback(quint16 port) {
    nk::ReachabilityTarget t;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The socket address is copied as raw bytes into the target's general storage; addressLength
    // then says how many of them count. The port goes in twice: in network byte order inside the
    // address and in host order in t.port.
    std::memcpy(&t.address, &a, sizeof a);
    t.addressLength = sizeof a;
    t.port = port;
    return t;
}

// A probe that holds each call until the test lets it go.
class GateProbe : public nk::ReachabilityProbe {
public:
    // The wait gives up the mutex, so release() can take it while a probe is held here. Because
    // open is never set back to false, a call that arrives after release() passes straight through
    // instead of hanging.
    nk::ReachabilityAnswer probe(const nk::ReachabilityTarget&) override {
        std::unique_lock<std::mutex> lock(m);
        entered = true;
        cv.wait(lock, [this] { return open; });
        return {reachable.load(), false};
    }
    void release() {
        std::lock_guard<std::mutex> lock(m);
        open = true;
        cv.notify_all();
    }
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    // Atomic because the test polls it without taking the mutex.
    std::atomic<bool> entered{false};
    std::atomic<bool> reachable{true};
};

sockaddr_in loopbackAddress() {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(443);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

}  // namespace

TEST(RouteProbe, LoopbackIsReachableAndWirelessComesFromSysfs) {
    nk::RouteProbe system;
    const nk::ReachabilityAnswer direct = system.probe(loopback(443));
    EXPECT_TRUE(direct.reachable);
    // Rests on the machine's real sysfs, where "lo" carries no wireless marker.
    EXPECT_FALSE(direct.viaWiFi);

    nk::ReachabilityTarget byName;
    byName.hostName = "localhost";  // from /etc/hosts: no lookup leaves the machine
    byName.port = 443;
    EXPECT_TRUE(system.probe(byName).reachable);

    // The same route through a sysfs tree where "lo" is a wireless interface.
    for (const char* marker : {"wireless", "phy80211"}) {
        // A new tree for each round, so that either marker has to be enough without the other.
        QTemporaryDir sys;
        ASSERT_TRUE(QDir(sys.path()).mkpath(QStringLiteral("lo/") + marker));
        nk::RouteProbe wireless(sys.path());
        const nk::ReachabilityAnswer answer = wireless.probe(loopback(443));
        EXPECT_TRUE(answer.reachable);
        EXPECT_TRUE(answer.viaWiFi) << marker;
    }

    EXPECT_FALSE(system.probe(nk::ReachabilityTarget()).reachable);  // no target at all
}

TEST(ReachabilityMonitor, BlocksRunOnItsQueueAndTheNotificationFollowsOnMain) {
    struct Probe : nk::ReachabilityProbe {
        // Flipped by the test's thread while the monitor may be probing on its queue, hence
        // atomic.
        std::atomic<bool> up{true};
        nk::ReachabilityAnswer probe(const nk::ReachabilityTarget&) override { return {up.load(), false}; }
    };
    auto probe = std::make_shared<Probe>();
    const sockaddr_in address = loopbackAddress();
    auto monitor = nk::ReachabilityMonitor::reachabilityWithAddress(reinterpret_cast<const sockaddr*>(&address), probe);
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->target().port, 443);

    std::mutex m;
    QStringList order;
    std::atomic<bool> blockOnMain{false};
    // Both blocks and the observer are in place before startNotifier, because the first report
    // comes without any change of state and would otherwise be missed.
    monitor->setReachableBlock([&](nk::ReachabilityMonitor* sender) {
        std::lock_guard<std::mutex> lock(m);
        order << "reachable";
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) blockOnMain = true;
        EXPECT_EQ(sender, monitor.get());
    });
    monitor->setUnreachableBlock([&](nk::ReachabilityMonitor*) {
        std::lock_guard<std::mutex> lock(m);
        order << "unreachable";
    });
    QObject context;
    nk::NotificationCenter::defaultCenter().addObserver(nk::ReachabilityMonitor::changedNotificationName(), &context,
                                                        [&](const nk::Notification&) {
                                                            std::lock_guard<std::mutex> lock(m);
                                                            order << "notification";
                                                        });
    auto count = [&] {
        std::lock_guard<std::mutex> lock(m);
        return order.size();
    };
    ASSERT_TRUE(monitor->startNotifier());
    // One report makes two entries, the block's and the notification's. Waiting for both before
    // the answer is flipped keeps the second report from mixing with the first, so the four
    // entries have one possible order.
    ASSERT_TRUE(nk::test::waitFor([&] { return count() == 2; }));
    EXPECT_TRUE(monitor->isReachable());
    probe->up = false;
    monitor->checkNow();
    ASSERT_TRUE(nk::test::waitFor([&] { return count() == 4; }));
    EXPECT_EQ(order, (QStringList{"reachable", "notification", "unreachable", "notification"}));
    EXPECT_FALSE(blockOnMain);
    EXPECT_EQ(monitor->currentReachabilityString(), "No Connection");

    monitor->stopNotifier();
    EXPECT_FALSE(monitor->startNotifier());  // one run per monitor
    nk::resetAllForTests();
}

TEST(ReachabilityMonitor, ReleasingItNeverWaitsForAProbeInProgress) {
    // The test holds a reference of its own, so the gate can still be opened after the monitor is
    // gone.
    auto probe = std::make_shared<GateProbe>();
    const sockaddr_in address = loopbackAddress();
    auto monitor = nk::ReachabilityMonitor::reachabilityWithAddress(reinterpret_cast<const sockaddr*>(&address), probe);
    std::atomic<int> blocks{0};
    monitor->setReachableBlock([&](nk::ReachabilityMonitor*) { ++blocks; });
    ASSERT_TRUE(monitor->startNotifier());
    // Only once the probe has been entered does the reset below hit a probe in progress; without
    // this wait the monitor could go before its first probe began.
    ASSERT_TRUE(nk::test::waitFor([&] { return probe->entered.load(); }));
    monitor.reset();  // returns although the probe is still blocked
    probe->release();
    // Gives the freed probe time to return and queue whatever it still would, and the drain then
    // runs what reached the main queue. A late block would show up in the count.
    QThread::msleep(50);
    nk::MainDispatcher::drain();
    EXPECT_EQ(blocks, 0);  // a block never runs after the monitor stopped

    // Neither a null host name nor an address of a family other than IP yields a monitor: the
    // factories answer null, which callers have to check.
    EXPECT_EQ(nk::ReachabilityMonitor::reachabilityWithHostName(QString(), 443, probe), nullptr);
    sockaddr unix{};
    unix.sa_family = AF_UNIX;
    EXPECT_EQ(nk::ReachabilityMonitor::reachabilityWithAddress(&unix, probe), nullptr);
}
