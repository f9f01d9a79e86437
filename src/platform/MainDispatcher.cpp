/*
 * Runs closures on the GUI thread by wrapping each in an event for one receiver object that lives
 * there; event() unwraps and runs it. The post() with a context and runAndWait() both go through
 * the plain post(), so their closures share one queue and its order.
 */
#include "MainDispatcher.h"

#include "ClosureEvent.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <future>
#include <mutex>

namespace nk {

MainDispatcher* MainDispatcher::instance() {
    // Made once (a function-local static: every post asks for it, and its
    // check costs one load).
    static MainDispatcher* const dispatcher = [] {
        auto* d = new MainDispatcher;
        if (auto* app = QCoreApplication::instance())
            d->moveToThread(app->thread());
        return d;
    }();
    return dispatcher;
}

bool MainDispatcher::post(std::function<void()> f) {
    if (!f) return false;
    QCoreApplication::postEvent(instance(), new ClosureEvent(std::move(f)), Qt::NormalEventPriority);
    return true;
}

bool MainDispatcher::post(QObject* context, std::function<void()> f) {
    if (!f) return false;
    QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    // hadContext tells a context that died from one never given: with a null context the closure
    // still runs.
    return post([guard, hadContext, f = std::move(f)] {
        if (hadContext && !guard) return;
        f();
    });
}

bool MainDispatcher::isMainThread() {
    auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void MainDispatcher::runAndWait(const std::function<void()>& f) {
    if (!f) return;
    // Waiting here for its own queue would deadlock the GUI thread.
    if (isMainThread()) {
        f();
        return;
    }
    std::promise<void> done;
    // The references stay valid because this frame waits below until f() has returned.
    const bool posted = post([&f, &done]() {
        f();
        done.set_value();
    });
    if (posted) done.get_future().wait();
}

void MainDispatcher::drain() {
    QCoreApplication::sendPostedEvents(instance(), ClosureEvent::eventType());
}

bool MainDispatcher::event(QEvent* e) {
    if (e->type() == ClosureEvent::eventType()) {
        static_cast<ClosureEvent*>(e)->run();
        return true;
    }
    return QObject::event(e);
}

}  // namespace nk
