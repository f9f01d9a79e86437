// Room wrappers of QNMeetingManager: one engine slot each, nothing converted.
#include "QNMeetingManager.h"
#include "bridge/BridgeDefaultsKeys.h"

// The && stops at a null mRoutine, so without an engine object the answer is false and nothing is
// called. Otherwise the result is the engine's own. The boolean wrappers below follow the same
// pattern, so false covers both a missing engine and a refusal.
bool QNMeetingManager::Init(const std::string& launchText) { return mRoutine && mRoutine->Init(launchText); }

bool QNMeetingManager::InitWithParam(const std::string& paramText) {
    return mRoutine && mRoutine->InitWithParam(paramText);
}

// A null param or a missing engine drops the request silently. With no return value, the caller
// has to make sure of both beforehand if the parameters matter.
void QNMeetingManager::SetExtraInitParam(const ExtraInitParam* param) {
    if (param && mRoutine) mRoutine->SetExtraInitParam(param);
}

bool QNMeetingManager::Join() { return mRoutine && mRoutine->Join(); }

// The short form leaves with the terminate flag off; ending with the flag on takes an explicit
// Leave(true).
bool QNMeetingManager::Leave() { return Leave(false); }

bool QNMeetingManager::Leave(bool bTerminate) { return mRoutine && mRoutine->Leave(bTerminate); }

bool QNMeetingManager::RoomLock(bool bLock) { return mRoutine && mRoutine->RoomLock(bLock); }

bool QNMeetingManager::RoomPublish(STATE state) { return mRoutine && mRoutine->RoomPublish(state); }

// Without an engine the answer is 0, which looks the same as an engine that reports 0.
uint32_t QNMeetingManager::RoomPublishTime() { return mRoutine ? mRoutine->RoomPublishTime() : 0; }

bool QNMeetingManager::RoomRecord(STATE state) { return mRoutine && mRoutine->RoomRecord(state); }

bool QNMeetingManager::RoomSetData(const std::string& key, int64_t value) {
    return mRoutine && mRoutine->RoomSetData(key, value);
}

bool QNMeetingManager::RoomOpenUserAudio(int64_t userID) { return mRoutine && mRoutine->RoomOpenUserAudio(userID); }

bool QNMeetingManager::RoomCloseUserAudio(int64_t userID) {
    return mRoutine && mRoutine->RoomCloseUserAudio(userID);
}

bool QNMeetingManager::RoomOpenUserVideo(int64_t userID) { return mRoutine && mRoutine->RoomOpenUserVideo(userID); }

bool QNMeetingManager::RoomCloseUserVideo(int64_t userID) {
    return mRoutine && mRoutine->RoomCloseUserVideo(userID);
}

bool QNMeetingManager::RoomSetUserTopmost(int64_t userID, bool top) {
    return mRoutine && mRoutine->RoomSetUserTopmost(userID, top);
}

// The short form ejects without blocking the IP address.
bool QNMeetingManager::RoomEjectUser(int64_t userID) { return RoomEjectUser(userID, false); }

bool QNMeetingManager::RoomEjectUser(int64_t userID, bool blockIP) {
    return mRoutine && mRoutine->RoomEjectUser(userID, blockIP);
}

bool QNMeetingManager::RoomUpgradeUserClient(int64_t userID) {
    return mRoutine && mRoutine->RoomUpgradeUserClient(userID);
}

bool QNMeetingManager::RoomInvateUserAudio(int64_t userID, bool bOn) {
    return mRoutine && mRoutine->RoomInvateUserAudio(userID, bOn);
}

// There is no engine call of its own behind this: it is the invitation call with bOn false.
bool QNMeetingManager::RoomInactivateUserAudio(int64_t userID) { return RoomInvateUserAudio(userID, false); }

bool QNMeetingManager::RoomHandup(const std::string& extraData) {
    return mRoutine && mRoutine->RoomHandup(extraData);
}

// The short form sends bAll as false; handAllDown is the caller that passes true.
bool QNMeetingManager::RoomHanddown() { return RoomHanddown(false); }

bool QNMeetingManager::RoomHanddown(bool bAll) { return mRoutine && mRoutine->RoomHanddown(bAll); }

bool QNMeetingManager::RoomRollcall(int32_t value) { return mRoutine && mRoutine->RoomRollcall(value); }

bool QNMeetingManager::RoomRollcallAck() { return mRoutine && mRoutine->RoomRollcallAck(); }

bool QNMeetingManager::RoomSaveRollcallResult() { return mRoutine && mRoutine->RoomSaveRollcallResult(); }

// The short form still sends user data, as an empty string. The temporary lives until the inner
// call returns, which matters because its address is handed to the engine.
bool QNMeetingManager::RoomRename(int64_t userID, const std::string& newName) {
    return RoomRename(userID, newName, std::string());
}

bool QNMeetingManager::RoomRename(int64_t userID, const std::string& newName, const std::string& userData) {
    // The engine takes both texts by pointer. They point at the caller's strings and are never
    // null, so an absent value arrives as an empty string.
    return mRoutine && mRoutine->RoomRename(userID, &newName, &userData);
}

// The list is filled in place by the engine. A null list gives false before the engine is asked,
// so the engine never sees a null pointer from here.
bool QNMeetingManager::RoomIDCGetList(std::vector<IDCInfo>* list) {
    return mRoutine && list && mRoutine->RoomIDCGetList(list);
}

// Same rule as for the list: a null idcID ends in false without an engine call.
bool QNMeetingManager::RoomIDCGetCurrent(std::string* idcID) {
    return mRoutine && idcID && mRoutine->RoomIDCGetCurrent(idcID);
}

bool QNMeetingManager::RoomIDCSetCurrent(const std::string& idcID) {
    return mRoutine && mRoutine->RoomIDCSetCurrent(idcID);
}

// Returns a number rather than success or failure, so a missing engine reads as 0.
int32_t QNMeetingManager::RoomDetectToken() { return mRoutine ? mRoutine->RoomDetectToken() : 0; }

bool QNMeetingManager::RoomGetToken(int32_t token) { return mRoutine && mRoutine->RoomGetToken(token); }

bool QNMeetingManager::RoomReleaseToken() { return mRoutine && mRoutine->RoomReleaseToken(); }

// Two engine requests in a fixed order: the grant, then the room key that announces it. The engine
// is tested up front because the second step depends on the result of the first.
bool QNMeetingManager::RoomGrantHost(int64_t userID) {
    if (!mRoutine) return false;
    const bool granted = mRoutine->RoomGrantHost(userID);
    // Every client learns of the new host through this room key.
    if (granted) RoomSetData(nk::bridgekeys::kRoomTransferHost, userID);
    // The result speaks for the grant alone. If the engine grants user 42 but RoomSetData returns
    // false, the caller still gets true.
    return granted;
}

bool QNMeetingManager::RoomGrantPresentor(int64_t userID) {
    return mRoutine && mRoutine->RoomGrantPresentor(userID);
}

bool QNMeetingManager::RoomSetWebLayout(int32_t layout) { return mRoutine && mRoutine->RoomSetWebLayout(layout); }

bool QNMeetingManager::RoomSetFakeUserBaseQuantity(uint32_t quantity) {
    return mRoutine && mRoutine->RoomSetFakeUserBaseQuantity(quantity);
}

// As with the publish time, 0 is also the answer when there is no engine.
uint32_t QNMeetingManager::RoomGetFakeUserBaseQuantity() {
    return mRoutine ? mRoutine->RoomGetFakeUserBaseQuantity() : 0;
}

bool QNMeetingManager::RoomPushUserQuantity2Web(bool bOn) {
    return mRoutine && mRoutine->RoomPushUserQuantity2Web(bOn);
}

bool QNMeetingManager::RoomPushUserList2Web(bool bOn) { return mRoutine && mRoutine->RoomPushUserList2Web(bOn); }

bool QNMeetingManager::RoomNotifyBroadcastMsg(const std::string& message, bool bBuffer) {
    return mRoutine && mRoutine->RoomNotifyBroadcastMsg(message, bBuffer);
}

bool QNMeetingManager::RoomCallPhone(const std::string& number) { return mRoutine && mRoutine->RoomCallPhone(number); }

bool QNMeetingManager::RoomCancelCalling(const std::string& number) {
    return mRoutine && mRoutine->RoomCancelCalling(number);
}

// The record stays the engine's, so copy whatever is needed before making a call that may change
// it, as setStrUserDataWithUserID does with the name. Null is the answer without an engine, and
// callers must test for it.
const UserInfo* QNMeetingManager::GetUserInfoByID(int64_t userID) {
    return mRoutine ? mRoutine->GetUserInfoByID(userID) : nullptr;
}

const UserInfo* QNMeetingManager::GetMyUserInfo() { return mRoutine ? mRoutine->GetMyUserInfo() : nullptr; }

bool QNMeetingManager::LotteryBegin() { return mRoutine && mRoutine->LotteryBegin(); }

bool QNMeetingManager::LotteryEnd(const std::string& text) { return mRoutine && mRoutine->LotteryEnd(text); }

bool QNMeetingManager::LotteryCancel() { return mRoutine && mRoutine->LotteryCancel(); }

// This does not create an engine; setPrivilegeFromXml does that before it gets here.
bool QNMeetingManager::InitPrvgFromXml(const std::string& xml) { return mRoutine && mRoutine->InitPrvgFromXml(xml); }
