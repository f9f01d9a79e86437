// The room core between real processes: our engine in this process, bots
// (netkorvel-bot) in their own, a netkorvel-meetingd on an ephemeral port.

#include "BotProcess.h"
#include "EngineParticipant.h"
#include "EventRecord.h"
#include "RawPeer.h"
#include "RelayProcess.h"
#include "StderrCapture.h"
#include "TestSupport.h"
#include "engine/protocol/LaunchCode.h"

#include <gtest/gtest.h>

using namespace nk::test;

namespace {

class RoomCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(relay.started()) << relay.log().toStdString();
        ASSERT_TRUE(alice.connectAndJoin(relay.launchCode("alice"))) << alice.lines().join('\n').toStdString();
    }

    std::unique_ptr<BotProcess> bot(const QString& name, QStringList arguments = {}) {
        arguments.prepend(relay.launchCode(name));
        arguments.prepend("--launch-code");
        auto process = std::make_unique<BotProcess>(arguments);
        EXPECT_TRUE(process->waitFor("OnRoomJoin", {{"result", 0}})) << process->lines().join('\n').toStdString();
        return process;
    }
    static qint64 idOf(BotProcess& process) {
        return EventRecord::parse(process.lines()[EventRecord::indexOf(process.lines(), "OnRoomJoin")]).args.value("me").toInteger();
    }
    // A host code's holder hands alice the host role.
    bool claimHost() {
        hostBot = BotProcess::grantingHost(relay.launchCode("host", RelayProcess::Standing::Host), alice.me());
        return alice.waitFor("OnRoomUserUpdate", {{"id", alice.me()}, {"role", 1}});
    }

    // A lost participant's place is held only briefly, so that its leave shows soon.
    RelayProcess relay{QJsonObject{}, 300};
    StderrCapture engineLog;
    EngineParticipant alice;
    std::unique_ptr<BotProcess> hostBot;
};

}  // namespace

TEST_F(RoomCoreTest, JoinDeliversTheWholeRoomInOrderFromTheHeartbeatOnly) {
    const QStringList& l = alice.lines();
    const int joined = alice.indexOf("OnRoomJoin", {{"result", 0}});
    const int audio = alice.indexOf("OnAudioJoinConfirm", {{"result", 1}});
    const int vote = alice.indexOf("OnVoteJoinConfirm", {{"result", 1}});
    const int me = alice.indexOf("OnRoomUserJoin", {{"id", alice.me()}, {"name", "alice"}});
    const int publish = alice.indexOf("OnRoomPublish");
    const int mic = alice.indexOf("OnAudioMicAvailable", {{"available", 1}});
    EXPECT_TRUE(joined >= 0 && joined < audio && audio < vote && vote < me && me < publish && publish < mic) << l.join('\n').toStdString();
    // An unlocked meeting that was never recorded says nothing of either.
    EXPECT_EQ(alice.count("OnRoomLock"), 0);
    EXPECT_EQ(alice.count("OnRoomRecord"), 0);
    EXPECT_GE(alice.indexOf("OnSettingSet", {{"key", "training.user.my.id"}, {"value", alice.me()}}), 0);
    EXPECT_LT(alice.indexOf("OnSettingQuery", {{"key", "app.version"}}), alice.indexOf("OnInit"));

    // Requests never call a sink from inside the call.
    const int before = int(l.size());
    EXPECT_TRUE(alice.routine()->RoomSetData("k", 1));
    EXPECT_TRUE(alice.routine()->RoomHandup(""));
    EXPECT_EQ(l.size(), before);
    EXPECT_TRUE(alice.waitFor("OnRoomHandup", {{"id", alice.me()}}));

    const UserInfo* mine = alice.routine()->GetMyUserInfo();
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->userID, alice.me());
    EXPECT_TRUE(mine->IsHandup());
    EXPECT_EQ(alice.routine()->GetUserInfoByID(alice.me()), mine) << "the engine's record is stable";
    EXPECT_EQ(alice.routine()->GetUserInfoByID(424242), nullptr);
    std::vector<IDCInfo> centres;
    EXPECT_TRUE(alice.routine()->RoomIDCGetList(&centres));
    ASSERT_GE(centres.size(), 2u);
    EXPECT_TRUE(alice.routine()->RoomIDCSetCurrent(centres[1].strID));
    std::string current;
    EXPECT_TRUE(alice.routine()->RoomIDCGetCurrent(&current));
    EXPECT_EQ(current, centres[1].strID);
    EXPECT_FALSE(alice.routine()->RoomIDCSetCurrent("nowhere"));
}

TEST_F(RoomCoreTest, TwoParticipantsSeeEachOtherJoinUpdateAndLeave) {
    auto bob = bot("bob", {"--rename", "Bobby", "--hand"});
    const qint64 bobId = idOf(*bob);
    EXPECT_TRUE(bob->waitFor("OnRoomUserJoin", {{"id", alice.me()}, {"name", "alice"}}));
    EXPECT_TRUE(bob->waitFor("OnRoomUserJoin", {{"id", bobId}, {"name", "bob"}})) << "my own record comes too";

    EXPECT_TRUE(alice.waitFor("OnRoomUserJoin", {{"id", bobId}, {"name", "bob"}}));
    EXPECT_TRUE(alice.waitFor("OnRoomUserUpdate", {{"id", bobId}, {"name", "Bobby"}, {"flag", USER_UPDATE_NAME}}));
    EXPECT_TRUE(alice.waitFor("OnRoomHandup", {{"id", bobId}}));
    EXPECT_TRUE(alice.waitFor("OnRoomUserUpdate", {{"id", bobId}, {"status", qint64(0x8001)}, {"flag", USER_UPDATE_STATUS}}));
    const UserInfo* bobInfo = alice.routine()->GetUserInfoByID(bobId);
    ASSERT_NE(bobInfo, nullptr);
    EXPECT_EQ(bobInfo->userName, "Bobby");
    EXPECT_TRUE(bobInfo->IsHandup());

    const std::string name = "Alice L.";
    const std::string data = "tel:42";
    ASSERT_TRUE(alice.routine()->RoomRename(alice.me(), &name, &data));
    EXPECT_TRUE(bob->waitFor("OnRoomUserUpdate", {{"id", alice.me()}, {"name", "Alice L."}, {"data", "tel:42"}}));

    ASSERT_TRUE(alice.routine()->Leave(false));
    EXPECT_TRUE(alice.waitFor("OnRoomLeave", {{"reason", LEAVE_BY_SELF}}));
    EXPECT_TRUE(bob->waitFor("OnRoomUserLeave", {{"id", alice.me()}}));
    EXPECT_EQ(alice.routine()->GetUserInfoByID(bobId), nullptr) << "out of the meeting, no records";

    // Back in, alice finds bob, and sees him go when he leaves.
    const int rejoin = int(alice.lines().size());
    ASSERT_TRUE(alice.routine()->Join());
    EXPECT_TRUE(alice.waitFor("OnRoomJoin", {{"result", 0}}, 10000, rejoin));
    EXPECT_TRUE(alice.waitFor("OnRoomUserJoin", {{"id", bobId}, {"name", "Bobby"}}, 10000, rejoin));
    bob->terminate();
    EXPECT_TRUE(alice.waitFor("OnRoomUserLeave", {{"id", bobId}}));
    EXPECT_TRUE(bob->waitForExit());
    EXPECT_EQ(bob->exitCode(), 0);
    EXPECT_TRUE(bob->waitFor("OnRoomLeave", {{"reason", LEAVE_BY_SELF}}));
}

TEST_F(RoomCoreTest, RoomDataComesBackToEveryoneIncludingTheWriter) {
    auto bob = bot("bob", {"--set-data", "bob.key=7"});
    ASSERT_TRUE(alice.routine()->RoomSetData("alice.key", 0x7fffffffffffLL));
    EXPECT_TRUE(alice.waitFor("OnRoomData", {{"key", "alice.key"}, {"value", 0x7fffffffffffLL}}));
    EXPECT_TRUE(bob->waitFor("OnRoomData", {{"key", "alice.key"}, {"value", 0x7fffffffffffLL}}));
    EXPECT_TRUE(alice.waitFor("OnRoomData", {{"key", "bob.key"}, {"value", 7}}));
    EXPECT_TRUE(bob->waitFor("OnRoomData", {{"key", "bob.key"}, {"value", 7}}));

    // A later participant finds the keys in its join.
    auto carol = bot("carol");
    EXPECT_TRUE(carol->waitFor("OnRoomData", {{"key", "alice.key"}, {"value", 0x7fffffffffffLL}}));
    // The join's keys come before its publish state: once that has come.
    ASSERT_TRUE(carol->waitFor("OnRoomPublish"));
    const QStringList lines = carol->lines();
    const int bobKey = EventRecord::indexOf(lines, "OnRoomData", {{"key", "bob.key"}});
    EXPECT_GE(bobKey, 0);
    EXPECT_LT(bobKey, EventRecord::indexOf(lines, "OnRoomPublish"));
}

TEST_F(RoomCoreTest, AHostOnlyWriteFromANonHostIsRefusedAndSeenByNobody) {
    auto bob = bot("bob");
    const qint64 bobId = idOf(*bob);
    EXPECT_TRUE(alice.routine()->RoomSetData("room.lock", 1));
    EXPECT_TRUE(alice.routine()->RoomSetData("KEY_TOP_1", 1));
    EXPECT_TRUE(alice.routine()->RoomLock(true));
    EXPECT_TRUE(alice.routine()->RoomEjectUser(bobId, false));
    EXPECT_TRUE(alice.routine()->RoomSetData("marker", 1));
    EXPECT_TRUE(alice.waitFor("OnRoomData", {{"key", "marker"}}));
    EXPECT_TRUE(bob->waitFor("OnRoomData", {{"key", "marker"}}));
    for (const QStringList& seen : {alice.lines(), bob->lines()}) {
        EXPECT_EQ(EventRecord::count(seen, "OnRoomData", {{"key", "room.lock"}}), 0);
        EXPECT_EQ(EventRecord::count(seen, "OnRoomData", {{"key", "KEY_TOP_1"}}), 0);
        EXPECT_EQ(EventRecord::count(seen, "OnRoomLock", {{"locked", 1}}), 0);
    }
    EXPECT_EQ(bob->count("OnRoomLeave"), 0);
    EXPECT_TRUE(waitFor([&] { return engineLog.text().count("the relay refused") == 4; })) << engineLog.text().toStdString();
    EXPECT_TRUE(engineLog.text().contains("the relay refused data.set: \"room.lock\" needs the host role"));

    // Once host, the same write goes through to everyone.
    ASSERT_TRUE(claimHost());
    EXPECT_TRUE(alice.routine()->RoomSetData("room.lock", 1));
    EXPECT_TRUE(bob->waitFor("OnRoomData", {{"key", "room.lock"}, {"value", 1}}));
}

TEST_F(RoomCoreTest, AnEjectedParticipantGetsItsReasonAndTheOthersSeeItLeave) {
    auto bob = bot("bob");
    const qint64 bobId = idOf(*bob);
    ASSERT_TRUE(claimHost());
    EXPECT_TRUE(bob->waitFor("OnRoomUserUpdate", {{"id", alice.me()}, {"role", 1}, {"flag", USER_UPDATE_ROLE}}));
    ASSERT_TRUE(alice.routine()->RoomEjectUser(bobId, false));
    EXPECT_TRUE(bob->waitFor("OnRoomLeave", {{"reason", LEAVE_EJECTED}}));
    EXPECT_TRUE(alice.waitFor("OnRoomUserLeave", {{"id", bobId}}));
    EXPECT_EQ(alice.routine()->GetUserInfoByID(bobId), nullptr);
    EXPECT_TRUE(bob->waitForExit());
    EXPECT_EQ(bob->exitCode(), 4);  // dropped by the service
    EXPECT_EQ(alice.count("OnRoomLeave"), 0);
}

TEST_F(RoomCoreTest, ChatReachesTheOthersAndNeverItsSender) {
    auto bob = bot("bob", {"--say", "hello <bob> & co", "--say-raw", "<P><SPAN>raw</SPAN></P>"});
    const qint64 bobId = idOf(*bob);
    EXPECT_TRUE(alice.waitFor("OnChatMessage", {{"from", bobId}, {"name", "bob"}, {"kind", LQ_CHAT_PUBLIC},
                                                {"text", "hello <bob> & co"},
                                                {"rich", "<SPAN style =\"FONT-STYLE: normal; COLOR: #333333; FONT-SIZE: 10pt; "
                                                         "FONT-WEIGHT: normal\">hello&nbsp;&lt;bob&gt;&nbsp;&amp;&nbsp;co</SPAN>"}}))
        << alice.lines().join('\n').toStdString();
    EXPECT_TRUE(alice.waitFor("OnChatMessage", {{"from", bobId}, {"rich", "<P><SPAN>raw</SPAN></P>"}}));

    ASSERT_TRUE(alice.routine()->ChatWithPublic("<span>hi all</span>", "<SPAN>hi all</SPAN>"));
    ASSERT_TRUE(alice.routine()->ChatWithPersion("<span>psst</span>", "", bobId));
    ASSERT_TRUE(alice.routine()->ChatWithPersion("<span>nobody</span>", "", 987654));
    EXPECT_TRUE(bob->waitFor("OnChatMessage", {{"from", alice.me()}, {"kind", LQ_CHAT_PUBLIC}, {"rich", "<SPAN>hi all</SPAN>"}}));
    EXPECT_TRUE(bob->waitFor("OnChatMessage", {{"from", alice.me()}, {"kind", LQ_CHAT_PRIVATE}, {"text", "<span>psst</span>"}}));
    EXPECT_TRUE(waitFor([&] { return engineLog.text().contains("the relay refused chat.private"); }));
    EXPECT_EQ(alice.count("OnChatMessage", {{"from", alice.me()}}), 0);
    EXPECT_EQ(bob->count("OnChatMessage", {{"from", bobId}}), 0);
}

TEST_F(RoomCoreTest, AGarbageFrameDropsOnlyThatConnection) {
    auto bob = bot("bob");
    RawPeer raw(relay.port(), relay.launchCode("mallory"));
    ASSERT_TRUE(raw.joined());
    EXPECT_TRUE(alice.waitFor("OnRoomUserJoin", {{"name", "mallory"}}));
    const qint64 malloryId = EventRecord::parse(alice.lines()[alice.indexOf("OnRoomUserJoin", {{"name", "mallory"}})]).args.value("id").toInteger();

    raw.sendRaw(QByteArray("\x00\x00\x00\x0a\x01\x01\x00\x00not json", 14));
    EXPECT_TRUE(raw.waitForClose());
    EXPECT_TRUE(alice.waitFor("OnRoomUserLeave", {{"id", malloryId}}));
    EXPECT_TRUE(bob->waitFor("OnRoomUserLeave", {{"id", malloryId}}));
    EXPECT_TRUE(waitFor([&] { return relay.log().contains("malformed frame: control body is not JSON"); })) << relay.log().toStdString();

    RawPeer oversized(relay.port());
    oversized.sendRaw(QByteArray("\x01\x00\x00\x05\x01\x02\x00\x00", 8));
    EXPECT_TRUE(oversized.waitForClose());
    EXPECT_TRUE(waitFor([&] { return relay.log().contains("exceeds the 16777216-byte limit"); }));

    ASSERT_TRUE(alice.routine()->RoomSetData("still.here", 1));
    EXPECT_TRUE(alice.waitFor("OnRoomData", {{"key", "still.here"}}));
    EXPECT_TRUE(bob->waitFor("OnRoomData", {{"key", "still.here"}}));
}

TEST_F(RoomCoreTest, AKilledParticipantProcessLeavesTheMeetingForTheOthers) {
    auto bob = bot("bob");
    const qint64 bobId = idOf(*bob);
    EXPECT_TRUE(alice.waitFor("OnRoomUserJoin", {{"id", bobId}}));
    bob->kill();
    EXPECT_TRUE(alice.waitFor("OnRoomUserLeave", {{"id", bobId}}));
}

TEST_F(RoomCoreTest, AParticipantSilentForFiveSecondsLeavesTheMeeting) {
    RawPeer silent(relay.port(), relay.launchCode("quiet"));
    ASSERT_TRUE(silent.joined());
    EXPECT_TRUE(alice.waitFor("OnRoomUserJoin", {{"name", "quiet"}}));
    EXPECT_TRUE(silent.waitForClose(15000));
    EXPECT_TRUE(alice.waitFor("OnRoomUserLeave", {}, 5000));
    EXPECT_TRUE(relay.log().contains("silent for 5 s"));
    // The engine's keep-alive holds alice in all the while.
    EXPECT_EQ(alice.count("OnRoomLeave"), 0);
    ASSERT_TRUE(alice.routine()->RoomSetData("awake", 1));
    EXPECT_TRUE(alice.waitFor("OnRoomData", {{"key", "awake"}}));
}

TEST(RoomConnect, ALaunchCodeTheRelayDidNotIssueEndsInAFailedInit) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started());
    auto forged = nk::proto::LaunchCode::decode(relay.launchCode("alice"));
    ASSERT_TRUE(forged.has_value());
    forged->name = "mallory";  // alice's token, another name
    auto unknownMeeting = nk::proto::LaunchCode::decode(relay.launchCode("alice"));
    unknownMeeting->meeting = "nosuch";
    auto closedPort = nk::proto::LaunchCode::decode(relay.launchCode("alice"));
    closedPort->port = 1;
    const struct {
        const char* name;
        QString code;
        bool accepted;
    } cases[] = {
        {"not a launch code", "zz-top", false},
        {"forged name", forged->encode(), true},
        {"unknown meeting", unknownMeeting->encode(), true},
        {"nothing listening", closedPort->encode(), true},
    };
    for (const auto& c : cases) {
        EngineParticipant participant;
        EXPECT_EQ(participant.routine()->Init(c.code.toStdString()), c.accepted) << c.name;
        EXPECT_TRUE(participant.waitFor("OnInit", {{"connected", 0}})) << c.name;
        EXPECT_FALSE(participant.routine()->Join()) << c.name;
    }
}

// The relay sends the status update before the hand event, so whenever the
// two frames reach the engine, also in separate heartbeats, the event finds
// the participant's record already changed.
TEST_F(RoomCoreTest, AHandEventFindsTheParticipantsRecordAlreadyChanged) {
    ASSERT_TRUE(claimHost());
    QStringList seen;
    alice.onLine = [&](const QString& line) {
        const EventRecord event = EventRecord::parse(line);
        if (event.event != "OnRoomHandup" && event.event != "OnRoomHanddown") return;
        const UserInfo* user = alice.routine()->GetUserInfoByID(event.args.value("id").toInteger());
        seen << event.event + (user && user->IsHandup() ? " up" : " down");
    };
    auto bob = bot("bob", {"--hand"});
    const qint64 bobId = idOf(*bob);
    ASSERT_TRUE(alice.waitFor("OnRoomHandup", {{"id", bobId}}));
    ASSERT_TRUE(alice.routine()->RoomHanddown(true));
    ASSERT_TRUE(alice.waitFor("OnRoomHanddown", {{"id", bobId}}));
    alice.onLine = nullptr;
    EXPECT_EQ(seen, QStringList({"OnRoomHandup up", "OnRoomHanddown down"}));
}

namespace {
STATE recordState(uint8_t value) {
    STATE state;
    state.value = value;
    return state;
}
}  // namespace

TEST_F(RoomCoreTest, TheJoinReportsLockAndRecordingOnlyWhileOn) {
    // Never recorded: the join says nothing of recording.
    ASSERT_TRUE(alice.waitFor("OnRoomPhoneServiceStatus"));
    EXPECT_EQ(alice.count("OnRoomRecord"), 0) << alice.lines().join('\n').toStdString();
    ASSERT_TRUE(claimHost());
    ASSERT_TRUE(alice.routine()->RoomRecord(recordState(STATE::RUNNING)));
    ASSERT_TRUE(alice.waitFor("OnRoomRecord", {{"state", 1}}));
    auto bob = bot("bob");
    ASSERT_TRUE(bob->waitFor("OnRoomPhoneServiceStatus"));
    EXPECT_EQ(bob->count("OnRoomRecord", {{"state", 1}}), 1);
    // A stopped recording is no news to one who joins after it, nor is a
    // meeting unlocked again.
    ASSERT_TRUE(alice.routine()->RoomRecord(recordState(STATE::STOPPED)));
    ASSERT_TRUE(bob->waitFor("OnRoomRecord", {{"state", 2}}));
    ASSERT_TRUE(alice.routine()->RoomLock(true));
    ASSERT_TRUE(bob->waitFor("OnRoomLock", {{"locked", 1}}));
    ASSERT_TRUE(alice.routine()->RoomLock(false));
    ASSERT_TRUE(bob->waitFor("OnRoomLock", {{"locked", 0}}));
    auto carol = bot("carol");
    ASSERT_TRUE(carol->waitFor("OnRoomPhoneServiceStatus"));
    EXPECT_EQ(carol->count("OnRoomRecord"), 0) << carol->lines().join('\n').toStdString();
    EXPECT_EQ(carol->count("OnRoomLock"), 0);
}
