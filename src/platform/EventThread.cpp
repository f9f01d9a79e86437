#include "EventThread.h"

#include "ClosureEvent.h"

#include "MainDispatcher.h"

#include <QCoreApplication>

namespace nk {
namespace {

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
            t->quit();
            MainDispatcher::post([t] { delete t; });
        } else {
            delete t;
        }
    });
    thread->start();
    return thread;
}

EventThread::~EventThread() {
    stop();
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
    QCoreApplication::removePostedEvents(m_receiver);
}

}  // namespace nk
