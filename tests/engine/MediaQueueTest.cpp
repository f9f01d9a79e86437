// The byte budget of the engine's queues: a slow consumer of video loses the
// oldest pictures, never a control message, and hears of it once a second.

#include "engine/MediaQueue.h"
#include "engine/protocol/FrameWriter.h"

#include <gtest/gtest.h>
#include <vector>

using nk::engine::MediaQueue;
using nk::engine::WireFrameMeasure;
using nk::proto::FrameWriter;

TEST(MediaQueue, OverItsBudgetTheOldestMediaFramesGoAndControlMessagesStay) {
    std::vector<std::uint64_t> reports;
    qint64 now = 0;
    const QByteArray picture = FrameWriter::media(1, QByteArray(640 * 480 * 2, 'v'));
    const qsizetype budget = 4 * picture.size();
    MediaQueue<QByteArray, WireFrameMeasure> queue([&](std::uint64_t n) { reports.push_back(n); }, budget, [&] { return now; });

    queue.push(FrameWriter::control({{"op", "chat"}, {"n", 0}}));
    for (int i = 0; i < 100; ++i) {
        queue.push(FrameWriter::media(1, QByteArray(640 * 480 * 2, char('a' + i % 26))));
        if (i == 50) queue.push(FrameWriter::control({{"op", "chat"}, {"n", 1}}));
        EXPECT_LE(queue.bytes(), budget) << i;
        now += 10;  // a second passes every 100 frames
    }
    EXPECT_EQ(queue.dropped(), 100u - 3u) << "room for the newest three next to two messages";
    ASSERT_EQ(queue.size(), 5u);
    EXPECT_FALSE(WireFrameMeasure::isMedia(queue.popFront()));
    EXPECT_FALSE(WireFrameMeasure::isMedia(queue.popFront()));
    EXPECT_EQ(queue.popFront().back(), char('a' + 97 % 26)) << "the newest frames are kept";
    EXPECT_EQ(reports, std::vector<std::uint64_t>{1}) << "the first drop is told at once, the rest a second later";

    now += 1000;
    queue.push(picture);
    queue.push(picture);
    queue.push(picture);
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1], 96u + 1u);
    EXPECT_EQ(queue.takeAll().size(), 4u);
    EXPECT_EQ(queue.bytes(), 0);
}

TEST(MediaQueue, ControlMessagesAloneAreNeverDroppedEvenPastTheBudget) {
    int reports = 0;
    MediaQueue<QByteArray, WireFrameMeasure> queue([&](std::uint64_t) { ++reports; }, 100);
    for (int i = 0; i < 50; ++i) queue.push(FrameWriter::control({{"op", "data"}, {"value", i}}));
    EXPECT_EQ(queue.size(), 50u);
    EXPECT_EQ(queue.dropped(), 0u);
    EXPECT_EQ(reports, 0);
}

TEST(MediaQueue, PicturesGoBeforeSoundAndSoundGoesOnlyWhenNoPictureIsLeft) {
    const QByteArray picture = FrameWriter::media(1, QByteArray(1000, 'v'));
    const QByteArray sound = FrameWriter::media(nk::proto::kAudioChannel, QByteArray(100, 'a'));
    ASSERT_TRUE(WireFrameMeasure::isAudio(sound));
    ASSERT_FALSE(WireFrameMeasure::isAudio(picture));
    MediaQueue<QByteArray, WireFrameMeasure> queue([](std::uint64_t) {}, 10 * sound.size() + 2 * picture.size());
    // Sound first, pictures after it: the budget takes the older sound only once the pictures are gone.
    for (int i = 0; i < 10; ++i) queue.push(sound);
    for (int i = 0; i < 4; ++i) queue.push(picture);
    EXPECT_EQ(queue.dropped(), 2u);
    int sounds = 0;
    for (const QByteArray& frame : queue.takeAll()) sounds += WireFrameMeasure::isAudio(frame);
    EXPECT_EQ(sounds, 10);

    MediaQueue<QByteArray, WireFrameMeasure> small([](std::uint64_t) {}, 5 * sound.size());
    for (int i = 0; i < 8; ++i) small.push(sound);
    EXPECT_EQ(small.size(), 5u) << "past the budget with no picture left, the oldest sound goes";
}
