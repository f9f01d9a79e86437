/*
 * Delivers closures as Qt events to a receiver object that lives in the thread: post wraps a
 * closure, the loop in run hands it over, and the receiver calls it. A shared thread's deleter
 * depends on where the last reference is dropped, because a thread cannot wait for its own end.
 */
#include "EventThread.h"

#include "ClosureEvent.h"

#include "MainDispatcher.h"

#include <QCoreApplication>

#include <algorithm>
#include <mutex>
#include <vector>

namespace nk {
namespace {

// Threads released from their own loop wait here until the main thread
// reaps them; held in a list so that one whose reaping never came (the
// program ended first) is still owned, never lost.
struct Unreaped {
    std::mutex lock;
    std::vector<EventThread*> threads;
};

// Never destroyed, so a deleter that runs during exit still finds the list.
Unreaped& unreaped() {
    static Unreaped* list = new Unreaped;
    return *list;
}

class ClosureReceiver : public QObject {
protected:
    bool event(QEvent* e) override {
        if (e->type() == ClosureEvent::eventType()) {
            static_cast<ClosureEvent*>(e)->run();
            return true;
        }
        return QObject::event(e);
    }
};

}  // namespace

EventThread::EventThread(const QString& name) : m_receiver(new ClosureReceiver) {
    if (!name.isEmpty()) setObjectName(name);
    m_receiver->moveToThread(this);
}

std::shared_ptr<EventThread> EventThread::startShared(const QString& name) {
    std::shared_ptr<EventThread> thread(new EventThread(name), [](EventThread* t) {
        if (t->isCurrent()) {
            {
                std::lock_guard<std::mutex> guard(unreaped().lock);
                unreaped().threads.push_back(t);
            }
            // Ends the loop now, so that the destructor on the main thread has little to wait for.
            t->quit();
            MainDispatcher::post([t] {
                {
                    std::lock_guard<std::mutex> guard(unreaped().lock);
                    auto& threads = unreaped().threads;
                    threads.erase(std::remove(threads.begin(), threads.end(), t), threads.end());
                }
                // Deleted after the lock is released: the destructor waits for the thread, and
                // other releases need the list meanwhile.
                delete t;
            });
        } else {
            delete t;
        }
    });
    thread->start();
    return thread;
}

EventThread::~EventThread() {
    stop();
    // The thread has ended by now, so no event can be running in the receiver.
    delete m_receiver;
}

bool EventThread::post(std::function<void()> f) {
    if (!f || isFinished()) return false;
    QCoreApplication::postEvent(m_receiver, new ClosureEvent(std::move(f)), Qt::NormalEventPriority);
    return true;
}

bool EventThread::isCurrent() const { return QThread::currentThread() == this; }

void EventThread::cancelPending() { QCoreApplication::removePostedEvents(m_receiver, ClosureEvent::eventType()); }

void EventThread::stop() {
    if (isCurrent()) {
        quit();
        return;
    }
    quit();
    wait();
}

void EventThread::run() {
    exec();
    // Closures left behind when the loop quit are dropped unrun.
    QCoreApplication::removePostedEvents(m_receiver);
}

}  // namespace nk
