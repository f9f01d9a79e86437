/*
 * Feeds left mouse releases to the objects registered for them, through an event filter on the
 * application object. eventFilter drops repeated copies of a release and passes the first one to
 * monitorForEventsMatching, which drains the list and calls mouseUp on each live object's
 * responder. The mutex guards changes to the list and is not held while receivers run.
 */
#include "QNCoreEventMonitor.h"

#include "platform/TestReset.h"
#include "ui/QNResponder.h"

#include <QCoreApplication>
#include <QMouseEvent>

QNCoreEventMonitor* QNCoreEventMonitor::sharedInstance() {
    static QNCoreEventMonitor* instance = new QNCoreEventMonitor();
    static const bool registered = (nk::addTestReset("QNCoreEventMonitor", nk::TestResetKind::Singleton,
                                                     [] {
                                                         // The reset empties the state but keeps the
                                                         // instance, so the installed event filter goes on
                                                         // working.
                                                         QMutexLocker lock(&instance->m_lock);
                                                         instance->m_lists.clear();
                                                         instance->m_hasLast = false;
                                                     }),
                                    true);
    (void)registered;
    return instance;
}

QNCoreEventMonitor::QNCoreEventMonitor() {
    // The application object must exist before the first sharedInstance call: this constructor
    // runs once and nowhere else installs the filter.
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

void QNCoreEventMonitor::addMonitorObject(QObject* object) {
    if (!object) return;
    QMutexLocker lock(&m_lock);
    m_lists.append(object);
}

void QNCoreEventMonitor::removeMonitorObject(QObject* object) {
    if (!object) return;
    QMutexLocker lock(&m_lock);
    m_lists.removeIf([object](const QPointer<QObject>& p) { return p.data() == object; });
}

int QNCoreEventMonitor::count() const {
    QMutexLocker lock(&m_lock);
    return int(m_lists.size());
}

void QNCoreEventMonitor::monitorForEventsMatching(QMouseEvent* event) {
    if (m_lists.isEmpty() || !event) return;
    if (event->type() != QEvent::MouseButtonRelease || event->button() != Qt::LeftButton) return;
    QList<QPointer<QObject>> copy;
    {
        QMutexLocker lock(&m_lock);
        // The swap leaves m_lists empty, so an object that registers again from its mouseUp lands
        // in the new list and is not visited by the loop below.
        copy.swap(m_lists);
    }
    for (const QPointer<QObject>& object : copy) {
        // An earlier receiver in this loop may have destroyed this one.
        if (!object) continue;
        if (QNResponder* r = QNResponder::responderOf(object.data())) r->mouseUp(event);
    }
}

bool QNCoreEventMonitor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        const bool repeat = m_hasLast && me->timestamp() == m_lastTimestamp && me->globalPosition() == m_lastPosition;
        if (!repeat) {
            m_hasLast = true;
            m_lastTimestamp = me->timestamp();
            m_lastPosition = me->globalPosition();
            monitorForEventsMatching(me);
        }
    }
    return QObject::eventFilter(watched, event);
}
