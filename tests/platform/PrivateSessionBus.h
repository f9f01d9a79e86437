#pragma once
// A session bus of the test's own (dbus-daemon), named in
// DBUS_SESSION_BUS_ADDRESS while it runs, and a thread on which stand-in
// services answer, so that the client's blocking calls get their replies.

#include "TestSupport.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QThread>

class PrivateSessionBus {
public:
    PrivateSessionBus() : m_saved(qgetenv("DBUS_SESSION_BUS_ADDRESS")) {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (m_daemon.waitForStarted() && nk::test::waitFor([&] { return m_daemon.canReadLine(); }))
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    }
    ~PrivateSessionBus() {
        if (m_thread.isRunning()) {
            QDBusConnection::disconnectFromBus(QStringLiteral("stand-in-service"));
            m_thread.quit();
            m_thread.wait();
        }
        m_daemon.kill();
        m_daemon.waitForFinished();
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_saved);
    }
    bool running() const { return !m_address.isEmpty(); }
    QString address() const { return m_address; }

    // Serves `object` under `service` at `path` from the service thread.
    bool serve(QObject* object, const QString& service, const QString& path, const QString& interface,
               QDBusConnection::RegisterOptions options = QDBusConnection::ExportAllSlots) {
        object->moveToThread(&m_thread);
        m_thread.start();
        QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("stand-in-service"));
        return bus.isConnected() &&
               bus.registerObject(path, interface, object, options) &&
               bus.registerService(service);
    }

    // Sends a signal of the stand-in service.
    bool emitSignal(const QString& path, const QString& interface, const QString& name, const QVariantList& args) {
        QDBusMessage message = QDBusMessage::createSignal(path, interface, name);
        message.setArguments(args);
        return QDBusConnection(QStringLiteral("stand-in-service")).send(message);
    }

private:
    QByteArray m_saved;
    QProcess m_daemon;
    QString m_address;
    QThread m_thread;
};
