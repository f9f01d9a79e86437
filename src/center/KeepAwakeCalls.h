#pragma once
// The keep-awake object of the application shell (QNScreenSaverHelper).
// Main thread only; the stand-in does nothing.

#include "platform/CallSlot.h"

class KeepAwakeCalls : public nk::CallSlot<KeepAwakeCalls> {
public:
    virtual ~KeepAwakeCalls() = default;
    // True keeps the display and the computer awake for the meeting.
    virtual void setIdleTimerDisabled(bool disabled) { (void)disabled; }
};
