#include "ThreadContext.h"

#include "MainDispatcher.h"

#include <QCoreApplication>
#include <QObject>
#include <memory>

namespace nk {

QObject* currentThreadContext() {
    if (MainDispatcher::isMainThread()) return QCoreApplication::instance();
    thread_local std::unique_ptr<QObject> context;
    if (!context) context = std::make_unique<QObject>();
    return context.get();
}

}  // namespace nk
