#pragma once
// The room controller: a raw observer offered every room event with the
// engine's own values, before the broadcast delegate. Every operation is
// optional (empty by default); answers of the setting operations are
// ignored. No part of the client sets one.

#include <LqRoutine/IRoomEvent.h>

class RoomDelegate {
public:
    virtual ~RoomDelegate() = default;

    virtual void OnInit(int8_t) {}
    virtual void OnRoomJoin(JoinResult, int64_t, int8_t) {}
    virtual void OnRoomLeave(LeaveReason) {}
    virtual void OnRoomReconnecting() {}
    virtual void OnRoomLock(int8_t) {}
    virtual void OnRoomPublish(const STATE&) {}
    virtual void OnRoomRecord(const STATE&) {}
    virtual void OnRoomData(const std::string&, int64_t) {}
    virtual void OnRoomUserJoin(const UserInfo*) {}
    virtual void OnRoomUserUpdate(const UserInfo*, UserUpdateFlag) {}
    virtual void OnRoomUserLeave(int64_t) {}
    virtual void OnRoomBroadcastMsg(const std::string&) {}
    virtual void OnRoomRollcall(int32_t) {}
    virtual void OnRoomRollcallAck(int64_t) {}
    virtual void OnRoomHandup(int64_t, const std::string&) {}
    virtual void OnRoomHanddown(int64_t) {}
    virtual void OnRoomSendLog() {}
    virtual void OnRoomPhoneServiceStatus(int8_t) {}
    virtual void OnRoomPhoneCallingStatus(const std::string&, int32_t, int32_t) {}
    virtual bool OnSettingQuery(const std::string&, int32_t&) { return false; }
    virtual bool OnSettingQuery(const std::string&, std::string&) { return false; }
    virtual bool OnSettingSet(const std::string&, int32_t) { return false; }
    virtual bool OnSettingSet(const std::string&, const std::string&) { return false; }
    virtual void OnUpgradeNotify(const std::string&) {}
    virtual void OnNetworkReport(uint8_t) {}
    virtual void OnNetworkBandwidth(uint32_t, uint32_t) {}
    virtual void OnLottery(uint8_t, const std::string&) {}
    virtual void OnRoomWebLayoutChange(LQ_WEB_LAYOUT) {}
    virtual void OnRoomPushUserQuantity2WebChange(int8_t) {}
    virtual void OnRoomPushUserList2WebChange(int8_t) {}
};
