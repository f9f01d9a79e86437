/*
 * Keeps the display and the computer awake by asking desktop services over D-Bus to hold an
 * inhibition. inhibit() opens a bus connection of its own, tries the portal, the screen saver and
 * the GNOME session manager in that order, and records in State which one accepted and what is
 * needed to undo it. release() reads that record to send the matching call, closes the connection
 * and clears the record. A non-empty heldBy is the sole mark of being inhibited.
 */
#include "KeepAwake.h"

#include "platform/Log.h"
#include "platform/SessionBus.h"

#include <QAtomicInt>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QVariantMap>

namespace nk {

namespace {

// Applies to each call: with the portal, both screen saver paths and GNOME all timing out,
// inhibit() blocks for about 8 seconds.
constexpr int kCallTimeoutMs = 2000;
// Inhibit flags of the portal: 4 suspend, 8 idle.
constexpr uint kPortalFlags = 4 | 8;
// Inhibit flags of the GNOME session manager: 4 suspend, 8 idle.
constexpr uint kGnomeFlags = 4 | 8;

// Numbers the connection names, since Qt keeps D-Bus connections by name for the whole process.
QAtomicInt g_connectionCounter;
QAtomicInt g_reportedUnavailable;

void reportUnavailableOnce(const QString& why) {
    // The swap from 0 to 1 succeeds for one caller only, so repeated failures log a single line.
    if (g_reportedUnavailable.testAndSetOrdered(0, 1))
        nk::log::write(QStringLiteral("[keep-awake] no inhibit service: %1; the display may sleep during a meeting")
                           .arg(why));
}

QDBusMessage call(QDBusConnection& bus, QDBusMessage message) {
    return bus.call(message, QDBus::Block, kCallTimeoutMs);
}

}  // namespace

// What release() needs: portalRequest for the portal, cookie for the other two, and saverPath for
// the screen saver. A cookie of 0 still counts as held.
struct KeepAwake::State {
    QString connectionName;
    QString heldBy;
    uint cookie = 0;
    QString saverPath;
    QString portalRequest;
};

KeepAwake::KeepAwake() : m_state(std::make_unique<State>()) {}

KeepAwake::~KeepAwake() { release(); }

bool KeepAwake::isInhibited() const { return !m_state->heldBy.isEmpty(); }

QString KeepAwake::heldBy() const { return m_state->heldBy; }

bool KeepAwake::inhibit(const QString& reason) {
    if (isInhibited()) return true;
    const QString name = QStringLiteral("nk-keep-awake-%1").arg(g_connectionCounter.fetchAndAddOrdered(1));
    const QString address = existingSessionBusAddress();
    if (address.isEmpty()) {
        reportUnavailableOnce(QStringLiteral("no session bus"));
        return false;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(address, name);
    if (!bus.isConnected()) {
        const QString why = bus.lastError().message();
        QDBusConnection::disconnectFromBus(name);
        reportUnavailableOnce(why.isEmpty() ? QStringLiteral("no session bus") : why);
        return false;
    }
    const QString app = QStringLiteral("netkorvel");

    QDBusMessage portal = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Inhibit"), QStringLiteral("Inhibit"));
    // The argument types form the D-Bus signature, so the flags must stay an unsigned int.
    portal << QString() << kPortalFlags << QVariantMap{{QStringLiteral("reason"), reason}};
    QDBusMessage answer = call(bus, portal);
    // An error or a time-out is not a ReplyMessage and leads on to the next service.
    if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty()) {
        // The portal answers with the path of a request object; release() calls Close on that
        // object.
        m_state->portalRequest = answer.arguments().first().value<QDBusObjectPath>().path();
        m_state->heldBy = QStringLiteral("portal");
    }

    if (!isInhibited()) {
        for (const QString& path : {QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("/ScreenSaver")}) {
            QDBusMessage saver = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"), path,
                                                                QStringLiteral("org.freedesktop.ScreenSaver"),
                                                                QStringLiteral("Inhibit"));
            saver << app << reason;
            answer = call(bus, saver);
            if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty()) {
                m_state->cookie = answer.arguments().first().toUInt();
                m_state->heldBy = QStringLiteral("screensaver");
                // The path that answered is kept, because release() must address the same one.
                m_state->saverPath = path;
                break;
            }
        }
    }

    if (!isInhibited()) {
        QDBusMessage gnome = QDBusMessage::createMethodCall(
            QStringLiteral("org.gnome.SessionManager"), QStringLiteral("/org/gnome/SessionManager"),
            QStringLiteral("org.gnome.SessionManager"), QStringLiteral("Inhibit"));
        gnome << app << uint(0) << reason << kGnomeFlags;
        answer = call(bus, gnome);
        if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty()) {
            m_state->cookie = answer.arguments().first().toUInt();
            m_state->heldBy = QStringLiteral("gnome");
        }
    }

    if (!isInhibited()) {
        QDBusConnection::disconnectFromBus(name);
        // answer still holds the last reply, so the log names GNOME's error rather than the
        // portal's.
        reportUnavailableOnce(answer.errorMessage().isEmpty() ? QStringLiteral("no service answered")
                                                              : answer.errorMessage());
        return false;
    }
    m_state->connectionName = name;
    nk::log::write(QStringLiteral("[keep-awake] inhibited through %1").arg(m_state->heldBy));
    return true;
}

void KeepAwake::release() {
    if (!isInhibited()) return;
    // Looks up the open connection by its name; no new one is made. If it has been lost, nothing
    // is sent and only the local clean-up remains.
    QDBusConnection bus(m_state->connectionName);
    if (bus.isConnected()) {
        QDBusMessage message;
        if (m_state->heldBy == QLatin1String("portal")) {
            message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                                                     m_state->portalRequest,
                                                     QStringLiteral("org.freedesktop.portal.Request"),
                                                     QStringLiteral("Close"));
        } else if (m_state->heldBy == QLatin1String("screensaver")) {
            message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"), m_state->saverPath,
                                                     QStringLiteral("org.freedesktop.ScreenSaver"),
                                                     QStringLiteral("UnInhibit"));
            message << m_state->cookie;
        } else {
            // Spelled "Uninhibit" here but "UnInhibit" for the screen saver; D-Bus method names
            // are case-sensitive.
            message = QDBusMessage::createMethodCall(
                QStringLiteral("org.gnome.SessionManager"), QStringLiteral("/org/gnome/SessionManager"),
                QStringLiteral("org.gnome.SessionManager"), QStringLiteral("Uninhibit"));
            message << m_state->cookie;
        }
        // The reply is ignored: closing the connection below gives up the inhibition in any case.
        call(bus, message);
    }
    QDBusConnection::disconnectFromBus(m_state->connectionName);
    // Logged before the reset below empties heldBy.
    nk::log::write(QStringLiteral("[keep-awake] released (%1)").arg(m_state->heldBy));
    *m_state = State();
}

}  // namespace nk
