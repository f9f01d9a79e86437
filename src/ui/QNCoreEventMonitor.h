#pragma once
// The application-wide mouse-up monitor: a control that draws itself
// pressed registers on mouse-down and, on the next left mouse-up anywhere in
// the application, gets mouseUp with that event, once per registration.
// It is an application event filter that sees each release before the
// widget does. Registrations are weak (QPointer): Qt widgets are owned by
// their parents, so a control destroyed while registered is skipped rather
// than kept alive. A release outside our windows still reaches us, since Qt
// grabs the pointer for the widget that took the press. Main thread.

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRecursiveMutex>

class QMouseEvent;

class QNCoreEventMonitor : public QObject {
    Q_OBJECT

public:
    static QNCoreEventMonitor* sharedInstance();

    // Appends (no duplicate test); null is ignored.
    void addMonitorObject(QObject* object);
    // Removes every entry of the object; null is ignored.
    void removeMonitorObject(QObject* object);
    // Delivers a left mouse-up to a copy of the list, emptied first, so a
    // receiver may register again (for the next release) or unregister.
    void monitorForEventsMatching(QMouseEvent* event);
    int count() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QNCoreEventMonitor();

    mutable QRecursiveMutex m_lock;
    QList<QPointer<QObject>> m_lists;
    // One release reaches the filter once per receiver (the window, the
    // widget, its parents): only the first copy is delivered.
    quint64 m_lastTimestamp = 0;
    QPointF m_lastPosition;
    bool m_hasLast = false;
};
