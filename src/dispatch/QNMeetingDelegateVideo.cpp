// Video events: camera state, ordinary and live-on-demand video joins and
// quits, and the hand-over of received frames to the main view controller.

#include "bridge/QNMeetingManager.h"
#include "center/QNCoreUtility.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "dispatch/QNNotificationNames.h"
#include "platform/DefaultModeTimer.h"
#include "platform/Log.h"
#include "platform/MainDispatcher.h"
#include "platform/NotificationCenter.h"
#include "records/VLUserInfo.h"

namespace {

// IDs become list keys and notification values through this one conversion; insert, contains and
// remove must all use it, or entries would not be found again.
QString dec(qint64 value) { return QNCoreUtility::stringForLongLong(value); }
QString flag(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

// On the main thread f runs before this returns, and so ahead of blocks still waiting in the
// queue. From another thread it is queued and skipped if the delegate is gone by then.
void QNMeetingDelegate::onMainThreadNow(std::function<void(QNMeetingDelegate*)> f) {
    if (nk::MainDispatcher::isMainThread()) {
        f(this);
        return;
    }
    QPointer<QNMeetingDelegate> weak(this);
    m_delegateQueue->callInDispatchQueue([weak, f = std::move(f)] {
        if (weak) f(weak.data());
    });
}

// Runs after each join and quit. The controller is looked up when the timer fires, not when it is
// set, as it may have changed or gone in between. Calls are not merged: two joins in a row set two
// timers.
void QNMeetingDelegate::scheduleVideoItemPlayModeReset() {
    QPointer<QNMeetingDelegate> weak(this);
    nk::DefaultModeTimer::singleShot(50, m_videoTimerContext.get(), [weak] {
        if (!weak) return;
        if (MeetingViewControllerCalls* controller = weak->meetingViewController()) controller->resetVideoItemPlayMode();
    });
}

// The view, the toolbar and the item may each be missing; the message is then dropped without a
// trace.
void QNMeetingDelegate::showToolbarVideoPopover(const QString& text) {
    MeetingContentViewCalls* view = meetingView();
    LeftToolbarCalls* toolbar = view ? view->leftToolbar() : nullptr;
    ToolbarItemCalls* item = toolbar ? toolbar->toolVideo() : nullptr;
    if (item) item->showDismissPopoverNormalMessage(text, 1);
}

void QNMeetingDelegate::didReceiveVideoModuleInitResult(QNMeetingManager*, int8_t result) {
    // The center is set at once on the calling thread, ahead of the queued notification. Any
    // non-zero result counts as true, while the notification carries the number itself: -1 sets
    // true and is sent as "-1".
    QNMeetingCenter::sharedInstance()->setModuleInitVideo(result != 0);
    queueEvent([result](QNMeetingCenter*) { return QVariantMap{{QStringLiteral("result"), dec(result)}}; },
               nk::notificationName<QNNotificationName::didReceiveVideoModuleInitResult>());
}

void QNMeetingDelegate::isCameraAvailable(QNMeetingManager*, bool available) {
    // Also set at once, so code that reads the center may see the new value before the
    // notification arrives.
    QNMeetingCenter::sharedInstance()->setMyCameraIsHas(available);
    queueEvent([available](QNMeetingCenter*) { return QVariantMap{{QStringLiteral("isAvailable"), flag(available)}}; },
               nk::notificationName<QNNotificationName::isCameraAvailable>());
}

void QNMeetingDelegate::didActivateCamera(QNMeetingManager*) {
    QNMeetingCenter::sharedInstance()->setMyCameraIsActivate(true);
    QPointer<QNMeetingDelegate> weak(this);
    // The notification does not depend on the delegate and is posted even if it is gone; the weak
    // pointer guards only the popover.
    m_delegateQueue->callInDispatchQueue([weak] {
        post(nk::notificationName<QNNotificationName::didActivateCamera>(), QVariantMap());
        if (weak) weak->showToolbarVideoPopover(QStringLiteral("您的视频已被广播，请确保摄像头处于正常状态"));
    });
}

// Mirrors didActivateCamera: the flag first, then the notification and the popover in one queued
// block.
void QNMeetingDelegate::didInactivateCamera(QNMeetingManager*) {
    QNMeetingCenter::sharedInstance()->setMyCameraIsActivate(false);
    QPointer<QNMeetingDelegate> weak(this);
    m_delegateQueue->callInDispatchQueue([weak] {
        post(nk::notificationName<QNNotificationName::didInactivateCamera>(), QVariantMap());
        if (weak) weak->showToolbarVideoPopover(QStringLiteral("您的视频已被关闭"));
    });
}

void QNMeetingDelegate::didUserJoinVideo(QNMeetingManager*, const VLBroadcastVideoDelegate::User& user) {
    if (!user) return;
    const qint64 userID = user->userID();
    // Either the fixed stream ID or the flag in the user record makes this a live-on-demand join.
    // Both values are read here, so the queued block does not need the record.
    const bool lod = userID == kLodStreamUserID || user->isLodUser();
    QPointer<QNMeetingDelegate> weak(this);
    m_delegateQueue->callInDispatchQueue([weak, userID, lod] {
        if (!weak) return;
        QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
        const QString key = dec(userID);
        MeetingViewControllerCalls* controller = weak->meetingViewController();
        if (!lod) {
            // The key is stored as its own value: the list serves as a set of IDs.
            center->activeVideoUserList().insert(key, key);
            if (controller) controller->didUserJoinVideo(userID);
        } else {
            // Only one live-on-demand stream is current. If 500 is current and 600 joins, 500 is
            // undisplayed and 600 takes its place, with both left in the list. If 500 joins again,
            // it equals the previous one and is not undisplayed.
            const qint64 previous = center->activeLodVideoUserID();
            // The replaced stream stays listed, so its late frames are dropped.
            if (previous != 0 && previous != userID)
                if (QNMeetingManager* manager = center->broadcastManager()) manager->undisplayVideo(previous);
            LQSDK_LOG(QStringLiteral("userInfo lod userID %1").arg(userID));
            center->setActiveLodVideoUserID(userID);
            center->activeLodVideoUserList().insert(key, key);
            // Called after the center is updated, so a controller that asks for the current stream
            // gets the new one.
            if (controller) {
                controller->didUserJoinLodVideo(userID);
                controller->resetDocumentViewStateByVideoJoin(userID);
            }
        }
        weak->scheduleVideoItemPlayModeReset();
    });
}

void QNMeetingDelegate::didUserQuitVideo(QNMeetingManager*, qint64 userID) {
    QPointer<QNMeetingDelegate> weak(this);
    const auto quit = [weak, userID] {
        if (!weak) return;
        QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
        const QString key = dec(userID);
        QNMeetingManager* manager = center->broadcastManager();
        MeetingViewControllerCalls* controller = weak->meetingViewController();
        // Only an ID arrives here, so the list filled by didUserJoinVideo tells the two kinds
        // apart. The key must therefore stay listed until this test has run; it is removed further
        // down.
        if (userID != kLodStreamUserID && !center->activeLodVideoUserList().contains(key)) {
            if (center->activeVideoUserID() == userID) center->setActiveVideoUserID(0);
            if (manager) manager->undisplayVideo(userID);
            center->activeVideoUserList().remove(key);
            if (controller) controller->didUserQuitVideo(userID);
        } else {
            LQSDK_LOG(QStringLiteral("Quit userInfo lod userID %1").arg(userID));
            // Cleared only if the quitting stream is the current one: when the replaced 500 quits
            // while 600 is current, 600 stays.
            if (center->activeLodVideoUserID() == userID) center->setActiveLodVideoUserID(0);
            if (manager) manager->undisplayVideo(userID);
            center->activeLodVideoUserList().remove(key);
            if (controller) controller->didUserQuitLodVideo(userID);
        }
        weak->scheduleVideoItemPlayModeReset();
    };
    // While a loss is being dealt with, the clean-up runs on the calling thread before this method
    // returns; otherwise it takes its turn in the queue behind earlier joins.
    if (dealingWithALoss()) quit();
    else m_delegateQueue->callInDispatchQueue(quit);
}

void QNMeetingDelegate::didSetVideoActive(QNMeetingManager*, const VLBroadcastVideoDelegate::User& user, bool active) {
    // A missing user is reported as ID 0 instead of being dropped, so the change of state still
    // reaches the controller and the observers.
    const qint64 userID = user ? user->userID() : 0;
    QPointer<QNMeetingDelegate> weak(this);
    m_delegateQueue->callInDispatchQueue([weak, userID, active] {
        if (weak)
            if (MeetingViewControllerCalls* controller = weak->meetingViewController())
                controller->didSetVideo(userID, active);
        // Posted after the controller has been told, and also when the delegate or the controller
        // is gone.
        post(nk::notificationName<QNNotificationName::didSetVideoActive>(),
             QVariantMap{{QStringLiteral("active"), flag(active)}, {QStringLiteral("userID"), dec(userID)}});
    });
}

void QNMeetingDelegate::didDisplayVideo(QNMeetingManager*, const VLBroadcastVideoDelegate::User& user) {
    // As in didSetVideoActive, a missing user is sent as "0".
    const qint64 userID = user ? user->userID() : 0;
    queueEvent([userID](QNMeetingCenter*) { return QVariantMap{{QStringLiteral("userID"), dec(userID)}}; },
               nk::notificationName<QNNotificationName::didDisplayVideo>());
}

void QNMeetingDelegate::didUndisplayVideo(QNMeetingManager*, qint64 userID) {
    queueEvent([userID](QNMeetingCenter*) { return QVariantMap{{QStringLiteral("userID"), dec(userID)}}; },
               nk::notificationName<QNNotificationName::didUndisplayVideo>());
}

void QNMeetingDelegate::didVideoSyncDisplayUsers(QNMeetingManager*, bool synchronised, const QStringList& users) {
    queueEvent(
        [synchronised, users](QNMeetingCenter*) {
            // The users go out as a string list, not joined into one text, while the flag is sent
            // as "1" or "0".
            return QVariantMap{{QStringLiteral("usersArray"), users}, {QStringLiteral("bAutoSync"), flag(synchronised)}};
        },
        nk::notificationName<QNNotificationName::didVideoSyncDisplayUsers>());
}

namespace {

// Ordinary video goes to its tile; of the live-on-demand streams only the
// current one reaches the media view, the others are dropped.
template <class Frame, class Tile, class Media>
void handOverVideo(QNMeetingDelegate* self, qint64 userID, const Frame& frame, Tile tile, Media media) {
    MeetingViewControllerCalls* controller = self->meetingViewController();
    if (!controller) return;
    const QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    // With 600 current and 500 and 600 listed, a frame of 700 goes to its tile, one of 600 to the
    // media view, and one of 500 matches neither branch. Comparing with the current ID as well
    // keeps its frames off the tiles even if it is not listed.
    if (userID != QNMeetingDelegate::kLodStreamUserID && userID != center->activeLodVideoUserID() &&
        !center->activeLodVideoUserList().contains(dec(userID)))
        (controller->*tile)(userID, frame);
    else if (userID == center->activeLodVideoUserID())
        (controller->*media)(userID, frame);
}

}  // namespace

void QNMeetingDelegate::userIDRenderVideoFrame(QNMeetingManager*, qint64 userID,
                                               const std::shared_ptr<VLVideoFrame>& frame) {
    // The lambda holds its own shared_ptr, so the frame stays alive until a queued hand-over has
    // run.
    onMainThreadNow([userID, frame](QNMeetingDelegate* self) {
        handOverVideo(self, userID, frame, &MeetingViewControllerCalls::didRenderVideo,
                      &MeetingViewControllerCalls::didRenderLodVideo);
    });
}

void QNMeetingDelegate::userIDRenderVideoFrameRGB(QNMeetingManager*, qint64 userID,
                                                  const std::shared_ptr<VLVideoFrameRGB>& frame) {
    // Same routing as for the other frame type; only the two controller methods passed in differ.
    onMainThreadNow([userID, frame](QNMeetingDelegate* self) {
        handOverVideo(self, userID, frame, &MeetingViewControllerCalls::didRenderVideoRGB,
                      &MeetingViewControllerCalls::didRenderLodVideoRGB);
    });
}
