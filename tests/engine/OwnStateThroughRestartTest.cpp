// What is a participant's own comes back with it after the meeting service
// is killed and started again (a new meeting, new places): a muted
// microphone and a raised hand show at a participant that joins afterwards
// as they showed before, beside an open unmuted microphone; and the sound of
// a microphone restated muted reaches nobody, though its writer keeps
// sending it, while that of one restated open and unmuted is heard. An open
// camera's video leaves with the id it had, which another participant of
// the new meeting took, and joins again under the new one.

#include "BotProcess.h"
#include "EventRecord.h"
#include "RawPeer.h"
#include "RelayProcess.h"
#include "TestSupport.h"
#include "engine/protocol/FrameWriter.h"
#include "engine/protocol/ProtocolOps.h"

#include <QMap>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace nk::test;
namespace op = nk::proto::op;

namespace {

constexpr qint64 kHasMicrophone = 0x1;
constexpr qint64 kMicrophoneOpen = 0x4;
constexpr qint64 kMuted = 0x10;
constexpr qint64 kHandUp = 0x8000;

// The latest status of participant `id` in `bot`'s lines from `from` on (its
// join burst and its updates), or -1.
qint64 statusOf(BotProcess& bot, qint64 id, int from = 0) {
    qint64 status = -1;
    const QStringList lines = bot.lines();
    for (int i = from; i < lines.size(); ++i) {
        const EventRecord r = EventRecord::parse(lines[i]);
        if ((r.event == "OnRoomUserJoin" || r.event == "OnRoomUserUpdate") && r.args.value("id").toInteger() == id)
            status = r.args.value("status").toInteger();
    }
    return status;
}

// The statuses a participant joining now is given of `ids` (-1 for one it
// was not given), each read once the newcomer has written it: the records
// of those present may come after the line of its join.
QList<qint64> seenByANewcomer(RelayProcess& relay, const QList<qint64>& ids) {
    BotProcess newcomer({"--launch-code", relay.launchCode("newcomer"), "--leave-after", "30"});
    EXPECT_NE(newcomer.joinedUserId(), 0) << newcomer.errors().toStdString();
    QList<qint64> statuses;
    for (qint64 id : ids) {
        EXPECT_TRUE(waitFor([&] { return statusOf(newcomer, id) != -1; }, 15000))
            << "no record of " << id << " at the newcomer\n" << newcomer.lines().join('\n').toStdString();
        statuses << statusOf(newcomer, id);
    }
    newcomer.terminate();
    newcomer.waitForExit();
    return statuses;
}

// The id `bot` was given by its last join from line `from` on, once it came.
qint64 rejoinedId(BotProcess& bot, int from) {
    qint64 id = 0;
    waitFor([&] {
        const QStringList lines = bot.lines();
        for (int i = from; i < lines.size(); ++i)
            if (const EventRecord r = EventRecord::parse(lines[i]); r.matches("OnRoomJoin", {{"result", 0}, {"failover", 1}}))
                id = r.args.value("me").toInteger();
        return id != 0;
    }, 30000);
    return id;
}

}  // namespace

TEST(OwnStateThroughRestart, AMutedMicrophoneAndARaisedHandShowAsBeforeAtANewcomer) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    BotProcess muted({"--launch-code", relay.launchCode("muted"), "--tone", "300", "--mute-after", "0", "--hand", "--leave-after", "120"});
    BotProcess speaking({"--launch-code", relay.launchCode("speaking"), "--tone", "500", "--leave-after", "120"});
    qint64 mutedId = muted.joinedUserId(), speakingId = speaking.joinedUserId();
    ASSERT_NE(mutedId, 0) << muted.errors().toStdString();
    ASSERT_NE(speakingId, 0) << speaking.errors().toStdString();
    const qint64 mutedBits = kMicrophoneOpen | kMuted | kHandUp;
    ASSERT_TRUE(waitFor([&] { return (statusOf(muted, mutedId) & mutedBits) == mutedBits; }, 15000))
        << muted.lines().join('\n').toStdString();
    ASSERT_TRUE(waitFor([&] { return (statusOf(speaking, speakingId) & (kMicrophoneOpen | kMuted)) == kMicrophoneOpen; }, 15000));
    const QList<qint64> before = seenByANewcomer(relay, {mutedId, speakingId});
    ASSERT_EQ(before[0] & (mutedBits | kHasMicrophone), mutedBits | kHasMicrophone);
    ASSERT_EQ(before[1] & (kMicrophoneOpen | kMuted | kHandUp), kMicrophoneOpen);

    const int mutedFrom = muted.lines().size(), speakingFrom = speaking.lines().size();
    ASSERT_TRUE(relay.restart(true)) << relay.log().toStdString();
    mutedId = rejoinedId(muted, mutedFrom);
    speakingId = rejoinedId(speaking, speakingFrom);
    ASSERT_NE(mutedId, 0) << muted.lines().mid(mutedFrom).join('\n').toStdString();
    ASSERT_NE(speakingId, 0) << speaking.lines().mid(speakingFrom).join('\n').toStdString();
    // Each reports its open microphone to the new meeting after its join.
    for (const std::pair<BotProcess*, qint64>& rejoined : {std::pair{&muted, mutedId}, std::pair{&speaking, speakingId}})
        ASSERT_TRUE(waitFor([&] { return statusOf(*rejoined.first, rejoined.second) & kMicrophoneOpen; }, 15000))
            << rejoined.first->lines().join('\n').toStdString();
    const QList<qint64> after = seenByANewcomer(relay, {mutedId, speakingId});
    EXPECT_EQ(after[0], before[0]) << "the muted microphone with the raised hand";
    EXPECT_EQ(after[1], before[1]) << "the open microphone";
    // Never open and unmuted at any moment in the new meeting.
    const QStringList lines = speaking.lines();
    for (int i = speakingFrom; i < lines.size(); ++i) {
        const EventRecord r = EventRecord::parse(lines[i]);
        if ((r.event == "OnRoomUserJoin" || r.event == "OnRoomUserUpdate") && r.args.value("id").toInteger() == mutedId) {
            EXPECT_EQ(r.args.value("status").toInteger() & kMuted, kMuted) << lines[i].toStdString();
        }
    }
}

namespace {

// One sound frame as an engine writes it: sequence and timestamp, then an Opus packet's bytes.
QByteArray soundFrame(uint32_t sequence) {
    QByteArray body(8 + 40, '\x55');
    qToBigEndian<quint32>(sequence, body.data());
    qToBigEndian<quint32>(sequence * 960, body.data() + 4);
    return nk::proto::FrameWriter::media(op::kChannelAudio, body);
}

// A participant as its engine rejoins a meeting the service lost: it joins
// restating `status`, opens its microphone and, once the service says so,
// writes `frames` sound frames followed by the chat message `mark`.
struct Speaker {
    Speaker(RelayProcess& relay, const QString& name, quint32 status) : peer(relay.port(), relay.launchCode(name), status) {}
    bool openMicrophone() {
        peer.send({{"op", "user.audio"}, {"id", peer.userId()}, {"open", true}});
        return waitFor([&] {
            for (const QJsonObject& m : peer.keepUp())
                if (m.value("op") == "user.update" && m.value("user").toObject().value("id").toInteger() == peer.userId())
                    status = m.value("user").toObject().value("status").toInteger();
            return status & kMicrophoneOpen;
        }, 10000);
    }
    void speak(int frames, const QString& mark) {
        for (int n = 0; n < frames; ++n) peer.sendRaw(soundFrame(uint32_t(n)));
        peer.send({{"op", "chat.public"}, {"text", mark}, {"rich", mark}});
    }
    RawPeer peer;
    qint64 status = 0;
};

// The sound frames `ear` is given, by sender, until the chat message `mark`.
QMap<qint64, int> heardUntil(RawPeer& ear, const QString& mark) {
    QMap<qint64, int> heard;
    nk::proto::Frame frame;
    while (ear.nextFrame(&frame, 10000)) {
        if (frame.kind == nk::proto::FrameKind::Media && frame.channel == op::kChannelAudio && frame.media.size() >= 8)
            ++heard[qFromBigEndian<qint64>(frame.media.constData())];
        if (frame.kind == nk::proto::FrameKind::Control && frame.control.value("op") == "chat" && frame.control.value("text") == mark)
            return heard;
    }
    ADD_FAILURE() << "no " << mark.toStdString() << " came";
    return heard;
}

}  // namespace

TEST(OwnStateThroughRestart, SoundOfAMicrophoneRestatedMutedReachesNobody) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    {
        Speaker hush(relay, "hush", kHasMicrophone);
        ASSERT_TRUE(hush.peer.joined() && hush.openMicrophone());
        hush.peer.send({{"op", "audio.mute"}, {"mute", true}});
        ASSERT_TRUE(waitFor([&] {
            for (const QJsonObject& m : hush.peer.keepUp())
                if (m.value("op") == "user.update") hush.status = m.value("user").toObject().value("status").toInteger();
            return hush.status & kMuted;
        }, 10000));
    }
    ASSERT_TRUE(relay.restart(true)) << relay.log().toStdString();

    RawPeer ear(relay.port(), relay.launchCode("ear"));
    ASSERT_TRUE(ear.joined());
    Speaker hush(relay, "hush", quint32(kHasMicrophone | kMuted));
    Speaker voice(relay, "voice", quint32(kHasMicrophone));
    ASSERT_TRUE(hush.peer.joined() && voice.peer.joined());
    ASSERT_TRUE(hush.openMicrophone() && voice.openMicrophone());
    EXPECT_EQ(hush.status & (kMicrophoneOpen | kMuted), kMicrophoneOpen | kMuted) << "open and muted";
    EXPECT_EQ(voice.status & (kMicrophoneOpen | kMuted), kMicrophoneOpen) << "open, not muted";

    hush.speak(20, "hush done");
    const QMap<qint64, int> hushed = heardUntil(ear, "hush done");
    EXPECT_EQ(hushed.value(hush.peer.userId()), 0) << "of 20 frames of a microphone restated muted";
    voice.speak(20, "voice done");
    const QMap<qint64, int> spoken = heardUntil(ear, "voice done");
    EXPECT_EQ(spoken.value(voice.peer.userId()), 20) << "of 20 frames of an open microphone";
    EXPECT_TRUE(waitFor([&] { return relay.log().contains("its microphone is muted"); }, 10000)) << relay.log().toStdString();
}

TEST(OwnStateThroughRestart, MyVideoLeavesWithMyFormerIdAndJoinsUnderTheNewOne) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    BotProcess camera({"--launch-code", relay.launchCode("camera"), "--camera", "--leave-after", "120"});
    const qint64 before = camera.joinedUserId();
    ASSERT_NE(before, 0) << camera.errors().toStdString();
    ASSERT_TRUE(camera.waitFor("OnVideoJoin", {{"id", before}}, 15000)) << camera.lines().join('\n').toStdString();

    // Stopped while the service restarts; a participant without a camera
    // joins the new meeting first and takes the camera's former id.
    const int from = camera.lines().size();
    camera.freeze(true);
    ASSERT_TRUE(relay.restart(true)) << relay.log().toStdString();
    BotProcess taker({"--launch-code", relay.launchCode("taker"), "--leave-after", "120"});
    ASSERT_EQ(taker.joinedUserId(), before) << taker.errors().toStdString();
    camera.freeze(false);
    const qint64 after = rejoinedId(camera, from);
    ASSERT_NE(after, 0) << camera.lines().mid(from).join('\n').toStdString();
    ASSERT_NE(after, before);

    // The video under the former id goes before the join reports the
    // meeting in which that id is the taker's; the camera comes back under
    // the new id.
    const QStringList lines = camera.lines();
    const int left = EventRecord::indexOf(lines, "OnVideoLeave", {{"id", before}}, from);
    const int joined = EventRecord::indexOf(lines, "OnRoomJoin", {{"result", 0}, {"failover", 1}}, from);
    EXPECT_GE(left, 0) << lines.mid(from).join('\n').toStdString();
    EXPECT_LT(left, joined) << lines.mid(from).join('\n').toStdString();
    EXPECT_TRUE(camera.waitFor("OnVideoJoin", {{"id", after}}, 15000)) << camera.lines().mid(from).join('\n').toStdString();
    EXPECT_EQ(EventRecord::indexOf(camera.lines(), "OnVideoJoin", {{"id", before}}, from), -1) << "the taker has no camera";
}
