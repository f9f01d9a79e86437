#pragma once
// The video delegate of QNMeetingManager. Its operations follow the shape of
// VLBroadcastDelegate: optional, empty by default, named after the keywords
// of their event text (in the comment).

#include "bridge/VLWeakTarget.h"

#include <QStringList>
#include <QtGlobal>
#include <cstdint>
#include <memory>
#include <optional>

class QNMeetingManager;
class VLUserInfo;
class VLVideoFrame;
class VLVideoFrameRGB;

class VLBroadcastVideoDelegate : public VLWeakTarget {
public:
    using User = std::shared_ptr<VLUserInfo>;

    // "broadcastManager:didReceiveVideoModuleInitResult:"
    virtual void didReceiveVideoModuleInitResult(QNMeetingManager*, int8_t result) { Q_UNUSED(result); }
    // "broadcastManager:isCameraAvailable:"
    virtual void isCameraAvailable(QNMeetingManager*, bool available) { Q_UNUSED(available); }
    // "broadcastManagerDidActivateCamera:"
    virtual void didActivateCamera(QNMeetingManager*) {}
    // "broadcastManagerDidInactivateCamera:"
    virtual void didInactivateCamera(QNMeetingManager*) {}
    // "broadcastManager:didUserJoinVideo:"
    virtual void didUserJoinVideo(QNMeetingManager*, const User& user) { Q_UNUSED(user); }
    // "broadcastManager:didUserQuitVideo:"
    virtual void didUserQuitVideo(QNMeetingManager*, qint64 userID) { Q_UNUSED(userID); }
    // "broadcastManager:didSetVideo:active:"
    virtual void didSetVideoActive(QNMeetingManager*, const User& user, bool active) {
        Q_UNUSED(user);
        Q_UNUSED(active);
    }
    // "broadcastManager:didDisplayVideo:"
    virtual void didDisplayVideo(QNMeetingManager*, const User& user) { Q_UNUSED(user); }
    // "broadcastManager:didUndisplayVideo:"
    virtual void didUndisplayVideo(QNMeetingManager*, qint64 userID) { Q_UNUSED(userID); }
    // "broadcastManager:didVideoSyncDisplay:users:" user ids as decimal text
    virtual void didVideoSyncDisplayUsers(QNMeetingManager*, bool synchronised, const QStringList& users) {
        Q_UNUSED(synchronised);
        Q_UNUSED(users);
    }
    // "broadcastManagerDidStartCaptureVideo:" false refuses the capture
    // start; no answer (the default) starts it.
    virtual std::optional<bool> didStartCaptureVideo(QNMeetingManager*) { return std::nullopt; }
    // "broadcastManager:userID:renderVideoFrame:" on the main thread, from
    // the video renderer. The record is valid during the call only.
    virtual void userIDRenderVideoFrame(QNMeetingManager*, qint64 userID, const std::shared_ptr<VLVideoFrame>& frame) {
        Q_UNUSED(userID);
        Q_UNUSED(frame);
    }
    // "broadcastManager:userID:renderVideoFrameRGB:" likewise, converted.
    virtual void userIDRenderVideoFrameRGB(QNMeetingManager*, qint64 userID,
                                           const std::shared_ptr<VLVideoFrameRGB>& frame) {
        Q_UNUSED(userID);
        Q_UNUSED(frame);
    }
};
