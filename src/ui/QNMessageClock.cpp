#include "QNMessageClock.h"

#include "ui/QNCoreAnimation.h"

#include <QHash>
#include <QPointer>
#include <QTimer>

namespace {

class TimerClock : public QNMessageClock {
public:
    quint64 after(QObject* context, double seconds, Task task) override {
        const quint64 id = ++m_next;
        auto* timer = new QTimer(context);
        timer->setSingleShot(true);
        timer->setInterval(int(seconds * 1000.0 + 0.5));
        QObject::connect(timer, &QTimer::timeout, timer, [this, id, timer, task]() {
            m_timers.remove(id);
            timer->deleteLater();
            task();
        });
        m_timers.insert(id, timer);
        timer->start();
        return id;
    }
    void cancel(quint64 id) override {
        if (QPointer<QTimer> timer = m_timers.take(id)) {
            timer->stop();
            timer->deleteLater();
        }
    }
    void animate(double seconds, Task changes, Task completion) override {
        QNCoreAnimation::runAnimationWithDuration(seconds, changes, completion);
    }

private:
    quint64 m_next = 0;
    QHash<quint64, QPointer<QTimer>> m_timers;
};

QNMessageClock* g_override = nullptr;

}  // namespace

QNMessageClock& QNMessageClock::current() {
    static TimerClock defaultClock;
    return g_override ? *g_override : defaultClock;
}

void QNMessageClock::setForTests(QNMessageClock* clock) { g_override = clock; }
