#include "TestSupport.h"
#include "platform/Clock.h"
#include "platform/DefaultModeTimer.h"
#include "platform/EventThread.h"
#include "platform/ModalDepth.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

using nk::Clock;
using nk::ManualClock;

// Calls run in the order of their times, calls of one time in the order they
// were made, each with the clock at its own time; what a call starts within
// the span runs too, and what comes due after the span waits.
TEST(ManualClock, RunsDueCallsInOrderEachAtItsTime) {
    ManualClock clock;
    EXPECT_TRUE(Clock::isManual());
    EXPECT_EQ(&Clock::current(), &clock);
    std::vector<std::pair<int, qint64>> ran;  // (call, time it ran at)
    auto note = [&](int call) { return [&, call] { ran.emplace_back(call, clock.nowMs()); }; };
    clock.after(300, nullptr, note(1));
    clock.after(100, nullptr, note(2));
    clock.after(100, nullptr, note(3));
    clock.after(-5, nullptr, note(4));  // a negative delay counts as none
    clock.after(150, nullptr, [&] {
        note(5)();
        clock.after(50, nullptr, note(6));   // due at 200: within the span
        clock.after(900, nullptr, note(7));  // due at 1050: after it
    });
    EXPECT_TRUE(ran.empty()) << "nothing runs inside after()";

    clock.advance(299);
    const std::vector<std::pair<int, qint64>> first{{4, 0}, {2, 100}, {3, 100}, {5, 150}, {6, 200}};
    EXPECT_EQ(ran, first);
    EXPECT_EQ(clock.nowMs(), 299);
    EXPECT_EQ(clock.pendingCount(), 2);

    clock.advance(1);  // the boundary counts
    EXPECT_EQ(ran.back(), std::make_pair(1, qint64(300)));
    clock.advance(749);
    EXPECT_EQ(ran.size(), 6u);
    clock.advance(1);
    EXPECT_EQ(ran.back(), std::make_pair(7, qint64(1050)));
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST(ManualClock, SkipsCancelledCallsAndCallsWhoseContextDied) {
    ManualClock clock;
    int ran = 0;
    auto context = std::make_unique<QObject>();
    const quint64 cancelled = clock.after(10, nullptr, [&] { ran += 100; });
    clock.after(10, context.get(), [&] { ran += 10; });
    clock.after(10, nullptr, [&] { ran += 1; });
    clock.cancel(cancelled);
    clock.cancel(cancelled);  // twice, and unknown ids, change nothing
    clock.cancel(0);
    context.reset();
    clock.advance(10);
    EXPECT_EQ(ran, 1);
}

// A call whose context lives on another thread runs on that thread.
TEST(ManualClock, PostsACallToItsContextsThread) {
    ManualClock clock;
    nk::EventThread worker(QStringLiteral("nk.test.clock"));
    worker.start();
    std::atomic<bool> onWorker{false};
    QObject* context = worker.context();
    clock.after(5, context, [&] { onWorker = QThread::currentThread() == context->thread(); });
    clock.advance(5);
    EXPECT_TRUE(nk::test::waitFor([&] { return onWorker.load(); }));
}

// Installation nests: the innermost clock answers until it ends, then the one
// it replaced; ids stay unique across clocks.
TEST(ManualClock, NestsAndGivesIdsUniqueAcrossClocks) {
    EXPECT_FALSE(Clock::isManual());
    QObject context;
    const quint64 real = Clock::current().after(60000, &context, [] {});
    {
        ManualClock outer;
        const quint64 a = outer.after(1, nullptr, [] {});
        {
            ManualClock inner;
            EXPECT_EQ(&Clock::current(), &inner);
            EXPECT_NE(inner.after(1, nullptr, [] {}), a);
        }
        EXPECT_EQ(&Clock::current(), &outer);
        EXPECT_NE(a, real);
    }
    EXPECT_FALSE(Clock::isManual());
    Clock::current().cancel(real);
}

TEST(ClockTimer, SingleShotRepeatingRestartAndStop) {
    ManualClock clock;
    std::vector<qint64> fired;
    nk::ClockTimer timer;
    EXPECT_FALSE(timer.isActive());

    timer.start(100, [&] { fired.push_back(clock.nowMs()); });
    EXPECT_TRUE(timer.isActive());
    clock.advance(60);
    timer.start(100, [&] { fired.push_back(clock.nowMs()); });  // a restart counts from now
    clock.advance(99);
    EXPECT_TRUE(fired.empty());
    clock.advance(200);
    EXPECT_EQ(fired, std::vector<qint64>{160});
    EXPECT_FALSE(timer.isActive());

    fired.clear();
    int ticks = 0;
    timer.startRepeating(100, [&] {
        fired.push_back(clock.nowMs());
        if (++ticks == 3) timer.stop();  // stopping from its own callback holds
    });
    clock.advance(1000);
    EXPECT_EQ(fired, (std::vector<qint64>{459, 559, 659}));
    EXPECT_FALSE(timer.isActive());

    // A timer destroyed while armed never fires; one destroyed by its own
    // callback (its owner ends) ends cleanly.
    bool late = false;
    {
        nk::ClockTimer shortLived;
        shortLived.start(10, [&] { late = true; });
    }
    auto owned = std::make_unique<nk::ClockTimer>();
    owned->startRepeating(10, [&] { owned.reset(); });
    clock.advance(50);
    EXPECT_FALSE(late);
    EXPECT_FALSE(owned);
    EXPECT_EQ(clock.pendingCount(), 0);
}

// The "default mode only" timer runs on the clock: due while a modal loop is
// up, it fires once the loop has ended (posted, after the loop unwound).
TEST(ManualClock, DrivesTheDefaultModeTimer) {
    ManualClock clock;
    QObject context;
    int fired = 0;
    nk::DefaultModeTimer::singleShot(2000, &context, [&] { ++fired; });
    clock.advance(1999);
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, 0);
    {
        nk::ModalDepth::Scope modal;
        clock.advance(1);
        QCoreApplication::processEvents();
        EXPECT_EQ(fired, 0);
    }
    EXPECT_TRUE(nk::test::waitFor([&] { return fired == 1; }));
}

// Qt's clock: a call runs after its delay, a cancelled one never.
TEST(QtClock, RunsCallsAndDropsCancelledOnes) {
    ASSERT_FALSE(Clock::isManual());
    QObject context;
    bool cancelledRan = false, ran = false;
    Clock& clock = Clock::current();
    const qint64 start = clock.nowMs();
    const quint64 id = clock.after(1, &context, [&] { cancelledRan = true; });
    clock.cancel(id);
    clock.after(20, &context, [&] { ran = true; });
    EXPECT_TRUE(nk::test::waitFor([&] { return ran; }));
    EXPECT_FALSE(cancelledRan);
    EXPECT_GE(clock.nowMs() - start, 20);
}
