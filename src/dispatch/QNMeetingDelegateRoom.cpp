// Room-state and participant events: the lock and the recording status,
// participants joining and leaving, raised and lowered hands. The lock and
// the reported recording status reach the state center on the calling
// thread; the rest runs in the queued closure.

#include "dispatch/QNMeetingDelegate.h"

#include "bridge/QNMeetingManager.h"
#include "center/MeetingWindowViewCalls.h"
#include "center/QNCoreUtility.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/DispatchShellCalls.h"
#include "dispatch/MeetingWindowCalls.h"
#include "dispatch/QNNotificationNames.h"
#include "platform/NotificationCenter.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "util/QNDispatchQueue.h"
#include "util/QNDispatchThreadHelp.h"

#include <map>

namespace {

// Looks the delegate up when the closure runs on the main thread, so callers in queued closures
// need not pass it along.
void queueBanner(const QString& text) {
    QNDispatchThreadHelp::callInMainThread(
        [text] { QNMeetingDelegate::sharedInstance()->showMainWindowAlertMessageNew(text); });
}

// Notification payloads carry the lock as text, while the state center and the room value take the
// number 1 or 0.
QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

void QNMeetingDelegate::didSetLocked(QNMeetingManager*, bool locked) {
    // Written before queueing, so by the time observers hear of the change the state center has
    // it. The closure works from its own captured copy, which a later toggle cannot alter.
    QNMeetingCenter::sharedInstance()->setBroadcastLocked(locked ? 1 : 0);
    m_delegateQueue->callInDispatchQueue([locked] {
        post(nk::notificationName<QNNotificationName::didSetLocked>(), {{QStringLiteral("locked"), flag(locked)}});
        QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
        // Observers are notified for both roles, then the paths part: the organizer publishes the
        // value and sees no banner, the others see the banner and publish nothing.
        if (center->isMyUserRoleOrganizer()) {
            // Every client learns the lock as a room key/value.
            if (QNMeetingManager* manager = center->broadcastManager())
                manager->setBroadcastInfo(QStringLiteral("room.lock"), locked ? 1 : 0);
            return;
        }
        queueBanner(locked ? QStringLiteral("主持人已打开会议锁定") : QStringLiteral("主持人已关闭会议锁定"));
    });
}

void QNMeetingDelegate::didSetRecordingStatus(QNMeetingManager*, qint64 status) {
    // Two separate fields are kept: this one changes in the callback, while the recording status
    // set below changes when the closure runs.
    QNMeetingCenter::sharedInstance()->setMyRecorderStatus(status);
    m_delegateQueue->callInDispatchQueue([this, status] {
        QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
        center->setRecordingStatus(status);
        // Called after the new status is stored and before the notification, so both the state
        // center's handling and the observers find the current value.
        center->broadcastManagerDidSetRecordingStatus(status);
        post(nk::notificationName<QNNotificationName::didSetRecordingStatus>(),
             {{QStringLiteral("status"), QNCoreUtility::stringForLongLong(status)}});
        // The organizer's client gets the recorder view instead of a banner; the banners below are
        // for the other participants.
        if (center->isMyUserRoleOrganizer()) {
            // A stop leaves the host's controls as they are.
            const qint64 mine = center->myRecorderStatus();
            MeetingContentViewCalls* view = meetingView();
            RecorderViewCalls* recorder = view ? view->recorderView() : nullptr;
            // Statuses 1 and 3 open the view, and only if it exists and is hidden, so a repeated
            // status does not show it again.
            if ((mine == 1 || mine == 3) && recorder && !recorder->isShowRecorderView()) recorder->showRecorderView();
            return;
        }
        switch (status) {
        case 1: queueBanner(QStringLiteral("主持人已打开会议录制")); break;
        case 2: queueBanner(QStringLiteral("主持人已关闭会议录制")); break;
        case 3: queueBanner(QStringLiteral("主持人已暂停会议录制")); break;
        // Any other status is still stored and posted, but raises no banner.
        default: break;
        }
    });
}

void QNMeetingDelegate::didReceiveOtherUser(QNMeetingManager*, const VLBroadcastDelegate::User& user) {
    // Tested before queueing, so the closure can use the user without checking again.
    if (!user) return;
    m_delegateQueue->callInDispatchQueue([user] {
        QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
        // The state center takes the user in before the post, so observers that look the new ID up
        // there come after the update.
        center->broadcastManagerDidReceiveOtherUser(user);
        post(nk::notificationName<QNNotificationName::didReceiveOtherUser>(),
             {{QStringLiteral("newUserID"), QNCoreUtility::stringForLongLong(user->userID())}});
        const qint64 me = center->myUserID();
        // All arrivals are posted; what follows concerns the local user's own name.
        if (user->userID() != me) return;
        // The name the login fixed is applied once, at the first announcement of me.
        const QString fixed = center->fixUserName();
        // A rename is requested only if the announced name differs. With "Desk 4" fixed and "Desk
        // 4" announced nothing is sent, yet the fixed name is still cleared below.
        if (!fixed.isEmpty() && fixed != user->userName()) {
            if (QNMeetingManager* manager = center->broadcastManager()) {
                const std::shared_ptr<QNUserSession> session = center->getUserSessionByID(me);
                // With no session, or a phone ID of 0, the rename goes out without a telephone
                // number; otherwise the number is sent along with the name.
                if (!session || session->userPhoneID() == 0)
                    manager->setNameWithUserID(me, fixed);
                else
                    manager->setNameWithUserID(me, fixed, center->myTelphoneNumber());
            }
        }
        // Cleared on each path, even if no manager was there to send the rename, so later
        // announcements find it empty and leave the name alone.
        center->setFixUserName(QString());
    });
}

// The flag is per thread and returned by reference so that didLoseOtherUser can set it. Code on
// another thread reads its own copy, which stays false while a loss is handled here.
bool& QNMeetingDelegate::dealingWithALoss() {
    thread_local bool dealing = false;
    return dealing;
}

void QNMeetingDelegate::didLoseOtherUser(QNMeetingManager*, qint64 userID) {
    // The state center posts the loss itself.
    m_delegateQueue->callInDispatchQueue([userID] {
        // Raised just around the state center's call, so code running inside that call on this
        // thread can tell that a loss is being handled.
        dealingWithALoss() = true;
        QNMeetingCenter::sharedInstance()->broadcastManagerDidLoseOtherUser(userID);
        dealingWithALoss() = false;
    });
}

void QNMeetingDelegate::handUpUserExtraData(QNMeetingManager*, qint64 userID, const QString& extraData) {
    m_delegateQueue->callInDispatchQueue([userID, extraData] {
        QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
        center->broadcastManagerHandUpUser(userID, extraData);
        // Must follow the state center's update, since the list is filled from the dictionary that
        // the update changes. The notification comes last, when both agree.
        HandUpListCalls::current().updateHandUpInfoWithDictionary(center->handUpInfoDictionary());
        std::map<QString, QVariant> payload;
        payload.emplace(QStringLiteral("userID"), QNCoreUtility::stringForLongLong(userID));
        post(nk::notificationName<QNNotificationName::handUpUserExtraData>(), QVariantMap(std::move(payload)));
    });
}

void QNMeetingDelegate::handDownUser(QNMeetingManager*, qint64 userID) {
    // The state center posts the lowered hand itself.
    m_delegateQueue->callInDispatchQueue(
        [userID] { QNMeetingCenter::sharedInstance()->broadcastManagerHandDownUser(userID); });
}
