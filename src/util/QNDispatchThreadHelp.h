#pragma once
// Moves work onto the main thread and onto named worker threads, and posts
// notifications on the main thread. Nothing here blocks unless a caller asks
// to wait (no caller does). Any thread may call any operation.

#include "platform/NotificationCenter.h"

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace nk {
class EventThread;
}

class QNDispatchThreadHelp {
public:
    using Block = std::function<void()>;
    using ThreadRef = std::shared_ptr<nk::EventThread>;

    static QNDispatchThreadHelp* sharedInstance();
    static QNDispatchThreadHelp* share() { return sharedInstance(); }
    // The three run-loop modes every request names.
    static QStringList callArrayModes();

    // Main thread. Always queued, also when called on the main thread.
    static bool callInMainThread(Block block);
    static bool callInMainThread(Block block, bool wait);
    bool callBlockInMainThread(Block block, bool wait = false);

    // Named or given thread, closures.
    bool callBlockInThread(Block block, const QString& threadName, bool wait = false);
    bool performBlockOnThread(Block block, const QString& threadName, bool wait);
    bool performBlockOnThread(Block block, QObject* target, const QString& threadName, bool wait);
    bool callBlockInThread(Block block, QThread* thread, bool wait);
    bool performBlockOnThread(Block block, QObject* target, QThread* thread, bool wait);

    // Named or given thread, operations: `operation` names an invokable member
    // of `target` that takes one QVariant, e.g. "handle" for
    // Q_INVOKABLE void handle(const QVariant&).
    bool callSelectorInThread(const char* operation, QObject* target, const QString& threadName,
                              const QVariant& argument, bool wait = false);
    bool performSelectorOnThread(const char* operation, QObject* target, const QString& threadName,
                                 const QVariant& argument, bool wait);
    bool callSelectorInThread(const char* operation, QObject* target, QThread* thread, const QVariant& argument,
                              bool wait);
    bool performSelectorOnThread(const char* operation, QObject* target, QThread* thread,
                                 const QVariant& argument, bool wait);

    // Notifications, all to the default notification centre.
    void postNotificationOnMainThread(const QString& name, std::optional<QVariantMap> object,
                                      std::optional<QVariantMap> userInfo = std::nullopt, bool wait = false);
    void postNotificationWithName(const QString& name, QThread* thread, std::optional<QVariantMap> object,
                                  std::optional<QVariantMap> userInfo = std::nullopt, bool wait = false);
    void postNotificationInfo(const QVariantMap& record);
    void postNotification(const nk::Notification& notification);
    void postNotificationName(const QString& name, std::optional<QVariantMap> object,
                              std::optional<QVariantMap> userInfo);
    void postNotificationOnMainThread(const nk::Notification& notification, bool wait);
    void postNotificationWithName(const nk::Notification& notification, QThread* thread, bool wait);

    // Named threads.
    ThreadRef dispatchNewThread(const QString& name);
    ThreadRef getThreadWithName(const QString& name);
    bool isRunningByName(const QString& name);
    bool isCallOnThreadByName(const QString& name);
    QAbstractEventDispatcher* runloopWithThreadName(const QString& name);
    void exitThreadWithName(const QString& name);
    void exitThreadWithTimer(const ThreadRef& thread);

    // Pure conversions between an address-sized integer and decimal text;
    // nothing is ever dereferenced.
    static quintptr pointerFromString(const QString& text);
    static QString stringWithPointer(quintptr address);

    // Tests: ends every named thread and forgets it.
    void resetForTests();

private:
    QNDispatchThreadHelp();
    void runningThreadProc(const QString& name);
    void terminateThread();
    // Queues to a thread; runs at once when waiting on the target itself.
    bool queueToThread(QThread* thread, Block block, bool wait);
    static QVariantMap recordFor(const QString& name, const std::optional<QVariantMap>& object,
                                 const std::optional<QVariantMap>& userInfo);

    std::mutex m_threadLock;
    std::map<QString, ThreadRef> m_threadMap;
    std::map<QString, QAbstractEventDispatcher*> m_loopMap;
};
