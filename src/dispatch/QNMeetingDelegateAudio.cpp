// Audio events: the module, my microphone and speaker, and the speaking
// levels, stored on the participants' records before they are posted.

#include "bridge/QNMeetingManager.h"
#include "center/QNCoreUtility.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "dispatch/QNNotificationNames.h"
#include "platform/NotificationCenter.h"
#include "records/QNUserSession.h"

namespace {

// Takes the audio callbacks of QNMeetingManager, keeps the resulting state in the shared
// QNMeetingCenter and announces changes as notifications. Most callbacks write to the center at
// once and then hand queueEvent a lambda that builds the notification's map, so the center is
// already up to date when observers hear of the change. Levels tied to a participant are instead
// written to the session record inside that lambda. Numbers and flags travel in the maps as
// strings, with "1" for true and "0" for false.
QString dec(qint64 value) { return QNCoreUtility::stringForLongLong(value); }
QString flag(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

// Shows a short popover on the toolbar's audio item. The view, toolbar and item are each checked,
// and if one is missing the notice is silently dropped.
void QNMeetingDelegate::showMicrophoneNotice(const QString& text) {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const std::shared_ptr<QNUserSession> me = center->getUserSessionByID(center->myUserID());
    if (me && me->userPhoneID() != 0) return;
    MeetingContentViewCalls* view = meetingView();
    LeftToolbarCalls* toolbar = view ? view->leftToolbar() : nullptr;
    if (ToolbarItemCalls* item = toolbar ? toolbar->toolAudio() : nullptr)
        item->showDismissPopoverNormalMessage(text, 1);
}

// Any non-zero result counts as success: 1 is stored as true and posted as "1", while 0 is stored
// as false and posted as "0".
void QNMeetingDelegate::didReceiveAudioModuleInitResult(QNMeetingManager*, int8_t result) {
    QNMeetingCenter::sharedInstance()->setModuleInitAudio(result != 0);
    queueEvent(
        [result](QNMeetingCenter* center) {
            // The speaker is activated before the map is returned, so the request precedes the
            // notification. Without a manager the step is skipped and the event still goes out.
            if (result != 0)
                if (QNMeetingManager* manager = center->broadcastManager()) manager->activateSpeaker();
            return QVariantMap{{QStringLiteral("result"), flag(result != 0)}};
        },
        nk::notificationName<QNNotificationName::didReceiveAudioModuleInitResult>());
}

void QNMeetingDelegate::isMicrophoneAvailable(QNMeetingManager*, bool available) {
    QNMeetingCenter::sharedInstance()->setMyMicrophoneIsHas(available);
    queueEvent([available](QNMeetingCenter*) { return QVariantMap{{QStringLiteral("isAvailabel"), flag(available)}}; },
               nk::notificationName<QNNotificationName::isMicrophoneAvailable>());
}

void QNMeetingDelegate::didActivateMicrophone(QNMeetingManager*) {
    QNMeetingCenter::sharedInstance()->setMyMicrophoneIsActivate(true);
    // The block may run after this delegate is destroyed, so it holds a weak pointer instead of
    // this.
    QPointer<QNMeetingDelegate> weak(this);
    // The queue is used directly, not through queueEvent, because the notice has to follow the
    // post in the same block.
    m_delegateQueue->callInDispatchQueue([weak] {
        post(nk::notificationName<QNNotificationName::didActivateMicrophone>(), QVariantMap());
        // Posting needs no delegate, but the notice does, so only the notice depends on the weak
        // pointer.
        if (weak) weak->showMicrophoneNotice(QStringLiteral("您的语音已被打开，请确保麦克风处于正常状态"));
    });
}

void QNMeetingDelegate::didInactivateMicrophone(QNMeetingManager* manager) {
    QNMeetingCenter::sharedInstance()->setMyMicrophoneIsActivate(false);
    QPointer<QNMeetingDelegate> weak(this);
    // The manager is only passed along to microphoneAudioWaveValue, which does not use it.
    m_delegateQueue->callInDispatchQueue([weak, manager] {
        post(nk::notificationName<QNNotificationName::didInactivateMicrophone>(), QVariantMap());
        if (!weak) return;
        weak->showMicrophoneNotice(QStringLiteral("您的语音已被关闭"));
        // Sets my level back to 0 so the last one heard does not stay on my record. This queues a
        // further event, so observers also receive a level of 0.
        weak->microphoneAudioWaveValue(manager, 0);
    });
}

void QNMeetingDelegate::microphoneAudioWaveValue(QNMeetingManager*, qint64 level) {
    queueEvent(
        [level](QNMeetingCenter* center) {
            // My ID is read when the lambda runs, not when the callback arrives, so the record and
            // the posted userID always belong to the same user.
            const qint64 me = center->myUserID();
            // Without a record for me the level is not stored, but it is still posted.
            if (const std::shared_ptr<QNUserSession> session = center->getUserSessionByID(me))
                session->setSpeakerWaveValue(level);
            return QVariantMap{{QStringLiteral("value"), dec(level)}, {QStringLiteral("userID"), dec(me)}};
        },
        nk::notificationName<QNNotificationName::microphoneAudioWaveValue>());
}

void QNMeetingDelegate::didSetMicrophoneVolume(QNMeetingManager*, qint64 volume) {
    QNMeetingCenter::sharedInstance()->setMyMicrophoneVolume(volume);
    // The volume is captured by value, so the event carries this callback's figure even if a later
    // one has changed the center meanwhile.
    queueEvent([volume](QNMeetingCenter*) { return QVariantMap{{QStringLiteral("volume"), dec(volume)}}; },
               nk::notificationName<QNNotificationName::didSetMicrophoneVolume>());
}

void QNMeetingDelegate::isSpeakerAvailable(QNMeetingManager*, bool available) {
    QNMeetingCenter::sharedInstance()->setMySpeakerIsHas(available);
    queueEvent([available](QNMeetingCenter*) { return QVariantMap{{QStringLiteral("isAvailable"), flag(available)}}; },
               nk::notificationName<QNNotificationName::isSpeakerAvailable>());
}

// The state is implied by which callback arrives, so the map carries a fixed "1" here and "0" in
// didInactivateSpeaker.
void QNMeetingDelegate::didActivateSpeaker(QNMeetingManager*) {
    QNMeetingCenter::sharedInstance()->setMySpeakerIsActivate(true);
    queueEvent([](QNMeetingCenter*) { return QVariantMap{{QStringLiteral("isActivate"), QStringLiteral("1")}}; },
               nk::notificationName<QNNotificationName::didActivateSpeaker>());
}

void QNMeetingDelegate::didInactivateSpeaker(QNMeetingManager*) {
    QNMeetingCenter::sharedInstance()->setMySpeakerIsActivate(false);
    queueEvent([](QNMeetingCenter*) { return QVariantMap{{QStringLiteral("isActivate"), QStringLiteral("0")}}; },
               nk::notificationName<QNNotificationName::didInactivateSpeaker>());
}

// Only stores the overall speaker level and posts nothing; observers get levels per participant
// from speakerAudioWaveValueUserID.
void QNMeetingDelegate::speakerAudioWaveValue(QNMeetingManager*, qint64 level) {
    QNMeetingCenter::sharedInstance()->setMySpeakerWaveValue(level);
}

void QNMeetingDelegate::speakerAudioWaveValueUserID(QNMeetingManager*, qint64 level, qint64 userID) {
    queueEvent(
        [level, userID](QNMeetingCenter* center) {
            std::shared_ptr<QNUserSession> target = center->getUserSessionByID(userID);
            // A telephone line's level shows on the participant it is paired
            // with; an unpaired line keeps its own.
            if (target && target->isUserTypeTelephone())
                if (const qint64 owner = center->getTelPhoneParentUserID(userID))
                    target = center->getUserSessionByID(owner);
            // The target is null when the user, or the paired participant, has no record; the
            // level is then not stored.
            if (target) target->setSpeakerWaveValue(level);
            // The map keeps the ID that was reported, not the paired one: in the example above
            // observers receive 501, though the level sits on the record of 12.
            return QVariantMap{{QStringLiteral("value"), dec(level)}, {QStringLiteral("userID"), dec(userID)}};
        },
        nk::notificationName<QNNotificationName::speakerAudioWaveValueUserID>());
}

void QNMeetingDelegate::didSetSpeakerVolume(QNMeetingManager*, qint64 volume) {
    QNMeetingCenter::sharedInstance()->setMySpeakerVolume(volume);
    queueEvent([volume](QNMeetingCenter*) { return QVariantMap{{QStringLiteral("volume"), dec(volume)}}; },
               nk::notificationName<QNNotificationName::didSetSpeakerVolume>());
}

// The status is passed on as a number without being interpreted or kept in the center, so the
// notification is its only trace here.
void QNMeetingDelegate::didSetAudioStreamPlayStatus(QNMeetingManager*, qint64 status) {
    queueEvent([status](QNMeetingCenter*) { return QVariantMap{{QStringLiteral("status"), dec(status)}}; },
               nk::notificationName<QNNotificationName::didSetAudioStreamPlayStatus>());
}
