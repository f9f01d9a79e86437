/*
 * Carries closures, invokable operations and notifications to the main thread or to named worker
 * threads. Operations are wrapped into closures, and work that must change thread ends in
 * queueToThread, which picks the poster for the target and does the optional waiting. The call
 * variants run at once when the caller is already on the target thread, while the perform variants
 * queue unless they would wait for themselves. Named threads are created on first use and kept in
 * a map, with their event dispatchers in a second map; one mutex guards both. A thread leaves the
 * maps when it terminates itself, when a lookup finds it finished, or on a reset.
 */
#include "QNDispatchThreadHelp.h"

#include "platform/DefaultModeTimer.h"
#include "platform/EventThread.h"
#include "platform/Log.h"
#include "platform/MainDispatcher.h"
#include "platform/TestReset.h"
#include "platform/ThreadContext.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <future>
#include <mutex>

namespace {

void endAllNamedThreads() { QNDispatchThreadHelp::sharedInstance()->resetForTests(); }

// Looks the operation up by its normalised signature, in which const QVariant& and QVariant are
// the same: "handle" becomes "handle(QVariant)" and matches either form. A null target or an empty
// name answers false.
bool implementsOperation(QObject* target, const char* operation) {
    if (!target || !operation || !*operation) return false;
    const QByteArray signature = QMetaObject::normalizedSignature(QByteArray(operation) + "(QVariant)");
    return target->metaObject()->indexOfMethod(signature.constData()) >= 0;
}

// The closure may run long after the caller has returned, so it owns a copy of the name and
// watches the target through a QPointer; a target destroyed before then turns the call into a
// no-op. The direct connection makes the operation run on the thread that executes the closure,
// whatever thread the target belongs to.
QNDispatchThreadHelp::Block operationBlock(const char* operation, QObject* target, const QVariant& argument) {
    QPointer<QObject> guard(target);
    QByteArray name(operation);
    return [guard, name, argument] {
        if (guard) QMetaObject::invokeMethod(guard.data(), name.constData(), Qt::DirectConnection, Q_ARG(QVariant, argument));
    };
}

QThread* mainThread() {
    auto* app = QCoreApplication::instance();
    return app ? app->thread() : nullptr;
}

}  // namespace

QNDispatchThreadHelp* QNDispatchThreadHelp::sharedInstance() {
    // The instance is never deleted, so queued closures that captured this keep a valid pointer
    // until the process ends.
    static QNDispatchThreadHelp* runner = new QNDispatchThreadHelp;
    // The static initialiser registers the reset once; the comma expression only supplies a value
    // to store.
    static const bool resettable =
        (nk::addTestReset("QNDispatchThreadHelp", nk::TestResetKind::Singleton, [] { runner->resetForTests(); }), true);
    (void)resettable;
    return runner;
}

QNDispatchThreadHelp::QNDispatchThreadHelp() {
    // Named threads must end before the application object goes away.
    if (QCoreApplication::instance()) qAddPostRoutine(endAllNamedThreads);
}

QStringList QNDispatchThreadHelp::callArrayModes() {
    return {QStringLiteral("kCFRunLoopCommonModes"), QStringLiteral("NSModalPanelRunLoopMode"),
            QStringLiteral("NSEventTrackingRunLoopMode")};
}

// ---- main thread ----

bool QNDispatchThreadHelp::callInMainThread(Block block) { return sharedInstance()->callBlockInMainThread(std::move(block)); }

bool QNDispatchThreadHelp::callInMainThread(Block block, bool wait) {
    return sharedInstance()->callBlockInMainThread(std::move(block), wait);
}

bool QNDispatchThreadHelp::callBlockInMainThread(Block block, bool wait) {
    if (!block) return false;
    return queueToThread(mainThread(), std::move(block), wait);
}

// Answers whether the closure was run or accepted by a queue. Without wait it is queued even when
// the caller is on the target thread, so the caller's own code finishes first.
bool QNDispatchThreadHelp::queueToThread(QThread* thread, Block block, bool wait) {
    if (!block) return false;
    if (!thread) thread = mainThread();
    // Waiting for a closure queued to the current thread would block the very loop that has to run
    // it, so it runs here instead.
    if (wait && QThread::currentThread() == thread) {
        block();
        return true;
    }
    std::shared_ptr<std::promise<void>> done;
    if (wait) {
        // std::function needs a copyable closure and a promise can only be moved, hence the shared
        // pointer. It also lets this function keep its own hold on the promise for the wait below.
        done = std::make_shared<std::promise<void>>();
        block = [inner = std::move(block), done] {
            inner();
            done->set_value();
        };
    }
    bool queued = false;
    // Without an application object both sides are null and compare equal, so the closure still
    // goes to MainDispatcher.
    if (thread == mainThread()) {
        queued = nk::MainDispatcher::post(std::move(block));
    } else if (auto* eventThread = dynamic_cast<nk::EventThread*>(thread)) {
        queued = eventThread->post(std::move(block));
    }
    // Waiting makes sense only after an accepted post, since a refused closure would never fulfil
    // the promise.
    if (queued && done) done->get_future().wait();
    return queued;
}

// ---- named or given thread, closures ----

bool QNDispatchThreadHelp::callBlockInThread(Block block, const QString& threadName, bool wait) {
    if (!block || threadName.isEmpty()) return false;
    // A caller already on the named thread gets the closure run at once, whatever wait says. Use
    // performBlockOnThread where the closure must not run inside the caller's own stack.
    if (isCallOnThreadByName(threadName)) {
        block();
        return true;
    }
    return performBlockOnThread(std::move(block), threadName, wait);
}

bool QNDispatchThreadHelp::performBlockOnThread(Block block, const QString& threadName, bool wait) {
    return performBlockOnThread(std::move(block), nullptr, threadName, wait);
}

bool QNDispatchThreadHelp::performBlockOnThread(Block block, QObject*, const QString& threadName, bool wait) {
    if (!block || threadName.isEmpty()) return false;
    ThreadRef thread = getThreadWithName(threadName);
    // An unknown name is no error: the thread is started here, and a finished one is replaced,
    // because getThreadWithName has dropped it.
    if (!thread) {
        nk::log::write(QStringLiteral("Thread:(%1): is nil, Create ...").arg(threadName));
        thread = dispatchNewThread(threadName);
    }
    if (!thread) return false;
    return queueToThread(thread.get(), std::move(block), wait);
}

bool QNDispatchThreadHelp::callBlockInThread(Block block, QThread* thread, bool wait) {
    if (!block) return false;
    // Null stands for the main thread. Unlike callBlockInMainThread, this runs the closure in
    // place when the caller is already there.
    if (!thread) thread = mainThread();
    if (QThread::currentThread() == thread) {
        block();
        return true;
    }
    return performBlockOnThread(std::move(block), nullptr, thread, wait);
}

bool QNDispatchThreadHelp::performBlockOnThread(Block block, QObject*, QThread* thread, bool wait) {
    if (!block) return false;
    return queueToThread(thread, std::move(block), wait);
}

// ---- named or given thread, operations ----

bool QNDispatchThreadHelp::callSelectorInThread(const char* operation, QObject* target, const QString& threadName,
                                                const QVariant& argument, bool wait) {
    // Checking before anything is queued lets the caller learn of a missing operation from the
    // answer; inside the closure the result of the invocation is not looked at.
    if (threadName.isEmpty() || !implementsOperation(target, operation)) return false;
    if (isCallOnThreadByName(threadName)) {
        operationBlock(operation, target, argument)();
        return true;
    }
    return performSelectorOnThread(operation, target, threadName, argument, wait);
}

bool QNDispatchThreadHelp::performSelectorOnThread(const char* operation, QObject* target,
                                                   const QString& threadName, const QVariant& argument, bool wait) {
    if (threadName.isEmpty() || !implementsOperation(target, operation)) return false;
    return performBlockOnThread(operationBlock(operation, target, argument), target, threadName, wait);
}

bool QNDispatchThreadHelp::callSelectorInThread(const char* operation, QObject* target, QThread* thread,
                                                const QVariant& argument, bool wait) {
    if (!implementsOperation(target, operation)) return false;
    if (!thread) thread = mainThread();
    if (QThread::currentThread() == thread) {
        operationBlock(operation, target, argument)();
        return true;
    }
    return performSelectorOnThread(operation, target, thread, argument, wait);
}

bool QNDispatchThreadHelp::performSelectorOnThread(const char* operation, QObject* target, QThread* thread,
                                                   const QVariant& argument, bool wait) {
    if (!implementsOperation(target, operation)) return false;
    return queueToThread(thread, operationBlock(operation, target, argument), wait);
}

// ---- notifications ----

QVariantMap QNDispatchThreadHelp::recordFor(const QString& name, const std::optional<QVariantMap>& object,
                                            const std::optional<QVariantMap>& userInfo) {
    // An absent part gets no key at all, which keeps it distinct from an empty map. A name with an
    // object and no userInfo gives two entries, and postNotificationInfo turns the missing key
    // back into nullopt.
    QVariantMap record{{QStringLiteral("name"), name}};
    if (object) record.insert(QStringLiteral("object"), *object);
    if (userInfo) record.insert(QStringLiteral("userInfo"), *userInfo);
    return record;
}

void QNDispatchThreadHelp::postNotificationOnMainThread(const QString& name, std::optional<QVariantMap> object,
                                                        std::optional<QVariantMap> userInfo, bool wait) {
    if (name.isEmpty()) return;
    // On the main thread the notification is posted before this returns, even with wait false;
    // from elsewhere it is packed into a record and queued.
    if (nk::MainDispatcher::isMainThread()) {
        postNotificationName(name, std::move(object), std::move(userInfo));
        return;
    }
    const QVariantMap record = recordFor(name, object, userInfo);
    callBlockInMainThread([this, record] { postNotificationInfo(record); }, wait);
}

void QNDispatchThreadHelp::postNotificationWithName(const QString& name, QThread* thread,
                                                    std::optional<QVariantMap> object,
                                                    std::optional<QVariantMap> userInfo, bool wait) {
    if (name.isEmpty()) return;
    if (!thread) thread = mainThread();
    if (QThread::currentThread() == thread) {
        postNotificationName(name, std::move(object), std::move(userInfo));
        return;
    }
    const QVariantMap record = recordFor(name, object, userInfo);
    queueToThread(thread, [this, record] { postNotificationInfo(record); }, wait);
}

void QNDispatchThreadHelp::postNotificationInfo(const QVariantMap& record) {
    const QString name = record.value(QStringLiteral("name")).toString();
    std::optional<QVariantMap> object;
    std::optional<QVariantMap> userInfo;
    // The key is tested rather than the value, since toMap would turn a missing entry into an
    // empty map.
    if (record.contains(QStringLiteral("object"))) object = record.value(QStringLiteral("object")).toMap();
    if (record.contains(QStringLiteral("userInfo"))) userInfo = record.value(QStringLiteral("userInfo")).toMap();
    postNotificationName(name, std::move(object), std::move(userInfo));
}

// The other notification methods end here, directly or through a queued closure.
void QNDispatchThreadHelp::postNotification(const nk::Notification& notification) {
    nk::NotificationCenter::defaultCenter().post(notification);
}

void QNDispatchThreadHelp::postNotificationName(const QString& name, std::optional<QVariantMap> object,
                                                std::optional<QVariantMap> userInfo) {
    postNotification(nk::Notification{name, std::move(object), std::move(userInfo)});
}

void QNDispatchThreadHelp::postNotificationOnMainThread(const nk::Notification& notification, bool wait) {
    if (nk::MainDispatcher::isMainThread()) {
        postNotification(notification);
        return;
    }
    callBlockInMainThread([this, notification] { postNotification(notification); }, wait);
}

void QNDispatchThreadHelp::postNotificationWithName(const nk::Notification& notification, QThread* thread,
                                                    bool wait) {
    // There is no check for the current thread, so without wait this is queued even on the target
    // thread, unlike the overload that takes a name.
    queueToThread(thread, [this, notification] { postNotification(notification); }, wait);
}

// ---- named threads ----

QNDispatchThreadHelp::ThreadRef QNDispatchThreadHelp::dispatchNewThread(const QString& name) {
    if (name.isEmpty()) return nullptr;
    // Asking again for a live name returns the existing thread, so callers need not check first.
    if (ThreadRef live = getThreadWithName(name)) return live;
    ThreadRef thread = nk::EventThread::startShared(name);
    nk::log::write(QStringLiteral("Thread:(%1): is Created").arg(name));
    thread->post([this, name] { runningThreadProc(name); });
    std::lock_guard<std::mutex> lock(m_threadLock);
    m_threadMap[name] = thread;
    return thread;
}

// The body's first closure: the thread's own loop (QThread::exec) never runs
// dry, so no keep-alive source is needed. The creator already holds the
// thread in the map; the body adds its loop.
void QNDispatchThreadHelp::runningThreadProc(const QString& name) {
    std::lock_guard<std::mutex> lock(m_threadLock);
    // This has to run on the new thread itself, because it records the dispatcher of whichever
    // thread executes it.
    m_loopMap[name] = QThread::currentThread()->eventDispatcher();
}

// Finds a live thread and tidies up on the way: a finished one is taken out of both maps together,
// so that no dispatcher pointer stays behind, and the name counts as free again.
QNDispatchThreadHelp::ThreadRef QNDispatchThreadHelp::getThreadWithName(const QString& name) {
    if (name.isEmpty()) return nullptr;
    ThreadRef finished;
    {
        std::lock_guard<std::mutex> lock(m_threadLock);
        auto it = m_threadMap.find(name);
        if (it == m_threadMap.end()) return nullptr;
        if (!it->second->isFinished()) return it->second;
        finished = std::move(it->second);
        m_threadMap.erase(it);
        m_loopMap.erase(name);
    }
    return nullptr;  // `finished` is released outside the lock
}

bool QNDispatchThreadHelp::isRunningByName(const QString& name) {
    ThreadRef thread = getThreadWithName(name);
    return thread && thread->isRunning();
}

bool QNDispatchThreadHelp::isCallOnThreadByName(const QString& name) {
    ThreadRef thread = getThreadWithName(name);
    return thread && thread->isCurrent();
}

// Answers null until the thread's first closure has registered the dispatcher, so a call right
// after dispatchNewThread may still find nothing.
QAbstractEventDispatcher* QNDispatchThreadHelp::runloopWithThreadName(const QString& name) {
    std::lock_guard<std::mutex> lock(m_threadLock);
    auto it = m_loopMap.find(name);
    return it == m_loopMap.end() ? nullptr : it->second;
}

void QNDispatchThreadHelp::exitThreadWithName(const QString& name) {
    ThreadRef thread = getThreadWithName(name);
    if (!thread) return;
    // The delayed closure holds only a weak reference, so the timer does not prolong the thread's
    // life. Until the delay is over the thread stays in the map and lookups by name still return
    // it.
    std::weak_ptr<nk::EventThread> weak = thread;
    nk::DefaultModeTimer::singleShot(1000, nk::currentThreadContext(), [this, weak] {
        if (ThreadRef t = weak.lock()) exitThreadWithTimer(t);
    });
}

void QNDispatchThreadHelp::exitThreadWithTimer(const ThreadRef& thread) {
    // terminateThread acts on the thread that runs it, so it must be posted to the one that is to
    // end.
    if (thread) thread->post([this] { terminateThread(); });
}

void QNDispatchThreadHelp::terminateThread() {
    auto* self = dynamic_cast<nk::EventThread*>(QThread::currentThread());
    if (!self) return;
    self->cancelPending();
    ThreadRef keep;
    {
        std::lock_guard<std::mutex> lock(m_threadLock);
        auto it = m_threadMap.find(self->objectName());
        // The pointer is compared as well as the name, so a newer thread registered under the same
        // name keeps its entry.
        if (it != m_threadMap.end() && it->second.get() == self) {
            // The map's reference is moved out, not dropped: were it the last one, the QThread
            // object would be destroyed while its thread is still running, which Qt treats as
            // fatal.
            keep = std::move(it->second);
            m_threadMap.erase(it);
            m_loopMap.erase(self->objectName());
        }
    }
    self->requestInterruption();
    self->quit();
    // The thread object outlives this closure; the main thread reaps it.
    if (keep) nk::MainDispatcher::post([keep] {});
}

void QNDispatchThreadHelp::resetForTests() {
    std::map<QString, ThreadRef> threads;
    {
        std::lock_guard<std::mutex> lock(m_threadLock);
        // The maps are emptied under the lock but the threads are stopped after its release, since
        // a closure still running on one of them may need m_threadLock.
        threads.swap(m_threadMap);
        m_loopMap.clear();
    }
    for (auto& entry : threads) entry.second->stop();
}

quintptr QNDispatchThreadHelp::pointerFromString(const QString& text) {
    // Reads decimal digits with surrounding blanks allowed: " 4096 " gives 4096, while "abc" or an
    // empty text gives 0.
    return static_cast<quintptr>(text.trimmed().toLongLong());
}

QString QNDispatchThreadHelp::stringWithPointer(quintptr address) {
    // Zero becomes a null QString, which pointerFromString reads back as 0.
    if (address == 0) return QString();
    return QString::number(static_cast<qulonglong>(address));
}
