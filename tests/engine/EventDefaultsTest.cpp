// The event interfaces give bodies to a few operations only: a sink that
// supplies just the others must build (the classes below would not compile
// if any operation with a body were pure), and the bodies answer as the
// engine expects of a sink that does not care.

#include <gtest/gtest.h>

#include <string>

#include "LqRoutine/IRoutine.h"

namespace {

// Counts the calls of the operations it supplies, so that a default body
// reached through the interface shows as "no call".
class MinimalRoomSink final : public IRoomEvent {
public:
    // Each override below adds one and nothing resets the count, so an expected 0 also proves that
    // a default body does not pass its call on to one of the operations supplied here.
    int calls = 0;
    void OnInit(int8_t) override { ++calls; }
    void OnRoomJoin(JoinResult, int64_t, int8_t) override { ++calls; }
    void OnRoomLeave(LeaveReason) override { ++calls; }
    void OnRoomReconnecting() override { ++calls; }
    void OnRoomLock(int8_t) override { ++calls; }
    void OnRoomPublish(const STATE&) override { ++calls; }
    void OnRoomRecord(const STATE&) override { ++calls; }
    void OnRoomData(const std::string&, int64_t) override { ++calls; }
    void OnRoomUserJoin(const UserInfo*) override { ++calls; }
    void OnRoomUserUpdate(const UserInfo*, UserUpdateFlag) override { ++calls; }
    void OnRoomUserLeave(int64_t) override { ++calls; }
    void OnRoomBroadcastMsg(const std::string&) override { ++calls; }
    void OnRoomRollcall(int32_t) override { ++calls; }
    void OnRoomRollcallAck(int64_t) override { ++calls; }
    void OnRoomHandup(int64_t, const std::string&) override { ++calls; }
    void OnRoomHanddown(int64_t) override { ++calls; }
    // The two overloads differ only in the type of the value they fill, int32_t or std::string.
    // `override` on each makes the compiler check it against the interface, so a changed signature
    // there fails the build.
    bool OnSettingQuery(const std::string&, int32_t&) override {
        ++calls;
        return false;
    }
    bool OnSettingQuery(const std::string&, std::string&) override {
        ++calls;
        return false;
    }
    bool OnSettingSet(const std::string&, int32_t) override {
        ++calls;
        return false;
    }
    bool OnSettingSet(const std::string&, const std::string&) override {
        ++calls;
        return false;
    }
    void OnUpgradeNotify(const std::string&) override { ++calls; }
    void OnNetworkReport(uint8_t) override { ++calls; }
    void OnLottery(uint8_t, const std::string&) override { ++calls; }
    void OnRoomWebLayoutChange(LQ_WEB_LAYOUT) override { ++calls; }
    void OnRoomPushUserQuantity2WebChange(int8_t) override { ++calls; }
    void OnRoomPushUserList2WebChange(int8_t) override { ++calls; }
};

// Leaves out the four capture operations: the device count, the device names, start and stop.
// Calls to them therefore land in the interface's own bodies. Supplying one here would make the
// first test check this class instead of the default.
class MinimalVideoSink final : public IVideoEvent {
public:
    int calls = 0;
    void OnVideoJoinConfirm(int8_t) override { ++calls; }
    void OnVideoCameraAvailiable(int8_t) override { ++calls; }
    void OnVideoCameraOpened() override { ++calls; }
    void OnVideoCameraClosed() override { ++calls; }
    void OnVideoJoin(const UserInfo*) override { ++calls; }
    void OnVideoLeave(int64_t) override { ++calls; }
    void OnVideoActived(const UserInfo*, int8_t) override { ++calls; }
    void OnVideoDisplay(const UserInfo*) override { ++calls; }
    void OnVideoUndisplay(int64_t) override { ++calls; }
    void OnVideoSyncDisplay(int8_t, const std::list<int64_t>&) override { ++calls; }
    void OnVideoData4Render(int64_t, int32_t, int32_t, uint32_t, float, const uint8_t*,
                            int32_t) override {
        ++calls;
    }
};

// Leaves out the four OnCard operations, which the second test calls through the interface.
class MinimalVoteSink final : public IVoteEvent {
public:
    int calls = 0;
    void OnVoteJoinConfirm(int8_t) override { ++calls; }
    void OnVoteAdd(const CVoteGroup*, int64_t) override { ++calls; }
    void OnVoteDel(const CVoteGroup*, int64_t) override { ++calls; }
    void OnVotePublish(const CVoteGroup*, int64_t) override { ++calls; }
    void OnVotePublishResult(const CVoteGroup*, int64_t) override { ++calls; }
    void OnVoteSubmit(const CVoteGroup*, int64_t) override { ++calls; }
    void OnVoteDeadline(const CVoteGroup*, int64_t) override { ++calls; }
    void OnVotePostUrl(const std::string&, int64_t) override { ++calls; }
};

}  // namespace

TEST(EventDefaults, VideoCaptureRequestsAreRefusedByDefault) {
    MinimalVideoSink sink;
    // Virtual dispatch through the interface picks the sink's override where there is one and the
    // interface's body where there is none.
    IVideoEvent& engineView = sink;
    // Both names start with text, so the checks after OnVideoGetDevice can tell a name left alone
    // from one that was cleared. The two texts differ, so a swap would show as well.
    std::string shortName = "kept", uniqueName = "kept too";

    // The refusal has to come without a frame input: the sink pointer is null, so a default body
    // that used it would fail here.
    EXPECT_FALSE(engineView.OnVideoStartCaptureVideo(nullptr, "camera", 640, 480, 15));
    EXPECT_FALSE(engineView.OnVideoStopCaptureVideo());
    // A count of 0 agrees with the refusal of device 0 below: a caller that loops over the count
    // asks for no name.
    EXPECT_EQ(engineView.OnVideoNumberOfCaptureDevices(), 0);
    EXPECT_FALSE(engineView.OnVideoGetDevice(0, shortName, uniqueName));
    EXPECT_EQ(shortName, "kept");
    EXPECT_EQ(uniqueName, "kept too");
    EXPECT_EQ(sink.calls, 0);
}

TEST(EventDefaults, RoomAndCardDefaultsDoNothing) {
    MinimalRoomSink room;
    IRoomEvent& roomView = room;
    // These operations return nothing, so the counter is the only sign the test has that a default
    // body reached the sink.
    roomView.OnRoomSendLog();
    roomView.OnRoomPhoneServiceStatus(1);
    roomView.OnRoomPhoneCallingStatus("+4930123456", 1, 3);
    roomView.OnNetworkBandwidth(1000, 2000);
    EXPECT_EQ(room.calls, 0);

    MinimalVoteSink vote;
    IVoteEvent& voteView = vote;
    // The braces build the items in place: two options, each a number with its text. The default
    // body has to accept filled arguments as quietly as it accepts OnCardEnd's none.
    voteView.OnCardPublish(LQ_CARD_SINGLE, {{1, "A"}, {2, "B"}}, 30);
    voteView.OnCardResultPublish(LQ_CARD_MULTI, 5, {{1, true}});
    voteView.OnCardSubmit(7, {1, 2});
    voteView.OnCardEnd();
    EXPECT_EQ(vote.calls, 0);
}
