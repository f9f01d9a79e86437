// Desktop-share events of other participants: at most one share is shown,
// and its pictures go to the main view controller by reference.

#include "bridge/QNMeetingManager.h"
#include "center/QNCoreUtility.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "dispatch/QNNotificationNames.h"
#include "platform/NotificationCenter.h"

#include <QImage>

void QNMeetingDelegate::didReceiveDesktopShareModuleInitResult(QNMeetingManager*, int8_t result) {
    // Stored in the callback itself; the queued part only announces the result.
    QNMeetingCenter::sharedInstance()->setModuleInitASStream(result != 0);
    queueEvent(
        [result](QNMeetingCenter*) {
            return QVariantMap{{QStringLiteral("result"), QNCoreUtility::stringForLongLong(result)}};
        },
        nk::notificationName<QNNotificationName::didReceiveDesktopShareModuleInitResult>());
}

void QNMeetingDelegate::didActivateDesktopShare(QNMeetingManager*, qint64 userID) {
    QPointer<QNMeetingDelegate> weak(this);
    // Only the view controller call depends on the delegate. If it is gone, the share is still
    // recorded, displayed and posted.
    m_delegateQueue->callInDispatchQueue([weak, userID] {
        QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
        QNMeetingManager* manager = center->broadcastManager();
        // Ends the recorded share before the new one starts, which keeps it to one at a time. With
        // 7 shown and 9 starting, the recorded ID goes 7, 0, 9, with undisplayVideo(7) and then
        // displayVideo(9). The same user starting again is also taken down and displayed anew.
        if (const qint64 previous = center->activeDesktopShareUserID()) {
            center->setActiveDesktopShareUserID(0);
            if (manager) manager->undisplayVideo(previous);
        }
        // Recorded before displayVideo, because handOverShare drops pictures while the recorded ID
        // is 0; the other order could lose the first ones.
        center->setActiveDesktopShareUserID(userID);
        if (manager) manager->displayVideo(userID);
        if (weak)
            if (MeetingViewControllerCalls* controller = weak->meetingViewController())
                controller->didActivateDesktopShare(userID);
        post(nk::notificationName<QNNotificationName::didActivateDesktopShare>(),
             QVariantMap{{QStringLiteral("userID"), QNCoreUtility::stringForLongLong(userID)}});
    });
}

void QNMeetingDelegate::didInactivateDesktopShare(QNMeetingManager*) {
    QPointer<QNMeetingDelegate> weak(this);
    m_delegateQueue->callInDispatchQueue([weak] {
        QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
        // The event names no user, so the ID is read before it is reset and then used for the
        // video call, the controller and the payload.
        const qint64 oldUserID = center->activeDesktopShareUserID();
        if (oldUserID != 0) {
            center->setActiveDesktopShareUserID(0);
            if (QNMeetingManager* manager = center->broadcastManager()) manager->undisplayVideo(oldUserID);
            if (weak)
                if (MeetingViewControllerCalls* controller = weak->meetingViewController())
                    controller->didInactivateDesktopShare(oldUserID);
        }
        // Posted even if no share was recorded; observers then get "0" as the old user ID, while
        // the video and controller calls are skipped.
        post(nk::notificationName<QNNotificationName::didInactivateDesktopShare>(),
             QVariantMap{{QStringLiteral("oldUserID"), QNCoreUtility::stringForLongLong(oldUserID)}});
    });
}

namespace {

// Hands `picture` to the share's receiving operation; dropped while no share
// is recorded or no main view controller exists.
template <class Picture>
void handOverShare(QNMeetingDelegate* self, const Picture& picture) {
    // Read at hand-over, not when the picture arrived, so a picture is credited to the share
    // recorded at that moment.
    const qint64 userID = QNMeetingCenter::sharedInstance()->activeDesktopShareUserID();
    if (userID == 0) return;
    if (MeetingViewControllerCalls* controller = self->meetingViewController())
        controller->didRenderDesktopShare(userID, picture);
}

}  // namespace

void QNMeetingDelegate::renderDesktopShareFrame(QNMeetingManager*, const QImage& image) {
    // Capturing the QImage by value shares its pixel data instead of copying it, and keeps that
    // data alive for the closure.
    onMainThreadNow([image](QNMeetingDelegate* self) { handOverShare(self, image); });
}

void QNMeetingDelegate::renderDesktopShareFrameYUV(QNMeetingManager*, const std::shared_ptr<VLVideoFrame>& frame) {
    // The captured shared pointer keeps the frame alive until the closure is done with it. The
    // frame's type picks the matching didRenderDesktopShare overload.
    onMainThreadNow([frame](QNMeetingDelegate* self) { handOverShare(self, frame); });
}

void QNMeetingDelegate::renderDesktopShareFrameRGB(QNMeetingManager*, const std::shared_ptr<VLVideoFrameRGB>& frame) {
    onMainThreadNow([frame](QNMeetingDelegate* self) { handOverShare(self, frame); });
}
