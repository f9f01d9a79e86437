/*
 * Checks on which thread, and in what order, closures run when handed to a queue wrapper or to a
 * one-shot timer. A wrapper is either bound to the main queue or makes a serial queue of its own
 * at its first call, and an optional finish step follows the work on a chosen queue. Results that
 * cross threads are held in atomics and polled, while plain lists are touched on the main thread
 * alone.
 */
#include "TestSupport.h"
#include "platform/MainDispatcher.h"
#include "platform/SerialQueue.h"
#include "util/QNDispatchQueue.h"
#include "util/QNTimerUtility.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

TEST(QNDispatchQueue, MainBoundNeverRunsInlineAndKeepsOrder) {
    QNDispatchQueue queue;
    queue.setDispatchQueue(nk::DispatchQueue::main());
    EXPECT_TRUE(queue.isDispatchQueueIsNotNULL());
    EXPECT_TRUE(queue.isCallOnDispatchQueue());
    QStringList order;
    queue.callInDispatchQueue([&] { order << "1"; });
    queue.callInDispatchQueue([&] { order << "2"; });
    order << "caller";
    // Both closures are still waiting at this point, so binding again must neither drop nor
    // reorder them.
    queue.setDispatchQueue(nk::DispatchQueue::main());  // already bound: nothing changes
    EXPECT_TRUE(nk::test::waitFor([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (QStringList{"caller", "1", "2"}));
    // Starts as true, so the false read after the join must have been written by the other thread.
    std::atomic<bool> onQueue{true};
    std::thread([&] { onQueue = queue.isCallOnDispatchQueue(); }).join();
    EXPECT_FALSE(onQueue);
}

TEST(QNDispatchQueue, UnboundCreatesItsOwnSerialQueue) {
    QNDispatchQueue queue;
    EXPECT_FALSE(queue.isCallOnDispatchQueue());
    EXPECT_EQ(queue.queueName(), QString());
    std::atomic<bool> onQueue{false}, offMain{false};
    // This first call makes the queue; until then the wrapper has no name and is current nowhere.
    queue.callInDispatchQueue([&] {
        offMain = !nk::MainDispatcher::isMainThread();
        onQueue = queue.isCallOnDispatchQueue();
    });
    // onQueue is written after offMain, so once it is seen as true the other value is final too.
    ASSERT_TRUE(nk::test::waitFor([&] { return onQueue.load(); }));
    EXPECT_TRUE(offMain);
    EXPECT_FALSE(queue.isCallOnDispatchQueue());
    // The name contains the wrapper's own address, which keeps the queues of two live wrappers
    // apart.
    const QString expected = QString::asprintf("com.netkorvel.user.dispatch.call(%p)", static_cast<void*>(&queue));
    EXPECT_EQ(queue.queueName(), expected);
    EXPECT_TRUE(queue.queueName().startsWith("com.netkorvel.user.dispatch.call(") && queue.queueName().endsWith(")"));
}

// The finish step: to the main queue from a serial queue goes through the
// main thread; from a main-bound wrapper it runs right after the closure.
TEST(QNDispatchQueue, FinishStepFollowsTheThreeWayRule) {
    QNDispatchQueue serial;
    std::atomic<QThread*> finishThread{nullptr};
    std::atomic<bool> workRan{false};
    serial.callInDispatchQueue([&] { workRan = true; }, [&] { finishThread = QThread::currentThread(); },
                               nk::DispatchQueue::main());
    ASSERT_TRUE(nk::test::waitFor([&] { return finishThread != nullptr; }));
    EXPECT_TRUE(workRan);
    EXPECT_EQ(finishThread.load(), QCoreApplication::instance()->thread());

    QNDispatchQueue mainBound;
    mainBound.setDispatchQueue(nk::DispatchQueue::main());
    QStringList order;
    mainBound.callInDispatchQueue([&] { order << "work"; }, [&] { order << "finish"; }, nk::DispatchQueue::main());
    // Tells an inline finish step from a posted one: had it been posted by the work closure, it
    // would stand behind this closure and the order would be work, later, finish.
    nk::MainDispatcher::post([&] { order << "later"; });
    ASSERT_TRUE(nk::test::waitFor([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (QStringList{"work", "finish", "later"}));

    // The third way: the finish target is neither the main queue nor the wrapper's own, so the
    // step has to move over to that queue.
    auto other = std::make_shared<nk::SerialQueue>("finish.target");
    std::atomic<bool> onOther{false};
    mainBound.callInDispatchQueue([] {}, [&] { onOther = other->isCurrent(); }, nk::DispatchQueue(other));
    EXPECT_TRUE(nk::test::waitFor([&] { return onOther.load(); }));
}

TEST(QNTimerUtility, RunsOnceOnTheCallingThreadAlsoDuringAModalDialog) {
    int runs = 0;
    bool duringModal = false;
    QMessageBox box(QMessageBox::Information, "t", "modal");
    // The timer is set before exec() blocks, so it has to fire from the dialog's nested event
    // loop. The closure also closes the dialog; if it did not run there, exec() would not return.
    QNTimerUtility::performBlockOnCallThread([&] {
        ++runs;
        duringModal = QApplication::activeModalWidget() == &box;
        box.done(0);
    }, 0.2);
    // Falls due before the other timer, while the dialog is open, and must do nothing.
    QNTimerUtility::performBlockOnCallThread(nullptr, 0.1);
    box.exec();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(duringModal);

    // On a worker with its own loop, the closure runs on that worker.
    nk::SerialQueue worker("timer.worker");
    std::atomic<bool> onWorker{false};
    // The closure refers to the local worker, so the wait below also keeps the worker alive until
    // the timer has fired.
    worker.async([&] { QNTimerUtility::performBlockOnCallThread([&] { onWorker = worker.isCurrent(); }, 0.05); });
    EXPECT_TRUE(nk::test::waitFor([&] { return onWorker.load(); }));

    QObject* context = new QObject;
    bool orphan = false;
    QNTimerUtility::performBlockOnCallThread([&] { orphan = true; }, 0.01, context);
    // The context is deleted before the event loop can run the timer, which cancels the closure;
    // the wait then gives it time to come due.
    delete context;
    QTest::qWait(50);
    EXPECT_FALSE(orphan);
}
