// The engine's sound parts on their own: the jitter buffer with forward
// error correction and concealment, the mix, the levels and volumes, and
// the echo canceller.

#include "StderrCapture.h"
#include "TestSupport.h"
#include "ToneEncoder.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/EchoCanceller.h"
#include "engine/audio/JitterBuffer.h"
#include "engine/audio/OpusCodec.h"

#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include <vector>

namespace audio = nk::engine::audio;
using audio::kBlockSamples;
using audio::kFrameSamples;

namespace {

// `count` Opus packets of a tone.
std::vector<QByteArray> tonePackets(int count, double dbfs = -12, double hz = 440) {
    nk::test::ToneEncoder tone(hz, dbfs);
    std::vector<QByteArray> packets;
    for (int i = 0; i < count; ++i) packets.push_back(tone.nextPacket());
    return packets;
}

double rms(const std::int16_t* s, int n) {
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / n);
}

}  // namespace

TEST(JitterBufferTest, LossReorderingAndRepeatsStillPlayEveryFrame) {
    struct Case {
        const char* what;
        int lossEvery;       // 0: none
        bool swapPairs;      // each pair arrives in the wrong order
        bool repeat;         // each packet arrives twice
        std::uint64_t recovered;
    };
    const int n = 200;
    const Case cases[] = {
        {"in order", 0, false, false, 0},
        {"every tenth lost", 10, false, false, n / 10},
        {"pairs swapped", 0, true, false, 0},
        {"every packet twice", 0, false, true, 0},
    };
    const std::vector<QByteArray> packets = tonePackets(n + 10);
    for (const Case& c : cases) {
        audio::JitterBuffer buffer;
        std::vector<int> order;
        for (int i = 0; i < n + 10; ++i) order.push_back(i);
        if (c.swapPairs)
            for (int i = 0; i + 1 < n + 10; i += 2) std::swap(order[i], order[i + 1]);
        int quietFrames = 0, played = 0;
        std::uint64_t repeats = 0;
        std::int64_t now = 0;
        std::size_t next = 0;
        // Two frames in flight ahead of playing, as on a network.
        for (int tick = 0; played < n; ++tick, now += 20) {
            for (int k = 0; k < (tick == 0 ? 3 : 1) && next < order.size(); ++k, ++next) {
                const int seq = order[next];
                if (c.lossEvery && seq % c.lossEvery == c.lossEvery - 1) continue;
                buffer.push(std::uint32_t(seq), packets[seq], now);
                if (c.repeat) {
                    buffer.push(std::uint32_t(seq), packets[seq], now);
                    ++repeats;
                }
            }
            std::int16_t frame[kFrameSamples];
            if (!buffer.pop(frame)) {
                ASSERT_LT(tick, 10) << c.what << ": never started";
                continue;
            }
            ++played;
            if (played > 1 && rms(frame, kFrameSamples) < 100) ++quietFrames;
        }
        EXPECT_EQ(quietFrames, 0) << c.what;
        EXPECT_EQ(buffer.stats().recovered, c.recovered) << c.what;
        EXPECT_EQ(buffer.stats().concealed, 0u) << c.what;
        EXPECT_EQ(buffer.stats().dropped, repeats) << c.what << ": only the repeats go";
    }
}

TEST(JitterBufferTest, ItIsBoundedAndGoesQuietWhenDryUntilItHoldsItsDelayAgain) {
    audio::JitterBuffer buffer;
    const std::vector<QByteArray> packets = tonePackets(audio::JitterBuffer::kMaxPackets * 2);
    for (std::size_t i = 0; i < packets.size(); ++i) buffer.push(std::uint32_t(i), packets[i], 0);
    EXPECT_LE(buffer.bufferedMs(), audio::JitterBuffer::kMaxPackets * audio::kFrameMs);
    std::int16_t frame[kFrameSamples];
    ASSERT_TRUE(buffer.pop(frame));
    // Far ahead of its target it skips to it rather than lag behind for ever.
    EXPECT_LE(buffer.bufferedMs(), buffer.targetDelayMs() + 3 * audio::kFrameMs);
    int pops = 0;
    while (buffer.pop(frame)) ASSERT_LT(++pops, 1000);
    EXPECT_FALSE(buffer.playing());
    EXPECT_LE(buffer.stats().concealed, std::uint64_t(audio::JitterBuffer::kMaxConcealedFrames));
    // Nothing to play until the target delay is buffered again.
    const std::uint32_t resumed = std::uint32_t(packets.size()) + 100;
    int held = 0;
    for (; held < 10; ++held) {
        buffer.push(resumed + std::uint32_t(held), packets[std::size_t(held)], std::int64_t(resumed + std::uint32_t(held)) * 20);
        if (buffer.pop(frame)) break;
        EXPECT_LT(buffer.bufferedMs(), buffer.targetDelayMs());
    }
    EXPECT_GE((held + 1) * audio::kFrameMs, audio::JitterBuffer::kMinDelayMs);
    EXPECT_LE((held + 1) * audio::kFrameMs, audio::JitterBuffer::kMaxDelayMs);
}

// Frames held up on their way (every core of a machine on the path busy)
// arrive together once the delay ends; until then the buffer conceals, so
// the speaker never plays silence, and it plays on from the late frames.
TEST(JitterBufferTest, FramesHeldUpOnTheirWayAreConcealedNotHeardAsSilence) {
    const std::vector<QByteArray> packets = tonePackets(120);
    for (const int heldMs : {60, 120, 200}) {
        audio::JitterBuffer buffer;
        const int stalled = 40;  // the first frame held up
        // Each frame arrives as it is made, those held up all at once when the delay ends.
        const auto arrival = [&](int seq) { return seq >= stalled && seq * 20 < stalled * 20 + heldMs ? stalled * 20 + heldMs : seq * 20; };
        int pushed = 0, played = 0, silent = 0, quiet = 0;
        for (std::int64_t now = 0; now < 120 * 20; now += 20) {
            std::vector<int> due;
            for (int seq = pushed; seq < int(packets.size()) && arrival(seq) <= now; ++seq) due.push_back(seq);
            for (int seq : due) buffer.push(std::uint32_t(seq), packets[std::size_t(seq)], now);
            if (!due.empty()) pushed = due.back() + 1;
            std::int16_t frame[kFrameSamples];
            if (!buffer.pop(frame)) {
                silent += played > 0;
                continue;
            }
            ++played;
            // The recordings' quiet threshold: -60 dBFS.
            if (played > 1 && rms(frame, kFrameSamples) < 32768 * 0.001) ++quiet;
        }
        EXPECT_EQ(silent, 0) << heldMs << " ms";
        EXPECT_EQ(quiet, 0) << heldMs << " ms";
        EXPECT_GT(buffer.stats().concealed, 0u) << heldMs << " ms";
        EXPECT_TRUE(buffer.playing()) << heldMs << " ms";
    }
}

// A peer's sequence numbers are its own: one far ahead of what is held (a
// sender back after a pause) starts the buffer afresh, one far behind is
// dropped, and no pop loops over the gap.
TEST(JitterBufferTest, SequenceNumbersFarApartNeitherMixNorStall) {
    const std::vector<QByteArray> packets = tonePackets(8);
    audio::JitterBuffer buffer;
    std::int16_t frame[kFrameSamples];
    for (std::uint32_t i = 0; i < 4; ++i) buffer.push(i, packets[i], i * 20);
    ASSERT_TRUE(buffer.pop(frame));
    const std::uint32_t far = 0x80000000u;
    buffer.push(far, packets[4], 100);
    EXPECT_LE(buffer.bufferedMs(), audio::kFrameMs) << "only the new packet is held";
    buffer.push(5, packets[5], 120);
    EXPECT_EQ(buffer.bufferedMs(), audio::kFrameMs) << "far behind the new one: stale";
    for (std::uint32_t i = 1; i < 4; ++i) buffer.push(far + i, packets[4 + i], 100 + i * 20);
    int pops = 0;
    while (buffer.pop(frame)) ASSERT_LT(++pops, 20);
    EXPECT_GE(pops, 4);
}

TEST(AudioMixerTest, VoicesAddUpUnderTheLimiterAndVolumeAndMuteAreGains) {
    struct Case {
        const char* what;
        int volume;
        bool mute;
        double minPeak, maxPeak;
    };
    const Case cases[] = {
        {"two loud voices, full volume", 65535, false, 20000, audio::AudioMixer::kCeiling + 1},
        {"half volume: two tones at -3 dBFS peak together near -3 dBFS", 16384, false, 18000, 26000},
        {"volume 0", 0, false, 0, 0},
        {"muted", 65535, true, 0, 0},
    };
    const std::vector<QByteArray> loud = tonePackets(100, -3, 300), other = tonePackets(100, -3, 500);
    for (const Case& c : cases) {
        audio::AudioMixer mixer;
        std::int64_t now = 0;
        int peak = 0;
        std::size_t pushed = 0;
        for (int block = 0; block < 150; ++block, now += 10) {
            while (pushed < loud.size() && pushed * 2 <= std::size_t(block) + 6) {
                mixer.push(1, std::uint32_t(pushed), loud[pushed], now);
                mixer.push(2, std::uint32_t(pushed), other[pushed], now);
                ++pushed;
            }
            std::int16_t out[kBlockSamples];
            mixer.mix(out, c.volume, c.mute, nullptr, now);
            if (block > 50)
                for (std::int16_t s : out) peak = std::max(peak, std::abs(int(s)));
        }
        EXPECT_GE(peak, c.minPeak) << c.what;
        EXPECT_LE(peak, c.maxPeak) << c.what;
        // A muted speaker still drains its buffers and measures every voice.
        const auto levels = mixer.takeLevels();
        ASSERT_EQ(levels.size(), 2u) << c.what;
        for (const auto& [sender, meter] : levels) EXPECT_GT(audio::LevelMeter(meter).take(), 80) << c.what;
    }
}

// Packets a voice cannot use are logged at most once per 5 s per sender and
// kind, with the count: repeated sequence numbers and ones far behind the
// stream's, and payloads that are not Opus.
TEST(AudioMixerTest, UnusablePacketsAreLoggedOncePerSenderAndKindWithACount) {
    nk::test::StderrCapture log;
    audio::AudioMixer mixer;
    const std::vector<QByteArray> tone = tonePackets(40);
    const QByteArray garbage(40, char(0xff));
    std::int64_t now = 0;
    for (std::uint32_t n = 0; n < 40; ++n, now += 20) {
        mixer.push(1, n, tone[n], now);
        if (n == 5) mixer.push(1, 5, tone[5], now);                            // a repeat
        if (n >= 10 && n < 15) mixer.push(1, 3, tone[3], now);                 // late, as networks deliver: not logged
        if (n >= 15 && n < 20) mixer.push(1, n + 0x80000000u, tone[0], now);  // wild
        mixer.push(2, n, garbage, now);
        std::int16_t out[kBlockSamples];
        for (int block = 0; block < 2; ++block) mixer.mix(out, audio::kUnityVolume, false, nullptr, now);
    }
    const QString text = log.text();
    EXPECT_EQ(text.count(QStringLiteral("from user 1 dropped")), 1) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("audio from user 2 is not Opus")), 1) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("user 2 dropped")), 0) << text.toStdString();
    EXPECT_GT(mixer.stats(2).undecodable, 30u);
    EXPECT_EQ(mixer.stats(1).undecodable, 0u);
}

// My microphone's level from its captured samples, on the meters' scale, for
// a sine at -40, -20 and -6 dBFS (its RMS 3 dB below), and the microphone
// volume as a gain before it.
TEST(AudioLevelTest, TheMicrophoneLevelRisesWithTheAmplitudeAndFollowsTheVolume) {
    struct Case {
        double dbfs;
        int volume;
        int expected;  // (RMS dBFS + 60) * 100 / 60
    };
    const Case cases[] = {
        {-40, 32768, 28},
        {-20, 32768, 62},
        {-6, 32768, 85},
        {-6, 16384, 75},
    };
    int previous = 0;
    for (const Case& c : cases) {
        audio::AudioDeviceOptions options;
        options.backend = QStringLiteral("synthetic");
        options.toneHz = 440;
        options.toneDbfs = c.dbfs;
        audio::AudioEngine engine(options, [](const QByteArray&) {});
        engine.setMicVolume(c.volume);
        engine.setMicrophone(true, false);
        int level = 0, measures = 0;
        // The first measure may cover a part of a block; the second is whole.
        ASSERT_TRUE(nk::test::waitFor([&] {
            const int l = engine.takeLevels().mic;
            if (l > 0 && ++measures == 2) level = l;
            return measures >= 2;
        }, 5000));
        EXPECT_NEAR(level, c.expected, 2) << c.dbfs << " dBFS, volume " << c.volume;
        if (c.volume == 32768) {
            EXPECT_GT(level, previous);
        }
        previous = level;
        EXPECT_EQ(engine.packetsSent(), 0u) << "captured, not sent";
    }
}

// Far-end speech-shaped noise played and captured back 50 ms later at -6 dB:
// after 3 s the echo is at least 20 dB down.
TEST(EchoCancellerTest, AnEchoOfTheSpeakerIsReducedByTwentyDecibels) {
    audio::EchoCanceller canceller;
    ASSERT_TRUE(canceller.valid());
    std::mt19937 random(53);
    std::normal_distribution<double> noise(0, 1);
    const int blocks = 500;  // 5 s
    std::vector<std::int16_t> far(std::size_t(blocks) * kBlockSamples);
    // Noise through a low-pass of about 1 kHz, in syllables of 4 Hz.
    double low = 0;
    for (std::size_t i = 0; i < far.size(); ++i) {
        low += 0.12 * (noise(random) - low);
        const double syllable = 0.3 + 0.7 * std::abs(std::sin(M_PI * 4.0 * double(i) / 48000.0));
        far[i] = std::int16_t(std::clamp(low * syllable * 40000.0, -32000.0, 32000.0));
    }
    const int delay = 50 * 48;
    double echoPower = 0, leftPower = 0;
    for (int b = 0; b < blocks; ++b) {
        std::int16_t near[kBlockSamples];
        for (int i = 0; i < kBlockSamples; ++i) {
            const long at = long(b) * kBlockSamples + i - delay;
            near[i] = at >= 0 ? std::int16_t(far[std::size_t(at)] / 2) : 0;
        }
        canceller.farEnd(far.data() + std::size_t(b) * kBlockSamples);
        const double before = rms(near, kBlockSamples);
        canceller.nearEnd(near, 50);
        if (b >= 300) {
            echoPower += before * before;
            const double after = rms(near, kBlockSamples);
            leftPower += after * after;
        }
    }
    ASSERT_GT(echoPower, 0);
    const double reductionDb = 10 * std::log10(echoPower / std::max(leftPower, 1e-9));
    EXPECT_GE(reductionDb, 20) << reductionDb;
}

// The audio thread asks for real-time scheduling as it starts and the log
// says what it got, whatever this machine grants.
TEST(AudioEngineTest, TheAudioThreadLogsTheSchedulingItGot) {
    nk::test::StderrCapture log;
    {
        audio::AudioDeviceOptions options;
        options.backend = QStringLiteral("synthetic");
        audio::AudioEngine engine(options, [](const QByteArray&) {});
        engine.setSpeaker(true);
        ASSERT_TRUE(nk::test::waitFor([&] { return log.text().contains(QStringLiteral("audio thread: ")); }, 30000)) << log.text().toStdString();
    }
    const QString text = log.text();
    const QString line = text.mid(text.indexOf(QStringLiteral("audio thread: "))).section(u'\n', 0, 0);
    EXPECT_TRUE(line.contains(QStringLiteral("real-time (SCHED_RR")) || line.contains(QStringLiteral("raised (nice")) ||
                line.contains(QStringLiteral("ordinary")))
        << line.toStdString();
}
