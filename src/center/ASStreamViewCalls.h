#pragma once
// The floating strip shown while I share my desktop (QNMeetingASStreamView),
// as the leave sequence presses its stop button. Main thread only.

class QObject;

class ASStreamViewCalls {
public:
    virtual ~ASStreamViewCalls() = default;
    virtual QObject* stopButton() = 0;
    // Stops a running share; on failure shows its banner, otherwise closes
    // the strip and brings the main meeting window to the front.
    virtual void sharedStopButtonDidPressed(QObject* button) = 0;
};
