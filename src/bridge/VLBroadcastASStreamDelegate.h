#pragma once
// The desktop-share stream delegate of QNMeetingManager. Its operations
// follow the shape of VLBroadcastDelegate: optional, empty by default, named
// after the keywords of their event text (in the comment). The frame
// operations are called on the main thread by the desktop-share renderer.

#include "bridge/VLWeakTarget.h"

#include <QtGlobal>
#include <cstdint>
#include <memory>

class QImage;
class QNMeetingManager;
class VLVideoFrame;
class VLVideoFrameRGB;

class VLBroadcastASStreamDelegate : public VLWeakTarget {
public:
    // "broadcastManager:didReceiveDesktopShareModuleInitResult:"
    virtual void didReceiveDesktopShareModuleInitResult(QNMeetingManager*, int8_t result) { Q_UNUSED(result); }
    // "broadcastManager:didActivateDesktopShare:" another participant shares
    virtual void didActivateDesktopShare(QNMeetingManager*, qint64 userID) { Q_UNUSED(userID); }
    // "broadcastManagerDidInactivateDesktopShare:"
    virtual void didInactivateDesktopShare(QNMeetingManager*) {}
    // "broadcastManager:renderDesktopShareFrame:"
    virtual void renderDesktopShareFrame(QNMeetingManager*, const QImage& image) { Q_UNUSED(image); }
    // "broadcastManager:renderDesktopShareFrameYUV:"
    virtual void renderDesktopShareFrameYUV(QNMeetingManager*, const std::shared_ptr<VLVideoFrame>& frame) {
        Q_UNUSED(frame);
    }
    // "broadcastManager:renderDesktopShareFrameRGB:"
    virtual void renderDesktopShareFrameRGB(QNMeetingManager*, const std::shared_ptr<VLVideoFrameRGB>& frame) {
        Q_UNUSED(frame);
    }
};
