// The relay's meeting model: who may do what, what everyone sees, and a
// random run that must keep the model consistent.

#include "Meeting.h"
#include "MeetingTestSupport.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QStringList>
#include <gtest/gtest.h>

using namespace nk::relay;
using namespace nk::relay::test;

namespace {

constexpr qint64 kHost = 1;
constexpr qint64 kAnn = 2;
constexpr qint64 kBob = 3;

class MeetingTest : public ::testing::Test {
protected:
    void SetUp() override {
        join(kHost, "host");
        join(kAnn, "ann");
        join(kBob, "bob");
        claimHost(meeting, kHost);
        ASSERT_TRUE(meeting.find(kHost)->isHost());
    }
    void TearDown() override { EXPECT_EQ(meeting.checkConsistency(), ""); }

    Outbox join(qint64 id, const QString& name) { return meeting.join(id, name, 0x3, 0); }

    qint64 now = 0;
    // Small caps, so that the random run meets them.
    Meeting meeting{{"demo", "Demo", 4, /*documents*/ 2, /*annotations per page*/ 3, /*media items*/ 2, /*snapshot bytes*/ 600},
                    [this] { return now; }};
};

}  // namespace

TEST_F(MeetingTest, JoinGivesTheNewcomerTheWholeRoomAndTheOthersTheNewcomer) {
    meeting.handle(kHost, req("data.set", {{"key", "room.lock"}, {"value", 0}}));
    meeting.handle(kHost, req("record.set", {{"state", 1}}));
    const Outbox out = join(4, "dan");
    EXPECT_EQ(summary(out), QStringList({"joined>only-4", "user.join>all-but-4"}));
    const QJsonObject joined = out[0].message;
    EXPECT_EQ(joined.value("result").toInt(), 0);
    EXPECT_EQ(joined.value("you").toInteger(), 4);
    const QJsonArray users = joined.value("users").toArray();
    ASSERT_EQ(users.size(), 4);
    EXPECT_EQ(users[0].toObject().value("role").toInt(), 0x1);
    EXPECT_EQ(users[3].toObject().value("name").toString(), "dan");
    EXPECT_EQ(users[3].toObject().value("status").toInt(), 0x3);
    EXPECT_EQ(joined.value("data").toArray().size(), 1);
    EXPECT_EQ(joined.value("record").toInt(), 1);

    EXPECT_EQ(join(5, "eve")[0].message.value("result").toInt(), 4) << "the meeting holds four";
    meeting.handle(kHost, req("user.eject", {{"id", 4}}));
    meeting.handle(kHost, req("lock.set", {{"locked", true}}));
    EXPECT_EQ(join(5, "eve")[0].message.value("result").toInt(), 2) << "a locked meeting";
    EXPECT_FALSE(meeting.contains(5));
}

TEST_F(MeetingTest, HostOnlyKeysAreRefusedFromOthersAndReachEveryoneFromTheHost) {
    for (const char* key : {"room.lock", "mute.all", "room.enable.public.chat", "room.enable.private.chat", "room.video.active",
                            "KEY_TOP_3", "KEY_TOP_"}) {
        const Outbox refused = meeting.handle(kAnn, req("data.set", {{"key", key}, {"value", 1}}));
        EXPECT_TRUE(refusedOnlyTo(refused, kAnn)) << key;
        const Outbox granted = meeting.handle(kHost, req("data.set", {{"key", key}, {"value", 1}}));
        EXPECT_EQ(summary(granted), QStringList({"data>all"})) << key;
    }
    EXPECT_EQ(summary(meeting.handle(kAnn, req("data.set", {{"key", "anything.else"}, {"value", 7}}))), QStringList({"data>all"}));

    // Lowering a hand: one's own is free, another's needs the host.
    EXPECT_EQ(summary(meeting.handle(kAnn, req("data.set", {{"key", "handdown.userid"}, {"value", kAnn}}))), QStringList({"data>all"}));
    EXPECT_TRUE(refusedOnlyTo(meeting.handle(kAnn, req("data.set", {{"key", "handdown.userid"}, {"value", kBob}})), kAnn));
    EXPECT_EQ(summary(meeting.handle(kHost, req("data.set", {{"key", "handdown.userid"}, {"value", kBob}}))), QStringList({"data>all"}));

    for (const QJsonObject& bad : {req("data.set", {{"key", ""}, {"value", 1}}), req("data.set", {{"key", "k"}, {"value", "1"}}),
                                   req("data.set", {{"key", "k"}, {"value", 1.5}}), req("data.set", {{"key", "k"}})})
        EXPECT_TRUE(refusedOnlyTo(meeting.handle(kHost, bad), kHost));
}

TEST_F(MeetingTest, HostTransferIsAnnouncedOnlyRightAfterAGrant) {
    // Without a grant, nobody may announce a new host, not even the host.
    EXPECT_TRUE(refusedOnlyTo(meeting.handle(kAnn, req("data.set", {{"key", "room.transfer.host"}, {"value", kAnn}})), kAnn));
    EXPECT_TRUE(refusedOnlyTo(meeting.handle(kHost, req("data.set", {{"key", "room.transfer.host"}, {"value", kBob}})), kHost));

    // The host hands the role to ann (her first: her new ticket comes too) and announces it.
    EXPECT_EQ(summary(meeting.handle(kHost, req("host.grant", {{"id", kAnn}}))),
              QStringList({"user.update>all", "user.update>all", QString("ticket>only-%1").arg(kAnn)}));
    EXPECT_FALSE(meeting.find(kHost)->isHost());
    EXPECT_EQ(meeting.find(kHost)->role, 0x8);
    EXPECT_TRUE(meeting.find(kAnn)->isHost());
    EXPECT_EQ(summary(meeting.handle(kHost, req("data.set", {{"key", "room.transfer.host"}, {"value", kAnn}}))), QStringList({"data>all"}));
    EXPECT_TRUE(refusedOnlyTo(meeting.handle(kBob, req("data.set", {{"key", "room.transfer.host"}, {"value", kAnn}})), kBob));

    // Bob claims the role for himself: refused without a host login, carried
    // out within the minute after one (the client checked the host password).
    EXPECT_TRUE(refusedOnlyTo(meeting.handle(kBob, req("host.grant", {{"id", kBob}})), kBob));
    EXPECT_TRUE(meeting.find(kAnn)->isHost());
    claimHost(meeting, kBob);
    EXPECT_TRUE(meeting.find(kBob)->isHost());
    EXPECT_FALSE(meeting.find(kAnn)->isHost());
    EXPECT_EQ(summary(meeting.handle(kBob, req("data.set", {{"key", "room.transfer.host"}, {"value", kBob}}))), QStringList({"data>all"}));
    EXPECT_TRUE(refusedOnlyTo(meeting.handle(kHost, req("data.set", {{"key", "room.transfer.host"}, {"value", kAnn}})), kHost));
}

TEST_F(MeetingTest, HostActionsOnOthersAreRefusedFromOthersAndChangeNothing) {
    meeting.handle(kBob, req("hand.up", {{"extra", ""}}));
    const QJsonObject actions[] = {
        req("host.grant", {{"id", kBob}}),
        req("presenter.grant", {{"id", kBob}}),
        req("user.eject", {{"id", kBob}}),
        req("user.eject", {{"id", kAnn}}),
        req("user.audio", {{"id", kBob}, {"open", true}}),
        req("user.video", {{"id", kBob}, {"open", true}}),
        req("user.top", {{"id", kBob}, {"top", true}}),
        req("user.rename", {{"id", kBob}, {"name", "x"}, {"data", ""}}),
        req("chat.enable", {{"id", kBob}, {"enable", false}}),
        req("lock.set", {{"locked", true}}),
        req("record.set", {{"state", 1}}),
        req("hand.down", {{"all", true}}),
    };
    const QJsonObject bobBefore = meeting.find(kBob)->toJson();
    for (const QJsonObject& action : actions) {
        EXPECT_TRUE(refusedOnlyTo(meeting.handle(kAnn, action), kAnn)) << action.value("op").toString().toStdString();
        EXPECT_EQ(meeting.find(kBob)->toJson(), bobBefore) << action.value("op").toString().toStdString();
        EXPECT_EQ(meeting.size(), 3);
    }
    EXPECT_EQ(join(4, "dan")[0].message.value("locked").toBool(), false);
    EXPECT_EQ(meeting.find(kHost)->role, 0x1);

    // The same on oneself is allowed; the presenter role is the host's to give, also to oneself.
    EXPECT_EQ(summary(meeting.handle(kAnn, req("user.audio", {{"id", kAnn}, {"open", true}}))), QStringList({"user.update>all"}));
    EXPECT_TRUE(meeting.find(kAnn)->status & kStatusMicOpen);
    EXPECT_EQ(summary(meeting.handle(kAnn, req("user.rename", {{"id", kAnn}, {"name", "Ann B."}, {"data", "tel:1"}}))),
              QStringList({"user.update>all"}));
    EXPECT_EQ(meeting.find(kAnn)->name, "Ann B.");
    EXPECT_TRUE(refusedOnlyTo(meeting.handle(kAnn, req("presenter.grant", {{"id", kAnn}})), kAnn));
    EXPECT_EQ(meeting.find(kAnn)->role, 0x8);

    // The host may do them all.
    EXPECT_EQ(summary(meeting.handle(kHost, req("hand.down", {{"all", true}}))), QStringList({"user.update>all", "hand.lowered>all"}));
    EXPECT_EQ(summary(meeting.handle(kHost, req("user.top", {{"id", kBob}, {"top", true}}))), QStringList({"user.update>all"}));
    EXPECT_GT(meeting.find(kBob)->order, 0);
    EXPECT_EQ(summary(meeting.handle(kHost, req("chat.enable", {{"id", kBob}, {"enable", false}}))),
              QStringList({"chat.self>only-3", "user.update>all"}));
    EXPECT_TRUE(meeting.find(kBob)->status & kStatusChatForbidden);
}

TEST_F(MeetingTest, EjectAndLeaveTellEachSideItsOwnStory) {
    meeting.handle(kBob, req("token.get", {{"token", 1}}));
    EXPECT_TRUE(refusedOnlyTo(meeting.handle(kAnn, req("token.get", {{"token", 1}})), kAnn));
    const Outbox ejected = meeting.handle(kHost, req("user.eject", {{"id", kBob}, {"blockIP", false}}));
    EXPECT_EQ(summary(ejected), QStringList({"left>only-3", "user.leave>all", "token>all"}));
    EXPECT_EQ(ejected[0].message.value("reason").toInt(), 1);
    EXPECT_FALSE(meeting.contains(kBob));
    EXPECT_EQ(summary(meeting.handle(kAnn, req("token.get", {{"token", 1}}))), QStringList({"token>all"}));

    EXPECT_EQ(summary(meeting.leave(kAnn, true)), QStringList({"left>only-2", "user.leave>all", "token>all"}))
        << "ending the meeting needs the host; ann only leaves";
    join(kAnn, "ann");
    meeting.handle(kHost, req("lock.set", {{"locked", true}}));
    const Outbox ended = meeting.leave(kHost, true);
    EXPECT_EQ(summary(ended), QStringList({"left>only-1", "left>only-2"}));
    EXPECT_EQ(ended[1].message.value("reason").toInt(), 3);
    EXPECT_EQ(meeting.size(), 0);
    EXPECT_EQ(join(kAnn, "ann")[0].message.value("result").toInt(), 0) << "an empty meeting starts unlocked";
}

TEST_F(MeetingTest, ChatGoesToTheOthersAndPrivateChatNeedsAPresentReceiver) {
    const Outbox pub = meeting.handle(kAnn, req("chat.public", {{"text", "<span>hi</span>"}, {"rich", ""}}));
    EXPECT_EQ(summary(pub), QStringList({"chat>all-but-2"}));
    EXPECT_EQ(pub[0].message.value("from").toInteger(), kAnn);
    EXPECT_EQ(pub[0].message.value("name").toString(), "ann");
    EXPECT_EQ(summary(meeting.handle(kAnn, req("chat.panelist", {{"text", "x"}}))), QStringList({"chat>some-1"}));
    const Outbox priv = meeting.handle(kAnn, req("chat.private", {{"to", kBob}, {"text", "psst"}}));
    EXPECT_EQ(summary(priv), QStringList({"chat>only-3"}));
    EXPECT_EQ(priv[0].message.value("kind").toInt(), 2);
    EXPECT_TRUE(refusedOnlyTo(meeting.handle(kAnn, req("chat.private", {{"to", 99}, {"text", "psst"}})), kAnn));
    EXPECT_TRUE(refusedOnlyTo(meeting.handle(kAnn, req("chat.private", {{"to", kAnn}, {"text", "me"}})), kAnn));
    EXPECT_TRUE(refusedOnlyTo(meeting.handle(99, req("chat.public", {{"text", "x"}})), 99)) << "not in the meeting";
}

TEST_F(MeetingTest, RollcallAndHandsReachTheRightPeople) {
    EXPECT_EQ(summary(meeting.handle(kHost, req("rollcall.start", {{"count", 30}}))), QStringList({"rollcall>all-but-1"}));
    EXPECT_EQ(summary(meeting.handle(kAnn, req("rollcall.ack"))), QStringList({"rollcall.acked>only-1"}));
    // The status update first, as for video activation: the event finds the record changed.
    EXPECT_EQ(summary(meeting.handle(kAnn, req("hand.up", {{"extra", "q"}}))), QStringList({"user.update>all", "hand.raised>all"}));
    EXPECT_EQ(summary(meeting.handle(kAnn, req("hand.down", {{"all", false}}))), QStringList({"user.update>all", "hand.lowered>all"}));
    EXPECT_TRUE(summary(meeting.handle(kAnn, req("hand.down", {{"all", false}}))).isEmpty()) << "no hand to lower";
    now = 5000;
    meeting.handle(kAnn, req("publish.set", {{"state", 1}}));
    now = 65000;
    EXPECT_EQ(join(4, "dan")[0].message.value("publishSeconds").toInt(), 60);
}

// A join may carry the name to show (one back in a meeting the service lost
// keeps the name it had taken); its launch code's name stays its identity.
TEST_F(MeetingTest, AJoinShowsTheNameItCarriesAndKeepsItsLaunchNameAsIdentity) {
    const Outbox out = meeting.join(4, "dan", 0x3, 0, Standing::Attendee, QStringLiteral("丹二"));
    EXPECT_EQ(out[1].message.value("user").toObject().value("name").toString(), "丹二");
    EXPECT_EQ(meeting.find(4)->name, "丹二");
    EXPECT_EQ(meeting.find(4)->identity, "dan");
    meeting.handle(kHost, req("user.eject", {{"id", 4}, {"blockIP", true}}));
    EXPECT_TRUE(meeting.isBlocked("dan"));
    // A name no rename could take is not shown.
    for (const QString& bad : {QString(), QStringLiteral("a\nb"), QString(65, u'x')}) {
        meeting.join(4, "dan2", 0x3, 0, Standing::Attendee, bad);
        EXPECT_EQ(meeting.find(4)->name, "dan2") << bad.size();
        meeting.handle(kHost, req("user.eject", {{"id", 4}}));
    }
}

// A join (one back in a meeting the service lost, restating what it had)
// keeps of its status what is the participant's own to say: the devices it
// has, its microphone's mute and its raised hand, which those present hear
// raised. An open device, an active video, a forbidden chat and a role come
// only as their rules give them.
TEST_F(MeetingTest, AJoinKeepsOfItsStatusOnlyWhatIsTheParticipantsOwn) {
    struct Case {
        quint32 status;
        quint32 kept;
        QStringList heard;
    };
    const QStringList plain{"joined>only-4", "user.join>all-but-4"};
    const QStringList raised{"joined>only-4", "user.join>all-but-4", "hand.raised>all-but-4"};
    const Case cases[] = {
        {0x3, 0x3, plain},
        {0x1 | 0x10, 0x1 | 0x10, plain},
        {0x1 | 0x8000, 0x1 | 0x8000, raised},
        {0x3 | 0x10 | 0x8000, 0x3 | 0x10 | 0x8000, raised},
        // Claims of what the meeting decides: a microphone or camera open,
        // an active video, a chat forbidden, every other bit.
        {0x1 | 0x4 | 0x8 | 0x80 | 0x2000, 0x1, plain},
        {0xffffffffu, 0x3 | 0x10 | 0x8000, raised},
    };
    // One row: a row whose join does not answer what it expects fails, and
    // the rows after it still run.
    const auto row = [&](const Case& c) {
        const Outbox out = meeting.join(4, "dan", c.status, 0);
        EXPECT_EQ(summary(out), c.heard);
        const Participant* dan = meeting.find(4);
        ASSERT_NE(dan, nullptr);
        EXPECT_EQ(dan->status, c.kept);
        EXPECT_EQ(dan->role, kRoleAttendee);
        ASSERT_GE(out.size(), size_t(c.heard.size()));
        const QJsonArray users = out[0].message.value("users").toArray();
        ASSERT_FALSE(users.isEmpty());
        EXPECT_EQ(users.last().toObject().value("status").toInteger(), qint64(c.kept)) << "in its own snapshot";
        EXPECT_EQ(out[1].message.value("user").toObject().value("status").toInteger(), qint64(c.kept)) << "at the others";
        if (c.heard.size() > 2) {
            EXPECT_EQ(out[2].message.value("id").toInteger(), 4);
            EXPECT_EQ(out[2].message.value("extra").toString(), "");
        }
        // A newcomer's snapshot shows it as it was kept.
        const Outbox newcomer = meeting.join(5, "eve", 0x3, 0);
        ASSERT_FALSE(newcomer.empty());
        const QJsonArray later = newcomer[0].message.value("users").toArray();
        ASSERT_EQ(later.size(), 4);
        EXPECT_EQ(later[2].toObject().value("status").toInteger(), qint64(c.kept));
    };
    meeting.leave(kBob, false);  // room for a newcomer after dan
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::number(c.status, 16).toStdString());
        row(c);
        meeting.leave(5, false);
        meeting.leave(4, false);
    }
}

TEST_F(MeetingTest, VideoActiveSetsTheStatusBitForEveryoneAndAnotherOnesNeedsTheHost) {
    // Ann may not broadcast Bob's video: only she hears of it, and nothing changes.
    const QJsonObject bobBefore = meeting.find(kBob)->toJson();
    EXPECT_TRUE(refusedOnlyTo(meeting.handle(kAnn, req("video.active", {{"id", kBob}, {"active", true}})), kAnn));
    EXPECT_EQ(meeting.find(kBob)->toJson(), bobBefore);
    for (const QJsonObject& bad : {req("video.active", {{"id", kBob}}), req("video.active", {{"id", 99}, {"active", true}}),
                                   req("video.active", {{"id", "3"}, {"active", true}})})
        EXPECT_TRUE(refusedOnlyTo(meeting.handle(kHost, bad), kHost));

    // Bob's camera is closed: the host's activation shows nothing yet (no
    // update, no event, no bit) and waits for the camera to open.
    const Outbox waiting = meeting.handle(kHost, req("video.active", {{"id", kBob}, {"active", true}}));
    EXPECT_TRUE(waiting.empty()) << summary(waiting).join(' ').toStdString();
    EXPECT_EQ(meeting.find(kBob)->toJson(), bobBefore);

    // Bob opens it: the status update, with both bits, comes first, then the
    // host's event, both to everyone.
    const Outbox on = meeting.handle(kBob, req("user.video", {{"id", kBob}, {"open", true}}));
    ASSERT_EQ(summary(on), QStringList({"user.update>all", "video.active>all"}));
    EXPECT_EQ(on[0].message.value("user").toObject().value("status").toInteger(), 0x3 | 0x8 | 0x2000);
    EXPECT_EQ(on[0].message.value("flag").toInt(), 2);
    EXPECT_EQ(on[1].message.value("id").toInteger(), kBob);
    EXPECT_TRUE(on[1].message.value("active").toBool());
    EXPECT_EQ(on[1].message.value("from").toInteger(), kHost);
    // Once only: closing and opening again activates nothing.
    meeting.handle(kBob, req("user.video", {{"id", kBob}, {"open", false}}));
    EXPECT_EQ(summary(meeting.handle(kBob, req("user.video", {{"id", kBob}, {"open", true}}))), QStringList({"user.update>all"}));
    EXPECT_EQ(meeting.find(kBob)->status, 0x3u | 0x8u);
    // Taken back before the camera opened: nothing is held, and as nothing
    // anyone sees changed, nobody is told.
    meeting.handle(kBob, req("user.video", {{"id", kBob}, {"open", false}}));
    EXPECT_TRUE(meeting.handle(kHost, req("video.active", {{"id", kBob}, {"active", true}})).empty());
    EXPECT_TRUE(meeting.handle(kHost, req("video.active", {{"id", kBob}, {"active", false}})).empty());
    EXPECT_EQ(summary(meeting.handle(kBob, req("user.video", {{"id", kBob}, {"open", true}}))), QStringList({"user.update>all"}));
    // Open, the host's activation is at once.
    EXPECT_EQ(summary(meeting.handle(kHost, req("video.active", {{"id", kBob}, {"active", true}}))),
              QStringList({"user.update>all", "video.active>all"}));

    // A late joiner sees the bit in the room it is given.
    const Outbox joined = join(4, "dan");
    const QJsonArray users = joined[0].message.value("users").toArray();
    ASSERT_EQ(users.size(), 4);
    EXPECT_EQ(users[2].toObject().value("status").toInteger(), 0x3 | 0x8 | 0x2000);
    EXPECT_EQ(joined[1].message.value("user").toObject().value("status").toInteger() & 0x2000, 0) << "joining never brings the bit";

    // Anyone may switch their own; clearing clears only that bit.
    meeting.handle(kAnn, req("user.video", {{"id", kAnn}, {"open", true}}));
    EXPECT_EQ(summary(meeting.handle(kAnn, req("video.active", {{"id", kAnn}, {"active", true}}))),
              QStringList({"user.update>all", "video.active>all"}));
    EXPECT_TRUE(meeting.find(kAnn)->status & kStatusVideoActive);
    const Outbox off = meeting.handle(kHost, req("video.active", {{"id", kBob}, {"active", false}}));
    EXPECT_EQ(summary(off), QStringList({"user.update>all", "video.active>all"}));
    EXPECT_EQ(meeting.find(kBob)->status, 0x3u | 0x8u);
    EXPECT_FALSE(off[1].message.value("active").toBool());
    EXPECT_EQ(meeting.checkConsistency(), "");

    // A camera that closes, by its owner or by the host, is broadcast no more.
    for (const qint64 closer : {kAnn, kHost}) {
        meeting.handle(kAnn, req("user.video", {{"id", kAnn}, {"open", true}}));
        meeting.handle(kHost, req("video.active", {{"id", kAnn}, {"active", true}}));
        ASSERT_EQ(meeting.find(kAnn)->status & (kStatusCameraOpen | kStatusVideoActive), kStatusCameraOpen | kStatusVideoActive);
        const Outbox closed = meeting.handle(closer, req("user.video", {{"id", kAnn}, {"open", false}}));
        ASSERT_EQ(summary(closed), QStringList({"user.update>all"})) << closer;
        EXPECT_EQ(closed[0].message.value("user").toObject().value("status").toInteger() & (kStatusCameraOpen | kStatusVideoActive), 0)
            << closer;
    }
}

TEST_F(MeetingTest, SyncDisplayReachesEveryoneWithTheVideosTheRequesterDisplays) {
    meeting.handle(kHost, req("video.display", {{"id", kBob}, {"on", true}}));
    meeting.handle(kHost, req("video.display", {{"id", kAnn}, {"on", true}}));
    meeting.handle(kAnn, req("video.display", {{"id", kHost}, {"on", true}}));
    const Outbox out = meeting.handle(kHost, req("video.sync", {{"sync", true}}));
    ASSERT_EQ(summary(out), QStringList({"video.sync>all"}));
    EXPECT_TRUE(out[0].message.value("sync").toBool());
    EXPECT_EQ(out[0].message.value("ids").toArray(), QJsonArray({kAnn, kBob}));
    EXPECT_EQ(out[0].message.value("from").toInteger(), kHost);

    // Someone who left is no longer among them.
    meeting.leave(kBob, false);
    const Outbox off = meeting.handle(kHost, req("video.sync", {{"sync", false}}));
    ASSERT_EQ(summary(off), QStringList({"video.sync>all"}));
    EXPECT_FALSE(off[0].message.value("sync").toBool());
    EXPECT_EQ(off[0].message.value("ids").toArray(), QJsonArray({kAnn}));
    EXPECT_TRUE(refusedOnlyTo(meeting.handle(kAnn, req("video.sync", {{"sync", "yes"}})), kAnn));
}

// Random requests from random participants must never leave the model
// inconsistent. The requests are every one the handlers know, media,
// documents and telephone included, and one they do not.
TEST_F(MeetingTest, RandomRunsKeepTheModelConsistent) {
    QRandomGenerator random(20240501);
    QStringList ops = Meeting::operations();
    for (QString& name : ops)
        if (name.endsWith('.')) name += "add";  // a family stands as its prefix
    ops << "bogus";
    const char* keys[] = {"room.lock", "room.transfer.host", "handdown.userid", "KEY_TOP_2", "room.enable.public.chat", "x"};
    const char* numbers[] = {"12345", "12346", "no number"};
    for (int step = 0; step < 8000; ++step) {
        const qint64 who = 1 + random.bounded(6);
        if (!meeting.contains(who)) {
            join(who, QString("p%1").arg(who));
        } else if (random.bounded(20) == 0) {
            random.bounded(2) ? meeting.leave(who, random.bounded(4) == 0) : meeting.drop(who);
        } else {
            const qint64 target = 1 + random.bounded(6);
            const qint64 doc = 1 + random.bounded(3);
            const QJsonObject request{{"op", ops[random.bounded(int(ops.size()))]},
                                      {"id", random.bounded(8) == 0 ? QJsonValue(QString("lod-%1").arg(random.bounded(3))) : QJsonValue(target)},
                                      {"to", target},
                                      {"key", keys[random.bounded(int(std::size(keys)))]},
                                      {"value", random.bounded(2) ? target : qint64(random.bounded(3))},
                                      {"open", bool(random.bounded(2))},
                                      {"on", bool(random.bounded(2))},
                                      {"mute", bool(random.bounded(2))},
                                      {"active", bool(random.bounded(2))},
                                      {"sync", bool(random.bounded(2))},
                                      {"top", bool(random.bounded(2))},
                                      {"all", bool(random.bounded(2))},
                                      {"enable", bool(random.bounded(2))},
                                      {"locked", bool(random.bounded(2))},
                                      {"blockIP", random.bounded(8) == 0},
                                      {"state", random.bounded(5)},
                                      {"token", random.bounded(3)},
                                      {"count", 10},
                                      {"layout", 1},
                                      {"name", "n"},
                                      {"number", numbers[random.bounded(int(std::size(numbers)))]},
                                      {"doc", random.bounded(3) == 0 ? QJsonValue(QJsonObject{{"id", doc}, {"name", "d"}}) : QJsonValue(doc)},
                                      {"page", random.bounded(2)},
                                      {"anno", QJsonObject{{"id", random.bounded(4)}}},
                                      {"text", QString::number(random.bounded(4))}};
            meeting.handle(who, request);
        }
        ASSERT_EQ(meeting.checkConsistency(), "") << "step " << step;
    }
}

// A lost connection keeps its place for the reconnect window: the others see
// nothing, the place's resume secret (handed to it alone in its join) brings
// it back to its id, roles and hand, whatever its display name is now; past
// the window the others see it leave.
TEST(MeetingReconnect, ALostParticipantKeepsItsPlaceForTheWindowThenLeaves) {
    qint64 now = 0;
    MeetingSettings settings{"demo", "Demo", 10};
    settings.reconnectWindowMs = 60000;
    Meeting meeting(settings, [&now] { return now; });
    const QString secret = meeting.join(1, "host", 0x3, 0)[0].message.value("resume").toString();
    const QString annSecret = meeting.join(2, "ann", 0x3, 0)[0].message.value("resume").toString();
    EXPECT_TRUE(Meeting::isResumeSecret(secret));
    EXPECT_NE(secret, annSecret);
    claimHost(meeting, 1);
    meeting.handle(1, req("hand.up", {{"extra", ""}}));
    meeting.handle(1, req("user.rename", {{"id", 1}, {"name", "Chair"}, {"data", ""}}));

    EXPECT_TRUE(meeting.drop(1).empty()) << "the others see no leave";
    EXPECT_TRUE(meeting.isHeld(1));
    EXPECT_FALSE(meeting.isHeld(2)) << "present, not held";
    EXPECT_EQ(meeting.placeFor("host", secret), 1) << "the name it was issued, not its display name";
    EXPECT_EQ(meeting.placeFor("Chair", secret), 0);
    EXPECT_EQ(meeting.placeFor("host", annSecret), 0);
    EXPECT_EQ(meeting.placeFor("host", QString()), 0);
    EXPECT_EQ(meeting.placeFor("host", secret.toUpper()), 0);
    now = 59000;
    EXPECT_TRUE(meeting.expireAway().empty());
    const Outbox back = meeting.join(1, "host", 0x3, 0);
    ASSERT_EQ(summary(back), QStringList{"joined>only-1"}) << "no user.join for the others";
    EXPECT_EQ(back[0].message.value("resume").toString(), secret);
    EXPECT_TRUE(meeting.find(1)->isHost());
    EXPECT_TRUE(meeting.find(1)->status & kStatusHandUp);
    EXPECT_EQ(meeting.find(1)->name, "Chair");
    EXPECT_FALSE(meeting.isHeld(1));

    meeting.drop(1);
    now += 60000;
    const Outbox gone = meeting.expireAway();
    EXPECT_TRUE(summary(gone).contains("user.leave>all")) << summary(gone).join(' ').toStdString();
    EXPECT_FALSE(meeting.contains(1));
    EXPECT_EQ(meeting.checkConsistency(), "");

    // Without a window a lost participant leaves at once.
    MeetingSettings at_once{"demo", "Demo", 10};
    at_once.reconnectWindowMs = 0;
    Meeting direct(at_once);
    direct.join(1, "a", 0x3, 0);
    direct.join(2, "b", 0x3, 0);
    EXPECT_TRUE(summary(direct.drop(1)).contains("user.leave>all"));
}

// Taking the host role, by actor: only a host code's holder, or a participant
// within the minute after a host login for its name, may take it for itself;
// the present host learns it as for a hand-over. Nobody else may act on the host.
TEST(MeetingHostStanding, WhoMayTakeTheHostRoleForItself) {
    struct Case {
        const char* actor;
        Standing standing;
        bool afterHostLogin;
        bool mayTake;
    };
    const Case cases[] = {
        {"attendee", Standing::Attendee, false, false},
        {"presenter code", Standing::Presenter, false, false},
        {"attendee after a host login", Standing::Attendee, true, true},
        {"host code that handed the role on", Standing::Host, false, true},
    };
    constexpr qint64 kHostId = 1;
    constexpr qint64 kActor = 2;
    for (const Case& c : cases) {
        Meeting meeting({"demo", "Demo", 10});
        if (c.standing == Standing::Host) {
            // The actor came first, as host, and gave the role to the other.
            ASSERT_EQ(meeting.join(kActor, "actor", 0x3, 0, Standing::Host)[0].message.value("result").toInt(), 0);
            meeting.join(kHostId, "host", 0x3, 0);
            meeting.handle(kActor, req("host.grant", {{"id", kHostId}}));
        } else {
            meeting.join(kHostId, "host", 0x3, 0, Standing::Host);
            meeting.join(kActor, "actor", 0x3, 0, c.standing);
        }
        meeting.setHostLoginCheck([&](const QString& id, const QString& name) {
            return c.afterHostLogin && id == "demo" && name == "actor";
        });
        ASSERT_TRUE(meeting.find(kHostId)->isHost()) << c.actor;
        ASSERT_FALSE(meeting.find(kActor)->isHost()) << c.actor;
        EXPECT_EQ(bool(meeting.find(kActor)->role & kRolePresenter), c.standing == Standing::Presenter) << c.actor;

        for (const QJsonObject& onTheHost : {req("user.eject", {{"id", kHostId}}), req("user.eject", {{"id", kHostId}, {"blockIP", true}}),
                                             req("host.grant", {{"id", kHostId}}), req("user.rename", {{"id", kHostId}, {"name", "x"}})})
            EXPECT_TRUE(refusedOnlyTo(meeting.handle(kActor, onTheHost), kActor)) << c.actor;

        const Outbox taken = meeting.handle(kActor, req("host.grant", {{"id", kActor}}));
        EXPECT_EQ(meeting.find(kActor)->isHost(), c.mayTake) << c.actor;
        EXPECT_EQ(meeting.find(kHostId)->isHost(), !c.mayTake) << c.actor;
        if (c.mayTake) {
            // An attendee's first role: its new ticket comes too.
            QStringList heard{"user.update>all", "user.update>all"};
            if (c.standing == Standing::Attendee) heard << QString("ticket>only-%1").arg(kActor);
            EXPECT_EQ(summary(taken), heard) << c.actor;
            EXPECT_EQ(taken[0].message.value("user").toObject().value("id").toInteger(), kHostId) << c.actor;
            // The hand-over may be announced, as after any grant.
            EXPECT_EQ(summary(meeting.handle(kActor, req("data.set", {{"key", "room.transfer.host"}, {"value", kActor}}))),
                      QStringList({"data>all"}));
        } else {
            ASSERT_TRUE(refusedOnlyTo(taken, kActor)) << c.actor;
            EXPECT_EQ(taken[0].message.value("reason").toString(), "taking the host role needs the host password");
        }
        EXPECT_EQ(meeting.checkConsistency(), "") << c.actor;
    }
}

// A host code joins as host, but never beside a present host: that join
// fails with result 3 and changes nothing. A presenter code joins as presenter.
TEST(MeetingHostStanding, AHostCodeJoinsAsHostOnlyWhileNobodyHoldsTheRole) {
    Meeting meeting({"demo", "Demo", 10});
    const Outbox first = meeting.join(1, "chair", 0x3, 0, Standing::Host);
    EXPECT_EQ(first[0].message.value("result").toInt(), 0);
    EXPECT_TRUE(meeting.find(1)->isHost());
    const Outbox second = meeting.join(2, "rival", 0x3, 0, Standing::Host);
    EXPECT_EQ(summary(second), QStringList({"joined>only-2"}));
    EXPECT_EQ(second[0].message.value("result").toInt(), 3);
    EXPECT_FALSE(meeting.contains(2));
    EXPECT_EQ(meeting.size(), 1);

    const Outbox presenter = meeting.join(3, "drawer", 0x3, 0, Standing::Presenter);
    EXPECT_EQ(presenter[0].message.value("result").toInt(), 0);
    EXPECT_EQ(meeting.find(3)->role, kRolePresenter);
    // A second presenter code takes the role over, and the others are told.
    EXPECT_EQ(summary(meeting.join(4, "drawer2", 0x3, 0, Standing::Presenter)),
              QStringList({"joined>only-4", "user.update>all-but-4", "user.join>all-but-4"}));
    EXPECT_EQ(meeting.find(3)->role, kRoleAttendee);

    meeting.leave(1, false);
    EXPECT_EQ(meeting.join(2, "rival", 0x3, 0, Standing::Host)[0].message.value("result").toInt(), 0);
    EXPECT_TRUE(meeting.find(2)->isHost());
    EXPECT_EQ(meeting.checkConsistency(), "");
}

// A return into a meeting the service lost (its former place vouched for)
// with a presenter code takes the role only while nobody holds it: after a
// restart the host gives the presenter back.
TEST(MeetingFormerPlaces, AReturningPresenterCodeTakesTheRoleOnlyWhileNobodyHoldsIt) {
    Meeting meeting({"demo", "Demo", 10});
    meeting.join(1, "chair", 0x3, 0, Standing::Host);
    meeting.join(2, "piet", 0x3, 0, Standing::Attendee, {}, FormerPlace{"run1", 10002});
    EXPECT_EQ(meeting.formerHolder({"run1", 10002}), 2);
    EXPECT_EQ(meeting.formerHolder({"run0", 10002}), 0);
    EXPECT_EQ(meeting.find(2)->toJson().value("former").toObject(), (QJsonObject{{"run", "run1"}, {"id", 10002}}));
    EXPECT_FALSE(meeting.find(1)->toJson().contains("former"));
    // Back first with the code: nobody holds the role, the code gives it.
    meeting.join(3, "cora", 0x3, 0, Standing::Presenter, {}, FormerPlace{"run1", 10003});
    EXPECT_EQ(meeting.find(3)->role, kRolePresenter);
    EXPECT_EQ(summary(meeting.handle(1, req("presenter.grant", {{"id", 2}}))),
              QStringList({"user.update>all", "user.update>all", "ticket>only-2"}));
    EXPECT_EQ(meeting.find(3)->role, kRoleAttendee);
    // Back later: the role stays where the host put it.
    EXPECT_EQ(summary(meeting.join(4, "dora", 0x3, 0, Standing::Presenter, {}, FormerPlace{"run1", 10004})),
              QStringList({"joined>only-4", "user.join>all-but-4"}));
    EXPECT_EQ(meeting.find(4)->role, kRoleAttendee);
    EXPECT_EQ(meeting.find(2)->role, kRolePresenter);
    // A first join with the code still takes it over, and so does a join
    // showing a place that came back already, which goes on as a first one.
    meeting.join(5, "drawer", 0x3, 0, Standing::Presenter);
    EXPECT_EQ(meeting.find(5)->role, kRolePresenter);
    meeting.leave(3, false);
    meeting.join(7, "cora", 0x3, 0, Standing::Presenter, {}, FormerPlace{"run1", 10003});
    EXPECT_FALSE(meeting.find(7)->former.known());
    EXPECT_EQ(meeting.find(7)->role, kRolePresenter);
    // One participant per former place.
    meeting.join(6, "piet", 0x3, 0, Standing::Attendee, {}, FormerPlace{"run1", 10002});
    EXPECT_FALSE(meeting.find(6)->former.known());
    EXPECT_EQ(meeting.checkConsistency(), "");
}

// An annotation restated after a restart ("anno.add" with "author", a former
// id) is taken only from a participant back from the meeting before (one
// that held the host or the presenter role there), on a document it opened,
// within the window after its return, for an author the service announced
// back; it is kept and passed on as that author's, and the owner any
// document or annotation names is the service's to say.
TEST(MeetingFormerPlaces, ARestatedAnnotationIsItsVouchedAuthorsOnItsRestatersDocument) {
    qint64 now = 1000;
    Meeting meeting({"demo", "Demo", 10}, [&now] { return now; });
    meeting.join(1, "chair", 0x3, 0, Standing::Host, {}, FormerPlace{"r1", 11, true});
    // The presenter before, an attendee now.
    meeting.join(2, "opener", 0x3, 0, Standing::Attendee, {}, FormerPlace{"r1", 12, true});
    meeting.join(3, "author", 0x3, 0, Standing::Attendee, {}, FormerPlace{"r1", 13});
    meeting.join(4, "newcomer", 0x3, 0);
    const auto open = [&](qint64 writer, qint64 doc) {
        return meeting.handle(writer, req("doc.open", {{"doc", QJsonObject{{"id", doc}, {"name", "d"}, {"owner", 99}, {"pages", QJsonArray()}}}}));
    };
    const Outbox opened = open(2, 100);
    ASSERT_EQ(summary(opened), QStringList({"doc.open>all"}));
    EXPECT_EQ(opened[0].message.value("doc").toObject().value("owner").toInteger(), 2);
    open(4, 200);
    const auto line = [](qint64 id, QJsonObject extra = {}) {
        extra.insert("id", id);
        if (!extra.contains("type")) extra.insert("type", 2);
        extra.insert("owner", 99);
        return extra;
    };
    const auto restate = [&](qint64 writer, qint64 doc, const QJsonObject& anno, const QJsonValue& author) {
        return meeting.handle(writer, req("anno.add", {{"doc", doc}, {"page", 0}, {"anno", anno}, {"author", author}}));
    };
    const struct {
        const char* what;
        qint64 writer;
        qint64 doc;
        QJsonObject anno;
        QJsonValue author;
    } refused[] = {
        {"an author not back", 2, 100, line(1), 14},
        {"an author of no meeting before", 2, 100, line(1), 4},
        {"no author id", 2, 100, line(1), "13"},
        {"a writer not back from the meeting before", 4, 200, line(1), 13},
        {"another's document", 2, 200, line(1), 13},
        {"a stroke's later step", 2, 100, line(1, {{"type", 16}, {"step", 2}}), 13},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(refusedOnlyTo(restate(c.writer, c.doc, c.anno, c.author), c.writer));
    }
    // Without "author" it is a drawing of the writer's own, which needs the role.
    EXPECT_TRUE(refusedOnlyTo(meeting.handle(2, req("anno.add", {{"doc", 100}, {"page", 0}, {"anno", line(1)}})), 2));

    const Outbox taken = restate(2, 100, line(1), 13);
    ASSERT_EQ(summary(taken), QStringList({"anno.add>all"}));
    EXPECT_EQ(taken[0].message.value("from").toInteger(), 3);
    EXPECT_EQ(taken[0].message.value("anno").toObject().value("owner").toInteger(), 3);
    EXPECT_FALSE(taken[0].message.contains("author"));
    const Outbox own = restate(2, 100, line(2), 12);
    ASSERT_EQ(summary(own), QStringList({"anno.add>all"}));
    EXPECT_EQ(own[0].message.value("from").toInteger(), 2);
    // An id held is not restated again, not even by its author's opener.
    EXPECT_TRUE(refusedOnlyTo(restate(2, 100, line(1), 13), 2));
    // A newcomer gets it as its author's; only the author (or the host) removes it.
    bool found = false;
    for (const Outgoing& o : meeting.media().snapshotMessages(4))
        if (o.message.value("op").toString() == "anno.add" && o.message.value("anno").toObject().value("id").toInteger() == 1) {
            found = true;
            EXPECT_EQ(o.message.value("from").toInteger(), 3);
            EXPECT_EQ(o.message.value("anno").toObject().value("owner").toInteger(), 3);
        }
    EXPECT_TRUE(found);
    EXPECT_TRUE(refusedOnlyTo(meeting.handle(2, req("anno.remove", {{"doc", 100}, {"page", 0}, {"id", 1}})), 2));
    EXPECT_EQ(summary(meeting.handle(3, req("anno.remove", {{"doc", 100}, {"page", 0}, {"id", 1}}))), QStringList({"anno.remove>all"}));
    // A host's own drawing names the host, whatever owner it wrote.
    const Outbox drawn = meeting.handle(1, req("anno.add", {{"doc", 100}, {"page", 0}, {"anno", line(5)}}));
    ASSERT_EQ(summary(drawn), QStringList({"anno.add>all"}));
    EXPECT_EQ(drawn[0].message.value("anno").toObject().value("owner").toInteger(), 1);

    // Past the window after the writer's return, nothing more is restated.
    now += 120001;
    EXPECT_TRUE(refusedOnlyTo(restate(2, 100, line(3), 13), 2));
    EXPECT_EQ(meeting.checkConsistency(), "");
}

// A former place comes back once in a run: the first join showing it that
// succeeds is that place, told to everyone, and its restating window runs
// from then (here 55 s after the host's return). A failed join is no
// return, nor is a resume of the held place: the window goes on from the
// first return through it. A later join showing the place (beside the one
// back, after it left, after the meeting emptied and started afresh) goes
// on as a first one and restates nothing.
TEST(MeetingFormerPlaces, AFormerPlaceComesBackOnceInARunAndRestatesWithinTheWindowOfThatReturn) {
    qint64 now = 1000;
    Meeting meeting({"demo", "Demo", 10}, [&now] { return now; });
    const FormerPlace opener{"r1", 12, true};
    meeting.join(1, "chair", 0x3, 0, Standing::Host, {}, FormerPlace{"r1", 11, true});
    meeting.handle(1, req("lock.set", {{"locked", true}}));
    EXPECT_EQ(meeting.join(2, "opener", 0x3, 0, Standing::Attendee, {}, opener)[0].message.value("result").toInt(), 2);
    EXPECT_EQ(meeting.returnOf(opener), nullptr) << "a failed join is no return";
    meeting.handle(1, req("lock.set", {{"locked", false}}));
    // The opener comes back 55 s after the host.
    now = 56000;
    const Outbox back = meeting.join(3, "opener", 0x3, 0, Standing::Attendee, {}, opener);
    ASSERT_EQ(summary(back), QStringList({"joined>only-3", "user.join>all-but-3"}));
    EXPECT_EQ(back[1].message.value("user").toObject().value("former").toObject(), (QJsonObject{{"run", "r1"}, {"id", 12}}));
    ASSERT_NE(meeting.returnOf(opener), nullptr);
    EXPECT_EQ(meeting.returnOf(opener)->atMs, 56000);
    EXPECT_EQ(meeting.returnOf(opener)->id, 3);

    const auto open = [&](qint64 writer, qint64 doc) {
        return meeting.handle(writer, req("doc.open", {{"doc", QJsonObject{{"id", doc}, {"name", "d"}, {"pages", QJsonArray()}}}}));
    };
    // A stroke of the host's before, which came back first.
    const auto restate = [&](qint64 writer, qint64 doc, qint64 anno) {
        return meeting.handle(writer, req("anno.add", {{"doc", doc}, {"page", 0}, {"anno", QJsonObject{{"id", anno}, {"type", 2}}}, {"author", 11}}));
    };
    // Beside the one back, on another connection.
    const Outbox beside = meeting.join(4, "opener", 0x3, 0, Standing::Attendee, {}, opener);
    EXPECT_FALSE(beside[1].message.value("user").toObject().contains("former"));
    EXPECT_FALSE(meeting.find(4)->former.known());
    open(3, 103);
    open(4, 104);
    EXPECT_TRUE(refusedOnlyTo(restate(4, 104, 1), 4));

    // Held and resumed late in the window: the window is the first return's.
    now = 156000;
    meeting.drop(3);
    now = 166000;
    ASSERT_EQ(summary(meeting.join(3, "opener", 0x3, 0)).value(0), "joined>only-3");
    EXPECT_TRUE(meeting.find(3)->former.known());
    EXPECT_EQ(meeting.returnOf(opener)->atMs, 56000);
    now = 56000 + 120000;
    const Outbox inTime = restate(3, 103, 2);
    ASSERT_EQ(summary(inTime), QStringList({"anno.add>all"}));
    EXPECT_EQ(inTime[0].message.value("from").toInteger(), 1) << "the host's, under its id now";
    now = 56000 + 120001;
    const Outbox late = restate(3, 103, 3);
    ASSERT_TRUE(refusedOnlyTo(late, 3));
    EXPECT_TRUE(late[0].message.value("reason").toString().contains("after the first return in this run"))
        << late[0].message.value("reason").toString().toStdString();

    // After a leave, and after the meeting started afresh: nobody's return.
    meeting.leave(3, false);
    now = 190000;
    const Outbox again = meeting.join(5, "opener", 0x3, 0, Standing::Attendee, {}, opener);
    EXPECT_FALSE(again[1].message.value("user").toObject().contains("former"));
    open(5, 105);
    EXPECT_TRUE(refusedOnlyTo(restate(5, 105, 4), 5));
    for (const qint64 id : {1, 4, 5}) meeting.leave(id, false);
    ASSERT_EQ(meeting.size(), 0);
    meeting.join(6, "opener", 0x3, 0, Standing::Attendee, {}, opener);
    EXPECT_FALSE(meeting.find(6)->former.known());
    EXPECT_EQ(meeting.returnOf(opener)->id, 3);
    EXPECT_EQ(meeting.checkConsistency(), "");
}

// The page a restated document was last turned to ("doc.page" with
// "restated") is said by its opener, back from the meeting before (as the
// host or the presenter there), within the window after its return, once
// and only while nobody turned it in this run; it goes to everyone, the
// opener too, and a newcomer finds it.
TEST(MeetingFormerPlaces, ARestatedPageIsItsOpenersOnceBeforeAnyTurn) {
    qint64 now = 1000;
    Meeting meeting({"demo", "Demo", 10}, [&now] { return now; });
    meeting.join(1, "chair", 0x3, 0, Standing::Host, {}, FormerPlace{"r1", 11, true});
    meeting.join(2, "opener", 0x3, 0, Standing::Attendee, {}, FormerPlace{"r1", 12, true});
    meeting.join(3, "newcomer", 0x3, 0);
    const auto open = [&](qint64 writer, qint64 doc) {
        return meeting.handle(writer, req("doc.open", {{"doc", QJsonObject{{"id", doc}, {"name", "d"}, {"pages", QJsonArray()}}}}));
    };
    open(2, 100);
    open(2, 101);
    open(3, 200);
    open(1, 300);
    const auto turn = [&](qint64 writer, qint64 doc, const QJsonValue& restated) {
        return meeting.handle(writer, req("doc.page", {{"doc", doc}, {"page", 2}, {"step", 0}, {"restated", restated}}));
    };
    const struct {
        const char* what;
        qint64 writer;
        qint64 doc;
        QJsonValue restated;
    } refused[] = {
        {"a writer not back from the meeting before", 3, 200, true},
        {"another's document", 2, 300, true},
        {"no such document", 2, 999, true},
        {"not a restatement", 2, 100, false},
        {"a restatement of no boolean", 2, 100, "yes"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(refusedOnlyTo(turn(c.writer, c.doc, c.restated), c.writer));
    }
    // Without "restated" it is a turn of the writer's own, which needs the role.
    EXPECT_TRUE(refusedOnlyTo(meeting.handle(2, req("doc.page", {{"doc", 100}, {"page", 2}})), 2));

    const Outbox taken = turn(2, 100, true);
    ASSERT_EQ(summary(taken), QStringList({"doc.page>all"}));
    EXPECT_EQ(taken[0].message.value("from").toInteger(), 2);
    EXPECT_EQ(taken[0].message.value("page").toInteger(), 2);
    EXPECT_FALSE(taken[0].message.contains("restated"));
    EXPECT_TRUE(refusedOnlyTo(turn(2, 100, true), 2)) << "once";
    // A turn made in this run comes first: the restated page does not undo it.
    ASSERT_EQ(summary(meeting.handle(1, req("doc.page", {{"doc", 101}, {"page", 4}}))), QStringList({"doc.page>all-but-1"}));
    EXPECT_TRUE(refusedOnlyTo(turn(2, 101, true), 2));
    qint64 found = -1;
    for (const Outgoing& o : meeting.media().snapshotMessages(3))
        if (o.message.value("op").toString() == "doc.page" && o.message.value("doc").toInteger() == 100)
            found = o.message.value("page").toInteger();
    EXPECT_EQ(found, 2) << "a newcomer finds the restated page";

    now += 120001;
    open(2, 102);
    EXPECT_TRUE(refusedOnlyTo(turn(2, 102, true), 2)) << "past the window";
    EXPECT_EQ(meeting.checkConsistency(), "");
}

// A restatement ("anno.add" with "author", "doc.page" with "restated") comes
// only from a participant whose ticket vouches that it held the host or the
// presenter role in the meeting before: an attendee of that meeting,
// announced back, draws as nobody through a document of its own, neither as
// the host, the presenter, itself nor with an eraser, and turns no page for
// everyone, also once it is presenter or host now. Who held either role
// before restates whatever its role now: the host, a presenter the host has not
// given the role back to yet, a presenter code's holder that finds the role
// taken.
TEST(MeetingFormerPlaces, ARestatementComesOnlyFromWhoHeldTheHostOrThePresenterRoleBefore) {
    Meeting meeting({"demo", "Demo", 10});
    meeting.join(1, "chair", 0x3, 0, Standing::Host, {}, FormerPlace{"r1", 11, true});
    meeting.join(2, "pres", 0x3, 0, Standing::Attendee, {}, FormerPlace{"r1", 12, true});
    meeting.join(3, "ann", 0x3, 0, Standing::Attendee, {}, FormerPlace{"r1", 13});
    meeting.join(4, "made", 0x3, 0, Standing::Attendee, {}, FormerPlace{"r1", 14});
    ASSERT_EQ(summary(meeting.handle(1, req("presenter.grant", {{"id", 4}}))),
              QStringList({"user.update>all", "ticket>only-4"}));
    meeting.join(5, "coder", 0x3, 0, Standing::Presenter, {}, FormerPlace{"r1", 15, true});
    ASSERT_EQ(meeting.find(5)->role, kRoleAttendee) << "the role is taken";
    // An attendee before, made host now (the host before hands the role over).
    meeting.join(6, "risen", 0x3, 0, Standing::Attendee, {}, FormerPlace{"r1", 16});
    meeting.handle(1, req("host.grant", {{"id", 6}}));
    ASSERT_TRUE(meeting.find(6)->isHost());
    for (qint64 id = 1; id <= 6; ++id)
        ASSERT_EQ(summary(meeting.handle(id, req("doc.open", {{"doc", QJsonObject{{"id", 100 + id}, {"name", "d"}, {"pages", QJsonArray()}}}}))),
                  QStringList({"doc.open>all"}));
    const auto add = [](qint64 doc, qint64 anno, qint64 author, int type = 2) {
        QJsonObject record{{"id", anno}, {"type", type}};
        if (type == 3) record.insert("removed", 1);
        return req("anno.add", {{"doc", doc}, {"page", 0}, {"anno", record}, {"author", author}});
    };
    const auto page = [](qint64 doc) { return req("doc.page", {{"doc", doc}, {"page", 2}, {"step", 0}, {"restated", true}}); };
    const struct {
        const char* what;
        qint64 writer;
        QJsonObject request;
    } refused[] = {
        {"an attendee before, as the host's", 3, add(103, 1, 11)},
        {"an attendee before, as the presenter's", 3, add(103, 2, 12)},
        {"an attendee before, as its own", 3, add(103, 3, 13)},
        {"an attendee before, an eraser", 3, add(103, 4, 11, 3)},
        {"an attendee before, a page", 3, page(103)},
        {"an attendee before, presenter now, as the host's", 4, add(104, 5, 11)},
        {"an attendee before, presenter now, a page", 4, page(104)},
        {"an attendee before, host now, as the host's before", 6, add(106, 10, 11)},
        {"an attendee before, host now, as its own", 6, add(106, 11, 16)},
        {"an attendee before, host now, a page", 6, page(106)},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        const qint64 bytes = meeting.media().snapshotBytes();
        const Outbox out = meeting.handle(c.writer, c.request);
        ASSERT_TRUE(refusedOnlyTo(out, c.writer)) << summary(out).join(' ').toStdString();
        EXPECT_TRUE(out[0].message.value("reason").toString().endsWith("needs the host or the presenter role in the meeting before"))
            << out[0].message.value("reason").toString().toStdString();
        EXPECT_EQ(meeting.media().snapshotBytes(), bytes);
    }
    for (const Outgoing& o : meeting.media().snapshotMessages(99))
        EXPECT_NE(o.message.value("op").toString(), "anno.add") << "nothing of them is kept";
    // The presenter now draws on its own document live, as the role lets it.
    EXPECT_EQ(summary(meeting.handle(4, req("anno.add", {{"doc", 104}, {"page", 0}, {"anno", QJsonObject{{"id", 6}, {"type", 2}}}}))),
              QStringList({"anno.add>all"}));

    const struct {
        const char* what;
        qint64 writer;
        QJsonObject request;
        qint64 from;
    } taken[] = {
        {"the host before, as the presenter's", 1, add(101, 7, 12), 2},
        {"the presenter before, an attendee now, as the host's", 2, add(102, 8, 11), 1},
        {"the presenter before, an attendee now, a page", 2, page(102), 2},
        {"a presenter code's holder, the role taken, as an attendee's", 5, add(105, 9, 13), 3},
    };
    for (const auto& c : taken) {
        SCOPED_TRACE(c.what);
        const Outbox out = meeting.handle(c.writer, c.request);
        ASSERT_EQ(summary(out), QStringList({QString(c.request.value("op").toString()) + ">all"}));
        EXPECT_EQ(out[0].message.value("from").toInteger(), c.from);
    }
    EXPECT_EQ(meeting.checkConsistency(), "");
}

// The first time a participant gains the host or the presenter role, in a
// grant, it alone is sent "ticket" (which the relay fills in with the ticket
// that says so), once: the role lost and gained again, or the other role
// gained, sends none. A join with a host or presenter code has held the role
// at once, and its join's answer carries the ticket.
TEST(MeetingFormerPlaces, TheFirstRoleAParticipantGainsGetsItANewTicketOnce) {
    Meeting meeting({"demo", "Demo", 10});
    EXPECT_EQ(summary(meeting.join(1, "chair", 0x3, 0, Standing::Host)), QStringList({"joined>only-1", "user.join>all-but-1"}));
    EXPECT_TRUE(meeting.find(1)->heldHostOrPresenter);
    EXPECT_EQ(summary(meeting.join(2, "coder", 0x3, 0, Standing::Presenter)), QStringList({"joined>only-2", "user.join>all-but-2"}));
    EXPECT_TRUE(meeting.find(2)->heldHostOrPresenter);
    for (const auto& [id, name] : {std::pair{3, "ann"}, {4, "bob"}}) {
        meeting.join(id, name, 0x3, 0);
        EXPECT_FALSE(meeting.find(id)->heldHostOrPresenter) << name;
    }
    EXPECT_EQ(summary(meeting.handle(1, req("presenter.grant", {{"id", 3}}))),
              QStringList({"user.update>all", "user.update>all", "ticket>only-3"}));
    EXPECT_TRUE(meeting.find(3)->heldHostOrPresenter);
    EXPECT_EQ(summary(meeting.handle(1, req("presenter.grant", {{"id", 2}}))), QStringList({"user.update>all", "user.update>all"}));
    EXPECT_TRUE(meeting.find(3)->heldHostOrPresenter) << "held, though not now";
    EXPECT_EQ(summary(meeting.handle(1, req("presenter.grant", {{"id", 3}}))), QStringList({"user.update>all", "user.update>all"}));
    EXPECT_EQ(summary(meeting.handle(1, req("host.grant", {{"id", 3}}))), QStringList({"user.update>all", "user.update>all"}));
    EXPECT_EQ(summary(meeting.handle(3, req("host.grant", {{"id", 4}}))), QStringList({"user.update>all", "user.update>all", "ticket>only-4"}));
    EXPECT_TRUE(meeting.find(4)->heldHostOrPresenter);
    EXPECT_EQ(meeting.checkConsistency(), "");
}
