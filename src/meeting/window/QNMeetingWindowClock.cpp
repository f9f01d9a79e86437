#include "meeting/window/QNMeetingWindowClock.h"

#include "platform/ModalDepth.h"
#include "ui/QNCoreAnimation.h"

#include <QHash>
#include <QPointer>
#include <QTimer>

namespace {

class TimerClock : public QNMeetingWindowClock {
public:
    quint64 after(QObject* context, double seconds, Mode mode, Task task) override {
        const quint64 id = ++m_next;
        auto* timer = new QTimer();
        timer->setSingleShot(true);
        timer->setInterval(int(seconds * 1000.0 + 0.5));
        QPointer<QObject> guard(context);
        const bool guarded = context != nullptr;
        QObject::connect(timer, &QTimer::timeout, timer, [this, id, timer, task, guard, guarded, mode]() {
            if (mode == Mode::Default && nk::ModalDepth::instance()->isModal()) {
                // Waits for the modal loop or menu to end.
                QObject::connect(nk::ModalDepth::instance(), &nk::ModalDepth::returnedToDefault, timer,
                                 [timer] { timer->start(0); }, Qt::SingleShotConnection);
                return;
            }
            m_timers.remove(id);
            timer->deleteLater();
            if (guarded && !guard) return;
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

QNMeetingWindowClock* g_override = nullptr;

}  // namespace

QNMeetingWindowClock& QNMeetingWindowClock::current() {
    static TimerClock defaultClock;
    return g_override ? *g_override : defaultClock;
}

void QNMeetingWindowClock::setForTests(QNMeetingWindowClock* clock) { g_override = clock; }
