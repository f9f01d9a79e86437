#pragma once
// What the state center asks of the desktop-share capture engine
// (QNDesktopEngine). Main thread only; the stand-in answers false.

#include "platform/CallSlot.h"

class DesktopEngineCalls : public nk::CallSlot<DesktopEngineCalls> {
public:
    virtual ~DesktopEngineCalls() = default;
    // True while a desktop share runs.
    virtual bool isBegin() { return false; }
    // Ends the engine's desktop share and the capture.
    virtual bool stopCaptureASStream() { return false; }
};
