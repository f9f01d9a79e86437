/*
 * Passes the keep-awake switch of one process-wide helper on to the desktop inhibition and
 * remembers what was asked for.
 */
#include "QNScreenSaverHelper.h"

#include "platform/TestReset.h"

QNScreenSaverHelper* QNScreenSaverHelper::sharedInstance() {
    static QNScreenSaverHelper* helper = new QNScreenSaverHelper;  // lives for the process
    static const bool resettable = (nk::addTestReset("QNScreenSaverHelper", nk::TestResetKind::Singleton,
                                                     [] { helper->setIdleTimerDisabled(false); }),
                                    true);
    (void)resettable;
    return helper;
}

void QNScreenSaverHelper::setIdleTimerDisabled(bool disabled) {
    // Records the request, not the outcome: without an inhibit service this is true while
    // isInhibited() stays false.
    m_idleTimerDisabled = disabled;
    if (disabled)
        m_keepAwake.inhibit(QStringLiteral("会议进行中"));
    else
        m_keepAwake.release();
}
