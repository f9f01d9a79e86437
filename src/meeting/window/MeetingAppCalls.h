#pragma once
// What the main meeting window asks of the application delegate
// (QNAppDelegate, installed at start-up): end the application, open the
// user guide, show the about window. Main thread only; the stand-in ends
// the application through the event dispatch and shows nothing.

#include "platform/CallSlot.h"

class MeetingAppCalls : public nk::CallSlot<MeetingAppCalls> {
public:
    virtual ~MeetingAppCalls() = default;
    virtual void invokeTerminateApplictaion();
    virtual void showHelp() {}
    virtual void orderFrontStandardAboutPanel() {}
};
