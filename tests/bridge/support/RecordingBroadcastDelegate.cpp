/*
 * Turns callbacks into short text entries in a journal, so tests can compare what arrived and in
 * which order. The delegate's callbacks go through one add helper, which also remembers the
 * calling manager, while the room controller writes to its journal directly and marks its entries
 * with "raw:". That prefix keeps the two levels apart when they share a journal. The entry formats
 * are a contract: tests and helpers search for them by prefix.
 */
#include "RecordingBroadcastDelegate.h"

#include "records/VLUserInfo.h"

namespace {

// Describes a user in one piece of text, so user 7 named Ann with role 2 becomes "7 Ann role 2". A
// null user is written as "null", which lets a test see it instead of crashing on it.
QString userText(const VLBroadcastDelegate::User& user) {
    if (!user) return QStringLiteral("null");
    return QStringLiteral("%1 %2 role %3").arg(user->userID()).arg(user->userName()).arg(user->role());
}

// Spells flags as words so they stand out from the numbers in an entry.
QString b(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace

// The manager is stored before the entry is added. A thread that finds the entry through the
// journal's lock therefore also sees the matching lastManager; in the reverse order it could still
// read the old one.
void RecordingBroadcastDelegate::add(QNMeetingManager* manager, const QString& entry) {
    lastManager = manager;
    m_journal->add(entry);
}

void RecordingBroadcastDelegate::didReceiveBroadcastConnectResult(QNMeetingManager* m, quint64 result) {
    // joinMeetingWithLaunchCode waits for exactly "connectResult(0)", so changing this text would
    // make it time out and return 0.
    add(m, QStringLiteral("connectResult(%1)").arg(result));
}
void RecordingBroadcastDelegate::didReceiveBroadcastJoinResultSelfUserIDRootSeverRebooted(QNMeetingManager* m,
                                                                                          qint64 result,
                                                                                          qint64 selfUserID,
                                                                                          qint64 failover) {
    // Any nonzero failover is written as true. Result 0 for user 42 with failover 0 gives
    // "joinResult(0, 42, false)". joinMeetingWithLaunchCode splits that at ", " and reads the
    // second field, 42, as the user id, so the separator and the order must stay.
    add(m, QStringLiteral("joinResult(%1, %2, %3)").arg(result).arg(selfUserID).arg(b(failover != 0)));
}
void RecordingBroadcastDelegate::didSelfLeaveBroadcastFor(QNMeetingManager* m, qint64 reason) {
    add(m, QStringLiteral("selfLeave(%1)").arg(reason));
}
void RecordingBroadcastDelegate::willStartReconnect(QNMeetingManager* m) { add(m, QStringLiteral("reconnect()")); }
void RecordingBroadcastDelegate::didSetLocked(QNMeetingManager* m, bool locked) {
    add(m, QStringLiteral("locked(%1)").arg(b(locked)));
}
void RecordingBroadcastDelegate::didSetStatus(QNMeetingManager* m, qint64 status) {
    add(m, QStringLiteral("status(%1)").arg(status));
}
void RecordingBroadcastDelegate::didSetRecordingStatus(QNMeetingManager* m, qint64 status) {
    add(m, QStringLiteral("recordingStatus(%1)").arg(status));
}
void RecordingBroadcastDelegate::didReceiveBroadcastInfoKeyValue(QNMeetingManager* m, const QString& key,
                                                                 qint64 value) {
    add(m, QStringLiteral("info(%1, %2)").arg(key).arg(value));
}
void RecordingBroadcastDelegate::didReceiveOtherUser(QNMeetingManager* m, const User& user) {
    add(m, QStringLiteral("otherUser(%1)").arg(userText(user)));
}
void RecordingBroadcastDelegate::didUpdateUserInfoUpdateFlag(QNMeetingManager* m, const User& user,
                                                             qint64 updateFlag) {
    // The user's text comes first and the raw flag value last, for example "updateUser(7 Ann role
    // 2, 4)" for flag 4.
    add(m, QStringLiteral("updateUser(%1, %2)").arg(userText(user)).arg(updateFlag));
}
void RecordingBroadcastDelegate::didLoseOtherUser(QNMeetingManager* m, qint64 userID) {
    add(m, QStringLiteral("loseUser(%1)").arg(userID));
}
void RecordingBroadcastDelegate::broadcastMessage(QNMeetingManager* m, const QString& message) {
    add(m, QStringLiteral("message(%1)").arg(message));
}
void RecordingBroadcastDelegate::checkinRequestCountingDownFrom(QNMeetingManager* m, qint64 from) {
    add(m, QStringLiteral("checkinFrom(%1)").arg(from));
}
void RecordingBroadcastDelegate::checkinRequestResponsedUser(QNMeetingManager* m, qint64 userID) {
    add(m, QStringLiteral("checkinBy(%1)").arg(userID));
}
void RecordingBroadcastDelegate::handUpUserExtraData(QNMeetingManager* m, qint64 userID, const QString& extraData) {
    add(m, QStringLiteral("handUp(%1, %2)").arg(userID).arg(extraData));
}
void RecordingBroadcastDelegate::handDownUser(QNMeetingManager* m, qint64 userID) {
    add(m, QStringLiteral("handDown(%1)").arg(userID));
}
void RecordingBroadcastDelegate::phoneServiceStatus(QNMeetingManager* m, bool available) {
    add(m, QStringLiteral("phoneService(%1)").arg(b(available)));
}
void RecordingBroadcastDelegate::onRoomPhoneCallingStatusReasonStatus(QNMeetingManager* m, const QString& number,
                                                                      qint32 reason, qint32 status) {
    add(m, QStringLiteral("phoneCalling(%1, %2, %3)").arg(number).arg(reason).arg(status));
}
void RecordingBroadcastDelegate::querySettingsInfoKeyNumberValue(QNMeetingManager* m, const QString& key,
                                                                 qint32 value) {
    add(m, QStringLiteral("queryNumber(%1, %2)").arg(key).arg(value));
}
void RecordingBroadcastDelegate::querySettingsInfoKeyStrValue(QNMeetingManager* m, const QString& key,
                                                              const QString& value) {
    // Passing both strings to one arg call fills the two markers in a single pass, so a percent
    // sequence inside key is not mistaken for the marker of value.
    add(m, QStringLiteral("queryText(%1, %2)").arg(key, value));
}
void RecordingBroadcastDelegate::saveSettingsInfoKeyNumberValue(QNMeetingManager* m, const QString& key,
                                                                qint32 value) {
    add(m, QStringLiteral("saveNumber(%1, %2)").arg(key).arg(value));
}
void RecordingBroadcastDelegate::saveSettingsInfoKeyStrValue(QNMeetingManager* m, const QString& key,
                                                             const QString& value) {
    add(m, QStringLiteral("saveText(%1, %2)").arg(key, value));
}
void RecordingBroadcastDelegate::upgradedAppDownLoadUrl(QNMeetingManager* m, const QString& url) {
    add(m, QStringLiteral("upgrade(%1)").arg(url));
}
void RecordingBroadcastDelegate::networkStatus(QNMeetingManager* m, quint8 level) {
    add(m, QStringLiteral("network(%1)").arg(level));
}
void RecordingBroadcastDelegate::bytesSendBytesRecv(QNMeetingManager* m, quint32 sendRate, quint32 receiveRate) {
    add(m, QStringLiteral("bandwidth(%1, %2)").arg(sendRate).arg(receiveRate));
}
void RecordingBroadcastDelegate::lotteryTypeUserNames(QNMeetingManager* m, qint64 type, const QString& userNames) {
    add(m, QStringLiteral("lottery(%1, %2)").arg(type).arg(userNames));
}
void RecordingBroadcastDelegate::didPushUserQuantity2WebChange(QNMeetingManager* m, bool on) {
    add(m, QStringLiteral("pushQuantity(%1)").arg(b(on)));
}
void RecordingBroadcastDelegate::didPushUserList2WebChange(QNMeetingManager* m, bool on) {
    add(m, QStringLiteral("pushList(%1)").arg(b(on)));
}

void RecordingRoomController::OnInit(int8_t connected) { m_journal->add(QStringLiteral("raw:OnInit(%1)").arg(connected)); }
// Logs the values as numbers, failover included. A flag of 1 appears here as 1, while the
// delegate's joinResult shows true.
void RecordingRoomController::OnRoomJoin(JoinResult result, int64_t userID, int8_t failover) {
    m_journal->add(QStringLiteral("raw:OnRoomJoin(%1, %2, %3)").arg(int(result)).arg(userID).arg(failover));
}
void RecordingRoomController::OnRoomLeave(LeaveReason reason) {
    m_journal->add(QStringLiteral("raw:OnRoomLeave(%1)").arg(int(reason)));
}
void RecordingRoomController::OnRoomData(const std::string& key, int64_t value) {
    // fromStdString reads the bytes as UTF-8, so keys beyond ASCII stay readable in the entry.
    m_journal->add(QStringLiteral("raw:OnRoomData(%1, %2)").arg(QString::fromStdString(key)).arg(value));
}
void RecordingRoomController::OnRoomUserJoin(const UserInfo* user) {
    // A null user is logged as -1 instead of being dereferenced.
    m_journal->add(QStringLiteral("raw:OnRoomUserJoin(%1)").arg(user ? user->userID : -1));
}
void RecordingRoomController::OnRoomSendLog() { m_journal->add(QStringLiteral("raw:OnRoomSendLog()")); }
void RecordingRoomController::OnRoomWebLayoutChange(LQ_WEB_LAYOUT layout) {
    m_journal->add(QStringLiteral("raw:OnRoomWebLayoutChange(%1)").arg(int(layout)));
}
void RecordingRoomController::OnLottery(uint8_t type, const std::string& names) {
    m_journal->add(QStringLiteral("raw:OnLottery(%1, %2)").arg(type).arg(QString::fromStdString(names)));
}
bool RecordingRoomController::OnSettingQuery(const std::string& key, int32_t& val) {
    // Has to come before the overwrite below, so that the entry shows the incoming value. A query
    // arriving with 5 is logged with 5 and leaves -99 in the caller's variable.
    m_journal->add(QStringLiteral("raw:OnSettingQuery(%1, %2)").arg(QString::fromStdString(key)).arg(val));
    val = -99;  // an observer's writes must not become the answer
    return true;
}
// The value comes in by copy, so there is nothing to write back, unlike in OnSettingQuery. It
// reports true for whatever key it is given.
bool RecordingRoomController::OnSettingSet(const std::string& key, int32_t val) {
    m_journal->add(QStringLiteral("raw:OnSettingSet(%1, %2)").arg(QString::fromStdString(key)).arg(val));
    return true;
}
