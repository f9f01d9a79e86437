// Live-on-demand media events: the player status and, at a stop, the end of
// every live-on-demand stream user. VLLodManager has already taken each
// event; nothing is read back from it here.

#include "bridge/QNMeetingManager.h"
#include "center/QNCoreUtility.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "dispatch/QNNotificationNames.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "records/VLLiveodItem.h"

namespace {

// A null item still yields "strID", as an empty string, but no "liveodItem" key, so observers must
// test for that key before using the item.
QVariantMap itemPayload(const VLBroadcastLodDelegate::Item& item) {
    QVariantMap payload{{QStringLiteral("strID"), item ? item->strID() : QString()}};
    if (item) payload.insert(QStringLiteral("liveodItem"), QVariant::fromValue(item));
    return payload;
}

}  // namespace

// Shared path of the item events: `work` updates the state center and the view, then the
// notification goes out, so observers read the new state. A null `work` means the event is only
// announced.
void QNMeetingDelegate::queueLodEvent(const VLBroadcastLodDelegate::Item& item, const char* name,
                                      std::function<void(QNMeetingCenter*, MeetingViewControllerCalls*)> work) {
    QPointer<QNMeetingDelegate> weak(this);
    // Converted before queueing, so the closure owns its text and does not depend on the caller's
    // pointer.
    const QString notification = QString::fromLatin1(name);
    m_delegateQueue->callInDispatchQueue([weak, item, notification, work = std::move(work)] {
        // If the delegate is gone by the time the closure runs, `work` still updates the state
        // center but gets a null view, which is why each `work` tests `view`.
        if (work) work(QNMeetingCenter::sharedInstance(), weak ? weak->meetingViewController() : nullptr);
        post(notification, itemPayload(item));
    });
}

void QNMeetingDelegate::didReceiveLodModuleInitResult(QNMeetingManager*, int8_t result) {
    // Set in the callback itself, ahead of the queued announcement, so the flag does not wait for
    // the queue.
    QNMeetingCenter::sharedInstance()->setModuleInitMedia(result != 0);
    queueEvent(
        [result](QNMeetingCenter*) {
            return QVariantMap{{QStringLiteral("result"), QNCoreUtility::stringForLongLong(result)}};
        },
        nk::notificationName<QNNotificationName::didReceiveLodModuleInitResult>());
}

// The event brings an ID and no item, so the payload has "strID" alone, unlike the events that go
// through queueLodEvent.
void QNMeetingDelegate::didLodFailed(QNMeetingManager*, const QString& lodID) {
    queueEvent([lodID](QNMeetingCenter*) { return QVariantMap{{QStringLiteral("strID"), lodID}}; },
               nk::notificationName<QNNotificationName::didLodFailed>());
}

void QNMeetingDelegate::didLodStart(QNMeetingManager*, const VLBroadcastLodDelegate::Item& item) {
    // A start leaves the video status alone; the playing bit is set by didLodPlaying.
    queueLodEvent(item, QNNotificationName::didLodStart, nullptr);
}

void QNMeetingDelegate::didLodSkip(QNMeetingManager*, const VLBroadcastLodDelegate::Item& item) {
    queueLodEvent(item, QNNotificationName::didLodSkip, nullptr);
}

void QNMeetingDelegate::didLodPlaying(QNMeetingManager*, const VLBroadcastLodDelegate::Item& item) {
    queueLodEvent(item, QNNotificationName::didLodPlaying, [item](QNMeetingCenter* center, MeetingViewControllerCalls* view) {
        // Swaps the two bits in one assignment and keeps the others. A status with only the paused
        // bit ends with only the playing bit; the two are not set together here.
        center->setLodVideoStatus((center->lodVideoStatus() & ~QNMeetingCenter::kLodPaused) | QNMeetingCenter::kLodPlaying);
        if (view) view->didUserLodPlay(item);
    });
}

void QNMeetingDelegate::didLodPause(QNMeetingManager*, const VLBroadcastLodDelegate::Item& item) {
    queueLodEvent(item, QNNotificationName::didLodPause, [item](QNMeetingCenter* center, MeetingViewControllerCalls* view) {
        // The mirror of the playing case: paused goes on, playing goes off, other bits stay.
        center->setLodVideoStatus((center->lodVideoStatus() | QNMeetingCenter::kLodPaused) & ~QNMeetingCenter::kLodPlaying);
        if (view) view->didUserLodPause(item);
    });
}

void QNMeetingDelegate::didLodStop(QNMeetingManager*, const VLBroadcastLodDelegate::Item& item) {
    queueLodEvent(item, QNNotificationName::didLodStop, [item](QNMeetingCenter* center, MeetingViewControllerCalls* view) {
        // Unlike play and pause, a stop drops the whole status, including bits those two preserve.
        center->setLodVideoStatus(0);
        // keys() returns a separate list, so the loop does not walk the user list itself while
        // undisplayVideo runs.
        const QStringList keys = center->activeLodVideoUserList().keys();
        for (const QString& key : keys) {
            // The list is keyed by the user ID as text, so key "1001" becomes 1001 for the
            // comparison and the call.
            const qint64 userID = QNCoreUtility::longlongForString(key);
            if (center->activeLodVideoUserID() == userID) center->setActiveLodVideoUserID(0);
            // Without a manager the video calls are skipped, but the active user and the list are
            // still reset.
            if (QNMeetingManager* manager = center->broadcastManager()) manager->undisplayVideo(userID);
            LQSDK_LOG(QStringLiteral("Quit userInfo lod userID %1").arg(userID));
        }
        center->activeLodVideoUserList().clear();
        // Told last, when the status is 0 and the user list is empty, so the view can read the
        // final state.
        if (view) view->didUserLodStop(item);
    });
}

void QNMeetingDelegate::didLodResourceAdd(QNMeetingManager*, const VLBroadcastLodDelegate::Item& item) {
    // Queued directly because the payload needs "strName" as well, which queueLodEvent has no way
    // to add. A null item gives both strings empty.
    m_delegateQueue->callInDispatchQueue([item] {
        QVariantMap payload = itemPayload(item);
        payload.insert(QStringLiteral("strName"), item ? item->strName() : QString());
        post(nk::notificationName<QNNotificationName::didLodResourceAdd>(), payload);
    });
}

void QNMeetingDelegate::didLodResourceRemove(QNMeetingManager*, const QString& lodID) {
    queueEvent([lodID](QNMeetingCenter*) { return QVariantMap{{QStringLiteral("strID"), lodID}}; },
               nk::notificationName<QNNotificationName::didLodResourceRemove>());
}

void QNMeetingDelegate::didLodRefused(QNMeetingManager*, const QString& lodID, const QString& request, const QString& reason) {
    // The three-argument arg() substitutes in one pass, so a "%1" inside the service's reason is
    // logged as it is and not replaced.
    LQSDK_LOG(QStringLiteral("the meeting service refused %1 of media item %2: %3").arg(request, lodID, reason));
    queueEvent(
        [lodID, request, reason](QNMeetingCenter*) {
            return QVariantMap{{QStringLiteral("strID"), lodID}, {QStringLiteral("request"), request}, {QStringLiteral("reason"), reason}};
        },
        nk::notificationName<QNNotificationName::didLodRefused>());
}
