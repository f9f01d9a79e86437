/*
 * Checks a shared runner that delivers closures, notifications and invokable methods to the main
 * thread or to threads known by name. A named thread is made on first use, found again under its
 * name and forgotten some time after it is told to exit. When the caller is already on the target
 * thread, notifications and selectors are delivered at once, whereas closures for the main thread
 * are queued even then. The tests tell the two apart by looking at the results before and after
 * events are processed.
 */
#include "TestSupport.h"
#include "FirstState.h"
#include "platform/EventThread.h"
#include "platform/MainDispatcher.h"
#include "platform/NotificationCenter.h"
#include "util/QNDispatchThreadHelp.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// The runner is shared by the tests, so those that make threads each use a thread name of their
// own.
QNDispatchThreadHelp* runner() { return QNDispatchThreadHelp::sharedInstance(); }

// Methods are looked up by name through Qt's meta-object, hence Q_OBJECT and Q_INVOKABLE. As the
// class is declared in a source file, the moc output has to be included at the end.
class Target : public QObject {
    Q_OBJECT
public:
    std::atomic<int> calls{0};
    std::atomic<QThread*> thread{nullptr};
    QVariant last;
    Q_INVOKABLE void handle(const QVariant& v) {
        last = v;
        thread = QThread::currentThread();
        // Incremented last: last is a plain QVariant, and a test that has seen the new count on
        // another thread may then read it.
        ++calls;
    }
};

class DispatchHelpTest : public nk::test::FirstStateTest {
protected:
    void TearDown() override {
    }
};

}  // namespace

TEST_F(DispatchHelpTest, CallInMainThreadQueuesAlsoFromTheMainThread) {
    QStringList order;
    EXPECT_TRUE(QNDispatchThreadHelp::callInMainThread([&] { order << "queued"; }));
    order << "caller";
    // An empty closure is refused and not queued, so the drain below finds one closure and the
    // list ends with two entries.
    EXPECT_FALSE(QNDispatchThreadHelp::callInMainThread(nullptr));
    nk::MainDispatcher::drain();
    EXPECT_EQ(order, (QStringList{"caller", "queued"}));
}

TEST_F(DispatchHelpTest, NotificationOnMainIsSynchronousAndFromAWorkerArrivesOnMain) {
    QObject context;
    QList<QThread*> threads;
    QList<nk::Notification> got;
    nk::NotificationCenter::defaultCenter().addObserver("n", &context, [&](const nk::Notification& n) {
        threads << QThread::currentThread();
        got << n;
    });
    runner()->postNotificationOnMainThread("n", QVariantMap{{"userID", "42"}});
    // Nothing has processed events since the post, so the entry can only come from direct
    // delivery.
    ASSERT_EQ(got.size(), 1);  // delivered before the post returned

    std::thread([] { runner()->postNotificationOnMainThread("n", std::nullopt, QVariantMap{{"u", "1"}}); }).join();
    runner()->postNotificationOnMainThread(QString(), QVariantMap());  // a missing name posts nothing
    // The post from the worker waits in the main thread's event queue, even though the worker has
    // been joined. The lists need no lock because delivery takes place on the main thread.
    ASSERT_TRUE(nk::test::waitFor([&] { return got.size() == 2; }));
    EXPECT_EQ(threads.at(1), QCoreApplication::instance()->thread());
    EXPECT_EQ(got.at(0).object->value("userID").toString(), "42");
    EXPECT_FALSE(got.at(1).object.has_value());  // an absent object stays absent
    EXPECT_EQ(got.at(1).userInfo->value("u").toString(), "1");
}

TEST_F(DispatchHelpTest, PostNotificationWithNameTargetsTheMainThreadByDefault) {
    QObject context;
    std::atomic<int> calls{0};
    nk::NotificationCenter::defaultCenter().addObserver("w", &context, [&](const nk::Notification&) { ++calls; });
    // The null thread argument selects the main thread.
    runner()->postNotificationWithName("w", nullptr, QVariantMap());
    EXPECT_EQ(calls, 1);  // the caller is the target: at once
    std::thread([] { runner()->postNotificationWithName("w", nullptr, QVariantMap()); }).join();
    // The worker has finished, but the main thread has not processed events yet. A count of 2 here
    // would mean that the observer ran on the worker.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(nk::test::waitFor([&] { return calls == 2; }));
}

TEST_F(DispatchHelpTest, NamedThreadIsCreatedOnceAndLogs) {
    nk::test::LogCapture log;
    auto first = runner()->dispatchNewThread("worker.a");
    auto again = runner()->dispatchNewThread("worker.a");
    EXPECT_EQ(first, again);
    // The second call finds the existing thread, so the line is logged once.
    EXPECT_EQ(log.count("Thread:(worker.a): is Created"), 1);
    EXPECT_TRUE(runner()->isRunningByName("worker.a"));
    EXPECT_EQ(runner()->dispatchNewThread(QString()), nullptr);

    std::atomic<QThread*> ranOn{nullptr};
    std::atomic<bool> onNamed{false};
    EXPECT_TRUE(runner()->callBlockInThread([&] {
        // Stored before ranOn, whose value ends the wait, so onNamed is final when it is checked.
        onNamed = runner()->isCallOnThreadByName("worker.a");
        ranOn = QThread::currentThread();
    }, "worker.a"));
    ASSERT_TRUE(nk::test::waitFor([&] { return ranOn != nullptr; }));
    EXPECT_EQ(ranOn.load(), first.get());
    EXPECT_TRUE(onNamed);
    EXPECT_FALSE(runner()->isCallOnThreadByName("worker.a"));
    EXPECT_TRUE(nk::test::waitFor([&] { return runner()->runloopWithThreadName("worker.a") != nullptr; }));
}

TEST_F(DispatchHelpTest, PerformOnAnUnknownNameCreatesTheThreadWithBothLogLines) {
    nk::test::LogCapture log;
    std::atomic<bool> ran{false};
    // With false the call need not wait for the closure, so the result is polled below.
    EXPECT_TRUE(runner()->performBlockOnThread([&] { ran = true; }, "worker.b", false));
    EXPECT_TRUE(log.contains("Thread:(worker.b): is nil, Create ..."));
    EXPECT_TRUE(log.contains("Thread:(worker.b): is Created"));
    EXPECT_TRUE(nk::test::waitFor([&] { return ran.load(); }));
    EXPECT_FALSE(runner()->performBlockOnThread(nullptr, "worker.b", false));
    EXPECT_FALSE(runner()->performBlockOnThread([] {}, QString(), false));
}

TEST_F(DispatchHelpTest, ExitEndsTheThreadAfterASecondAndTheNameIsCreatedAnew) {
    runner()->exitThreadWithName("nobody");  // does nothing
    auto thread = runner()->dispatchNewThread("worker.c");
    runner()->exitThreadWithName("worker.c");
    QThread* raw = thread.get();
    // Gives up the test's own reference, so that it is not what keeps the thread object alive.
    thread.reset();
    // The exit is delayed, so right after the request the thread still counts as running.
    EXPECT_TRUE(runner()->isRunningByName("worker.c"));
    ASSERT_TRUE(nk::test::waitFor([&] { return runner()->getThreadWithName("worker.c") == nullptr; }, 5000));
    // Capture starts once the old thread is gone from the runner, so the creation line must come
    // from the call below.
    nk::test::LogCapture log;
    auto fresh = runner()->dispatchNewThread("worker.c");
    EXPECT_TRUE(log.contains("Thread:(worker.c): is Created"));
    EXPECT_TRUE(fresh->isRunning());
    (void)raw;
}

TEST_F(DispatchHelpTest, SelectorsNeedAnInvokableMember) {
    Target target;
    EXPECT_FALSE(runner()->callSelectorInThread("missing", &target, "worker.d", QVariant(1)));
    EXPECT_FALSE(runner()->callSelectorInThread("handle", nullptr, "worker.d", QVariant(1)));
    // The method and the target are checked before the thread is looked up, so a refused call
    // leaves no thread behind. This holds as long as no earlier test uses the same name.
    EXPECT_EQ(runner()->getThreadWithName("worker.d"), nullptr);  // nothing was created

    EXPECT_TRUE(runner()->callSelectorInThread("handle", &target, "worker.d", QVariant(7)));
    // The target lives on the stack, so the test must not end before the queued call has run.
    ASSERT_TRUE(nk::test::waitFor([&] { return target.calls == 1; }));
    EXPECT_EQ(target.thread.load(), runner()->getThreadWithName("worker.d").get());
    EXPECT_EQ(target.last.toInt(), 7);

    // The calling thread as target: performed at once.
    EXPECT_TRUE(runner()->callSelectorInThread("handle", &target, QThread::currentThread(), QVariant(8), false));
    EXPECT_EQ(target.calls, 2);
    // Waiting on another thread returns after the call ran.
    EXPECT_TRUE(runner()->performSelectorOnThread("handle", &target, "worker.d", QVariant(9), true));
    // Read without polling: with true as the last argument, the call must have completed on the
    // other thread before returning.
    EXPECT_EQ(target.calls, 3);
}

TEST(PointerText, IsAPureDecimalConversion) {
    EXPECT_EQ(QNDispatchThreadHelp::stringWithPointer(0), QString());
    // The comparison above would also accept an empty string; zero has to give a null one.
    EXPECT_TRUE(QNDispatchThreadHelp::stringWithPointer(0).isNull());
    EXPECT_EQ(QNDispatchThreadHelp::stringWithPointer(quintptr(1234567890123ULL)), "1234567890123");
    EXPECT_EQ(QNDispatchThreadHelp::pointerFromString("1234567890123"), quintptr(1234567890123ULL));
    // Unreadable text gives 0, the same value as a null pointer.
    EXPECT_EQ(QNDispatchThreadHelp::pointerFromString("junk"), quintptr(0));
    // With 64-bit pointers this is 2^64 - 6, which as a signed number prints as "-6". Reading the
    // text back must restore the same bits, so negative decimals have to be accepted.
    const quintptr big = ~quintptr(0) - 5;
    EXPECT_EQ(QNDispatchThreadHelp::pointerFromString(QString::number(qlonglong(big))), big);
}

#include "QNDispatchThreadHelpTest.moc"
