/*
 * Declares the adapter between the engine's room callback interface and the bridge object.
 * QNMeetingManager creates the sink with itself as owner, keeps it in a unique_ptr and registers
 * its address through SetRoomEvent. From then on the engine calls the overrides here, and the
 * owner pointer leads back to the manager. The address must stay valid while it is registered, so
 * teardown takes it out of the engine before the sink is destroyed.
 */
#pragma once
// The room sink: receives the engine's room events and hands each to the
// QNMeetingManager handler of the same name, on the engine's calling thread.
// It also answers the engine's setting queries itself, from fixed defaults
// and the user defaults, even when it has no owner.

#include <LqRoutine/IRoomEvent.h>

class QNMeetingManager;

class IRoomEventOSX final : public IRoomEvent {
public:
    // The owner is borrowed, not owned, and may be null.
    explicit IRoomEventOSX(QNMeetingManager* owner) : m_owner(owner) {}
    ~IRoomEventOSX() { m_owner = nullptr; }
    // Copying is ruled out because the engine knows the sink by its address; a copy would be a
    // second object that was never registered.
    IRoomEventOSX(const IRoomEventOSX&) = delete;
    IRoomEventOSX& operator=(const IRoomEventOSX&) = delete;

    QNMeetingManager* owner() const { return m_owner; }

    void OnInit(int8_t connected) override;
    void OnRoomJoin(JoinResult result, int64_t myUserID, int8_t svrFailover) override;
    void OnRoomLeave(LeaveReason reason) override;
    void OnRoomReconnecting() override;
    void OnRoomLock(int8_t locked) override;
    void OnRoomPublish(const STATE& state) override;
    void OnRoomRecord(const STATE& state) override;
    void OnRoomData(const std::string& key, int64_t value) override;
    void OnRoomUserJoin(const UserInfo* user) override;
    void OnRoomUserUpdate(const UserInfo* user, UserUpdateFlag flag) override;
    void OnRoomUserLeave(int64_t userID) override;
    void OnRoomBroadcastMsg(const std::string& message) override;
    void OnRoomRollcall(int32_t countDown) override;
    void OnRoomRollcallAck(int64_t userID) override;
    void OnRoomHandup(int64_t userID, const std::string& data) override;
    void OnRoomHanddown(int64_t userID) override;
    void OnRoomSendLog() override;
    void OnRoomPhoneServiceStatus(int8_t available) override;
    void OnRoomPhoneCallingStatus(const std::string& number, int32_t reason, int32_t status) override;
    // The type of the out-parameter picks the overload: an int32_t asks for a number, a
    // std::string for text under the same kind of key.
    bool OnSettingQuery(const std::string& key, int32_t& val) override;
    bool OnSettingQuery(const std::string& key, std::string& valStr) override;
    bool OnSettingSet(const std::string& key, int32_t val) override;
    bool OnSettingSet(const std::string& key, const std::string& valStr) override;
    void OnUpgradeNotify(const std::string& downloadUrl) override;
    void OnNetworkReport(uint8_t level) override;
    void OnNetworkBandwidth(uint32_t bpsSend, uint32_t bpsRecv) override;
    void OnLottery(uint8_t type, const std::string& userList) override;
    void OnRoomWebLayoutChange(LQ_WEB_LAYOUT layout) override;
    void OnRoomPushUserQuantity2WebChange(int8_t on) override;
    void OnRoomPushUserList2WebChange(int8_t on) override;

private:
    // Does not keep the manager alive. The manager owns this sink, so it outlives the pointer's
    // use.
    QNMeetingManager* m_owner;
};
