#include "UserNotifications.h"

#include "platform/Log.h"
#include "platform/SessionBus.h"

#include <QAtomicInt>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace nk {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
constexpr int kCallTimeoutMs = 2000;
QAtomicInt g_counter;
QAtomicInt g_reported;

}  // namespace

UserNotifications::UserNotifications()
    : m_connectionName(QStringLiteral("nk-notifications-%1").arg(g_counter.fetchAndAddOrdered(1))) {}

UserNotifications::~UserNotifications() {
    close();
    QDBusConnection::disconnectFromBus(m_connectionName);
}

bool UserNotifications::deliver(const QString& title, const QString& body) {
    QDBusConnection bus(m_connectionName);
    if (!bus.isConnected()) {
        const QString address = existingSessionBusAddress();
        if (!address.isEmpty()) bus = QDBusConnection::connectToBus(address, m_connectionName);
        if (bus.isConnected())
            bus.connect(kService, kPath, kService, QStringLiteral("ActionInvoked"), this,
                        SLOT(actionInvoked(quint32, QString)));
    }
    if (bus.isConnected()) {
        QDBusMessage notify = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
        notify << QStringLiteral("netkorvel") << m_id << QString() << title << body
               << QStringList{QStringLiteral("default"), title} << QVariantMap() << int(-1);
        const QDBusMessage answer = bus.call(notify, QDBus::Block, kCallTimeoutMs);
        if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty()) {
            m_id = answer.arguments().first().toUInt();
            return true;
        }
    }
    QDBusConnection::disconnectFromBus(m_connectionName);
    if (g_reported.testAndSetOrdered(0, 1))
        nk::log::write(QStringLiteral("[notifications] no notification service; notices are not shown"));
    return false;
}

void UserNotifications::close() {
    if (m_id == 0) return;
    QDBusConnection bus(m_connectionName);
    if (bus.isConnected()) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("CloseNotification"));
        message << m_id;
        bus.call(message, QDBus::Block, kCallTimeoutMs);
    }
    m_id = 0;
}

void UserNotifications::actionInvoked(quint32 id, const QString&) {
    if (id != 0 && id == m_id) emit activated();
}

}  // namespace nk
