/*
 * Turns D-Bus signals into notification names and remembers the last one. installWatcherHandler()
 * opens connections of its own and points their signals at one receiver object, whose slot hands
 * interface, member and arguments to observe(). That asks notificationNameForSignal() for a name
 * and looks it up in two fixed tables. The receiver and the two connection names make up the
 * installed state; uninstallWatcherHandler() drops them, and a handler that has a receiver does
 * not subscribe again before that.
 */
#include "QNWatcherHandler.h"

#include "platform/Log.h"
#include "platform/SessionBus.h"
#include "platform/TestReset.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusArgument>
#include <QObject>
#include <QVariantMap>

namespace {

const QString kLogin1 = QStringLiteral("org.freedesktop.login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");

// Shared by all handlers, so that each install gets fresh connection names: the first uses
// nk-watcher-system-0 and nk-watcher-session-0, the next one 1.
QAtomicInt g_connectionCounter;
QAtomicInt g_reportedNoBus;

// An empty list counts as false, so PrepareForSleep without arguments would be classified as
// waking up.
bool firstArgument(const QVariantList& arguments) { return !arguments.isEmpty() && arguments.first().toBool(); }

}  // namespace

// Receives the buses' signals on the main thread for the handler.
class QNWatcherReceiver : public QObject {
    Q_OBJECT
public:
    explicit QNWatcherReceiver(QNWatcherHandler* handler) : m_handler(handler) {}

public Q_SLOTS:
    // Taking the whole message lets one slot serve signals with different argument lists.
    void onSignal(const QDBusMessage& message) {
        m_handler->observe(message.interface(), message.member(), message.arguments());
    }

private:
    // Not owned. The handler deletes this receiver when it uninstalls, its destructor included, so
    // the pointer stays valid as long as the receiver lives.
    QNWatcherHandler* m_handler;
};

QNWatcherHandler::QNWatcherHandler() = default;

QNWatcherHandler::~QNWatcherHandler() { uninstallWatcherHandler(); }

QNWatcherHandler& QNWatcherHandler::sharedHandler() {
    static QNWatcherHandler* handler = [] {
        auto* created = new QNWatcherHandler;  // lives for the rest of the process
        created->installWatcherHandler();
        // The reset works on the same object, so references handed out earlier stay valid. It
        // leaves the handler with a new receiver and new connections.
        nk::addTestReset("QNWatcherHandler", nk::TestResetKind::Singleton, [created] {
            created->uninstallWatcherHandler();
            created->installWatcherHandler();
        });
        return created;
    }();
    return *handler;
}

const QStringList& QNWatcherHandler::workspaceNotificationNames() {
    static const QStringList names{
        QStringLiteral("NSWorkspaceWillSleepNotification"),
        QStringLiteral("NSWorkspaceScreensDidSleepNotification"),
        QStringLiteral("NSWorkspaceDidWakeNotification"),
        QStringLiteral("NSWorkspaceScreensDidWakeNotification"),
        QStringLiteral("NSWorkspaceWillPowerOffNotification"),
        QStringLiteral("NSWorkspaceSessionDidBecomeActiveNotification"),
        QStringLiteral("NSWorkspaceSessionDidResignActiveNotification"),
    };
    return names;
}

const QStringList& QNWatcherHandler::distributedNotificationNames() {
    static const QStringList names{
        QStringLiteral("AppleSystemUIModeChanged"),
        QStringLiteral("com.apple.screensaver.didlaunch"),
        QStringLiteral("com.apple.screensaver.didstart"),
        QStringLiteral("com.apple.shieldWindowRaised"),
        QStringLiteral("com.apple.screenIsLocked"),
        QStringLiteral("com.apple.screenLockUIIsHidden"),
        QStringLiteral("com.apple.screensaver.willstop"),
        QStringLiteral("com.apple.screensaver.didstop"),
        QStringLiteral("com.apple.shieldWindowLowered"),
        QStringLiteral("com.apple.screenIsUnlocked"),
        QStringLiteral("com.apple.MCX._managementStatusChangedForDomains"),
    };
    return names;
}

QString QNWatcherHandler::notificationNameForSignal(const QString& interface, const QString& member,
                                                    const QVariantList& arguments) {
    if (interface == kManager && member == QLatin1String("PrepareForSleep"))
        return firstArgument(arguments) ? QStringLiteral("NSWorkspaceWillSleepNotification")
                                        : QStringLiteral("NSWorkspaceDidWakeNotification");
    // Only the true form has a name. A shutdown that is called off carries false and gives the
    // empty string, which observe() drops.
    if (interface == kManager && member == QLatin1String("PrepareForShutdown"))
        return firstArgument(arguments) ? QStringLiteral("NSWorkspaceWillPowerOffNotification") : QString();
    if (interface == kSession && member == QLatin1String("Lock")) return QStringLiteral("com.apple.screenIsLocked");
    if (interface == kSession && member == QLatin1String("Unlock"))
        return QStringLiteral("com.apple.screenIsUnlocked");
    if (interface == kScreenSaver && member == QLatin1String("ActiveChanged"))
        return firstArgument(arguments) ? QStringLiteral("com.apple.screensaver.didstart")
                                        : QStringLiteral("com.apple.screensaver.didstop");
    // PropertiesChanged(interface, changed, invalidated) of a session.
    if (interface == kProperties && member == QLatin1String("PropertiesChanged") && arguments.size() >= 2 &&
        arguments.at(0).toString() == kSession) {
        // From the bus the map arrives still marshalled, as a QDBusArgument, and has to be
        // unpacked with qdbus_cast; toMap() alone would give an empty map. A plain QVariantMap
        // from a direct caller takes the other branch.
        const QVariant changed = arguments.at(1);
        const QVariantMap map = changed.canConvert<QDBusArgument>()
                                    ? qdbus_cast<QVariantMap>(changed.value<QDBusArgument>())
                                    : changed.toMap();
        const auto active = map.constFind(QStringLiteral("Active"));
        // A change of other session properties carries no Active entry and falls through to the
        // empty name, so a missing entry is not mistaken for Active being false.
        if (active != map.constEnd())
            return active->toBool() ? QStringLiteral("NSWorkspaceSessionDidBecomeActiveNotification")
                                    : QStringLiteral("NSWorkspaceSessionDidResignActiveNotification");
    }
    return QString();
}

void QNWatcherHandler::installWatcherHandler() {
    setDispatchQueue(nk::DispatchQueue::main());
    // The receiver marks the handler as installed even when no bus answered, so a new attempt to
    // connect needs an uninstall first. The queue above is bound again on every call.
    if (m_receiver) return;
    m_receiver = new QNWatcherReceiver(this);
    // Qt runs the slot in the thread the receiver belongs to. Moving it makes signals arrive on
    // the application's thread even if this object was created on another one.
    if (QCoreApplication* app = QCoreApplication::instance()) m_receiver->moveToThread(app->thread());

    const int serial = g_connectionCounter.fetchAndAddOrdered(1);
    const QString systemName = QStringLiteral("nk-watcher-system-%1").arg(serial);
    // A named connection instead of the shared QDBusConnection::systemBus(), so uninstalling can
    // close it without cutting off other users of the bus in this process.
    QDBusConnection system = QDBusConnection::connectToBus(QDBusConnection::SystemBus, systemName);
    if (system.isConnected()) {
        const char* slot = SLOT(onSignal(QDBusMessage));
        system.connect(kLogin1, QStringLiteral("/org/freedesktop/login1"), kManager,
                       QStringLiteral("PrepareForSleep"), m_receiver, slot);
        system.connect(kLogin1, QStringLiteral("/org/freedesktop/login1"), kManager,
                       QStringLiteral("PrepareForShutdown"), m_receiver, slot);
        // The empty path matches any object, since each session has a path of its own that is not
        // known here.
        system.connect(kLogin1, QString(), kSession, QStringLiteral("Lock"), m_receiver, slot);
        system.connect(kLogin1, QString(), kSession, QStringLiteral("Unlock"), m_receiver, slot);
        // The argument match compares the signal's first string, so only property changes of the
        // Session interface are delivered; logind sends the same signal for its other objects.
        system.connect(kLogin1, QString(), kProperties, QStringLiteral("PropertiesChanged"), {kSession}, QString(),
                       m_receiver, slot);
        m_systemConnection = systemName;
    } else {
        // Qt keeps the name registered even when connecting fails, so it is removed here.
        // m_systemConnection stays empty and isObserving() does not count this bus.
        QDBusConnection::disconnectFromBus(systemName);
    }

    const QString sessionName = QStringLiteral("nk-watcher-session-%1").arg(serial);
    const QString address = nk::existingSessionBusAddress();
    // With no address the session bus is skipped and m_sessionConnection stays empty; the system
    // bus subscriptions above work without it.
    if (!address.isEmpty()) {
        QDBusConnection session = QDBusConnection::connectToBus(address, sessionName);
        if (session.isConnected()) {
            session.connect(kScreenSaver, QString(), kScreenSaver, QStringLiteral("ActiveChanged"), m_receiver,
                            SLOT(onSignal(QDBusMessage)));
            m_sessionConnection = sessionName;
        } else {
            QDBusConnection::disconnectFromBus(sessionName);
        }
    }

    // One bus is enough to count as observing. The flag is touched only when both are absent, and
    // its swap from 0 to 1 succeeds once, so later installs do not repeat the line.
    if (!isObserving() && g_reportedNoBus.testAndSetOrdered(0, 1))
        nk::log::write(QStringLiteral("[watcher] no system or session bus: sleep and lock events are not observed"));
}

void QNWatcherHandler::uninstallWatcherHandler() {
    // Connections go before the receiver that their signals lead to. Clearing the names turns
    // isObserving() false and makes a second call do nothing.
    for (QString* name : {&m_systemConnection, &m_sessionConnection}) {
        if (name->isEmpty()) continue;
        QDBusConnection::disconnectFromBus(*name);
        name->clear();
    }
    delete m_receiver;
    m_receiver = nullptr;
}

bool QNWatcherHandler::isObserving() const { return !m_systemConnection.isEmpty() || !m_sessionConnection.isEmpty(); }

void QNWatcherHandler::observe(const QString& interface, const QString& member, const QVariantList& arguments) {
    const QString name = notificationNameForSignal(interface, member, arguments);
    // Signals without a name leave the last recorded name as it was.
    if (name.isEmpty()) return;
    m_lastName = name;
    // The distributed table is searched only when the workspace table has no match:
    // com.apple.screenIsLocked gives -1 in the first and 4 in the second. The positions are not
    // used any further.
    if (allWorkspaceNotification(name) < 0) allDistributedNotification(name);
}

int QNWatcherHandler::allWorkspaceNotification(const QString& name) {
    return int(workspaceNotificationNames().indexOf(name));
}

int QNWatcherHandler::allDistributedNotification(const QString& name) {
    return int(distributedNotificationNames().indexOf(name));
}

void QNWatcherHandler::postNotification(const QString&, const std::function<void()>&) {}
void QNWatcherHandler::workspaceAppDidBecomeActive(const QString&) {}
void QNWatcherHandler::workspaceAppDidResignActive(const QString&) {}

#include "QNWatcherHandler.moc"
