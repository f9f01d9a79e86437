/*
 * Checks how the reachability service turns a host text into a watched target, and probe answers
 * into flags and notifications. A reset with a usable host creates a monitor, whose worker asks a
 * probe; the fixture injects a fake one, which all tests but the last rely on. Changes arrive on
 * the main thread as notifications, and the fixture records them together with the service's state
 * at that moment. Since worker and test run side by side, a test has to wait for the worker and
 * drain the main dispatcher before it can claim that nothing more happened.
 */
#include "TestSupport.h"
#include "FirstState.h"
#include "platform/MainDispatcher.h"
#include "platform/NotificationCenter.h"
#include "platform/SerialQueue.h"
#include "platform/UserDefaults.h"
#include "util/QNNetworkReachability.h"

#include <QCoreApplication>
#include <QThread>
#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <memory>
#include <gtest/gtest.h>

namespace {

// A probe whose answer the test sets; counts its calls, and, once the
// monitor's worker has dealt with an answer (its blocks run, its change
// posted), its handled answers: it queues that count behind the call it
// runs in on the worker's own serial queue.
class FakeProbe : public nk::ReachabilityProbe, public std::enable_shared_from_this<FakeProbe> {
public:
    // Atomic because the test sets and reads these while the monitor's worker runs probe().
    std::atomic<bool> reachable{true};
    std::atomic<bool> wifi{false};
    std::atomic<int> calls{0};
    std::atomic<int> handled{0};
    nk::ReachabilityAnswer probe(const nk::ReachabilityTarget&) override {
        ++calls;
        // Counting at once would let waitForWorker() go on before the answer had been turned into
        // a change. The block holds a shared pointer, so the probe stays alive until the block has
        // run. Outside a serial queue there is nothing to queue behind, so the count goes up
        // directly.
        if (nk::SerialQueue* worker = nk::SerialQueue::current())
            worker->async([self = shared_from_this()] { ++self->handled; });
        else
            ++handled;
        // WiFi is reported just together with reachable, so setting wifi alone still gives {false,
        // false}.
        return {reachable, reachable && wifi};
    }
};

// One received notification. The fields ending in Then are read inside the observer, so they show
// what a receiver can rely on during delivery and not what holds later.
struct Seen {
    QString name;
    QString state;
    bool serverReachThen = false;
    QString textThen;
    bool onMain = false;
    QObject* service = nullptr;
};

QNNetworkReachability* service() { return QNNetworkReachability::sharedInstance(); }

class ReachabilityTest : public nk::test::FirstStateTest {
protected:
    void SetUp() override {
        probe = std::make_shared<FakeProbe>();
        // The factory hands out the same probe each time, so its counts add up over several
        // resets.
        service()->setProbeFactory([p = probe] { return p; });
        auto& center = nk::NotificationCenter::defaultCenter();
        // Both notifications go into one list, which lets a test check their order.
        for (const QString& name : {QString::fromLatin1(QNNetworkReachability::kDidChangedNotification),
                                    nk::ReachabilityMonitor::changedNotificationName()}) {
            center.addObserver(name, &context, [this](const nk::Notification& n) {
                Seen s;
                s.name = n.name;
                if (n.object) {
                    s.state = n.object->value("ReachabilityState").toString();
                    s.service = n.object->value("Reachability").value<QObject*>();
                }
                s.serverReachThen = service()->isServerReach();
                s.textThen = service()->reachabilityStringInfo();
                s.onMain = QThread::currentThread() == QCoreApplication::instance()->thread();
                seen.append(s);
            });
        }
    }
    void TearDown() override {
        nk::resetAllForTests();
        // Draining comes last so that posts still waiting are delivered while the fixture's
        // members exist, and not during the next test.
        nk::MainDispatcher::drain();
    }

    QList<Seen> changes() const {
        QList<Seen> out;
        for (const Seen& s : seen)
            if (s.name == QLatin1String(QNNetworkReachability::kDidChangedNotification)) out.append(s);
        return out;
    }
    // A change produces two records, the service's and the monitor's, hence 2 * n. Returning after
    // the first would let a test clear the list too early and count the late second record towards
    // its next step. n counts from the last seen.clear().
    bool waitForChanges(int n) {
        return nk::test::waitFor([&] { return changes().size() >= n && seen.size() >= 2 * n; });
    }
    // Waits until the monitor's worker has dealt with every answer it asked
    // for, then lets what it posted to the main thread arrive.
    void waitForWorker() {
        // With no probe asked for, both counts are 0 and this passes at once. The drain has to
        // follow the wait, because a handled answer may have just posted its change.
        ASSERT_TRUE(nk::test::waitFor([&] { return probe->handled.load() == probe->calls.load(); }));
        nk::MainDispatcher::drain();
    }
    // Lets every probe already asked for finish and its posts arrive.
    void settle() {
        nk::ReachabilityMonitor* monitor = service()->serverReach();
        if (!monitor) return;
        // Taken before checkNow(), so a higher count proves that a probe has started since.
        // Without that wait, waitForWorker() could find equal counts before the new probe had even
        // begun.
        const int before = probe->calls;
        monitor->checkNow();
        ASSERT_TRUE(nk::test::waitFor([&] { return probe->calls > before; }));
        waitForWorker();
    }

    std::shared_ptr<FakeProbe> probe;
    QObject context;
    QList<Seen> seen;
};

// Copies the bytes out of the larger storage instead of casting the pointer. The result has a
// meaning just for a target whose family is AF_INET.
sockaddr_in v4Of(const nk::ReachabilityTarget& t) {
    sockaddr_in a{};
    std::memcpy(&a, &t.address, sizeof a);
    return a;
}

}  // namespace

TEST_F(ReachabilityTest, AddressTextsBecomeSocketAddressesOrHostNames) {
    service()->resetReachabilityWithHostIP("192.0.2.10", "443");
    ASSERT_NE(service()->serverReach(), nullptr);
    // A copy, so it stays usable when a later reset replaces the monitor.
    nk::ReachabilityTarget t = service()->serverReach()->target();
    ASSERT_FALSE(t.isHostName());
    EXPECT_EQ(t.address.ss_family, AF_INET);
    // Socket addresses hold the port in network byte order, hence htons() on the expected side.
    EXPECT_EQ(v4Of(t).sin_port, htons(443));
    EXPECT_EQ(v4Of(t).sin_addr.s_addr, inet_addr("192.0.2.10"));

    service()->resetReachabilityWithHostIP("2001:db8::5", 8443);
    t = service()->serverReach()->target();
    ASSERT_FALSE(t.isHostName());
    EXPECT_EQ(t.address.ss_family, AF_INET6);
    sockaddr_in6 v6{};
    std::memcpy(&v6, &t.address, sizeof v6);
    EXPECT_EQ(v6.sin6_port, htons(8443));
    in6_addr expected{};
    inet_pton(AF_INET6, "2001:db8::5", &expected);
    EXPECT_EQ(std::memcmp(&v6.sin6_addr, &expected, sizeof expected), 0);

    // A dotted text that is not an IPv4 address is a host name, resolved by
    // the probe, not the all-ones address.
    service()->resetReachabilityWithHostIP("meet.example.com", " 8080xyz");
    t = service()->serverReach()->target();
    EXPECT_TRUE(t.isHostName());
    EXPECT_EQ(t.hostName, "meet.example.com");
    // The port text is read past leading blanks and up to the first character that is no digit, so
    // " 8080xyz" gives 8080. A host name target keeps the port as a plain number, without htons().
    EXPECT_EQ(t.port, 8080);

    // The port is kept to 16 bits.
    service()->resetReachabilityWithHostIP("192.0.2.10", 65536 + 80);
    // 65536 + 80 is 65616, and its low 16 bits are 80.
    EXPECT_EQ(v4Of(service()->serverReach()->target()).sin_port, htons(80));
}

TEST_F(ReachabilityTest, TextsWithBothOrNeitherSeparatorWatchNothing) {
    // Both flags are set first, so a reset that cleared them would be noticed below.
    service()->setIsServerReach(true);
    service()->setIsLocalWiFiReach(true);
    // The first text has both dots and colons, the other two have neither.
    for (const char* text : {"::ffff:10.0.0.1", "localhost", ""}) {
        service()->resetReachabilityWithHostIP(text, 443);
        EXPECT_EQ(service()->serverReach(), nullptr) << text;
    }
    waitForWorker();
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_TRUE(service()->isServerReach());  // the flags keep their values
    EXPECT_TRUE(service()->isLocalWiFiReach());
    // Shows that no probe was asked at all, not merely that its answers were ignored.
    EXPECT_EQ(probe->calls, 0);
}

TEST_F(ReachabilityTest, AnEmptyHostNameWatchesTheDefaultMeetingHost) {
    // The host stored in the user defaults is used before the built-in one. Once the key is
    // removed, kDefaultHostValue takes over, and a name passed in is used as given. A null and an
    // empty name are treated alike.
    nk::UserDefaults::standard().setString(QNNetworkReachability::kDefaultHostKey, "meet.example.org");
    service()->resetReachability(QString());
    ASSERT_NE(service()->serverReach(), nullptr);
    EXPECT_EQ(service()->serverReach()->target().hostName, "meet.example.org");
    nk::UserDefaults::standard().remove(QNNetworkReachability::kDefaultHostKey);
    service()->resetReachability("");
    EXPECT_EQ(service()->serverReach()->target().hostName, QNNetworkReachability::kDefaultHostValue);
    service()->resetReachability("conf.example.net");
    EXPECT_EQ(service()->serverReach()->target().hostName, "conf.example.net");
}

TEST_F(ReachabilityTest, EachChangeGivesOneNotificationWithTheFlagsAlreadySet) {
    nk::test::LogCapture log;
    // Two resets in a row leave one monitor and one observer.
    const int observers = nk::NotificationCenter::defaultCenter().observerCount();
    service()->resetReachabilityWithHostIP("192.0.2.10", "443");
    service()->resetReachabilityWithHostIP("192.0.2.10", "443");
    EXPECT_EQ(nk::NotificationCenter::defaultCenter().observerCount(), observers + 1);
    ASSERT_TRUE(waitForChanges(1));
    // Lets late answers from both resets arrive now, so that they do not turn up after the clear()
    // below.
    settle();
    EXPECT_EQ(changes().last().state, "1");
    EXPECT_TRUE(changes().last().serverReachThen);
    EXPECT_EQ(changes().last().service, service());

    seen.clear();
    probe->reachable = false;
    service()->serverReach()->checkNow();
    ASSERT_TRUE(waitForChanges(1));
    // settle() probes once more with the same answer. The two records expected next therefore also
    // show that an unchanged answer sends nothing.
    settle();
    ASSERT_EQ(seen.size(), 2);  // one change: our notification first, then the monitor's
    EXPECT_EQ(seen.at(0).name, QNNetworkReachability::kDidChangedNotification);
    EXPECT_EQ(seen.at(1).name, nk::ReachabilityMonitor::changedNotificationName());
    EXPECT_EQ(seen.at(0).state, "0");
    EXPECT_FALSE(seen.at(0).serverReachThen);
    EXPECT_EQ(seen.at(0).textThen, QString::fromUtf8("本机网络连接已断开"));
    EXPECT_TRUE(seen.at(0).onMain);
    EXPECT_FALSE(service()->isInternetConnectionReach());
    EXPECT_FALSE(service()->checkIsInternetConnectionReachability());
    // Logged once for the change, although settle() had the probe repeat the answer.
    EXPECT_EQ(log.count("QN Block Says Unreachable(No Connection)"), 1);

    seen.clear();
    probe->reachable = true;
    probe->wifi = true;
    service()->serverReach()->checkNow();
    ASSERT_TRUE(waitForChanges(1));
    // The state stays "1" for WiFi too; the kind of network shows in the service's flag and in the
    // log line.
    EXPECT_EQ(changes().at(0).state, "1");
    EXPECT_EQ(changes().at(0).textThen, QString::fromUtf8("本机网络已连接"));
    EXPECT_TRUE(service()->isLocalWiFiReach());
    EXPECT_TRUE(service()->isInternetConnectionReach());
    EXPECT_TRUE(log.contains("QN Block Says Reachable(WiFi)"));
}

TEST_F(ReachabilityTest, AStoppedMonitorReportsNothingMore) {
    service()->resetReachabilityWithHostIP("192.0.2.10", 443);
    ASSERT_TRUE(waitForChanges(1));
    nk::ReachabilityMonitor* monitor = service()->serverReach();
    // The service keeps the stopped monitor, so checkNow() can still be called on it, but a new
    // answer must not reach the service any more.
    monitor->stopNotifier();
    seen.clear();
    probe->reachable = false;
    monitor->checkNow();
    waitForWorker();
    EXPECT_TRUE(seen.isEmpty());
    // Still true from the first change, although the probe would now say unreachable.
    EXPECT_TRUE(service()->isServerReach());
}

TEST_F(ReachabilityTest, TheLoopbackAddressIsReachableThroughTheSystemProbe) {
    service()->setProbeFactory(nullptr);  // the real route probe
    // Loopback needs no network connection, so the real probe can be tested on a machine that is
    // offline.
    service()->resetReachabilityWithHostIP("127.0.0.1", 443);
    ASSERT_TRUE(waitForChanges(1));
    EXPECT_EQ(changes().at(0).state, "1");
    EXPECT_TRUE(service()->isServerReach());
    EXPECT_TRUE(service()->isInternetConnectionReach());
    EXPECT_FALSE(service()->isLocalWiFiReach());  // "lo" is not wireless
    // A target that is reachable but not through wireless reads as "Network".
    EXPECT_EQ(service()->serverReach()->currentReachabilityString(), "Network");
}
