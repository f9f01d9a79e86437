#pragma once
// Keeps the display and the computer awake during a meeting: the state center
// switches it on when a join succeeds and off when I leave. The desktop's
// inhibit service does the work (platform/KeepAwake.h); no input of other
// programs is watched and no pointer movement is faked. Main thread.

#include "center/KeepAwakeCalls.h"
#include "platform/KeepAwake.h"

class QNScreenSaverHelper final : public KeepAwakeCalls {
public:
    static QNScreenSaverHelper* sharedInstance();

    // True asks the desktop to inhibit idle and suspend; false gives it back.
    // Switching on twice holds one inhibition.
    void setIdleTimerDisabled(bool disabled) override;
    bool isIdleTimerDisabled() const { return m_idleTimerDisabled; }
    // Whether the desktop holds an inhibition for us (false without a service).
    bool isInhibited() const { return m_keepAwake.isInhibited(); }

private:
    QNScreenSaverHelper() = default;

    bool m_idleTimerDisabled = false;
    nk::KeepAwake m_keepAwake;
};
