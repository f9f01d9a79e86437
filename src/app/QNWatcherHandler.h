#pragma once
// A process-wide observer of the session's sleep, power, lock and
// screen-saver events: logind on the system bus (PrepareForSleep,
// PrepareForShutdown, a session's Lock, Unlock and Active) and the session
// bus screen saver (ActiveChanged), where each is present. Each event is
// classified under its workspace or distributed notification name; no name
// leads to an action. Main thread: signals arrive there; install and
// uninstall are called there.

#include "util/QNDispatchQueue.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

class QObject;

// Defines no operations; nothing calls a delegate.
class QNWatcherHandlerDelegate {
public:
    virtual ~QNWatcherHandlerDelegate() = default;
};

class QNWatcherHandler : public QNDispatchQueue {
public:
    QNWatcherHandler();
    ~QNWatcherHandler();  // uninstalls

    // Created once, on the first call, which installs it.
    static QNWatcherHandler& sharedHandler();

    // Binds the main queue and subscribes to the buses that answer; with no
    // bus it logs once per process and observes nothing.
    void installWatcherHandler();
    void uninstallWatcherHandler();
    bool isObserving() const;

    // The workspace and distributed names, in the order they are tested.
    static const QStringList& workspaceNotificationNames();
    static const QStringList& distributedNotificationNames();
    // The name an event of the buses is classified under, empty for none.
    static QString notificationNameForSignal(const QString& interface, const QString& member,
                                             const QVariantList& arguments);

    // Classify a name: its place in its table, -1 for an unknown name.
    int allWorkspaceNotification(const QString& name);
    int allDistributedNotification(const QString& name);
    void postNotification(const QString& name, const std::function<void()>& operation);
    void workspaceAppDidBecomeActive(const QString& name);
    void workspaceAppDidResignActive(const QString& name);

    // The name of the last event observed, for diagnostics.
    QString lastNotificationName() const { return m_lastName; }

    std::weak_ptr<QNWatcherHandlerDelegate> delegate;

private:
    friend class QNWatcherReceiver;
    void observe(const QString& interface, const QString& member, const QVariantList& arguments);

    QObject* m_receiver = nullptr;
    QString m_systemConnection;
    QString m_sessionConnection;
    QString m_lastName;
};
