/*
 * Both static entry points lead to schedule(), which hands the closure to the current nk::Clock
 * together with a context object. Without a context from the caller, the current thread's own one
 * is used.
 */
#include "QNTimerUtility.h"

#include "platform/Clock.h"
#include "platform/TestReset.h"
#include "platform/ThreadContext.h"

#include <QtMath>
#include <cmath>
#include <limits>

QNTimerUtility* QNTimerUtility::sharedInstance() {
    static QNTimerUtility* instance = new QNTimerUtility;
    // Its timers are owned by their context objects, so it keeps nothing to reset.
    static const bool resettable = (nk::addTestReset("QNTimerUtility", nk::TestResetKind::Singleton, [] {}), true);
    (void)resettable;
    return instance;
}

void QNTimerUtility::performBlockOnCallThread(Block block, double delaySeconds) {
    sharedInstance()->schedule(std::move(block), delaySeconds, nk::currentThreadContext());
}

void QNTimerUtility::performBlockOnCallThread(Block block, double delaySeconds, QObject* context) {
    sharedInstance()->schedule(std::move(block), delaySeconds, context ? context : nk::currentThreadContext());
}

void QNTimerUtility::schedule(Block block, double delaySeconds, QObject* context) {
    if (!block || !context) return;
    // A NaN or infinite delay counts as 0. Otherwise 0.25 s becomes 250 ms, a negative delay 0,
    // and one beyond the int range is held at its maximum.
    double ms = std::isfinite(delaySeconds) ? delaySeconds * 1000.0 : 0.0;
    ms = qBound(0.0, ms, double(std::numeric_limits<int>::max()));
    nk::Clock::current().after(qRound(ms), context, std::move(block));
}
