#pragma once
// The desktop-share family of QNMeetingManager: the wrappers of engine slots
// 120 to 122 and the handlers of the desktop-share sink. My own share is
// handed to the desktop-capture engine; another participant's share goes to
// the stream delegate, the multi-view area and the desktop-share renderer.

#include "bridge/ASDelegate.h"
#include "bridge/QNMeetingManagerFamily.h"
#include "bridge/VLBroadcastASStreamDelegate.h"

#include <LqRoutine/IAsEvent.h>

#include <memory>
#include <string>

class QNMeetingManagerDesktopShare : public virtual QNMeetingManagerFamily {
public:
    virtual VLBroadcastASStreamDelegate* streamDelegate() const = 0;
    virtual std::shared_ptr<ASDelegate> asController() const = 0;

    // Wrappers: false without an engine object.
    bool AsBegin();  // passes false
    bool AsBegin(bool flag);
    bool AsEnd();
    // The engine's answer, so that a refusal does not read as success.
    bool AsForceKey();

    // Handlers, called by the desktop-share sink.
    void OnAsJoinConfirm(int8_t result);
    void OnAsBegin(int64_t userId);
    void OnAsData(const uint8_t* data, uint32_t dataLen, int32_t width, int32_t height);
    // Runs whichever share ended, mine or another participant's.
    void OnAsEnd();
    int32_t OnAsQueryFps();
    // Not called by the sink, which answers capture requests itself: the raw
    // observer's answer, or false.
    bool OnAsCaptureData(std::string& data, int32_t& width, int32_t& height);
};
