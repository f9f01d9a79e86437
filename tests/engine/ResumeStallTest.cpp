// Stalls of a real netkorvel-meetingd (SIGSTOP for 15 s, then SIGCONT) in
// one meeting, with a bot whose microphone is open and one playing a film:
// both lose the silent service, try again, and are back in their places on
// that first attempt once it runs again, every time, and the film plays on;
// the service never closes a connection for a frame before its hello.

#include "BotProcess.h"
#include "EventRecord.h"
#include "RelayProcess.h"
#include "TestMediaFile.h"
#include "TestSupport.h"
#include "engine/protocol/ProtocolOps.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace nk::test;

namespace {

constexpr int kStalls = 5;
constexpr int kStallMs = 15000;
// Back on the first attempt takes a moment; a refused attempt and the next
// one take a second or more, which the attempt count below catches anyway.
constexpr int kBackWithinMs = 10000;

QString dump(BotProcess& bot) { return bot.lines().join('\n') + '\n' + bot.errors(); }

// A film picture of `stream` that the bot decoded from line `from` on.
bool newPicture(BotProcess& bot, qint64 stream, int from) {
    const QStringList lines = bot.lines();
    for (int i = from; i < lines.size(); ++i)
        if (EventRecord::parse(lines[i]).matches("OnVideoData4Render", {{"id", stream}})) return true;
    return false;
}

// An engine's log line for each attempt the relay did not take.
int failedAttempts(BotProcess& bot) { return int(bot.errors().count(QStringLiteral("reconnection attempt failed"))); }

}  // namespace

TEST(ResumeStall, AnOpenMicrophoneAndAPlayingFilmAreBackOnTheFirstAttemptAfterEveryStall) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    QTemporaryDir dir;
    const QString media = dir.filePath("film.mkv");
    ASSERT_TRUE(writeTestMedia(media, 4));

    BotProcess speaker({"--launch-code", relay.launchCode("speaker"), "--tone", "440", "--leave-after", "600"});
    const qint64 speakerId = speaker.joinedUserId();
    ASSERT_NE(speakerId, 0) << dump(speaker).toStdString();
    ASSERT_TRUE(speaker.waitFor("OnAudioMicOpened")) << dump(speaker).toStdString();

    for (int stall = 1; stall <= kStalls; ++stall) {
        SCOPED_TRACE(stall);
        // The film plays from a bot of its own each time, under a name of its own.
        const QString name = QStringLiteral("film%1").arg(stall);
        const QString film = dir.filePath(name + ".mkv");
        ASSERT_TRUE(QFile::copy(media, film));
        BotProcess player({"--launch-code", relay.launchCode(QStringLiteral("player%1").arg(stall), RelayProcess::Standing::Presenter),
                           "--share-media", film, "--media-times", "10000", "--leave-after", "600"});
        const qint64 playerId = player.joinedUserId();
        ASSERT_NE(playerId, 0) << dump(player).toStdString();
        ASSERT_TRUE(player.waitFor("OnLodStart", {}, 15000)) << dump(player).toStdString();
        ASSERT_TRUE(waitFor([&] { return speaker.count("OnLodStart", {{"name", name}}) == 1; }, 15000)) << dump(speaker).toStdString();
        const int speakerLost = speaker.count("OnRoomReconnecting");
        const qint64 stream = nk::proto::op::kLodUserId + playerId;

        relay.freeze(true);
        waitFor([] { return false; }, kStallMs);
        relay.freeze(false);
        QElapsedTimer sinceCont;
        sinceCont.start();
        const int speakerAt = speaker.lines().size();

        const bool speakerBack = waitFor([&] { return speaker.count("OnRoomJoin", {{"failover", 1}, {"me", speakerId}}) == stall; }, kBackWithinMs);
        const qint64 speakerMs = sinceCont.elapsed();
        const bool playerBack = waitFor([&] { return player.count("OnRoomJoin", {{"failover", 1}, {"me", playerId}}) == 1; }, kBackWithinMs);
        const qint64 playerMs = sinceCont.elapsed();
        ASSERT_TRUE(speakerBack) << dump(speaker).toStdString();
        ASSERT_TRUE(playerBack) << dump(player).toStdString();
        std::printf("stall %d: the microphone back %lld ms and the film %lld ms after the service went on\n", stall,
                    static_cast<long long>(speakerMs), static_cast<long long>(playerMs));
        // Each lost the silent service once and came back on the attempt it made then.
        EXPECT_EQ(speaker.count("OnRoomReconnecting"), speakerLost + 1) << dump(speaker).toStdString();
        EXPECT_EQ(player.count("OnRoomReconnecting"), 1) << dump(player).toStdString();
        EXPECT_EQ(failedAttempts(speaker), 0) << dump(speaker).toStdString();
        EXPECT_EQ(failedAttempts(player), 0) << dump(player).toStdString();
        EXPECT_FALSE(relay.log().contains("before hello")) << relay.log().toStdString();
        // The service still has the film playing: its owner's engine plays it on, and its pictures come.
        EXPECT_TRUE(waitFor([&] { return newPicture(speaker, stream, speakerAt); }, 10000)) << dump(speaker).toStdString();
        player.terminate();
        ASSERT_TRUE(player.waitForExit(15000));
    }
}
