#pragma once
// Main-queue dispatch: posts closures to the GUI thread's event queue
// (QCoreApplication::postEvent). Never runs inline, keeps FIFO order with every
// other posted event, and runs inside modal dialogs and menus, whose nested
// loops deliver posted events too. Never blocks; callable from any thread.

#include "platform/ClosureEvent.h"

#include <QCoreApplication>
#include <QObject>
#include <functional>
#include <utility>

namespace nk {

class MainDispatcher : public QObject {
public:
    // The receiver living in the GUI thread; created on first use.
    // Requires a QCoreApplication.
    static MainDispatcher* instance();

    // False for an empty closure; otherwise queues it and answers true.
    static bool post(std::function<void()> f);
    // As post(f) for a callable object (a lambda), held in the event itself.
    template <class F>
    static void postCallable(F f) {
        QCoreApplication::postEvent(instance(), new CallableEvent<F>(std::move(f)), Qt::NormalEventPriority);
    }
    // As post(f), but the closure is dropped when `context` died before it ran.
    static bool post(QObject* context, std::function<void()> f);

    static bool isMainThread();
    // Runs `f` at once on the GUI thread; from any other thread queues it
    // and BLOCKS until it ran. Hold no lock the GUI thread may wait for.
    static void runAndWait(const std::function<void()>& f);

    // Tests: runs every closure already queued.
    static void drain();

protected:
    bool event(QEvent* e) override;

private:
    MainDispatcher() = default;
};

}  // namespace nk
