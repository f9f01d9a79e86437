/*
 * Forwards room events to the owner and answers the engine's setting queries. Plain events are
 * dropped without an owner, but queries are still answered, from the user defaults, the
 * application version or built-in values. Requests to store a setting go the other way: the owner
 * alone decides them, and nothing is written to the defaults here.
 */
#include "IRoomEventOSX.h"

#include "bridge/BridgeDefaultsKeys.h"
#include "bridge/QNMeetingManager.h"
#include "platform/UserDefaults.h"
#include "util/StringBridge.h"
#include "util/ValueConversions.h"

#include <QCoreApplication>
#include <limits>

namespace keys = nk::bridgekeys;

void IRoomEventOSX::OnInit(int8_t connected) {
    if (m_owner) m_owner->OnInit(connected);
}
void IRoomEventOSX::OnRoomJoin(JoinResult result, int64_t myUserID, int8_t svrFailover) {
    if (m_owner) m_owner->OnRoomJoin(result, myUserID, svrFailover);
}
void IRoomEventOSX::OnRoomLeave(LeaveReason reason) {
    if (m_owner) m_owner->OnRoomLeave(reason);
}
void IRoomEventOSX::OnRoomReconnecting() {
    if (m_owner) m_owner->OnRoomReconnecting();
}
void IRoomEventOSX::OnRoomLock(int8_t locked) {
    if (m_owner) m_owner->OnRoomLock(locked);
}
void IRoomEventOSX::OnRoomPublish(const STATE& state) {
    if (m_owner) m_owner->OnRoomPublish(state);
}
void IRoomEventOSX::OnRoomRecord(const STATE& state) {
    if (m_owner) m_owner->OnRoomRecord(state);
}
void IRoomEventOSX::OnRoomData(const std::string& key, int64_t value) {
    if (m_owner) m_owner->OnRoomData(key, value);
}
// The record is passed on by pointer without a null check; the matching leave event brings only
// the user id.
void IRoomEventOSX::OnRoomUserJoin(const UserInfo* user) {
    if (m_owner) m_owner->OnRoomUserJoin(user);
}
void IRoomEventOSX::OnRoomUserUpdate(const UserInfo* user, UserUpdateFlag flag) {
    if (m_owner) m_owner->OnRoomUserUpdate(user, flag);
}
void IRoomEventOSX::OnRoomUserLeave(int64_t userID) {
    if (m_owner) m_owner->OnRoomUserLeave(userID);
}
void IRoomEventOSX::OnRoomBroadcastMsg(const std::string& message) {
    if (m_owner) m_owner->OnRoomBroadcastMsg(message);
}
void IRoomEventOSX::OnRoomRollcall(int32_t countDown) {
    if (m_owner) m_owner->OnRoomRollcall(countDown);
}
void IRoomEventOSX::OnRoomRollcallAck(int64_t userID) {
    if (m_owner) m_owner->OnRoomRollcallAck(userID);
}
void IRoomEventOSX::OnRoomHandup(int64_t userID, const std::string& data) {
    if (m_owner) m_owner->OnRoomHandup(userID, data);
}
void IRoomEventOSX::OnRoomHanddown(int64_t userID) {
    if (m_owner) m_owner->OnRoomHanddown(userID);
}
void IRoomEventOSX::OnRoomSendLog() {
    if (m_owner) m_owner->OnRoomSendLog();
}
void IRoomEventOSX::OnRoomPhoneServiceStatus(int8_t available) {
    if (m_owner) m_owner->OnRoomPhoneServiceStatus(available);
}
void IRoomEventOSX::OnRoomPhoneCallingStatus(const std::string& number, int32_t reason, int32_t status) {
    if (m_owner) m_owner->OnRoomPhoneCallingStatus(number, reason, status);
}

// Answers the integer settings. The owner's handler is told of the query, but whatever it returns
// is ignored, and for the four video keys val is then overwritten from the defaults or the
// fallback.
bool IRoomEventOSX::OnSettingQuery(const std::string& key, int32_t& val) {
    // The delegate sees the query with the engine's own value first.
    if (m_owner && !key.empty()) m_owner->OnSettingQuery(key, val);
    auto& defaults = nk::UserDefaults::standard();
    // The floor applies only to a stored value; the fallback is returned as it is. For the saved
    // width, a stored 200 gives 320, a stored 640 stays 640, and an absent value gives 320.
    auto stored = [&](const char* name, int32_t fallback, std::optional<int32_t> floor) {
        // A stored value that no int32 holds reads as absent.
        if (!defaults.contains(QLatin1String(name))) return fallback;
        // Read as 64 bits so that the range test sees the whole number. Narrowed first, 4294967616
        // would wrap to 320 and pass for a valid width.
        const qint64 wide = integerValue(defaults.valueForKey(QLatin1String(name)));
        if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) return fallback;
        int32_t value = int32_t(wide);
        if (floor && value < *floor) value = *floor;
        return value;
    };
    if (key == keys::kSaveVideoWidth) {
        val = stored(keys::kSaveVideoWidth, 320, 320);
    } else if (key == keys::kSaveVideoHeight) {
        val = stored(keys::kSaveVideoHeight, 240, 240);
    } else if (key == keys::kMaxVideoWidth) {
        // The maximum sizes have no floor, so a stored 640 is answered as 640 although the
        // fallback is 1280.
        val = stored(keys::kMaxVideoWidth, 1280, std::nullopt);
    } else if (key == keys::kMaxVideoHeight) {
        val = stored(keys::kMaxVideoHeight, 720, std::nullopt);
    } else {
        // For other keys this method itself writes nothing to val and reports the query as
        // unanswered, even if the owner's handler knew the key.
        return false;
    }
    return true;
}

// Answers the text settings, with the same order as the integer form: the owner is told first, its
// return is ignored, and the two keys below are then set here.
bool IRoomEventOSX::OnSettingQuery(const std::string& key, std::string& valStr) {
    if (m_owner && !key.empty()) m_owner->OnSettingQuery(key, valStr);
    if (key == nk::enginekeys::kAppVersion) {
        const QString version = QCoreApplication::applicationVersion();
        // The fixed version is used only when the application reports an empty one, so the engine
        // does not get an empty text.
        valStr = version.isEmpty() ? std::string("4.3.0.0") : version.toStdString();
        return true;
    }
    // The test is whether the key is present, not what it holds, so a stored platform replaces the
    // default without being checked.
    if (key == keys::kAppPlatform) {
        auto& defaults = nk::UserDefaults::standard();
        // "mac" is what the engine expects unless told otherwise.
        valStr = defaults.contains(QLatin1String(keys::kAppPlatform))
                     ? defaults.stringForKey(QLatin1String(keys::kAppPlatform)).toStdString()
                     : std::string("mac");
        return true;
    }
    return false;
}

// Unlike the queries, this returns the owner's own answer. Without an owner, or with an empty key,
// the engine gets false and no handler is called.
bool IRoomEventOSX::OnSettingSet(const std::string& key, int32_t val) {
    if (!m_owner || key.empty()) return false;
    return m_owner->OnSettingSet(key, val);
}

// Text form under the same conditions; the type of the second argument picks the owner's overload.
bool IRoomEventOSX::OnSettingSet(const std::string& key, const std::string& valStr) {
    if (!m_owner || key.empty()) return false;
    return m_owner->OnSettingSet(key, valStr);
}

void IRoomEventOSX::OnUpgradeNotify(const std::string& downloadUrl) {
    if (m_owner) m_owner->OnUpgradeNotify(downloadUrl);
}
void IRoomEventOSX::OnNetworkReport(uint8_t level) {
    if (m_owner) m_owner->OnNetworkReport(level);
}
// Both rates are handed on unscaled, send before receive; swapping them would still compile, since
// the types match.
void IRoomEventOSX::OnNetworkBandwidth(uint32_t bpsSend, uint32_t bpsRecv) {
    if (m_owner) m_owner->OnNetworkBandwidth(bpsSend, bpsRecv);
}
// The user list stays one string here; splitting it is up to the handler.
void IRoomEventOSX::OnLottery(uint8_t type, const std::string& userList) {
    if (m_owner) m_owner->OnLottery(type, userList);
}
void IRoomEventOSX::OnRoomWebLayoutChange(LQ_WEB_LAYOUT layout) {
    if (m_owner) m_owner->OnRoomWebLayoutChange(layout);
}
void IRoomEventOSX::OnRoomPushUserQuantity2WebChange(int8_t on) {
    if (m_owner) m_owner->OnRoomPushUserQuantity2WebChange(on);
}
void IRoomEventOSX::OnRoomPushUserList2WebChange(int8_t on) {
    if (m_owner) m_owner->OnRoomPushUserList2WebChange(on);
}
