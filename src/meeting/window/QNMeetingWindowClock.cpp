#include "meeting/window/QNMeetingWindowClock.h"

#include "platform/Clock.h"
#include "platform/ModalDepth.h"
#include "ui/QNCoreAnimation.h"

#include <QPointer>
#include <QSet>

#include <memory>

namespace {

// On the client's clock (nk::Clock), so that a test's nk::ManualClock moves
// the window's timed rules on too; under it an animation's changes apply at
// once and its completion comes after its duration.
class TimerClock : public QNMeetingWindowClock {
public:
    quint64 after(QObject* context, double seconds, Mode mode, Task task) override {
        const double ms = seconds > 0 ? qMin(seconds * 1000.0 + 0.5, 2147483647.0) : 0.0;
        QPointer<QObject> guard(context);
        const bool guarded = context != nullptr;
        Task run = [guard, guarded, task = std::move(task)] {
            if (!guarded || guard) task();
        };
        auto id = std::make_shared<quint64>(0);
        *id = nk::Clock::current().after(int(ms), nullptr, [this, id, mode, run] { due(*id, mode, run); });
        m_live.insert(*id);
        return *id;
    }
    void cancel(quint64 id) override {
        m_live.remove(id);
        nk::Clock::current().cancel(id);
    }
    void animate(double seconds, Task changes, Task completion) override {
        if (!nk::Clock::isManual()) {
            QNCoreAnimation::runAnimationWithDuration(seconds, changes, completion);
            return;
        }
        if (changes) changes();
        if (completion) after(nullptr, seconds, Mode::Common, std::move(completion));
    }

private:
    void due(quint64 id, Mode mode, const Task& run) {
        if (!m_live.contains(id)) return;
        if (mode == Mode::Default && nk::ModalDepth::instance()->isModal()) {
            // Waits for the modal loop or menu to end, then comes due again
            // on a later turn, once the closing dialog has unwound.
            QObject::connect(
                nk::ModalDepth::instance(), &nk::ModalDepth::returnedToDefault, nk::ModalDepth::instance(),
                [this, id, mode, run] { nk::Clock::current().after(0, nullptr, [this, id, mode, run] { due(id, mode, run); }); },
                Qt::SingleShotConnection);
            return;
        }
        m_live.remove(id);
        run();
    }

    QSet<quint64> m_live;  // the calls neither run nor cancelled
};

QNMeetingWindowClock* g_override = nullptr;

}  // namespace

QNMeetingWindowClock& QNMeetingWindowClock::current() {
    static TimerClock defaultClock;
    return g_override ? *g_override : defaultClock;
}

void QNMeetingWindowClock::setForTests(QNMeetingWindowClock* clock) { g_override = clock; }
