// Room event handlers of QNMeetingManager. Each offers the raw event to the
// room controller, then the converted event to the broadcast delegate; both
// run on the engine's calling thread.
#include "QNMeetingManager.h"

#include "bridge/BridgeDefaultsKeys.h"
#include "platform/UserDefaults.h"
#include "records/VLConverter.h"
#include "util/StringBridge.h"

#include <string>
#include <unordered_map>

namespace {

// A room key's platform text. Room keys come from a small set, so each
// engine thread keeps the texts it made (a bounded table: keys are other
// participants' input, and a full table starts afresh).
QString roomKeyText(const std::string& key) {
    // One table for each thread means no lock is needed. The text is returned by value, so a later
    // clear() does not affect a QString that a caller still holds.
    thread_local std::unordered_map<std::string, QString> texts;
    if (const auto it = texts.find(key); it != texts.end()) return it->second;
    // The size is tested only after a miss, so known keys are still served from a full table. With
    // 256 texts stored, the next new key empties the table and is then its only entry. Without the
    // limit, a stream of new keys would make the table grow for as long as the thread lives.
    if (texts.size() >= 256) texts.clear();
    // The lookup above has missed, so emplace inserts here; first is the iterator to the new
    // entry, and its second is the text.
    return texts.emplace(key, platformString(key)).first->second;
}

}  // namespace

// The controller gets the engine's byte, while the delegate gets a result code with the opposite
// sense: connected 1 becomes 0, and connected 0 becomes 7.
void QNMeetingManager::OnInit(int8_t connected) {
    if (auto c = roomController()) c->OnInit(connected);
    // 0 connected, 7 the connection failed.
    if (auto d = broadcastDelegate()) d->didReceiveBroadcastConnectResult(this, connected ? 0 : 7);
}

// Only the join result is converted for the delegate; the user ID and the failover byte go to both
// receivers as they came.
void QNMeetingManager::OnRoomJoin(JoinResult result, int64_t userid, int8_t svrFailover) {
    if (auto c = roomController()) c->OnRoomJoin(result, userid, svrFailover);
    if (auto d = broadcastDelegate())
        d->didReceiveBroadcastJoinResultSelfUserIDRootSeverRebooted(this, VLConverter::convertFromJoinResult(result),
                                                                    userid, svrFailover);
}

void QNMeetingManager::OnRoomLeave(LeaveReason reason) {
    if (auto c = roomController()) c->OnRoomLeave(reason);
    if (auto d = broadcastDelegate()) d->didSelfLeaveBroadcastFor(this, VLConverter::convertFromLeaveReason(reason));
}

void QNMeetingManager::OnRoomReconnecting() {
    if (auto c = roomController()) c->OnRoomReconnecting();
    if (auto d = broadcastDelegate()) d->willStartReconnect(this);
}

// Any non-zero byte counts as locked for the delegate, while the controller sees the byte itself.
void QNMeetingManager::OnRoomLock(int8_t locked) {
    if (auto c = roomController()) c->OnRoomLock(locked);
    if (auto d = broadcastDelegate()) d->didSetLocked(this, locked != 0);
}

// The controller is handed the engine's reference; the converter works on a copy of the state.
void QNMeetingManager::OnRoomPublish(const STATE& state) {
    if (auto c = roomController()) c->OnRoomPublish(state);
    if (auto d = broadcastDelegate()) d->didSetStatus(this, VLConverter::convertFromSTATE(STATE(state)));
}

void QNMeetingManager::OnRoomRecord(const STATE& state) {
    if (auto c = roomController()) c->OnRoomRecord(state);
    if (auto d = broadcastDelegate()) d->didSetRecordingStatus(this, VLConverter::convertFromSTATE(STATE(state)));
}

// The key's text is made only when there is a delegate to take it. This is the one handler that
// uses the text table; the setting handlers below convert their keys anew each time.
void QNMeetingManager::OnRoomData(const std::string& key, int64_t value) {
    if (auto c = roomController()) c->OnRoomData(key, value);
    if (auto d = broadcastDelegate()) d->didReceiveBroadcastInfoKeyValue(this, roomKeyText(key), value);
}

void QNMeetingManager::OnRoomUserJoin(const UserInfo* user) {
    // Converted first, whether or not anyone takes the event.
    const auto converted = VLConverter::convertFromUserInfo(user);
    if (auto c = roomController()) c->OnRoomUserJoin(user);
    if (auto d = broadcastDelegate()) d->didReceiveOtherUser(this, converted);
}

void QNMeetingManager::OnRoomUserUpdate(const UserInfo* user, UserUpdateFlag updateFlag) {
    // Record and flag are both converted before the controller is called, so the delegate's values
    // do not depend on what the controller does with the engine's record.
    const auto converted = VLConverter::convertFromUserInfo(user);
    const qint64 flag = VLConverter::convertFromUserUpdateFlag(updateFlag);
    if (auto c = roomController()) c->OnRoomUserUpdate(user, updateFlag);
    if (auto d = broadcastDelegate()) d->didUpdateUserInfoUpdateFlag(this, converted, flag);
}

// Only the ID is passed on, not a user record, so a receiver that needs the name of the user must
// have kept it from an earlier event.
void QNMeetingManager::OnRoomUserLeave(int64_t userID) {
    if (auto c = roomController()) c->OnRoomUserLeave(userID);
    if (auto d = broadcastDelegate()) d->didLoseOtherUser(this, userID);
}

void QNMeetingManager::OnRoomBroadcastMsg(const std::string& message) {
    if (auto c = roomController()) c->OnRoomBroadcastMsg(message);
    if (auto d = broadcastDelegate()) d->broadcastMessage(this, platformString(message));
}

void QNMeetingManager::OnRoomRollcall(int32_t countDown) {
    if (auto c = roomController()) c->OnRoomRollcall(countDown);
    if (auto d = broadcastDelegate()) d->checkinRequestCountingDownFrom(this, qint64(countDown));
}

void QNMeetingManager::OnRoomRollcallAck(int64_t userID) {
    if (auto c = roomController()) c->OnRoomRollcallAck(userID);
    if (auto d = broadcastDelegate()) d->checkinRequestResponsedUser(this, userID);
}

void QNMeetingManager::OnRoomHandup(int64_t userID, const std::string& data) {
    if (auto c = roomController()) c->OnRoomHandup(userID, data);
    if (auto d = broadcastDelegate()) d->handUpUserExtraData(this, userID, platformString(data));
}

void QNMeetingManager::OnRoomHanddown(int64_t userID) {
    if (auto c = roomController()) c->OnRoomHanddown(userID);
    if (auto d = broadcastDelegate()) d->handDownUser(this, userID);
}

// This one goes to the controller alone; the delegate is not told of it.
void QNMeetingManager::OnRoomSendLog() {
    if (auto c = roomController()) c->OnRoomSendLog();
}

void QNMeetingManager::OnRoomPhoneServiceStatus(int8_t available) {
    if (auto c = roomController()) c->OnRoomPhoneServiceStatus(available);
    if (auto d = broadcastDelegate()) d->phoneServiceStatus(this, available != 0);
}

void QNMeetingManager::OnRoomPhoneCallingStatus(const std::string& number, int32_t reason, int32_t status) {
    if (auto c = roomController()) c->OnRoomPhoneCallingStatus(number, reason, status);
    if (auto d = broadcastDelegate())
        d->onRoomPhoneCallingStatusReasonStatus(this, platformString(number), reason, status);
}

// The engine asks for a number here. The controller's return value is not read, and a value it
// writes ends in the copy, so the controller cannot answer the query.
bool QNMeetingManager::OnSettingQuery(const std::string& key, int32_t& val) {
    // The observer gets a copy: what the engine receives is the sink's answer.
    if (auto c = roomController()) {
        int32_t copy = val;
        c->OnSettingQuery(key, copy);
    }
    if (auto d = broadcastDelegate()) d->querySettingsInfoKeyNumberValue(this, platformString(key), val);
    // False whatever the two receivers did.
    return false;
}

// The text form keeps the same rule: the controller writes into a copy and the delegate gets a
// converted text, so valStr goes back to the engine as it came.
bool QNMeetingManager::OnSettingQuery(const std::string& key, std::string& valStr) {
    if (auto c = roomController()) {
        std::string copy = valStr;
        c->OnSettingQuery(key, copy);
    }
    if (auto d = broadcastDelegate())
        d->querySettingsInfoKeyStrValue(this, platformString(key), platformString(valStr));
    return false;
}

// Two numeric settings are also stored as decimal text in the user defaults: "site.id" with the
// value 1200 is written as "1200" under kSiteID. Other keys are only passed on. Storing comes
// before the two calls, so a receiver that reads the defaults finds the new value.
bool QNMeetingManager::OnSettingSet(const std::string& key, int32_t val) {
    namespace keys = nk::bridgekeys;
    // Kept for the diagnosis report.
    if (key == "training.user.my.id")
        nk::UserDefaults::standard().setString(QLatin1String(keys::kMyID), QString::number(val));
    else if (key == "site.id")
        nk::UserDefaults::standard().setString(QLatin1String(keys::kSiteID), QString::number(val));
    if (auto c = roomController()) c->OnSettingSet(key, val);
    if (auto d = broadcastDelegate()) d->saveSettingsInfoKeyNumberValue(this, platformString(key), val);
    return false;
}

bool QNMeetingManager::OnSettingSet(const std::string& key, const std::string& valStr) {
    namespace keys = nk::bridgekeys;
    // The text form stores two other keys. Matching depends on the type as well as the name: a
    // "site.id" that arrived as text would be passed on but not stored, because only the numeric
    // form looks for it.
    if (key == "web.api.url")
        nk::UserDefaults::standard().setString(QLatin1String(keys::kWebApiUrl), platformString(valStr));
    else if (key == "training.class.id")
        nk::UserDefaults::standard().setString(QLatin1String(keys::kClassID), platformString(valStr));
    if (auto c = roomController()) c->OnSettingSet(key, valStr);
    if (auto d = broadcastDelegate())
        d->saveSettingsInfoKeyStrValue(this, platformString(key), platformString(valStr));
    return false;
}

void QNMeetingManager::OnUpgradeNotify(const std::string& downloadUrl) {
    if (auto c = roomController()) c->OnUpgradeNotify(downloadUrl);
    if (auto d = broadcastDelegate()) d->upgradedAppDownLoadUrl(this, platformString(downloadUrl));
}

void QNMeetingManager::OnNetworkReport(uint8_t level) {
    if (auto c = roomController()) c->OnNetworkReport(level);
    if (auto d = broadcastDelegate()) d->networkStatus(this, level);
}

// The order is send, then receive, and neither figure is scaled on the way. Both have the same
// type, so the compiler would not catch a swap.
void QNMeetingManager::OnNetworkBandwidth(uint32_t bpsSend, uint32_t bpsRecv) {
    if (auto c = roomController()) c->OnNetworkBandwidth(bpsSend, bpsRecv);
    if (auto d = broadcastDelegate()) d->bytesSendBytesRecv(this, bpsSend, bpsRecv);
}

// The delegate knows two lottery types: 1 stays 1 and every other value becomes 2, so 0 and 3 both
// arrive as 2. The controller gets the raw type, and the user list is passed as one text, not
// split.
void QNMeetingManager::OnLottery(uint8_t type, const std::string& userList) {
    if (auto c = roomController()) c->OnLottery(type, userList);
    if (auto d = broadcastDelegate()) d->lotteryTypeUserNames(this, type == 1 ? 1 : 2, platformString(userList));
}

// Controller only, as with the log request: the delegate hears nothing of a layout change.
void QNMeetingManager::OnRoomWebLayoutChange(LQ_WEB_LAYOUT layout) {
    if (auto c = roomController()) c->OnRoomWebLayoutChange(layout);
}

void QNMeetingManager::OnRoomPushUserQuantity2WebChange(int8_t on) {
    if (auto c = roomController()) c->OnRoomPushUserQuantity2WebChange(on);
    if (auto d = broadcastDelegate()) d->didPushUserQuantity2WebChange(this, on != 0);
}

void QNMeetingManager::OnRoomPushUserList2WebChange(int8_t on) {
    if (auto c = roomController()) c->OnRoomPushUserList2WebChange(on);
    if (auto d = broadcastDelegate()) d->didPushUserList2WebChange(this, on != 0);
}
