// The question board, answer cards, surveys and the telephone call-out
// between real processes: our engine in this process, a bot in its own, a
// netkorvel-meetingd on an ephemeral port.

#include "BotProcess.h"
#include "EngineParticipant.h"
#include "EventRecord.h"
#include "RawPeer.h"
#include "RelayProcess.h"
#include "StderrCapture.h"
#include "TestSupport.h"
#include "engine/protocol/BoardLimits.h"
#include "engine/protocol/FrameWriter.h"

#include <QJsonArray>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

using namespace nk::test;

namespace {

// Frames the message and writes it as it stands, with no engine in between. A test can so choose
// ids and operations freely; what the relay made of them is read back with nextOf.
void send(RawPeer& peer, const QJsonObject& message) { peer.sendRaw(nk::proto::FrameWriter::control(message)); }

// The next control message of `op` that `peer` gets (with `from` that
// sender's), past any other; empty when none comes.
QJsonObject nextOf(RawPeer& peer, const QString& op, qint64 from = 0, int timeoutMs = 30000) {
    // Frames passed over are used up, so calls must follow the order in which the relay sends. A
    // search for "qa.add" that runs past a "refused" loses that refusal for any later call.
    nk::proto::Frame frame;
    // The timeout applies to each frame and not to the whole search, so a steady stream of other
    // messages can keep this going for longer than timeoutMs.
    while (peer.nextFrame(&frame, timeoutMs)) {
        const QJsonObject& message = frame.control;
        if (frame.kind == nk::proto::FrameKind::Control && message.value("op").toString() == op &&
            (from == 0 || message.value("from").toInteger() == from))
            return message;
    }
    // Reading a field of the empty object gives an empty string, so a caller that compares a
    // reason fails its check instead of crashing.
    return {};
}

// Gives each test a relay, Alice's engine in this process and Bob as a bot in his own, both
// already in the meeting. Neither has a standing at first, so a test that needs Alice as host
// brings in a granting host.
class FamiliesCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can
        // use `bob` and Alice's engine without checking them again.
        ASSERT_TRUE(relay.started()) << relay.log().toStdString();
        ASSERT_TRUE(alice.connectAndJoin(relay.launchCode("alice"))) << alice.lines().join('\n').toStdString();
        bob = std::make_unique<BotProcess>(QStringList{"--launch-code", relay.launchCode("bob"), "--leave-after", "30"});
        // Once Bob has reported result 0, his OnRoomJoin line exists. Tests below take his user id
        // from that line without waiting for it.
        ASSERT_TRUE(bob->waitFor("OnRoomJoin", {{"result", 0}})) << bob->lines().join('\n').toStdString();
    }

    // The order of these members matters. They are built from the top and destroyed from the
    // bottom, so Bob and Alice go before the relay they are connected to, and the log capture
    // spans the whole life of Alice's engine.
    RelayProcess relay;
    StderrCapture engineLog;
    EngineParticipant alice;
    std::unique_ptr<BotProcess> bob;
};

}  // namespace

TEST_F(FamiliesCoreTest, QuestionsAndCardsComeBackAsTheirEventsForEveryone) {
    IRoutine* engine = alice.routine();
    ASSERT_TRUE(engine->QaAddQuestion("为什么?"));
    ASSERT_TRUE(alice.waitFor("OnQaQuestion", {{"state", QA_STATE_ADDED}}));
    ASSERT_TRUE(bob->waitFor("OnQaQuestion", {{"state", QA_STATE_ADDED}}));
    // QaAddQuestion does not hand back the new question's id, so it is read from the event. The
    // wait above has to come first, or there might be no line to parse.
    const QString id = EventRecord::parse(alice.lines()[alice.indexOf("OnQaQuestion")]).args.value("id").toString();
    ASSERT_TRUE(engine->QaAddAnswer(id.toStdString(), "因为"));
    ASSERT_TRUE(engine->QaPublish(id.toStdString(), true));
    // The answer and the publishing each raise an OnQaQuestion under the same id, and only the
    // state tells them apart.
    ASSERT_TRUE(bob->waitFor("OnQaQuestion", {{"id", id}, {"state", QA_STATE_ANSWERED}}));
    ASSERT_TRUE(bob->waitFor("OnQaQuestion", {{"id", id}, {"state", QA_STATE_PUBLISHED}}));

    ASSERT_TRUE(engine->CardPublish(LQ_CARD_SINGLE, {{1, "A"}, {2, "B"}}, 30));
    ASSERT_TRUE(bob->waitFor("OnCardPublish", {{"type", 1}, {"timeout", 30}}));
    ASSERT_TRUE(engine->CardSubmit({2}));
    // A submission reaches Bob too, who neither published the card nor answered it, and it names
    // the participant who did.
    ASSERT_TRUE(bob->waitFor("OnCardSubmit", {{"id", alice.me()}}));
    ASSERT_TRUE(engine->CardPublishResult({2}));
    // The total of 1 is Alice's single submission. The result names one option, and items is 1,
    // not the 2 that the card offered.
    ASSERT_TRUE(bob->waitFor("OnCardResultPublish", {{"type", 1}, {"total", 1}, {"items", 1}}));
    ASSERT_TRUE(engine->CardEnd());
    ASSERT_TRUE(alice.waitFor("OnCardEnd"));

    CVoteGroup survey;
    survey.ID = "v1";
    survey.theme = "满意吗";
    ASSERT_TRUE(engine->VoteAdd(&survey));
    ASSERT_TRUE(engine->VotePublish("v1", true));
    ASSERT_TRUE(bob->waitFor("OnVotePublish"));
    EXPECT_TRUE(alice.waitFor("OnVoteAdd"));
}

// The call-out as the caller's engine reports it, over the outcomes the
// meeting's configuration gives its numbers.
TEST(TelephoneCallOut, EachOutcomeReportsItsStatusSequenceAndTheCallerHangsUpItsOwnLine) {
    // Three numbers get an outcome of their own. 13800000000 is left out of the table and is
    // answered, so its line joins the meeting.
    RelayProcess relay(QJsonObject{
        {"phoneOutcomes", QJsonObject{{"13800000001", "busy"}, {"13800000002", "no answer"}, {"13800000003", "silent"}}}});
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    EngineParticipant alice;
    ASSERT_TRUE(alice.connectAndJoin(relay.launchCode("alice", RelayProcess::Standing::Host))) << alice.lines().join('\n').toStdString();
    EXPECT_TRUE(alice.waitFor("OnRoomPhoneServiceStatus", {{"available", 1}}));
    BotProcess bob(QStringList{"--launch-code", relay.launchCode("bob"), "--leave-after", "30"});
    // An id of 0 means that the bot did not join. Bob has to be in before the first call, since he
    // is the one who must see the line join.
    ASSERT_NE(bob.joinedUserId(), 0);
    // The host may hold several lines at once.
    ASSERT_TRUE(alice.routine()->RoomGrantHost(alice.me()));
    ASSERT_TRUE(alice.waitFor("OnRoomUserUpdate", {{"id", alice.me()}, {"role", 1}}));

    // Collects the call statuses of one number, from line `from` of Alice's events on, as
    // status/reason pairs in order of arrival. A busy number gives "3/0 4/4": first connecting,
    // then ended with reason 4.
    auto statuses = [&](const QString& number, int from) {
        QStringList out;
        for (int i = from; i < alice.lines().size(); ++i)
            if (const EventRecord r = EventRecord::parse(alice.lines()[i]);
                r.event == "OnRoomPhoneCallingStatus" && r.args.value("number") == number)
                out << QString("%1/%2").arg(r.args.value("status").toInt()).arg(r.args.value("reason").toInt());
        return out.join(' ');
    };
    struct Case {
        const char* number;
        const char* statuses;  // status/reason, in order
        bool joins;
    };
    // The silent number stays at 3/0, which leaves a call still connecting for the cancel at the
    // end of the test. The last number, with 19 digits, ends with 4/9 and never reaches status 3.
    const Case cases[] = {
        {"13800000000", "3/0", true},
        {"13800000001", "3/0 4/4", false},
        {"13800000002", "3/0 4/3", false},
        {"13800000003", "3/0", false},
        {"1234567890123456789", "4/9", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // This index does three jobs: it hides the events of earlier calls from `statuses`, it is
        // the value the probe carries, and it is where the wait for the probe starts. Events grow
        // with each pass, so no two probes carry the same value.
        const int from = alice.lines().size();
        ASSERT_TRUE(alice.routine()->RoomCallPhone(c.number));
        // A later request of mine: what the call reports has arrived before its answer.
        ASSERT_TRUE(alice.routine()->RoomSetData("probe", from));
        ASSERT_TRUE(alice.waitFor("OnRoomData", {{"key", "probe"}, {"value", from}}, 10000, from));
        // The whole sequence is compared, so an extra status fails as well as a missing one. For
        // the silent number, "3/0" means that nothing further had come when the probe returned.
        EXPECT_EQ(statuses(c.number, from).toStdString(), c.statuses);
        if (c.joins) {
            // The line's user id is its digits; everyone sees it join.
            const qint64 id = QString(c.number).toLongLong();
            EXPECT_TRUE(bob.waitFor("OnRoomUserJoin", {{"id", id}, {"userType", 12}, {"name", c.number}}))
                << bob.lines().join('\n').toStdString();
        }
    }
    // Bob was in the meeting during all five calls, so a count of 0 shows that the statuses go to
    // the caller and not to everyone.
    EXPECT_EQ(bob.count("OnRoomPhoneCallingStatus"), 0);

    // Hanging up my own line: the line goes for everyone.
    ASSERT_TRUE(alice.routine()->RoomEjectUser(13800000000, false));
    // The ejected id is the called number itself. It is larger than 32 bits can hold, so a user id
    // must stay 64 bits wide all the way to the event.
    EXPECT_TRUE(bob.waitFor("OnRoomUserLeave", {{"id", 13800000000LL}}));
    // A cancel ends a call that is still connecting with reason 1.
    const int from = alice.lines().size();
    // The call to this number was left connecting by the loop above. `from` was taken just before
    // the cancel, so only a status that arrives after it can satisfy the wait.
    ASSERT_TRUE(alice.routine()->RoomCancelCalling("13800000003"));
    ASSERT_TRUE(alice.waitFor("OnRoomPhoneCallingStatus", {{"number", "13800000003"}, {"status", 4}, {"reason", 1}}, 10000, from));
}

TEST_F(FamiliesCoreTest, EvenTheTraceHoldsNoChatTextAndNoTelephoneNumber) {
    // Level 3 turns on the message trace that the "<- {" check looks for. It is set before Carol
    // starts, so that her message is traced when it arrives, and put back to 2 before the log is
    // read.
    set_log_level(3);
    BotProcess carol(QStringList{"--launch-code", relay.launchCode("carol"), "--say", "机密的话", "--leave-after", "30"});
    ASSERT_TRUE(alice.waitFor("OnChatMessage", {{"text", "机密的话"}})) << alice.lines().join('\n').toStdString();
    ASSERT_TRUE(alice.routine()->RoomCallPhone("13912345678"));
    // The waits for the line's join and for the status make sure that the messages about the call
    // have come in before the log is examined.
    ASSERT_TRUE(alice.waitFor("OnRoomUserJoin", {{"userType", 12}}));
    ASSERT_TRUE(alice.waitFor("OnRoomPhoneCallingStatus", {{"status", 3}}));
    set_log_level(2);
    const QString log = engineLog.text();
    // Without this check an empty log would pass the two checks below and prove nothing.
    EXPECT_TRUE(log.contains("<- {")) << "no trace was written";
    // Only the first two characters of the chat text are searched for, so a text cut short in the
    // log is caught as well.
    EXPECT_FALSE(log.contains("机密")) << log.toStdString();
    // These are the last eight digits of 13912345678, so a log that hid only the start of the
    // number would fail too.
    EXPECT_FALSE(log.contains("12345678")) << log.toStdString();
}

TEST_F(FamiliesCoreTest, AHostOpeningMyMicrophoneOpensItInMyEngine) {
    IRoutine* engine = alice.routine();
    // `host` is not used again, but it holds the bot for the rest of the test. Alice joined
    // without a standing, and her requests about Bob have to wait until her role has become 1.
    const auto host = BotProcess::grantingHost(relay.launchCode("host", RelayProcess::Standing::Host), alice.me());
    ASSERT_TRUE(alice.waitFor("OnRoomUserUpdate", {{"id", alice.me()}, {"role", 1}}));
    const qint64 bobId =
        EventRecord::parse(bob->lines()[EventRecord::indexOf(bob->lines(), "OnRoomJoin")]).args.value("me").toInteger();
    ASSERT_TRUE(engine->RoomOpenUserAudio(bobId));
    // The event is looked for in Bob's own process: Alice's request has to pass the relay and be
    // carried out by his engine, not merely be accepted by hers.
    ASSERT_TRUE(bob->waitFor("OnAudioMicOpened")) << bob->lines().join('\n').toStdString();
    ASSERT_TRUE(engine->RoomCloseUserAudio(bobId));
    ASSERT_TRUE(bob->waitFor("OnAudioMicClosed")) << bob->lines().join('\n').toStdString();
}

TEST_F(FamiliesCoreTest, LevelsStayOnTheMetersScaleAndFollowTheSound) {
    IRoutine* engine = alice.routine();
    const auto host = BotProcess::grantingHost(relay.launchCode("host", RelayProcess::Standing::Host), alice.me());
    ASSERT_TRUE(alice.waitFor("OnRoomUserUpdate", {{"id", alice.me()}, {"role", 1}}));
    const qint64 bobId =
        EventRecord::parse(bob->lines()[EventRecord::indexOf(bob->lines(), "OnRoomJoin")]).args.value("me").toInteger();
    // Bob's microphone, opened by me, hears silence; Carol speaks, then mutes herself.
    ASSERT_TRUE(engine->RoomOpenUserAudio(bobId));
    // Carol supplies both halves of the check: her tone must give high levels, and after she mutes
    // herself the same speaker must read 0.
    BotProcess carol({"--launch-code", relay.launchCode("carol"), "--tone", "440", "--mute-after", "3", "--leave-after", "30"});
    const qint64 carolId = carol.joinedUserId();
    ASSERT_NE(carolId, 0) << carol.lines().join('\n').toStdString();
    ASSERT_TRUE(engine->AudioOpenMic());
    ASSERT_TRUE(engine->AudioOpenSpeaker());
    // Reads levels in order from line `from` on. A subset with an id picks the OnAudioSpeakerLevel
    // events of that user; one without an id names its event and takes all of them, as for Alice's
    // own OnAudioMicLevel.
    auto levels = [&](const QJsonObject& subset, int from) {
        QList<int> out;
        for (int i = from; i < alice.lines().size(); ++i) {
            const EventRecord r = EventRecord::parse(alice.lines()[i]);
            const QString event = subset.contains("id") ? "OnAudioSpeakerLevel" : subset.value("event").toString();
            if (r.event == event && (!subset.contains("id") || r.args.value("id") == subset.value("id")))
                out << r.args.value("level").toInt();
        }
        return out;
    };
    // Carol is heard, then her muted microphone reads 0 for a while.
    ASSERT_TRUE(waitFor([&] {
        const QList<int> seen = levels({{"id", carolId}}, 0);
        // Zeros count only after the first level above 50. With 0, 0, 62, 40, 0, 0, 0 the search
        // stops at 62 and finds three zeros after it; the two at the start, from before the tone
        // was heard, do not help.
        const auto loud = std::find_if(seen.begin(), seen.end(), [](int l) { return l > 50; });
        return loud != seen.end() && std::count(loud, seen.end(), 0) >= 3;
    }, 15000)) << alice.lines().join('\n').toStdString();
    for (const QJsonObject& subset : {QJsonObject{{"id", carolId}}, QJsonObject{{"id", bobId}}, QJsonObject{{"event", "OnAudioMicLevel"}}}) {
        const QList<int> seen = levels(subset, 0);
        // The loops over levels pass on an empty list, so each source must first be shown to have
        // reported. This also covers the checks for silence below, which read the same lists.
        ASSERT_FALSE(seen.isEmpty());
        for (int level : seen) EXPECT_TRUE(level >= 0 && level <= 100) << level;
    }
    // Silence reads 0: Bob's microphone and mine capture nothing.
    for (int level : levels({{"id", bobId}}, 0)) EXPECT_EQ(level, 0);
    for (int level : levels({{"event", "OnAudioMicLevel"}}, 0)) EXPECT_EQ(level, 0);
    // Alice's own level comes as OnAudioMicLevel only; she is never listed among the speakers she
    // hears.
    EXPECT_EQ(alice.count("OnAudioSpeakerLevel", {{"id", alice.me()}}), 0);

    // Muted: silence, while the microphone stays open.
    ASSERT_TRUE(engine->AudioMuteMic(true));
    // Taken after the mute call, so that levels from before it are left out. At least two more
    // must follow, which shows that a muted microphone goes on reporting.
    const int muted = alice.lines().size();
    ASSERT_TRUE(waitFor([&] { return levels({{"event", "OnAudioMicLevel"}}, muted).size() >= 2; }, 10000));
    for (int level : levels({{"event", "OnAudioMicLevel"}}, muted)) EXPECT_EQ(level, 0);
}

TEST_F(FamiliesCoreTest, ActivatingAVideoReachesEveryoneWithTheStatusBitAndNeedsTheHostForAnother) {
    IRoutine* engine = alice.routine();
    // Bob has a microphone and no camera; Carol's camera is open.
    constexpr qint64 kMicrophone = 0x1;
    constexpr qint64 kCameraOpen = 0x8;
    const qint64 bobId =
        EventRecord::parse(bob->lines()[EventRecord::indexOf(bob->lines(), "OnRoomJoin")]).args.value("me").toInteger();
    BotProcess carol(QStringList{"--launch-code", relay.launchCode("carol"), "--camera", "--leave-after", "30"});
    const qint64 carolId = carol.joinedUserId();
    ASSERT_NE(carolId, 0);
    // 0 can stand for "not seen yet", because a status is stored only if it has the camera bit and
    // so is never 0. The loop does not stop at the first match, so the latest status wins.
    qint64 carolStatus = 0;
    ASSERT_TRUE(waitFor([&] {
        for (const QString& line : alice.lines()) {
            const EventRecord record = EventRecord::parse(line);
            if (record.event == "OnRoomUserUpdate" && record.args.value("id").toInteger() == carolId &&
                (record.args.value("status").toInteger() & kCameraOpen))
                carolStatus = record.args.value("status").toInteger();
        }
        return carolStatus != 0;
    })) << alice.lines().join('\n').toStdString();
    // The status expected once Carol is active: her other bits unchanged and 0x2000 added. A
    // status of 0x8 would become 0x2008.
    const qint64 activeStatus = carolStatus | 0x2000;

    // Not yet host: the relay refuses, my engine logs it, and nobody sees an activation.
    ASSERT_TRUE(engine->VideoActive(carolId, true));
    ASSERT_TRUE(waitFor([&] { return engineLog.text().contains("the relay refused video.active"); })) << engineLog.text().toStdString();
    ASSERT_TRUE(engine->VideoSetSyncDisplay(false));  // a later message: the refusal was handled before it
    ASSERT_TRUE(bob->waitFor("OnVideoSyncDisplay", {{"sync", 0}}));
    ASSERT_TRUE(alice.waitFor("OnVideoSyncDisplay", {{"sync", 0}}));
    // Both sides have seen the later sync message by now, so an activation let through before it
    // would already be among their lines. Without those waits a count of 0 could just mean "not
    // yet".
    EXPECT_EQ(alice.count("OnVideoActived"), 0);
    EXPECT_EQ(bob->count("OnVideoActived"), 0);
    EXPECT_EQ(alice.count("OnRoomUserUpdate", {{"id", carolId}, {"status", activeStatus}}), 0);
    EXPECT_EQ(bob->count("OnRoomUserUpdate", {{"id", carolId}, {"status", activeStatus}}), 0);

    // As host: activating a camera that is not open shows nothing (it waits
    // for the camera to open); an open one's event and bit 0x2000 reach
    // every engine, mine included.
    const auto host = BotProcess::grantingHost(relay.launchCode("host", RelayProcess::Standing::Host), alice.me());
    ASSERT_TRUE(alice.waitFor("OnRoomUserUpdate", {{"id", alice.me()}, {"role", 1}}));
    ASSERT_TRUE(engine->VideoActive(bobId, true));
    ASSERT_TRUE(engine->VideoSetSyncDisplay(true));
    // Again a later message marks the point from which Bob's counts of 0 mean something.
    ASSERT_TRUE(bob->waitFor("OnVideoSyncDisplay", {{"sync", 1}}));
    EXPECT_EQ(bob->count("OnVideoActived"), 0);
    // With his microphone bit alone, an activated Bob would show status 0x2001.
    EXPECT_EQ(bob->count("OnRoomUserUpdate", {{"id", bobId}, {"status", qint64(kMicrophone | 0x2000)}}), 0);
    ASSERT_TRUE(engine->VideoActive(carolId, true));
    const QJsonObject activated{{"id", carolId}, {"status", activeStatus}};
    ASSERT_TRUE(alice.waitFor("OnRoomUserUpdate", activated)) << alice.lines().join('\n').toStdString();
    ASSERT_TRUE(alice.waitFor("OnVideoActived", {{"id", carolId}, {"active", 1}, {"status", activeStatus}}));
    ASSERT_TRUE(bob->waitFor("OnRoomUserUpdate", activated)) << bob->lines().join('\n').toStdString();
    ASSERT_TRUE(bob->waitFor("OnVideoActived", {{"id", carolId}, {"active", 1}, {"status", activeStatus}}));

    // A late joiner finds the bit on Carol's record.
    BotProcess late(QStringList{"--launch-code", relay.launchCode("late"), "--leave-after", "30"});
    // The status comes with the OnRoomUserJoin that tells the newcomer about Carol, so the relay
    // must keep the bit and not just pass the change on.
    ASSERT_TRUE(late.waitFor("OnRoomUserJoin", {{"id", carolId}, {"status", activeStatus}})) << late.lines().join('\n').toStdString();

    // Clearing it clears it for everyone.
    ASSERT_TRUE(engine->VideoActive(carolId, false));
    // The full status is compared: clearing must take away 0x2000 and leave Carol's other bits as
    // they were before the activation.
    ASSERT_TRUE(late.waitFor("OnVideoActived", {{"id", carolId}, {"active", 0}, {"status", carolStatus}}));
    ASSERT_TRUE(alice.waitFor("OnVideoActived", {{"id", carolId}, {"active", 0}, {"status", carolStatus}}));
    ASSERT_TRUE(bob->waitFor("OnRoomUserUpdate", {{"id", carolId}, {"status", carolStatus}}));
}

TEST_F(FamiliesCoreTest, SyncDisplayReachesEveryoneWithTheVideosIDisplay) {
    IRoutine* engine = alice.routine();
    const qint64 bobId =
        EventRecord::parse(bob->lines()[EventRecord::indexOf(bob->lines(), "OnRoomJoin")]).args.value("me").toInteger();
    ASSERT_TRUE(engine->VideoDisplayVideo(bobId));
    // Bob's video has to be on display before the sync is switched on, since the sync message
    // lists the videos displayed at that moment.
    ASSERT_TRUE(alice.waitFor("OnVideoDisplay", {{"id", bobId}}));
    ASSERT_TRUE(engine->VideoSetSyncDisplay(true));
    // One expected event serves both sides: Alice, who switched the sync on, and Bob, who
    // displayed nothing himself, must get the same list of ids.
    const QJsonObject synced{{"sync", 1}, {"ids", QJsonArray{bobId}}};
    ASSERT_TRUE(alice.waitFor("OnVideoSyncDisplay", synced)) << alice.lines().join('\n').toStdString();
    ASSERT_TRUE(bob->waitFor("OnVideoSyncDisplay", synced)) << bob->lines().join('\n').toStdString();
}

TEST_F(FamiliesCoreTest, ALateJoinerSeesTheOpenDocumentItsAnnotationAndTheMediaItems) {
    IRoutine* engine = alice.routine();
    const auto host = BotProcess::grantingHost(relay.launchCode("host", RelayProcess::Standing::Host), alice.me());
    ASSERT_TRUE(alice.waitFor("OnRoomUserUpdate", {{"id", alice.me()}, {"role", 1}}));
    LqDocument* doc = engine->DocOpen("/tmp/议程.pdf");
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(alice.waitFor("OnDocOpened", {{"doc", qint64(doc->id())}}));
    // Allocated with new and not deleted here, since the engine takes the annotation over. Its id
    // is read only after DocAddAnnotation.
    auto* line = new LqAnnoLine;
    line->type(LQ_ANNO_LINE);
    line->rect({0, 0, 10, 10});
    ASSERT_TRUE(engine->DocAddAnnotation(doc->id(), doc->pages().front()->id(), line));
    ASSERT_TRUE(alice.waitFor("OnDocReceiveAnno", {{"anno", qint64(line->id())}}));
    ASSERT_TRUE(engine->LodAdd("intro", "/tmp/intro.mp4"));
    ASSERT_TRUE(alice.waitFor("OnLodResourceAdd"));

    // The newcomer starts after Alice has seen the document, the annotation and the media item
    // come back. What it reports therefore comes from what the meeting has kept, not from messages
    // sent while it was joining.
    BotProcess late(QStringList{"--launch-code", relay.launchCode("late"), "--leave-after", "30"});
    ASSERT_TRUE(late.waitFor("OnDocOpened", {{"doc", qint64(doc->id())}})) << late.lines().join('\n').toStdString();
    ASSERT_TRUE(late.waitFor("OnDocReceiveAnno", {{"doc", qint64(doc->id())}, {"anno", qint64(line->id())}}));
    ASSERT_TRUE(late.waitFor("OnLodResourceAdd"));

    // Removing it removes it for everyone; the engine's record goes with it.
    const qint64 annoId = line->id();
    ASSERT_TRUE(engine->DocRemoveAnnotation(doc->id(), doc->pages().front()->id(), line));
    ASSERT_TRUE(late.waitFor("OnDocRemoveAnno", {{"anno", annoId}}));
}

// A pen stroke drawn in steps is one annotation for everyone: every step
// arrives under the stroke's id, and a late joiner gets it whole.
TEST_F(FamiliesCoreTest, APenStrokesStepsShareOneIdAndALateJoinerGetsAllItsPoints) {
    BotProcess carol(QStringList{"--launch-code", relay.launchCode("carol", RelayProcess::Standing::Host), "--open-document", "板书.pdf",
                                 "--annotate", "pen", "--leave-after", "30"});
    // Step 3 closes the stroke, so after this wait all its steps are among Alice's lines and can
    // be added up.
    ASSERT_TRUE(alice.waitFor("OnDocReceiveAnno", {{"step", 3}}, 15000)) << alice.lines().join('\n').toStdString();
    QSet<qint64> ids;
    int points = 0;
    QList<int> steps;
    for (const QString& line : alice.lines())
        if (const EventRecord r = EventRecord::parse(line); r.event == "OnDocReceiveAnno") {
            ids << r.args.value("anno").toInteger();
            points += r.args.value("points").toInt();
            steps << r.args.value("step").toInt();
        }
    EXPECT_EQ(ids.size(), 1);
    // One step 1 opens the stroke, three steps 2 continue it and a step 3 ends it. The list keeps
    // the order of arrival, so a step out of place fails as well as a lost one.
    EXPECT_EQ(steps, (QList<int>{1, 2, 2, 2, 3}));
    // Each step carries only its own new points, and the five together make 9. If a step repeated
    // earlier points, the sum would be higher.
    EXPECT_EQ(points, 9);
    // The author's own engine reports each step under the same id too.
    ASSERT_TRUE(carol.waitFor("OnDocReceiveAnno", {{"step", 3}}));
    // `ids` cannot be empty here, since the wait for step 3 found at least one such event.
    EXPECT_EQ(carol.count("OnDocReceiveAnno", {{"anno", *ids.begin()}}), 5) << carol.lines().join('\n').toStdString();

    BotProcess late(QStringList{"--launch-code", relay.launchCode("late"), "--leave-after", "30"});
    ASSERT_TRUE(late.waitFor("OnDocReceiveAnno", {{"anno", *ids.begin()}}, 15000)) << late.lines().join('\n').toStdString();
    EXPECT_EQ(late.count("OnDocReceiveAnno"), 1);
    // The late joiner gets a single event with step 0 and all 9 points, where those present during
    // the drawing got five events.
    EXPECT_EQ(late.count("OnDocReceiveAnno", {{"points", 9}, {"step", 0}}), 1) << late.lines().join('\n').toStdString();

    // An attendee's drawing is refused, and its engine lets the record go.
    LqDocument* doc = alice.routine()->DocGetCurrentDoc();
    // Alice has opened nothing herself: her current document is the one that Carol opened.
    ASSERT_NE(doc, nullptr);
    auto* line = new LqAnnoLine;
    line->type(LQ_ANNO_LINE);
    // The call succeeds even though Alice may not draw, for her engine adds the annotation first
    // and takes it back when the refusal arrives. OnDocRemoveAnno is that step back.
    ASSERT_TRUE(alice.routine()->DocAddAnnotation(doc->id(), doc->pages().front()->id(), line));
    const qint64 lineId = line->id();
    ASSERT_TRUE(alice.waitFor("OnDocRemoveAnno", {{"anno", lineId}})) << alice.lines().join('\n').toStdString();
    EXPECT_EQ(late.count("OnDocReceiveAnno", {{"anno", lineId}}), 0);
    EXPECT_TRUE(engineLog.text().contains("needs the host or the presenter role")) << engineLog.text().toStdString();
}

// An attendee's publishing, close and deletion of another's survey and change
// of another's question: each refused with its reason, and neither the
// owner's engine nor a bot's acts on it; the owner's survey is still there.
TEST_F(FamiliesCoreTest, AnAttendeesChangesToAnothersSurveyAndQuestionAreRefusedAndNoEngineActsOnThem) {
    IRoutine* engine = alice.routine();
    CVoteGroup survey;
    survey.ID = "v1";
    survey.theme = "满意吗";
    ASSERT_TRUE(engine->VoteAdd(&survey));
    ASSERT_TRUE(engine->QaAddQuestion("为什么?"));
    // The survey's id in the meeting names its owner; alice's engine still
    // takes her own name for it.
    const QString surveyId = QString("v%1-v1").arg(alice.me());
    // For an owner with user id 7 the survey "v1" becomes "v7-v1" in the meeting. Bob and Mallory
    // have to use this longer form, while Alice goes on saying "v1".
    ASSERT_TRUE(bob->waitFor("OnVoteAdd", {{"id", surveyId}, {"by", alice.me()}}));
    ASSERT_TRUE(bob->waitFor("OnQaQuestion", {{"state", QA_STATE_ADDED}}));
    const QString question = EventRecord::parse(alice.lines()[alice.indexOf("OnQaQuestion")]).args.value("id").toString();

    // A peer without an engine, so that the requests below reach the relay just as written and the
    // relay itself has to refuse them.
    RawPeer mallory(relay.port(), relay.launchCode("mallory"));
    ASSERT_TRUE(mallory.joined());
    const QJsonObject changes[] = {
        {{"op", "vote.publish"}, {"id", surveyId}, {"force", true}},
        {{"op", "vote.deadline"}, {"id", surveyId}},
        {{"op", "vote.del"}, {"id", surveyId}, {"owner", alice.me()}},
        {{"op", "qa.state"}, {"id", question}, {"state", QA_STATE_PUBLISHED}},
    };
    // One request at a time, each followed by its refusal: the `request` field then shows that the
    // answer belongs to this change and not to the one before.
    for (const QJsonObject& change : changes) {
        const QString op = change.value("op").toString();
        send(mallory, change);
        const QJsonObject refused = nextOf(mallory, "refused");
        EXPECT_EQ(refused.value("request").toString(), op);
        EXPECT_EQ(refused.value("reason").toString(),
                  QString("\"%1\" on another participant's %2 needs its owner or the host").arg(op, QString(op == "qa.state" ? "question" : "survey")));
    }
    // The owner's own publishing comes after them: by then each engine had them, had they passed.
    ASSERT_TRUE(engine->VotePublish("v1", true));
    ASSERT_TRUE(bob->waitFor("OnVotePublish", {{"id", surveyId}, {"by", alice.me()}}));
    // The survey still takes a submission after the refused deadline and deletion, which shows
    // that neither took effect.
    ASSERT_TRUE(engine->VoteSubmit("v1", {}));
    EXPECT_TRUE(bob->waitFor("OnVoteSubmit", {{"id", surveyId}, {"by", alice.me()}})) << bob->lines().join('\n').toStdString();
    for (const QStringList& lines : {bob->lines(), alice.lines()}) {
        // The one publishing is Alice's own. Had Mallory's been let through as well, the count
        // would be 2.
        EXPECT_EQ(EventRecord::count(lines, "OnVotePublish"), 1);
        EXPECT_EQ(EventRecord::count(lines, "OnVoteDeadline"), 0);
        EXPECT_EQ(EventRecord::count(lines, "OnVoteDel"), 0);
        EXPECT_EQ(EventRecord::count(lines, "OnQaQuestion", {{"state", QA_STATE_PUBLISHED}}), 0);
    }
}

// Attendees each add their most: 32 of them the meeting's questions, the
// first four its surveys. The host's and the presenter's own survey and
// question still go ahead, and a bot's engine keeps them.
TEST(BoardRoom, AfterAttendeesFillTheMeetingTheHostAndThePresenterStillAddAndABotKeepsThem) {
    namespace limit = nk::proto;
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    // The bot joins before anyone adds a thing, so its counts at the end cover the whole meeting.
    // It stays for 300 where the other tests use 30, as thousands of messages go by first.
    BotProcess bot(QStringList{"--launch-code", relay.launchCode("bot"), "--leave-after", "300"});
    ASSERT_NE(bot.joinedUserId(), 0) << bot.errors().toStdString();

    const auto question = [](const QString& id) { return QJsonObject{{"op", "qa.add"}, {"id", id}, {"content", "?"}}; };
    const auto survey = [](const QString& id) { return QJsonObject{{"op", "vote.add"}, {"group", QJsonObject{{"id", id}, {"theme", "t"}}}}; };
    // 2048 questions at 64 each take 32 attendees, and 64 surveys at 16 each take 4. Both
    // divisions come out even, so the meeting is exactly full after the loop.
    const int askers = limit::kMaxQuestionsPerMeeting / limit::kMaxQuestionsPerSender;
    const int surveyors = limit::kMaxSurveysPerMeeting / limit::kMaxSurveysPerSender;
    for (int k = 0; k < askers; ++k) {
        SCOPED_TRACE(k);
        // The attendee goes at the end of each pass, but its questions and surveys go on counting;
        // otherwise the meeting would never fill up.
        RawPeer attendee(relay.port(), relay.launchCode(QString("attendee%1").arg(k)));
        ASSERT_TRUE(attendee.joined());
        const qint64 me = attendee.userId();
        // The ids have the sender's user id in them, so no two attendees use the same one. Nothing
        // is read until the 65th question has been sent.
        for (int n = 1; n <= limit::kMaxQuestionsPerSender; ++n) send(attendee, question(QString("q%1-%2").arg(me).arg(n)));
        send(attendee, question(QString("q%1-%2").arg(me).arg(limit::kMaxQuestionsPerSender + 1)));
        // nextOf skips what else has come in meanwhile and stops at the first refusal. The reason
        // must be the participant's own limit, not that of the meeting.
        EXPECT_EQ(nextOf(attendee, "refused").value("reason").toString(), "a participant asks at most 64 questions");
        if (k >= surveyors) continue;
        for (int n = 0; n < limit::kMaxSurveysPerSender; ++n) send(attendee, survey(QString("v%1-%2").arg(me).arg(n)));
        send(attendee, survey(QString("v%1-one more").arg(me)));
        EXPECT_EQ(nextOf(attendee, "refused").value("reason").toString(), "a participant adds at most 16 surveys");
    }
    // This attendee has added nothing yet, so only the meeting's limit can stop its first question
    // and its first survey.
    RawPeer late(relay.port(), relay.launchCode("late"));
    ASSERT_TRUE(late.joined());
    send(late, question(QString("q%1-1").arg(late.userId())));
    EXPECT_EQ(nextOf(late, "refused").value("reason").toString(), "the meeting holds at most 2048 questions of attendees");
    send(late, survey(QString("v%1-0").arg(late.userId())));
    EXPECT_EQ(nextOf(late, "refused").value("reason").toString(), "the meeting holds at most 64 surveys of attendees");

    RawPeer host(relay.port(), relay.launchCode("host", RelayProcess::Standing::Host));
    RawPeer presenter(relay.port(), relay.launchCode("presenter", RelayProcess::Standing::Presenter));
    ASSERT_TRUE(host.joined());
    ASSERT_TRUE(presenter.joined());
    for (RawPeer* lead : {&host, &presenter}) {
        const QString mine = QString::number(lead->userId());
        const QString surveyId = "v" + mine + "-s";
        const QString questionId = "q" + mine + "-1";
        send(*lead, survey(surveyId));
        // Asking for the lead's own id skips the additions of others. The relay sends an accepted
        // survey back to its sender, so an empty object here means that it was not taken.
        const QJsonObject added = nextOf(*lead, "vote.add", lead->userId());
        ASSERT_FALSE(added.isEmpty());
        // The request had no such field: the relay adds `reserved` to a survey that it takes
        // beyond the attendees' share.
        EXPECT_TRUE(added.value("reserved").toBool());
        send(*lead, question(questionId));
        EXPECT_FALSE(nextOf(*lead, "qa.add", lead->userId()).isEmpty());
        // The bot's engine kept them: their events name them, and a later
        // request finds them there.
        EXPECT_TRUE(bot.waitFor("OnVoteAdd", {{"id", surveyId}, {"by", lead->userId()}}, 60000)) << mine.toStdString();
        EXPECT_TRUE(bot.waitFor("OnQaQuestion", {{"id", questionId}, {"state", QA_STATE_ADDED}}, 60000)) << mine.toStdString();
        send(*lead, {{"op", "vote.publish"}, {"id", surveyId}});
        EXPECT_TRUE(bot.waitFor("OnVotePublish", {{"id", surveyId}, {"by", lead->userId()}}, 60000)) << mine.toStdString();
        send(*lead, {{"op", "qa.answer"}, {"id", questionId}, {"answer", "!"}});
        EXPECT_TRUE(bot.waitFor("OnQaQuestion", {{"id", questionId}, {"state", QA_STATE_ANSWERED}}, 60000)) << mine.toStdString();
    }
    // The bot kept each attendee's questions and surveys, and nothing past the meeting's bounds.
    EXPECT_EQ(bot.count("OnQaQuestion", {{"state", QA_STATE_ADDED}}), limit::kMaxQuestionsPerMeeting + 2);
    // By the same count 64 and 2 make 66 surveys.
    EXPECT_EQ(bot.count("OnVoteAdd"), limit::kMaxSurveysPerMeeting + 2);
}
