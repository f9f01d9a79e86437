// Real-time scheduling asked of a stand-in RealtimeKit on a bus of the
// test's own, named as the system bus, from threads of the test's own (the
// stand-in answers on the bus's service thread). The process's own SCHED_RR
// depends on the machine (CAP_SYS_NICE, RLIMIT_RTPRIO): where the stand-in
// refuses, what the thread got is checked against what the kernel reports.
#include "PrivateSessionBus.h"
#include "platform/RealtimeScheduling.h"

#include <QDBusContext>
#include <QDBusError>

#include <gtest/gtest.h>
#include <mutex>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

class FakeRealtimeKit : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.RealtimeKit1")
    Q_PROPERTY(int MaxRealtimePriority READ maxRealtimePriority)
    Q_PROPERTY(qlonglong RTTimeUSecMax READ rtTimeUSecMax)
    Q_PROPERTY(int MinNiceLevel READ minNiceLevel)
public:
    int maxRealtimePriority() const { return 8; }
    qlonglong rtTimeUSecMax() const { return 150000; }
    int minNiceLevel() const { return -9; }

    std::mutex mutex;
    bool refuseRealtime = false;
    std::vector<std::pair<qulonglong, int>> realtimeAsked, niceAsked;
    rlim_t runBoundAtCall = RLIM_INFINITY;

public slots:
    void MakeThreadRealtime(qulonglong thread, uint priority) {
        std::lock_guard<std::mutex> lock(mutex);
        realtimeAsked.push_back({thread, int(priority)});
        rlimit limit{};
        getrlimit(RLIMIT_RTTIME, &limit);
        runBoundAtCall = limit.rlim_max;
        if (refuseRealtime) sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Operation not permitted"));
    }
    void MakeThreadHighPriority(qulonglong thread, int priority) {
        std::lock_guard<std::mutex> lock(mutex);
        niceAsked.push_back({thread, priority});
    }
};

struct Asked {
    nk::ThreadPriority priority;
    qulonglong thread = 0;
    int policy = -1;
};

// Asks on a thread of its own, which ends with the answer.
Asked askOnAThread() {
    Asked asked;
    std::thread([&] {
        asked.thread = qulonglong(::syscall(SYS_gettid));
        asked.priority = nk::raiseThreadPriority(10, -11);
        asked.policy = sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
    }).join();
    return asked;
}

class RealtimeSchedulingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.running());
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address().toUtf8());
    }
    void TearDown() override { qunsetenv("DBUS_SYSTEM_BUS_ADDRESS"); }
    void startKit() {
        ASSERT_TRUE(bus.serve(&kit, QStringLiteral("org.freedesktop.RealtimeKit1"), QStringLiteral("/org/freedesktop/RealtimeKit1"),
                              QStringLiteral("org.freedesktop.RealtimeKit1"),
                              QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
    }

    FakeRealtimeKit kit;  // outlives the bus's service thread
    PrivateSessionBus bus;
};

}  // namespace

// The service is asked for the calling thread, at the highest priority it
// grants below the one wanted, with RLIMIT_RTTIME already within its bound.
TEST_F(RealtimeSchedulingTest, RealtimeKitMakesTheCallingThreadRealtimeWithinItsRunTimeBound) {
    startKit();
    const Asked asked = askOnAThread();
    EXPECT_EQ(asked.priority.kind, nk::ThreadPriority::Kind::Realtime) << asked.priority.description.toStdString();
    EXPECT_EQ(asked.priority.level, 8);
    EXPECT_TRUE(asked.priority.description.contains(QStringLiteral("RealtimeKit"))) << asked.priority.description.toStdString();
    std::lock_guard<std::mutex> lock(kit.mutex);
    ASSERT_EQ(kit.realtimeAsked.size(), 1u);
    EXPECT_EQ(kit.realtimeAsked[0], std::make_pair(asked.thread, 8));
    EXPECT_LE(kit.runBoundAtCall, rlim_t(150000));
    EXPECT_TRUE(kit.niceAsked.empty());
}

// Refused by the service: the process takes SCHED_RR itself where the kernel
// lets it, else the service raises the thread's nice level as far as it allows.
TEST_F(RealtimeSchedulingTest, ARefusalFallsBackToWhatTheProcessMayTakeThenToANiceLevel) {
    kit.refuseRealtime = true;
    startKit();
    const Asked asked = askOnAThread();
    const std::string said = asked.priority.description.toStdString();
    EXPECT_TRUE(asked.priority.description.contains(QStringLiteral("Operation not permitted"))) << said;
    std::lock_guard<std::mutex> lock(kit.mutex);
    if (asked.policy == SCHED_RR) {
        EXPECT_EQ(asked.priority.kind, nk::ThreadPriority::Kind::Realtime) << said;
        EXPECT_TRUE(asked.priority.description.contains(QStringLiteral("taken by the process"))) << said;
        EXPECT_TRUE(kit.niceAsked.empty());
    } else {
        EXPECT_EQ(asked.priority.kind, nk::ThreadPriority::Kind::Raised) << said;
        ASSERT_EQ(kit.niceAsked.size(), 1u);
        EXPECT_EQ(kit.niceAsked[0], std::make_pair(asked.thread, -9));
    }
}

// No bus: the reason is in the description, and the thread is real-time
// exactly when the kernel says it is.
TEST_F(RealtimeSchedulingTest, WithoutASystemBusTheKernelIsAskedDirectly) {
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/netkorvel-test-bus");
    const Asked asked = askOnAThread();
    const std::string said = asked.priority.description.toStdString();
    EXPECT_TRUE(asked.priority.description.contains(QStringLiteral("no system bus"))) << said;
    EXPECT_EQ(asked.priority.kind == nk::ThreadPriority::Kind::Realtime, asked.policy == SCHED_RR) << said;
    std::lock_guard<std::mutex> lock(kit.mutex);
    EXPECT_TRUE(kit.realtimeAsked.empty());
}

#include "RealtimeSchedulingTest.moc"
