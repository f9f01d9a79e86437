// Telephone, setting, upgrade, network and lottery events. Nothing here
// changes state on the calling thread.

#include "dispatch/QNMeetingDelegate.h"

#include "center/QNCoreUtility.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/DispatchShellCalls.h"
#include "dispatch/MeetingWindowCalls.h"
#include "dispatch/QNNotificationNames.h"
#include "platform/NotificationCenter.h"
#include "util/QNDispatchQueue.h"
#include "bridge/BridgeDefaultsKeys.h"

// Turns a call-failure reason into the Chinese text shown to the user. Reasons 1, 2 and 3 share
// one text, and values without a case of their own, such as 5, 6 or a negative number, get the
// unknown-error text, so the result is never empty.
QString QNMeetingDelegate::errorMessageWithPhoneCallReason(qint32 reason) {
    switch (reason) {
    case 0: return QStringLiteral("呼叫失败，请重试");
    case 1:
    case 2:
    case 3: return QStringLiteral("电话未接通，请稍后重试");
    case 4: return QStringLiteral("参会人电话占线，请重试");
    case 7: return QStringLiteral("会议人数已满，请联系管理员");
    case 8: return QStringLiteral("会议室已锁定，请联系主持人");
    case 9: return QStringLiteral("呼叫失败(9)，请重试");
    default: return QStringLiteral("呼叫失败(未知错误)，请重试");
    }
}

// The map stays empty, so the notification carries no value: an observer has to read the flag from
// the center, which is set before the map is returned.
void QNMeetingDelegate::phoneServiceStatus(QNMeetingManager*, bool available) {
    queueEvent(
        [available](QNMeetingCenter* center) {
            center->setMyPhoneServiceAvailable(available);
            return QVariantMap{};
        },
        nk::notificationName<QNNotificationName::phoneServiceStatusChanged>());
}

void QNMeetingDelegate::onRoomPhoneCallingStatusReasonStatus(QNMeetingManager*, const QString& number, qint32 reason,
                                                             qint32 status) {
    // A number the bridge could not convert still reaches the dialogs, empty.
    const QString phone = number.isNull() ? QString(QLatin1String("")) : number;
    // Status 3 decides both the texts and the notification name. With status 3 and reason 4 the
    // dialogs get the waiting text under callMyPhoneCallingWait, and the reason is not translated.
    // With another status and reason 4 they get the line-busy text under callMyPhoneCallingStatus.
    const bool connecting = status == 3;
    queueEvent(
        [phone, reason, status, connecting](QNMeetingCenter*) {
            const QString waiting = QStringLiteral("电话连接中，请等待。。。");
            // The raw reason and status travel as decimal strings in both cases, so an observer
            // can still tell reason 1 from reason 3, whose texts are the same.
            return QVariantMap{
                {QStringLiteral("phoneNumber"), phone},
                {QStringLiteral("errorMessage"), connecting ? waiting : errorMessageWithPhoneCallReason(reason)},
                {QStringLiteral("statusMessage"), connecting ? waiting : QStringLiteral("电话未接通，请稍后重试")},
                {QStringLiteral("errorReason"), QString::number(reason)},
                {QStringLiteral("errorStatus"), QString::number(status)}};
        },
        QString::fromLatin1(connecting ? QNNotificationName::callMyPhoneCallingWait
                                       : QNNotificationName::callMyPhoneCallingStatus));
}

// Answers for the platform key alone, with a fixed text that does not depend on the value passed
// in; other keys are ignored. No notification is posted.
void QNMeetingDelegate::querySettingsInfoKeyStrValue(QNMeetingManager*, const QString& key, const QString& value) {
    Q_UNUSED(value);
    if (key != QLatin1String(nk::bridgekeys::kAppPlatform)) return;
    m_delegateQueue->callInDispatchQueue(
        [] { QNMeetingCenter::resetDefaults(QString::fromLatin1(nk::bridgekeys::kAppPlatform), QStringLiteral("mac")); });
}

// An empty key or a null value is dropped, but an empty, non-null value still goes out. The pair
// is only announced here; storing it is left to the observers.
void QNMeetingDelegate::saveSettingsInfoKeyStrValue(QNMeetingManager*, const QString& key, const QString& value) {
    if (key.isEmpty() || value.isNull()) return;
    queueEvent([key, value](QNMeetingCenter*) { return QVariantMap{{QStringLiteral("key"), key}, {QStringLiteral("value"), value}}; },
               nk::notificationName<QNNotificationName::saveSettingsInfoKeyStrValue>());
}

// The number is sent as a decimal string, so both save notifications carry text under "value".
// Zero is a valid setting and goes out as "0".
void QNMeetingDelegate::saveSettingsInfoKeyNumberValue(QNMeetingManager*, const QString& key, qint32 value) {
    if (key.isEmpty()) return;
    queueEvent(
        [key, value](QNMeetingCenter*) {
            return QVariantMap{{QStringLiteral("key"), key}, {QStringLiteral("value"), QString::number(value)}};
        },
        nk::notificationName<QNNotificationName::saveSettingsInfoKeyNumberValue>());
}

void QNMeetingDelegate::upgradedAppDownLoadUrl(QNMeetingManager*, const QString& url) {
    if (url.isEmpty()) return;
    // One queued block does both steps, so the notification is posted before OnUpgradeNotify is
    // called. It captures only a copy of the URL and does not touch the delegate.
    m_delegateQueue->callInDispatchQueue([url] {
        post(nk::notificationName<QNNotificationName::upgradedAppDownLoadUrl>(), {{QStringLiteral("urlString"), url}});
        UpgradeNoticeCalls::current().OnUpgradeNotify(url);
    });
}

void QNMeetingDelegate::networkStatus(QNMeetingManager*, quint8 level) {
    queueEvent(
        [this, level](QNMeetingCenter* center) {
            center->setNetworkStatus(level);
            // Without a main view controller this step is skipped, but the center is already
            // updated and the notification still carries the level.
            if (MeetingViewControllerCalls* controller = meetingViewController()) controller->networkStatus(level);
            return QVariantMap{{QStringLiteral("level"), QString::number(level)}};
        },
        nk::notificationName<QNNotificationName::networkStatus>());
}

// Both rates are in the center before the controller hears of them, so a controller that reads the
// center sees the new pair. They stay unsigned up to the text: 3000000000 is sent as "3000000000",
// not as a negative number.
void QNMeetingDelegate::bytesSendBytesRecv(QNMeetingManager*, quint32 sendRate, quint32 receiveRate) {
    queueEvent(
        [this, sendRate, receiveRate](QNMeetingCenter* center) {
            center->setLastBytesBpsSend(sendRate);
            center->setLastBytesBpsRecv(receiveRate);
            if (MeetingViewControllerCalls* controller = meetingViewController())
                controller->bytesSend(sendRate, receiveRate);
            return QVariantMap{{QStringLiteral("bpsSend"), QString::number(sendRate)},
                               {QStringLiteral("bpsRecv"), QString::number(receiveRate)}};
        },
        nk::notificationName<QNNotificationName::bytesSendBytesRecv>());
}

void QNMeetingDelegate::lotteryTypeUserNames(QNMeetingManager*, qint64 type, const QString& userNames) {
    // A null name list becomes an empty, non-null string, so "usernames" is always present as
    // text.
    const QString names = userNames.isNull() ? QString(QLatin1String("")) : userNames;
    queueEvent(
        [type, names](QNMeetingCenter*) {
            return QVariantMap{{QStringLiteral("usernames"), names},
                               {QStringLiteral("type"), QNCoreUtility::stringForLongLong(type)}};
        },
        nk::notificationName<QNNotificationName::lotteryTypeUserNames>());
}
