/*
 * A test can hand the same Journal to both recorders, so that bridge callbacks and raw room events
 * land in one list in the order they arrive. The "raw:" prefix then tells the two kinds apart.
 * Neither class keeps meeting state: apart from the last manager pointer, a test reads what
 * happened back from the journal. Both take the journal in the constructor, because a callback may
 * come as soon as the object is installed.
 */
#pragma once
// A broadcast delegate and a room controller that write every call they get,
// as "name(args)", into one journal, so tests can check what arrived, in
// which order and on which thread.

#include "bridge/RoomDelegate.h"
#include "bridge/VLBroadcastDelegate.h"

#include "Journal.h"

#include <QString>

// Each callback is marked override, so a changed signature in the base class stops the build here
// instead of quietly leaving a call unrecorded.
class RecordingBroadcastDelegate : public VLBroadcastDelegate {
public:
    // The pointer is kept as given and no destructor here deletes it, so the journal must outlive
    // the recorder.
    explicit RecordingBroadcastDelegate(Journal* journal) : m_journal(journal) {}

    void didReceiveBroadcastConnectResult(QNMeetingManager*, quint64 result) override;
    void didReceiveBroadcastJoinResultSelfUserIDRootSeverRebooted(QNMeetingManager*, qint64 result, qint64 selfUserID,
                                                                  qint64 failover) override;
    void didSelfLeaveBroadcastFor(QNMeetingManager*, qint64 reason) override;
    void willStartReconnect(QNMeetingManager*) override;
    void didSetLocked(QNMeetingManager*, bool locked) override;
    void didSetStatus(QNMeetingManager*, qint64 status) override;
    void didSetRecordingStatus(QNMeetingManager*, qint64 status) override;
    void didReceiveBroadcastInfoKeyValue(QNMeetingManager*, const QString& key, qint64 value) override;
    void didReceiveOtherUser(QNMeetingManager*, const User& user) override;
    void didUpdateUserInfoUpdateFlag(QNMeetingManager*, const User& user, qint64 updateFlag) override;
    void didLoseOtherUser(QNMeetingManager*, qint64 userID) override;
    void broadcastMessage(QNMeetingManager*, const QString& message) override;
    void checkinRequestCountingDownFrom(QNMeetingManager*, qint64 from) override;
    void checkinRequestResponsedUser(QNMeetingManager*, qint64 userID) override;
    void handUpUserExtraData(QNMeetingManager*, qint64 userID, const QString& extraData) override;
    void handDownUser(QNMeetingManager*, qint64 userID) override;
    void phoneServiceStatus(QNMeetingManager*, bool available) override;
    void onRoomPhoneCallingStatusReasonStatus(QNMeetingManager*, const QString& number, qint32 reason,
                                              qint32 status) override;
    void querySettingsInfoKeyNumberValue(QNMeetingManager*, const QString& key, qint32 value) override;
    void querySettingsInfoKeyStrValue(QNMeetingManager*, const QString& key, const QString& value) override;
    void saveSettingsInfoKeyNumberValue(QNMeetingManager*, const QString& key, qint32 value) override;
    void saveSettingsInfoKeyStrValue(QNMeetingManager*, const QString& key, const QString& value) override;
    void upgradedAppDownLoadUrl(QNMeetingManager*, const QString& url) override;
    void networkStatus(QNMeetingManager*, quint8 level) override;
    void bytesSendBytesRecv(QNMeetingManager*, quint32 sendRate, quint32 receiveRate) override;
    void lotteryTypeUserNames(QNMeetingManager*, qint64 type, const QString& userNames) override;
    void didPushUserQuantity2WebChange(QNMeetingManager*, bool on) override;
    void didPushUserList2WebChange(QNMeetingManager*, bool on) override;

    // The manager every call carried (always the singleton).
    QNMeetingManager* lastManager = nullptr;

private:
    // Takes the manager apart from the entry text, so an entry need not contain a pointer value,
    // which would differ from run to run.
    void add(QNMeetingManager* manager, const QString& entry);
    Journal* m_journal;
};

// The raw room events, as "raw:Name(args)".
class RecordingRoomController : public RoomDelegate {
public:
    explicit RecordingRoomController(Journal* journal) : m_journal(journal) {}

    // int8_t is a signed char, which C++ streams print as a character, so convert it to int
    // wherever an entry is built with a stream.
    void OnInit(int8_t connected) override;
    void OnRoomJoin(JoinResult result, int64_t userID, int8_t failover) override;
    void OnRoomLeave(LeaveReason reason) override;
    void OnRoomData(const std::string& key, int64_t value) override;
    void OnRoomUserJoin(const UserInfo* user) override;
    void OnRoomSendLog() override;
    void OnRoomWebLayoutChange(LQ_WEB_LAYOUT layout) override;
    void OnLottery(uint8_t type, const std::string& names) override;
    // val is a reference, so an implementation can hand a value back through it besides its bool
    // result. OnSettingSet takes its value by copy and can answer with the bool alone.
    bool OnSettingQuery(const std::string& key, int32_t& val) override;
    bool OnSettingSet(const std::string& key, int32_t val) override;

private:
    Journal* m_journal;
};
