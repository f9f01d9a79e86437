#pragma once
// Room events. Like every event interface of the engine: all events are
// delivered from inside VlHeartBeat on the thread that calls it; records and
// strings are the engine's and valid only during the call; flags are int8_t
// (0 false, anything else true); strings are UTF-8. The destructor is
// protected and non-virtual: the engine never deletes a sink, and the client
// deletes its sinks through their own (final) classes.

#include <cstdint>
#include <string>

#include "LqRoutine/RoomCodes.h"
#include "LqRoutine/UserInfo.h"

class IRoomEvent {
public:
    virtual void OnInit(int8_t connected) = 0;                                          // 0
    // svrFailover: 0 a first join; a rejoin 1 where my place was kept, 2 into
    // a new meeting (the relay lost the one before); a refused rejoin 1.
    virtual void OnRoomJoin(JoinResult result, int64_t myUserID, int8_t svrFailover) = 0;  // 1
    virtual void OnRoomLeave(LeaveReason reason) = 0;                                   // 2
    virtual void OnRoomReconnecting() = 0;                                              // 3
    virtual void OnRoomLock(int8_t locked) = 0;                                         // 4
    virtual void OnRoomPublish(const STATE& state) = 0;                                 // 5
    virtual void OnRoomRecord(const STATE& state) = 0;                                  // 6
    virtual void OnRoomData(const std::string& key, int64_t value) = 0;                 // 7
    virtual void OnRoomUserJoin(const UserInfo* user) = 0;                              // 8
    virtual void OnRoomUserUpdate(const UserInfo* user, UserUpdateFlag flag) = 0;       // 9
    virtual void OnRoomUserLeave(int64_t userID) = 0;                                   // 10
    virtual void OnRoomBroadcastMsg(const std::string& message) = 0;                    // 11
    virtual void OnRoomRollcall(int32_t countDown) = 0;                                 // 12
    virtual void OnRoomRollcallAck(int64_t userID) = 0;                                 // 13
    virtual void OnRoomHandup(int64_t userID, const std::string& data) = 0;             // 14
    virtual void OnRoomHanddown(int64_t userID) = 0;                                    // 15
    virtual void OnRoomSendLog() {}                                                     // 16
    virtual void OnRoomPhoneServiceStatus(int8_t /*available*/) {}                      // 17
    virtual void OnRoomPhoneCallingStatus(const std::string& /*number*/, int32_t /*reason*/,
                                          int32_t /*status*/) {}                        // 18
    // Setting queries: the client writes the value and answers true when it
    // knows the key; otherwise the value stays as the engine passed it.
    virtual bool OnSettingQuery(const std::string& key, int32_t& val) = 0;              // 19
    virtual bool OnSettingQuery(const std::string& key, std::string& valStr) = 0;       // 20
    virtual bool OnSettingSet(const std::string& key, int32_t val) = 0;                 // 21
    virtual bool OnSettingSet(const std::string& key, const std::string& valStr) = 0;   // 22
    virtual void OnUpgradeNotify(const std::string& downloadUrl) = 0;                   // 23
    virtual void OnNetworkReport(uint8_t level) = 0;                                    // 24
    virtual void OnNetworkBandwidth(uint32_t /*bpsSend*/, uint32_t /*bpsRecv*/) {}      // 25
    // type 1: the draw's result, userList the winners' names, comma-separated;
    // type 2: the draw was cancelled.
    virtual void OnLottery(uint8_t type, const std::string& userList) = 0;              // 26
    virtual void OnRoomWebLayoutChange(LQ_WEB_LAYOUT layout) = 0;                       // 27
    virtual void OnRoomPushUserQuantity2WebChange(int8_t on) = 0;                       // 28
    virtual void OnRoomPushUserList2WebChange(int8_t on) = 0;                           // 29

protected:
    ~IRoomEvent() = default;
};
