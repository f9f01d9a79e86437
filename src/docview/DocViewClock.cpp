/*
 * Runs delayed calls on Qt single-shot timers, unless a test clock is installed, which current()
 * then hands out instead.
 */
#include "docview/DocViewClock.h"

#include "platform/DefaultModeTimer.h"

#include <QPointer>
#include <QTimer>
#include <cmath>

namespace {

class TimerClock final : public DocViewClock {
public:
    void after(QObject* context, double seconds, bool defaultModeOnly, Task task) override {
        if (!context || !task) return;
        // Negative delays become 0; the rest round to the nearest millisecond.
        const int msec = int(std::lround(std::max(0.0, seconds) * 1000));
        if (defaultModeOnly) {
            nk::DefaultModeTimer::singleShot(msec, context, std::move(task));
        } else {
            QTimer::singleShot(msec, context, std::move(task));
        }
    }
};

// Held without ownership, so it must be reset before the installed clock is destroyed.
DocViewClock* g_testClock = nullptr;

}  // namespace

DocViewClock& DocViewClock::current() {
    static TimerClock timers;
    return g_testClock ? *g_testClock : timers;
}

void DocViewClock::setForTests(DocViewClock* clock) { g_testClock = clock; }
