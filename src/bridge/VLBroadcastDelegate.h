#pragma once
// The broadcast delegate: connection, join, leave and room events, converted
// to client values. Every operation is optional: it has an empty body here
// and a receiver overrides what it wants. Each is named after the keywords
// of its event text (the text in the comment, which the event dispatch posts
// as the notification name). Called on the thread on which the engine raised
// the event; the receiver moves its work to the main thread itself.

#include "bridge/VLWeakTarget.h"

#include <QString>
#include <QtGlobal>
#include <memory>

class QNMeetingManager;
class VLUserInfo;

class VLBroadcastDelegate : public VLWeakTarget {
public:
    using User = std::shared_ptr<VLUserInfo>;

    // "broadcastManager:didReceiveBroadcastConnectResult:" 0 connected,
    // otherwise the failure.
    virtual void didReceiveBroadcastConnectResult(QNMeetingManager*, quint64 result) { Q_UNUSED(result); }
    // "broadcastManager:didReceiveBroadcastJoinResult:selfUserID:rootSeverRebooted:"
    // `failover` is the engine's: 0 a first join, 1 a rejoin where my place
    // was kept, 2 a rejoin into a new meeting (a restarted service).
    virtual void didReceiveBroadcastJoinResultSelfUserIDRootSeverRebooted(QNMeetingManager*, qint64 result,
                                                                          qint64 selfUserID, qint64 failover) {
        Q_UNUSED(result);
        Q_UNUSED(selfUserID);
        Q_UNUSED(failover);
    }
    // "broadcastManager:didSelfLeaveBroadcastFor:"
    virtual void didSelfLeaveBroadcastFor(QNMeetingManager*, qint64 reason) { Q_UNUSED(reason); }
    // "broadcastManagerWillStartReconnect:"
    virtual void willStartReconnect(QNMeetingManager*) {}
    // "broadcastManager:didSetLocked:"
    virtual void didSetLocked(QNMeetingManager*, bool locked) { Q_UNUSED(locked); }
    // "broadcastManager:didSetStatus:"
    virtual void didSetStatus(QNMeetingManager*, qint64 status) { Q_UNUSED(status); }
    // "broadcastManager:didSetRecordingStatus:"
    virtual void didSetRecordingStatus(QNMeetingManager*, qint64 status) { Q_UNUSED(status); }
    // "broadcastManager:didReceiveBroadcastInfoKey:value:"
    virtual void didReceiveBroadcastInfoKeyValue(QNMeetingManager*, const QString& key, qint64 value) {
        Q_UNUSED(key);
        Q_UNUSED(value);
    }
    // "broadcastManager:didReceiveOtherUser:"
    virtual void didReceiveOtherUser(QNMeetingManager*, const User& user) { Q_UNUSED(user); }
    // "broadcastManager:didUpdateUserInfo:updateFlag:"
    virtual void didUpdateUserInfoUpdateFlag(QNMeetingManager*, const User& user, qint64 updateFlag) {
        Q_UNUSED(user);
        Q_UNUSED(updateFlag);
    }
    // "broadcastManager:didLoseOtherUser:"
    virtual void didLoseOtherUser(QNMeetingManager*, qint64 userID) { Q_UNUSED(userID); }
    // "broadcastManager:broadcastMessage:"
    virtual void broadcastMessage(QNMeetingManager*, const QString& message) { Q_UNUSED(message); }
    // "broadcastManager:checkinRequestCountingDownFrom:"
    virtual void checkinRequestCountingDownFrom(QNMeetingManager*, qint64 from) { Q_UNUSED(from); }
    // "broadcastManager:checkinRequestResponsedUser:"
    virtual void checkinRequestResponsedUser(QNMeetingManager*, qint64 userID) { Q_UNUSED(userID); }
    // "broadcastManager:handUpUser:extraData:"
    virtual void handUpUserExtraData(QNMeetingManager*, qint64 userID, const QString& extraData) {
        Q_UNUSED(userID);
        Q_UNUSED(extraData);
    }
    // "broadcastManager:handDownUser:"
    virtual void handDownUser(QNMeetingManager*, qint64 userID) { Q_UNUSED(userID); }
    // "broadcastManager:phoneServiceStatus:"
    virtual void phoneServiceStatus(QNMeetingManager*, bool available) { Q_UNUSED(available); }
    // "broadcastManager:OnRoomPhoneCallingStatus:reason:status:"
    virtual void onRoomPhoneCallingStatusReasonStatus(QNMeetingManager*, const QString& number, qint32 reason,
                                                      qint32 status) {
        Q_UNUSED(number);
        Q_UNUSED(reason);
        Q_UNUSED(status);
    }
    // "broadcastManager:querySettingsInfoKey:numberValue:"
    virtual void querySettingsInfoKeyNumberValue(QNMeetingManager*, const QString& key, qint32 value) {
        Q_UNUSED(key);
        Q_UNUSED(value);
    }
    // "broadcastManager:querySettingsInfoKey:strValue:"
    virtual void querySettingsInfoKeyStrValue(QNMeetingManager*, const QString& key, const QString& value) {
        Q_UNUSED(key);
        Q_UNUSED(value);
    }
    // "broadcastManager:saveSettingsInfoKey:numberValue:"
    virtual void saveSettingsInfoKeyNumberValue(QNMeetingManager*, const QString& key, qint32 value) {
        Q_UNUSED(key);
        Q_UNUSED(value);
    }
    // "broadcastManager:saveSettingsInfoKey:strValue:"
    virtual void saveSettingsInfoKeyStrValue(QNMeetingManager*, const QString& key, const QString& value) {
        Q_UNUSED(key);
        Q_UNUSED(value);
    }
    // "broadcastManager:upgradedAppDownLoadUrl:"
    virtual void upgradedAppDownLoadUrl(QNMeetingManager*, const QString& url) { Q_UNUSED(url); }
    // "broadcastManager:networkStatus:"
    virtual void networkStatus(QNMeetingManager*, quint8 level) { Q_UNUSED(level); }
    // "broadcastManager:bytesSend:bytesRecv:"
    virtual void bytesSendBytesRecv(QNMeetingManager*, quint32 sendRate, quint32 receiveRate) {
        Q_UNUSED(sendRate);
        Q_UNUSED(receiveRate);
    }
    // "broadcastManager:lotteryType:userNames:" type 1, or 2 for any other draw.
    virtual void lotteryTypeUserNames(QNMeetingManager*, qint64 type, const QString& userNames) {
        Q_UNUSED(type);
        Q_UNUSED(userNames);
    }
    // "broadcastManager:didPushUserQuantity2WebChange:"
    virtual void didPushUserQuantity2WebChange(QNMeetingManager*, bool on) { Q_UNUSED(on); }
    // "broadcastManager:didPushUserList2WebChange:"
    virtual void didPushUserList2WebChange(QNMeetingManager*, bool on) { Q_UNUSED(on); }
};
