/*
 * Checks how closures reach the main thread and the serial queues: in what order they run, on
 * which thread, and what becomes of them when a context dies or a queue is released. A posted
 * closure waits until the main thread handles events, so the tests either drain the dispatcher or
 * wait on a condition while events run. Work on other threads reports back through atomics, or is
 * joined before its results are read.
 */
#include "TestSupport.h"
#include "platform/MainDispatcher.h"
#include "platform/SerialQueue.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using nk::MainDispatcher;

TEST(MainDispatcher, QueuesEvenOnTheMainThreadAndDropsEmptyClosures) {
    bool ran = false;
    EXPECT_TRUE(MainDispatcher::post([&] { ran = true; }));
    EXPECT_FALSE(ran);
    // Calling an empty std::function throws, so it is turned away here, where the poster still
    // sees the false.
    EXPECT_FALSE(MainDispatcher::post(std::function<void()>()));
    MainDispatcher::drain();
    EXPECT_TRUE(ran);
}

// A callable posted in its own event keeps its place among closures.
TEST(MainDispatcher, CallablesAndClosuresRunInOnePostingOrder) {
    std::vector<int> order;
    auto shared = std::make_shared<int>(0);
    // The two ways of posting alternate, so handling them in separate batches would show up as 1,
    // 3, 2 or 2, 1, 3.
    MainDispatcher::postCallable([&order, shared] { order.push_back(1); });
    MainDispatcher::post([&] { order.push_back(2); });
    MainDispatcher::postCallable([&order] { order.push_back(3); });
    EXPECT_TRUE(order.empty());
    // One reference is held here and one inside the queued callable; a leftover copy made on the
    // way would raise this to 3.
    EXPECT_EQ(shared.use_count(), 2);
    MainDispatcher::drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(shared.use_count(), 1) << "the event released its callable";
}

TEST(MainDispatcher, RunAndWaitRunsOnTheMainThreadAndHoldsTheCallerUntilDone) {
    bool ranAtOnce = false;
    // Queuing and then waiting would hang here, because the main thread would be waiting for
    // itself to handle the event.
    nk::MainDispatcher::runAndWait([&] { ranAtOnce = true; });
    EXPECT_TRUE(ranAtOnce) << "on the main thread it runs at once";

    std::atomic<bool> ranOnMain{false}, callerSawIt{false}, finished{false};
    std::thread worker([&] {
        nk::MainDispatcher::runAndWait([&] { ranOnMain = nk::MainDispatcher::isMainThread(); });
        callerSawIt = ranOnMain.load();
        finished = true;
    });
    // Events must keep running here while the worker is held inside runAndWait(). Joining before
    // this wait would deadlock: the main thread would wait for the worker, and the worker for the
    // main thread.
    ASSERT_TRUE(nk::test::waitFor([&] { return finished.load(); }));
    worker.join();
    EXPECT_TRUE(callerSawIt) << "the caller returns only after the closure ran on the main thread";
}

TEST(MainDispatcher, KeepsEachThreadsOrderAcrossEightPosters) {
    constexpr int kThreads = 8, kPosts = 1000;
    // Needs no lock although eight threads post: the closures that fill it all run on the main
    // thread.
    std::vector<std::pair<int, int>> seen;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&seen, t] {
            for (int i = 0; i < kPosts; ++i) MainDispatcher::post([&seen, t, i] { seen.emplace_back(t, i); });
        });
    // Once the posters are joined, all 8000 closures have been posted, so the marker posted next
    // comes after every one of them.
    for (auto& w : workers) w.join();
    bool lastRan = false;
    MainDispatcher::post([&] { lastRan = seen.size() == size_t(kThreads * kPosts); });
    ASSERT_TRUE(nk::test::waitFor([&] { return lastRan; }));
    // next[t] is the number due next from thread t. Threads may interleave freely: (0,0), (1,0),
    // (0,1) passes, while (0,1) ahead of (0,0) fails.
    std::vector<int> next(kThreads, 0);
    for (auto [t, i] : seen) {
        ASSERT_EQ(i, next[t]) << "thread " << t;
        ++next[t];
    }
}

TEST(MainDispatcher, DropsTheClosureWhenItsContextDied) {
    auto* context = new QObject;
    bool ran = false;
    MainDispatcher::post(context, [&] { ran = true; });
    // The closure is still queued at this point, so the context dies between posting and running.
    delete context;
    MainDispatcher::drain();
    EXPECT_FALSE(ran);
}

// A closure posted from a worker runs while a modal box or a menu holds the loop.
TEST(MainDispatcher, RunsInsideModalAndMenuLoops) {
    {
        QMessageBox box(QMessageBox::Information, "t", "modal");
        bool sawModal = false;
        // Fires from the box's own loop, as nothing else handles events until exec() returns. The
        // posted closure is also what closes the box, so if it did not run inside that loop,
        // exec() would not come back.
        QTimer::singleShot(50, [&] {
            std::thread([&] {
                MainDispatcher::post([&] {
                    sawModal = QApplication::activeModalWidget() == &box;
                    box.done(0);
                });
            }).detach();
        });
        box.exec();
        EXPECT_TRUE(sawModal);
    }
    {
        QMenu menu;
        menu.addAction("one");
        bool sawPopup = false;
        QTimer::singleShot(50, [&] {
            std::thread([&] {
                MainDispatcher::post([&] {
                    // A menu is a popup and not a modal widget, hence the different query from the
                    // one used for the box.
                    sawPopup = QApplication::activePopupWidget() == &menu;
                    menu.close();
                });
            }).detach();
        });
        menu.exec(QPoint(10, 10));
        EXPECT_TRUE(sawPopup);
    }
}

TEST(SerialQueue, RunsInOrderNeverInlineAndKnowsWhenCurrent) {
    nk::SerialQueue queue("test.serial");
    EXPECT_FALSE(queue.isCurrent());
    std::atomic<int> done{0};
    std::vector<int> order;
    std::atomic<bool> allCurrent{true};
    for (int i = 0; i < 100; ++i)
        queue.async([&, i] {
            // A plain vector is enough: the closures run one after another on the queue's thread,
            // and the test reads it only after `done` has reached its full count.
            order.push_back(i);
            allCurrent = allCurrent && queue.isCurrent() && nk::SerialQueue::current() == &queue;
            ++done;
        });
    // A closure queued from inside the queue runs after the one queuing it.
    std::atomic<bool> innerRan{false}, ranInline{true};
    queue.async([&] {
        queue.async([&] { innerRan = true; ++done; });
        // Read right after queuing, while the outer closure still occupies the queue, so the inner
        // one cannot have run yet. The flag starts out true and therefore also fails if this line
        // is never reached.
        ranInline = innerRan.load();
        ++done;
    });
    // 100 numbered closures plus the outer and the inner one make 102.
    ASSERT_TRUE(nk::test::waitFor([&] { return done == 102; }));
    EXPECT_FALSE(ranInline);
    EXPECT_TRUE(allCurrent);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
    EXPECT_EQ(nk::SerialQueue::current(), nullptr);
}

TEST(SerialQueue, RunsWhatWasQueuedBeforeItsRelease) {
    std::atomic<int> ran{0};
    {
        nk::SerialQueue queue("test.release");
        // The sleeps keep work pending when the scope ends, so a count of 10 requires the queue's
        // destructor to wait for what is left.
        for (int i = 0; i < 10; ++i) queue.async([&] { QThread::msleep(1); ++ran; });
    }
    EXPECT_EQ(ran, 10);
}

// A queue starts its thread on first use: one nothing calls costs none.
TEST(SerialQueue, StartsItsThreadOnFirstUse) {
    // Linux lists one directory per thread of the process here, so threads are counted without
    // relying on the queue's own account.
    const auto threads = [] { return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); };
    const auto before = threads();
    {
        nk::SerialQueue unused(QStringLiteral("nk.test.unused"));
        EXPECT_FALSE(unused.isCurrent());
        EXPECT_EQ(threads(), before);
    }
    nk::SerialQueue used(QStringLiteral("nk.test.used"));
    std::atomic<bool> current{false};
    ASSERT_TRUE(used.async([&] { current = used.isCurrent() && nk::SerialQueue::current() == &used; }));
    EXPECT_TRUE(nk::test::waitFor([&] { return current.load(); }));
    EXPECT_EQ(threads(), before + 1);
    EXPECT_FALSE(used.async({}));
}

// A queue whose last owner lets go on the queue's own thread ends there; the
// main thread reaps the thread later. Until then (and if the program ends
// first) the thread is still owned: the sanitizer run's leak check sees this
// test end with the reaping never run.
TEST(SerialQueue, ReleasedOnItsOwnThreadItStaysOwnedUntilTheMainThreadReapsIt) {
    auto queue = std::make_shared<nk::SerialQueue>(QStringLiteral("nk.test.selfRelease"));
    std::atomic<bool> released{false};
    QThread* thread = nullptr;
    // Taken before the shared pointer is moved into the closure; afterwards `queue` is empty and
    // could not be used to make the call.
    nk::SerialQueue* raw = queue.get();
    ASSERT_TRUE(raw->async([&thread, &released, last = std::move(queue)]() mutable {
        thread = QThread::currentThread();
        // Drops the last reference, so the queue is destroyed on the very thread it runs. A
        // destructor that waited for that thread here would wait for itself.
        last.reset();
        // Set after `thread` is written. The loop below tests this flag first, so it does not
        // touch the plain pointer before it is filled in.
        released = true;
    }));
    // No event runs here, so the main thread's reaping stays queued.
    for (int i = 0; i < 5000 && !(released && thread->isFinished()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(released);
    EXPECT_TRUE(thread->isFinished());
}
