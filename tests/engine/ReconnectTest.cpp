// Reconnection between real processes: a participant whose link is cut
// comes back with its place, unseen by the others; a service restarted in
// time takes it back; past the window the meeting ends with reason 2.

#include "BotProcess.h"
#include "EngineParticipant.h"
#include "EventRecord.h"
#include "LinkCutter.h"
#include "RelayProcess.h"
#include "TestSupport.h"

#include "engine/OwnRequests.h"

#include <gtest/gtest.h>

using namespace nk::test;

namespace {

class ReconnectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(relay.started()) << relay.log().toStdString();
        // The client joins again when the engine has the relay back, as it does after every connect.
        alice.onLine = [this](const QString& line) {
            if (EventRecord::parse(line).matches("OnInit", {{"connected", 1}}) && joinedOnce) alice.routine()->Join();
        };
        ASSERT_TRUE(alice.connectAndJoin(relay.launchCode("alice", RelayProcess::Standing::Host))) << alice.lines().join('\n').toStdString();
        joinedOnce = true;
    }
    void TearDown() override {
        qunsetenv("NK_RECONNECT_WINDOW_MS");
        qunsetenv("NK_RELAY_SILENCE_MS");
    }

    int countFrom(const QString& event, const QJsonObject& subset, int from) const {
        return EventRecord::count(alice.lines().mid(from), event, subset);
    }

    RelayProcess relay;
    EngineParticipant alice;
    bool joinedOnce = false;
};

}  // namespace

TEST_F(ReconnectTest, ACutLinkComesBackWithItsPlaceAndTheOthersSeeNoLeave) {
    BotProcess bob(QStringList{"--launch-code", relay.launchCode("bob"), "--leave-after", "30"});
    ASSERT_NE(bob.joinedUserId(), 0);
    IRoutine* engine = alice.routine();
    ASSERT_TRUE(engine->RoomGrantHost(alice.me()));
    ASSERT_TRUE(engine->RoomHandup("?"));
    ASSERT_TRUE(bob.waitFor("OnRoomHandup", {{"id", alice.me()}}));

    const int from = alice.lines().size();
    ASSERT_GE(cutTcpConnections(relay.port()), 1);
    ASSERT_TRUE(alice.waitFor("OnRoomReconnecting", {}, 10000, from)) << alice.lines().join('\n').toStdString();
    ASSERT_TRUE(alice.waitFor("OnRoomJoin", {{"result", 0}, {"failover", 1}, {"newMeeting", 0}}, 15000, from))
        << alice.lines().join('\n').toStdString();
    // In order: the reconnect, the relay taking me back, the join with the same id, the module confirms again.
    const int reconnecting = EventRecord::indexOf(alice.lines(), "OnRoomReconnecting", {}, from);
    const int init = EventRecord::indexOf(alice.lines(), "OnInit", {{"connected", 1}}, from);
    const int joined = EventRecord::indexOf(alice.lines(), "OnRoomJoin", {}, from);
    EXPECT_LT(reconnecting, init);
    EXPECT_LT(init, joined);
    EXPECT_EQ(EventRecord::parse(alice.lines()[joined]).args.value("me").toInteger(), alice.me());
    EXPECT_EQ(countFrom("OnRoomJoin", {}, from), 1);
    EXPECT_EQ(countFrom("OnDocJoinConfirm", {{"result", 1}}, from), 1);
    EXPECT_EQ(countFrom("OnAudioJoinConfirm", {{"result", 1}}, from), 1);
    EXPECT_EQ(countFrom("OnRoomLeave", {}, from), 0);
    // My roles and my raised hand are as I left them.
    const UserInfo* me = engine->GetMyUserInfo();
    ASSERT_NE(me, nullptr);
    EXPECT_TRUE(me->role & 0x1) << me->role;
    EXPECT_TRUE(me->IsHandup());
    // Bob never saw me go or come.
    EXPECT_EQ(bob.count("OnRoomUserLeave", {{"id", alice.me()}}), 0);
    EXPECT_EQ(bob.count("OnRoomUserJoin", {{"id", alice.me()}}), 1) << "only in bob's own join burst";

    // A bot that cuts its own link comes back too, and I see no leave.
    BotProcess carol(QStringList{"--launch-code", relay.launchCode("carol"), "--drop-link-after", "0.5", "--leave-after", "30"});
    const qint64 carolId = carol.joinedUserId();
    ASSERT_NE(carolId, 0);
    ASSERT_TRUE(carol.waitFor("OnRoomReconnecting")) << carol.lines().join('\n').toStdString();
    ASSERT_TRUE(carol.waitFor("OnRoomJoin", {{"result", 0}, {"failover", 1}, {"me", carolId}}, 15000))
        << carol.lines().join('\n').toStdString();
    EXPECT_EQ(alice.count("OnRoomUserLeave", {{"id", carolId}}), 0);
    EXPECT_EQ(bob.count("OnRoomUserLeave", {{"id", carolId}}), 0);
}

TEST_F(ReconnectTest, ARejoinReportsLockAndRecordingOnlyWhereTheyChanged) {
    IRoutine* engine = alice.routine();
    STATE running;
    running.value = STATE::RUNNING;
    ASSERT_TRUE(engine->RoomRecord(running));
    ASSERT_TRUE(alice.waitFor("OnRoomRecord", {{"state", 1}}));
    ASSERT_TRUE(engine->RoomLock(true));
    ASSERT_TRUE(alice.waitFor("OnRoomLock", {{"locked", 1}}));

    // Back with my place: the meeting is as I left it, and nothing is said.
    int from = alice.lines().size();
    ASSERT_GE(cutTcpConnections(relay.port()), 1);
    ASSERT_TRUE(alice.waitFor("OnRoomJoin", {{"result", 0}, {"failover", 1}}, 15000, from)) << alice.lines().join('\n').toStdString();
    ASSERT_TRUE(alice.waitFor("OnRoomPhoneServiceStatus", {}, 10000, from));
    EXPECT_EQ(countFrom("OnRoomLock", {}, from), 0) << alice.lines().mid(from).join('\n').toStdString();
    EXPECT_EQ(countFrom("OnRoomRecord", {}, from), 0);

    // A restarted service lost the meeting: unlocked and not recording now, which is news.
    from = alice.lines().size();
    ASSERT_TRUE(relay.restart()) << relay.log().toStdString();
    ASSERT_TRUE(alice.waitFor("OnRoomJoin", {{"result", 0}, {"failover", 1}}, 20000, from)) << alice.lines().join('\n').toStdString();
    ASSERT_TRUE(alice.waitFor("OnRoomPhoneServiceStatus", {}, 10000, from));
    EXPECT_EQ(countFrom("OnRoomLock", {{"locked", 0}}, from), 1) << alice.lines().mid(from).join('\n').toStdString();
    EXPECT_EQ(countFrom("OnRoomRecord", {{"state", 2}}, from), 1);
}

TEST_F(ReconnectTest, ARestartedServiceTakesTheParticipantBack) {
    const int from = alice.lines().size();
    ASSERT_TRUE(relay.restart()) << relay.log().toStdString();
    ASSERT_TRUE(alice.waitFor("OnRoomReconnecting", {}, 10000, from));
    ASSERT_TRUE(alice.waitFor("OnRoomJoin", {{"result", 0}, {"failover", 1}}, 20000, from)) << alice.lines().join('\n').toStdString();
    EXPECT_EQ(countFrom("OnRoomLeave", {}, from), 0);
    EXPECT_TRUE(alice.routine()->RoomSetData("after.restart", 1));
    EXPECT_TRUE(alice.waitFor("OnRoomData", {{"key", "after.restart"}}, 10000, from));
}

// A relay that stops answering with its connections open (SIGSTOP) is a lost
// link once silent for the limit (10 s; 1.5 s for this bot): the engine
// reports it and reconnects, and its resume secret gets it its place back.
TEST_F(ReconnectTest, ASilentRelayIsALostLinkAndTheEngineComesBackToItsPlace) {
    qputenv("NK_RELAY_SILENCE_MS", "1500");
    BotProcess bob(QStringList{"--launch-code", relay.launchCode("bob"), "--leave-after", "30"});
    const qint64 bobId = bob.joinedUserId();
    ASSERT_NE(bobId, 0);
    const int from = alice.lines().size();
    relay.freeze(true);
    const bool reported = bob.waitFor("OnRoomReconnecting", {}, 15000);
    relay.freeze(false);
    ASSERT_TRUE(reported) << bob.errors().toStdString();
    ASSERT_TRUE(bob.waitFor("OnRoomJoin", {{"result", 0}, {"failover", 1}, {"me", bobId}}, 20000)) << bob.lines().join('\n').toStdString();
    EXPECT_TRUE(bob.errors().contains("the relay sent nothing for 1.5 s")) << bob.errors().toStdString();
    EXPECT_EQ(countFrom("OnRoomUserLeave", {{"id", bobId}}, from), 0);
}

// What I write while my place is being resumed waits for the rejoin and then
// goes in order, once; other requests are refused meanwhile.
TEST_F(ReconnectTest, ChatWrittenWhileReconnectingGoesOnceInOrderAfterTheRejoin) {
    BotProcess bob(QStringList{"--launch-code", relay.launchCode("bob"), "--leave-after", "60"});
    ASSERT_NE(bob.joinedUserId(), 0);
    IRoutine* engine = alice.routine();
    const int from = alice.lines().size();
    relay.freeze(true);
    const bool reported = alice.waitFor("OnRoomReconnecting", {}, 20000, from);
    if (reported) {
        EXPECT_TRUE(engine->ChatWithPublic("<span>while away 1</span>", "<SPAN>while away 1</SPAN>"));
        EXPECT_TRUE(engine->ChatWithPersion("<span>while away 2</span>", "", bob.joinedUserId()));
        EXPECT_TRUE(engine->ChatWithPublic("<span>while away 3</span>", "<SPAN>while away 3</SPAN>"));
        EXPECT_FALSE(engine->RoomSetData("away", 1));
    }
    relay.freeze(false);
    ASSERT_TRUE(reported) << alice.lines().join('\n').toStdString();
    ASSERT_TRUE(alice.waitFor("OnRoomJoin", {{"result", 0}, {"failover", 1}}, 20000, from)) << alice.lines().join('\n').toStdString();
    auto heard = [&bob] {
        QStringList texts;
        for (const QString& line : bob.lines())
            if (const EventRecord r = EventRecord::parse(line); r.event == QLatin1String("OnChatMessage"))
                texts << r.args.value("text").toString();
        return texts.filter(QStringLiteral("while away"));
    };
    EXPECT_TRUE(nk::test::waitFor([&] { return heard().size() >= 3; }, 20000)) << bob.lines().join('\n').toStdString();
    nk::test::waitFor([] { return false; }, 1000);
    EXPECT_EQ(heard().join(" | ").toStdString(), "<span>while away 1</span> | <span>while away 2</span> | <span>while away 3</span>");
}

// What waits for the rejoin counts against the bound of what the engine
// keeps of its requests: past it, the next chat, and each one after it while
// I am still away, is refused at once, so that the client can say so and
// keep its text. Those that wait go once, in order, ahead of what I write
// once back.
TEST_F(ReconnectTest, ChatsWaitForTheRejoinUpToTheBoundAndTheNextIsRefusedAtOnce) {
    constexpr int kBound = int(nk::engine::OwnRequests::kMaxKeptRequests);
    BotProcess bob(QStringList{"--launch-code", relay.launchCode("bob"), "--leave-after", "120"});
    ASSERT_NE(bob.joinedUserId(), 0);
    IRoutine* engine = alice.routine();
    const int from = alice.lines().size();
    // Away from a service that cannot answer: the rejoin waits for it.
    relay.freeze(true);
    ASSERT_GE(cutTcpConnections(relay.port()), 1);
    const bool reported = alice.waitFor("OnRoomReconnecting", {}, 10000, from);
    QStringList held;
    if (reported) {
        auto chat = [&](int i) {
            const std::string text = "<span>held " + std::to_string(i) + "</span>";
            return engine->ChatWithPublic(text, "<SPAN>" + text + "</SPAN>");
        };
        for (int i = 1; i <= kBound; ++i) {
            if (!chat(i)) {
                ADD_FAILURE() << "chat " << i << " of " << kBound << " was refused";
                break;
            }
            held << QStringLiteral("<span>held %1</span>").arg(i);
        }
        EXPECT_FALSE(chat(kBound + 1)) << "the one past the bound is refused";
        EXPECT_FALSE(chat(kBound + 2)) << "and so is the next";
        EXPECT_FALSE(engine->ChatWithPersion("<span>held private</span>", "", bob.joinedUserId()));
        EXPECT_FALSE(engine->ChatWithPanelist("<span>held panelist</span>", ""));
    }
    relay.freeze(false);
    ASSERT_TRUE(reported) << alice.lines().join('\n').toStdString();
    ASSERT_TRUE(alice.waitFor("OnRoomJoin", {{"result", 0}, {"failover", 1}}, 30000, from)) << alice.lines().join('\n').toStdString();
    // Room again once the relay says it handled them.
    ASSERT_TRUE(nk::test::waitFor([&] { return engine->ChatWithPublic("<span>back</span>", "<SPAN><span>back</span></SPAN>"); }, 30000));
    auto heard = [&bob] {
        QStringList texts;
        for (const QString& line : bob.lines())
            if (const EventRecord r = EventRecord::parse(line); r.event == QLatin1String("OnChatMessage"))
                texts << r.args.value("text").toString();
        return texts;
    };
    // What I wrote once back comes after the held ones: when it is there, so are they.
    ASSERT_TRUE(nk::test::waitFor([&] { return heard().contains(QStringLiteral("<span>back</span>")); }, 60000))
        << heard().size() << " heard";
    EXPECT_TRUE(heard() == held + QStringList{QStringLiteral("<span>back</span>")}) << heard().size() << " heard, " << held.size() << " held";
}

TEST_F(ReconnectTest, PastTheWindowTheMeetingEndsWithReasonTwo) {
    qputenv("NK_RECONNECT_WINDOW_MS", "2000");
    const int from = alice.lines().size();
    relay.stop();
    ASSERT_TRUE(alice.waitFor("OnRoomReconnecting", {}, 10000, from));
    // What I write meanwhile waits for a rejoin that never comes.
    EXPECT_TRUE(alice.routine()->ChatWithPublic("<span>never</span>", ""));
    ASSERT_TRUE(alice.waitFor("OnRoomLeave", {{"reason", 2}}, 15000, from)) << alice.lines().join('\n').toStdString();
    EXPECT_EQ(countFrom("OnRoomJoin", {}, from), 0);
    EXPECT_FALSE(alice.routine()->RoomSetData("gone", 1));
    EXPECT_FALSE(alice.routine()->ChatWithPublic("<span>after</span>", ""));
}

TEST_F(ReconnectTest, AnEjectionOrTheHostsEndIsNeverTriedAgain) {
    BotProcess ejected(QStringList{"--launch-code", relay.launchCode("ejected"), "--leave-after", "30"});
    BotProcess dave(QStringList{"--launch-code", relay.launchCode("dave"), "--leave-after", "30"});
    const qint64 ejectedId = ejected.joinedUserId();
    ASSERT_NE(ejectedId, 0);
    ASSERT_NE(dave.joinedUserId(), 0);
    ASSERT_TRUE(alice.routine()->RoomGrantHost(alice.me()));
    ASSERT_TRUE(alice.waitFor("OnRoomUserUpdate", {{"id", alice.me()}, {"role", 1}}));

    ASSERT_TRUE(alice.routine()->RoomEjectUser(ejectedId, false));
    ASSERT_TRUE(ejected.waitFor("OnRoomLeave", {{"reason", 1}}));
    ASSERT_TRUE(ejected.waitForExit());
    EXPECT_EQ(ejected.count("OnRoomReconnecting"), 0);

    const int from = alice.lines().size();
    ASSERT_TRUE(alice.routine()->Leave(true));
    ASSERT_TRUE(dave.waitFor("OnRoomLeave", {{"reason", 3}}));
    ASSERT_TRUE(dave.waitForExit());
    EXPECT_EQ(dave.count("OnRoomReconnecting"), 0);
    EXPECT_TRUE(alice.waitFor("OnRoomLeave", {{"reason", 0}}, 10000, from));
    EXPECT_EQ(countFrom("OnRoomReconnecting", {}, from), 0);
}
