#pragma once
// What the desktop-share family asks of the multi-view area: its show-mode
// bits, read and written as a plain value (bit 0x8: a desktop share began).
// Main thread, like the engine's events.

#include "platform/CallSlot.h"

#include <QtGlobal>

class MultiViewCalls : public nk::CallSlot<MultiViewCalls> {
public:
    enum : qint64 { kShowModeDesktopShareBegun = 0x8 };

    virtual ~MultiViewCalls() = default;

    virtual qint64 viewShowMode() { return 0; }
    virtual void setViewShowMode(qint64 mode) { (void)mode; }
};
