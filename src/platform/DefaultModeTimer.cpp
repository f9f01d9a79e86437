/*
 * Arms a Clock timer; when it comes due the closure runs at once, or waits for ModalDepth to
 * return to zero and is then posted.
 */
#include "DefaultModeTimer.h"

#include "Clock.h"
#include "MainDispatcher.h"
#include "ModalDepth.h"

#include <memory>

namespace nk {
namespace {

void fireWhenDefault(QPointer<QObject> context, std::shared_ptr<std::function<void()>> f) {
    if (!context) return;
    // The thread is tested first, so ModalDepth is not asked off the main thread.
    if (!MainDispatcher::isMainThread() || !ModalDepth::instance()->isModal()) {
        (*f)();
        return;
    }
    // Shared with the slot so that it can disconnect itself; otherwise each later return to zero
    // would run the closure again.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(ModalDepth::instance(), &ModalDepth::returnedToDefault, context.data(),
                                   [context, f, connection] {
                                       QObject::disconnect(*connection);
                                       // Queued so that the closing dialog finishes unwinding first.
                                       MainDispatcher::post(context.data(), [f] { (*f)(); });
                                   });
}

}  // namespace

void DefaultModeTimer::singleShot(int msec, QObject* context, std::function<void()> f) {
    if (!context || !f) return;
    auto shared = std::make_shared<std::function<void()>>(std::move(f));
    QPointer<QObject> guard(context);
    Clock::current().after(msec, context, [guard, shared] { fireWhenDefault(guard, shared); });
}

}  // namespace nk
