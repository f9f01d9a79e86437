// The relay's audio channel: what it forwards, what it refuses and how it
// tells of a refusal, and which codec a join needs.

#include "AudioChannel.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace nk::relay;

// refusal() returns a reason, and an empty one means the frame goes on. Mute wins over open, and
// kStatusMicOpen is enough without kStatusHasMic. After the 8 header bytes, 1275 more still pass,
// while 0 or 1276 are refused.
TEST(AudioChannelTest, OnlyAnOpenUnmutedMicrophoneSendsAndTheBodyMustBeOnePacket) {
    struct Case {
        const char* what;
        quint32 status;
        int bodyBytes;
        bool forwarded;
    };
    const Case cases[] = {
        {"open", kStatusHasMic | kStatusMicOpen, 8 + 60, true},
        {"open, largest packet", kStatusMicOpen, 8 + 1275, true},
        {"closed (never opened, or by the host)", kStatusHasMic, 8 + 60, false},
        {"muted", kStatusMicOpen | kStatusMicMute, 8 + 60, false},
        {"header only", kStatusMicOpen, 8, false},
        {"past one packet", kStatusMicOpen, 8 + 1276, false},
    };
    for (const Case& c : cases) {
        Participant p;
        p.id = 7;
        p.status = c.status;
        EXPECT_EQ(AudioChannel::refusal(p, QByteArray(c.bodyBytes, 'x')).isEmpty(), c.forwarded) << c.what;
    }
}

TEST(AudioChannelTest, RefusedFramesAreLoggedWithTheirCountAtMostEveryFiveSeconds) {
    qint64 now = 0;
    QStringList lines;
    AudioChannel channel([&] { return now; }, [&](qint64 sender, const QString& line) {
        EXPECT_EQ(sender, 9);
        lines << line;
    });
    Participant forger;
    forger.id = 9;
    // The clock moves 20 ms after each frame, so frame 0 comes at 0 ms and frame 250 at 5000 ms.
    // Frame 0 is logged at once; the next 249 are only counted, and frame 250 brings the second
    // line, with the 250 since the first.
    for (int i = 0; i <= 250; ++i, now += 20) EXPECT_FALSE(channel.pass(forger, QByteArray(68, 'x')));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains("user 9") && lines[0].contains("(1 frames)") && lines[0].contains("microphone is closed")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("(250 frames)")) << lines[1].toStdString();
}

TEST(AudioChannelTest, TheLossHookDropsEveryNthFrameOfEachSender) {
    AudioChannel channel([] { return 0; }, [](qint64, const QString&) {});
    channel.setDropEvery(10);
    Participant a, b;
    a.id = 1, b.id = 2;
    a.status = b.status = kStatusMicOpen;
    int passedA = 0, passedB = 0;
    // Here a sends 100 frames and b 50, so losing one in ten costs them 10 and 5. A lost frame
    // makes pass() return false, which adds 0.
    for (int i = 0; i < 100; ++i) {
        passedA += channel.pass(a, QByteArray(60, 'x'));
        if (i % 2 == 0) passedB += channel.pass(b, QByteArray(60, 'x'));
    }
    EXPECT_EQ(passedA, 90);
    EXPECT_EQ(passedB, 45);
}

TEST(AudioChannelTest, AJoinNeedsTheMeetingsCodecOrNoneNamed) {
    // A join that names no codec gets the same 0 as a match.
    EXPECT_EQ(AudioChannel::joinResult("opus/48000/1", "opus/48000/1"), 0);
    EXPECT_EQ(AudioChannel::joinResult("", "opus/48000/1"), 0);
    EXPECT_EQ(AudioChannel::joinResult("pcmu/8000/1", "opus/48000/1"), 5);
}
