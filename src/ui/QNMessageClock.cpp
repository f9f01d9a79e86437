#include "QNMessageClock.h"

#include "platform/Clock.h"
#include "ui/QNCoreAnimation.h"

namespace {

// The client's clock (nk::Clock): under a test's ManualClock the changes of
// an animation apply at once and its completion comes after its duration.
class TimerClock : public QNMessageClock {
public:
    quint64 after(QObject* context, double seconds, Task task) override {
        const double ms = seconds > 0 ? qMin(seconds * 1000.0 + 0.5, 2147483647.0) : 0.0;
        return nk::Clock::current().after(int(ms), context, std::move(task));
    }
    void cancel(quint64 id) override { nk::Clock::current().cancel(id); }
    void animate(double seconds, Task changes, Task completion) override {
        if (!nk::Clock::isManual()) {
            QNCoreAnimation::runAnimationWithDuration(seconds, changes, completion);
            return;
        }
        if (changes) changes();
        if (completion) after(nullptr, seconds, std::move(completion));
    }
};

QNMessageClock* g_override = nullptr;

}  // namespace

QNMessageClock& QNMessageClock::current() {
    static TimerClock defaultClock;
    return g_override ? *g_override : defaultClock;
}

void QNMessageClock::setForTests(QNMessageClock* clock) { g_override = clock; }
