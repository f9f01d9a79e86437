#pragma once
// User notifications: the desktop's notification service over the session
// bus (org.freedesktop.Notifications). At most one notice of ours is on
// screen: a new one replaces it (replaces_id) and close() takes it away.
// Main thread; each call may block on the bus for up to two seconds.

#include <QObject>
#include <QString>

namespace nk {

class UserNotifications : public QObject {
    Q_OBJECT

public:
    UserNotifications();
    ~UserNotifications() override;

    // Shows the notice in place of the one shown before; false without a
    // service (logged once per process).
    bool deliver(const QString& title, const QString& body);
    // Takes the notice shown last away; nothing when none is shown.
    void close();
    quint32 shownId() const { return m_id; }

signals:
    // The user clicked the notice shown last.
    void activated();

private slots:
    void actionInvoked(quint32 id, const QString& action);

private:
    QString m_connectionName;
    quint32 m_id = 0;
};

}  // namespace nk
