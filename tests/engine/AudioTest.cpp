// Sound between processes: bots and this process's engine on the synthetic
// backend (tone sources, WAV sinks) through a relay of the test's own.

#include "BotProcess.h"
#include "EngineParticipant.h"
#include "EventRecord.h"
#include "RawPeer.h"
#include "RelayProcess.h"
#include "SoundAnalysis.h"
#include "TestSupport.h"
#include "ToneEncoder.h"
#include "engine/audio/SyntheticAudioDevice.h"
#include "engine/audio/WavWriter.h"
#include "engine/protocol/FrameWriter.h"
#include "engine/protocol/ProtocolOps.h"

#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace nk::test;
namespace audio = nk::engine::audio;

namespace {

QString dump(BotProcess& bot) { return bot.lines().join('\n') + '\n' + bot.errors(); }

// A speaking bot, joined.
std::unique_ptr<BotProcess> speaker(RelayProcess& relay, const QString& name, int hz, const QStringList& more = {}) {
    auto bot = std::make_unique<BotProcess>(QStringList{"--launch-code", relay.launchCode(name), "--tone", QString::number(hz)} + more);
    // A function that returns a value cannot use ASSERT_, so a failed join is recorded here and
    // the test goes on with the bot it got.
    EXPECT_TRUE(bot->waitFor("OnRoomJoin", {{"result", 0}})) << dump(*bot).toStdString();
    return bot;
}

// A listening bot: records `seconds` and ends; the recording once it has.
Recording listen(RelayProcess& relay, const QString& path, double seconds) {
    BotProcess bot({"--launch-code", relay.launchCode("listener"), "--record-audio", path, "--leave-after", QString::number(seconds)});
    // The limit is the recording time plus 20 s for starting and joining: 4 s of recording allows
    // 24000 ms.
    EXPECT_TRUE(bot.waitForExit(int(seconds * 1000) + 20000)) << dump(bot).toStdString();
    EXPECT_EQ(bot.exitCode(), 0) << dump(bot).toStdString();
    // Read only after the process has ended, when the bot can write no more to the file.
    return Recording::read(path);
}

}  // namespace

TEST(AudioTest, AToneReachesTheListenerAtItsFrequencyWithoutAQuietWindow) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    // speaker() returns once ann has joined, and her 20 s outlast the 10 s recording, so the tone
    // should neither start late nor stop early in it.
    auto ann = speaker(relay, "ann", 440, {"--leave-after", "20"});
    QTemporaryDir dir;
    const Recording heard = listen(relay, dir.filePath("heard.wav"), 10);
    ASSERT_EQ(heard.sampleRate, 48000);
    ASSERT_GE(heard.seconds(), 9.5);
    EXPECT_NEAR(Spectrum(heard.samples, heard.sampleRate, 48000).dominantHz(), 440, 2);
    EXPECT_EQ(quietWindows(heard, 1.0, 20), 0);
}

TEST(AudioTest, ThreeSpeakersAllReachOneListener) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    std::vector<std::unique_ptr<BotProcess>> speakers;
    // The bots join one after another, so the first one's 20 s must also cover the other joins and
    // the 4 s recording.
    for (int hz : {300, 500, 700}) speakers.push_back(speaker(relay, QStringLiteral("tone%1").arg(hz), hz, {"--leave-after", "20"}));
    QTemporaryDir dir;
    const Recording heard = listen(relay, dir.filePath("heard.wav"), 4);
    const Spectrum spectrum(heard.samples, heard.sampleRate, 48000);
    for (int hz : {300, 500, 700}) EXPECT_GT(spectrum.relativeDb(hz), -10) << hz << " Hz";
    // Nobody sends 1000 Hz, but 300 + 700 and 2 * 500 both fall there, so distortion in the mix
    // would show up at this frequency, as would broadband noise.
    EXPECT_LT(spectrum.relativeDb(1000), -30);
    EXPECT_EQ(quietWindows(heard, 1.0, 20), 0);
}

TEST(AudioTest, EveryTenthPacketLostIsFilledInByErrorCorrectionAndConcealment) {
    // The loss happens in the relay: ann sends an unbroken stream and the listener has to fill the
    // gaps. At 20 ms a frame, 4 s hold about 200 frames, so about 20 go missing.
    RelayProcess relay({}, -1, {"--drop-audio-every", "10"});
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    auto ann = speaker(relay, "ann", 440, {"--leave-after", "20"});
    QTemporaryDir dir;
    const Recording heard = listen(relay, dir.filePath("heard.wav"), 4);
    ASSERT_GE(heard.seconds(), 3.5);
    EXPECT_EQ(quietWindows(heard, 1.0, 10), 0);
    EXPECT_NEAR(Spectrum(heard.samples, heard.sampleRate, 48000).dominantHz(), 440, 2);
}

TEST(AudioTest, AMeetingOfAnotherCodecRefusesTheJoinWithResultFive) {
    RelayProcess relay({{"audioCodec", "pcmu/8000/1"}});
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    // A bot that is wrongly let in leaves by itself after 5 s, so the wait below still ends and
    // the exit code tells the two outcomes apart.
    BotProcess bot({"--launch-code", relay.launchCode("ann"), "--leave-after", "5"});
    ASSERT_TRUE(bot.waitForExit(15000));
    EXPECT_EQ(bot.exitCode(), 3);
    EXPECT_EQ(bot.count("OnRoomJoin", {{"result", 5}}), 1) << dump(bot).toStdString();
}

// A speaker muted, a speaker whose audio the host closed, and a peer that
// sends audio with its microphone closed: none of them is heard, by me (the
// host, recording) or by a listener who comes later, and their levels read 0.
TEST(AudioTest, MutedClosedAndForgedAudioReachesNobody) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    QTemporaryDir dir;
    const QString mine = dir.filePath("host.wav");
    // Set only while the participant is constructed. The bots started later inherit this process's
    // environment and would otherwise carry the host's recording path too.
    qputenv("NETKORVEL_AUDIO_RECORD", mine.toLocal8Bit());
    EngineParticipant host;
    qunsetenv("NETKORVEL_AUDIO_RECORD");
    ASSERT_TRUE(host.connectAndJoin(relay.launchCode("host", RelayProcess::Standing::Host)));
    IRoutine* engine = host.routine();
    ASSERT_TRUE(engine->GetMyUserInfo()->IsHost());
    ASSERT_TRUE(engine->AudioOpenSpeaker());

    // The forger: valid Opus of 700 Hz, with its microphone never opened.
    RawPeer forger(relay.port(), relay.launchCode("forger"));
    ASSERT_TRUE(forger.joined());
    ToneEncoder tone(700, -6);
    QTimer forging;
    // The timer fires only while this thread's event loop runs, and each tick sends one packet.
    // The lambda holds forger and tone by reference; both are declared before the timer and so
    // outlive it.
    QObject::connect(&forging, &QTimer::timeout,
                     [&] { forger.sendRaw(nk::proto::FrameWriter::media(nk::proto::op::kChannelAudio, tone.nextBody())); });
    forging.start(20);

    // This bot speaks for about 2 s before it mutes itself, so one sender provides both the
    // audible and the silent phase.
    auto muted = speaker(relay, "muted", 300, {"--mute-after", "2", "--leave-after", "30"});
    auto closed = speaker(relay, "closed", 500, {"--leave-after", "30"});
    const qint64 mutedId = muted->joinedUserId(), closedId = closed->joinedUserId();
    // Reads the host's event lines from index `from` on, so a caller can leave out levels reported
    // before a given moment.
    auto levelsOf = [&](qint64 id, int from) {
        QList<int> levels;
        for (int i = from; i < host.lines().size(); ++i)
            if (const EventRecord r = EventRecord::parse(host.lines()[i]); r.event == "OnAudioSpeakerLevel" && r.args.value("id").toInteger() == id)
                levels << r.args.value("level").toInt();
        return levels;
    };
    // Looks through all lines since the start: the muted bot is audible only briefly, and a check
    // of its newest level alone could miss that.
    auto heardOnce = [&](qint64 id) {
        const QList<int> levels = levelsOf(id, 0);
        return std::any_of(levels.begin(), levels.end(), [](int l) { return l > 0; });
    };
    // Both are heard first.
    ASSERT_TRUE(waitFor([&] { return heardOnce(mutedId) && heardOnce(closedId); }, 15000)) << host.lines().join('\n').toStdString();
    ASSERT_TRUE(engine->RoomCloseUserAudio(closedId));
    // Either sign of the closing is enough: the update event or, if it does not come within 10 s,
    // the user's state as the engine holds it.
    ASSERT_TRUE(host.waitFor("OnRoomUserUpdate", {{"id", closedId}, {"status", 1}}, 10000) ||
                waitFor([&] { return !host.routine()->GetUserInfoByID(closedId)->IsAudioOpen(); }));
    ASSERT_TRUE(waitFor([&] { return host.routine()->GetUserInfoByID(mutedId)->IsAudioMute(); }, 10000));
    // A moment for what was already on its way, then listen.
    ASSERT_FALSE(waitFor([] { return false; }, 500));
    // Taken after the pause, so the levels above 0 from the audible phase stay out of the checks
    // below.
    const int from = host.lines().size();
    const Recording later = listen(relay, dir.filePath("later.wav"), 3);
    ASSERT_GE(later.seconds(), 2.5);
    // The forger's timer is still running here, so this silence covers all three senders. -60 dBFS
    // is an RMS of about 33 on the 16-bit scale.
    EXPECT_LT(rmsDbfs(later.samples, 0, later.samples.size()), -60);

    const QList<int> mutedLevels = levelsOf(mutedId, from), closedLevels = levelsOf(closedId, from);
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(mutedLevels.isEmpty());
    for (int level : mutedLevels) EXPECT_EQ(level, 0);
    for (int level : closedLevels) EXPECT_EQ(level, 0);
    forging.stop();
    ASSERT_TRUE(engine->AudioCloseSpeaker());

    // My own recording: the two tones at first, never the forger's, and silence at the end.
    const Recording heard = Recording::read(mine);
    ASSERT_GE(heard.seconds(), 3);
    EXPECT_LT(Spectrum(heard.samples, heard.sampleRate).relativeDb(700), -40);
    // The last 2 s lie within the time the late listener was recording. The length check above
    // keeps the start index positive: 3 s are 144000 samples, less 96000.
    EXPECT_LT(rmsDbfs(heard.samples, heard.samples.size() - 2 * 48000, 2 * 48000), -60);
    // Shows that the forged packets did reach the relay and were refused there; silence alone
    // would also result if none had been sent.
    EXPECT_TRUE(relay.log().contains("its microphone is closed")) << relay.log().toStdString();
}

// A local file played into my speaker's mix: its status goes playing, then
// stopped at its end, and I hear it; a file that cannot be read reports stopped.
TEST(AudioTest, AStreamPlaysIntoMySpeakerAndOneThatCannotBeReadReportsStopped) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    QTemporaryDir dir;
    const QString stream = dir.filePath("stream.wav");
    {
        // The inner scope destroys the writer before the file is played.
        nk::engine::audio::WavWriter wav(stream, 48000);
        // 72000 samples, 1.5 s at 48000 Hz, the length the recording is checked against at the
        // end.
        std::vector<std::int16_t> samples(48000 * 3 / 2);
        double phase = 0;
        audio::SyntheticAudioDevice::tone(samples.data(), int(samples.size()), 600, -6, &phase);
        wav.write(samples.data(), int(samples.size()));
    }
    const QString mine = dir.filePath("mine.wav");
    qputenv("NETKORVEL_AUDIO_RECORD", mine.toLocal8Bit());
    EngineParticipant me;
    qunsetenv("NETKORVEL_AUDIO_RECORD");
    ASSERT_TRUE(me.connectAndJoin(relay.launchCode("me")));
    ASSERT_TRUE(me.routine()->AudioOpenSpeaker());

    // The call returns true even for a missing file; the failure arrives only as the status event.
    ASSERT_TRUE(me.routine()->AudioStreamPlay(dir.filePath("missing.wav").toStdString(), "", false, ""));
    ASSERT_TRUE(me.waitFor("OnAudioStreamPlayStatus", {{"status", AUDIO_STREAM_STOPPED}}));
    EXPECT_EQ(me.count("OnAudioStreamPlayStatus", {{"status", AUDIO_STREAM_PLAYING}}), 0);

    // The missing file's STOPPED is already among the lines. Without this index the second wait
    // for STOPPED would match it at once, before the stream had ended.
    const int from = me.lines().size();
    ASSERT_TRUE(me.routine()->AudioStreamPlay(stream.toStdString(), "", false, ""));
    ASSERT_TRUE(me.waitFor("OnAudioStreamPlayStatus", {{"status", AUDIO_STREAM_PLAYING}}, 10000, from)) << me.lines().join('\n').toStdString();
    ASSERT_TRUE(me.waitFor("OnAudioStreamPlayStatus", {{"status", AUDIO_STREAM_STOPPED}}, 10000, from));
    ASSERT_TRUE(me.routine()->AudioCloseSpeaker());
    // Reads the file anew on each try, for up to 5 s, until it holds the stream's full length.
    ASSERT_TRUE(waitFor([&] { return Recording::read(mine).seconds() >= 1.5; }, 5000)) << Recording::read(mine).seconds();
    const Recording heard = Recording::read(mine);
    EXPECT_NEAR(Spectrum(heard.samples, heard.sampleRate).dominantHz(), 600, 2);
}
