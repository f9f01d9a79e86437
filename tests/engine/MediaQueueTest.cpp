// The byte budget of the engine's queues: a slow consumer of video loses the
// oldest pictures, never a control message, and hears of it once a second.

#include "engine/MediaQueue.h"
#include "engine/RelayLink.h"
#include "engine/protocol/FrameWriter.h"

#include <gtest/gtest.h>
#include <vector>

using nk::engine::MediaQueue;
using nk::engine::WireFrameMeasure;
using nk::proto::FrameWriter;

// Fills a MediaQueue past a small byte budget, then checks what is left, in what order, what
// dropped() counts and which callbacks have run by the time push returns. The queue asks a measure
// type for an item's size, its kind and its video stream, so the same rules are tried on encoded
// wire frames and on the relay link's Inbound items. Except where only messages are queued,
// budgets are built from the size of a real frame, so the push that goes over can be worked out by
// hand. Taking items out frees their bytes, which is how one case runs several phases on one
// queue.
TEST(MediaQueue, OverItsBudgetTheOldestMediaFramesGoAndControlMessagesStay) {
    std::vector<std::uint64_t> reports;
    qint64 now = 0;
    const QByteArray picture = FrameWriter::media(1, QByteArray(640 * 480 * 2, 'v'));
    const qsizetype budget = 4 * picture.size();
    // The clock is the test's own variable, so the once-a-second limit on reports is tested
    // without waiting.
    MediaQueue<QByteArray, WireFrameMeasure> queue([&](std::uint64_t n) { reports.push_back(n); }, budget, [&] { return now; });

    queue.push(FrameWriter::control({{"op", "chat"}, {"n", 0}}));
    for (int i = 0; i < 100; ++i) {
        queue.push(FrameWriter::media(1, QByteArray(640 * 480 * 2, char('a' + i % 26))));
        // Pushed halfway, when drops are long under way, so this message must survive some fifty
        // later evictions.
        if (i == 50) queue.push(FrameWriter::control({{"op", "chat"}, {"n", 1}}));
        EXPECT_LE(queue.bytes(), budget) << i;
        now += 10;  // a second passes every 100 frames
    }
    // Four pictures fill the budget exactly, so the first message already pushes the fourth out:
    // pushes 3 to 99 each drop one, 97 in all.
    EXPECT_EQ(queue.dropped(), 100u - 3u) << "room for the newest three next to two messages";
    ASSERT_EQ(queue.size(), 5u);
    EXPECT_FALSE(WireFrameMeasure::isMedia(queue.popFront()));
    EXPECT_FALSE(WireFrameMeasure::isMedia(queue.popFront()));
    // The third item out is the oldest picture kept, number 97 of 97, 98 and 99; the letter it was
    // filled with identifies it.
    EXPECT_EQ(queue.popFront().back(), char('a' + 97 % 26)) << "the newest frames are kept";
    // The first drop comes at 30 ms and the last push at 990 ms, less than a second later, so the
    // other 96 drops are counted but not yet told.
    EXPECT_EQ(reports, std::vector<std::uint64_t>{1}) << "the first drop is told at once, the rest a second later";

    now += 1000;
    queue.push(picture);
    queue.push(picture);
    // Two pictures were left and both messages are gone, so the second push meets the budget
    // exactly, which is allowed, and only this third one drops.
    queue.push(picture);
    EXPECT_EQ(reports.size(), 2u);
    // The 96 drops held back since the first report, plus the one just made.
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
    // Room for all ten sounds and two pictures: the third and fourth pictures each push out one
    // older picture, though every sound was queued earlier.
    MediaQueue<QByteArray, WireFrameMeasure> queue([](std::uint64_t) {}, 10 * sound.size() + 2 * picture.size());
    // Sound first, pictures after it: the budget takes the older sound only once the pictures are gone.
    for (int i = 0; i < 10; ++i) queue.push(sound);
    for (int i = 0; i < 4; ++i) queue.push(picture);
    EXPECT_EQ(queue.dropped(), 2u);
    int sounds = 0;
    for (const QByteArray& frame : queue.takeAll()) sounds += WireFrameMeasure::isAudio(frame);
    EXPECT_EQ(sounds, 10);

    MediaQueue<QByteArray, WireFrameMeasure> small([](std::uint64_t) {}, 5 * sound.size());
    // Five sounds fit exactly, so the last three pushes each drop one.
    for (int i = 0; i < 8; ++i) small.push(sound);
    EXPECT_EQ(small.size(), 5u) << "past the budget with no picture left, the oldest sound goes";
}

namespace {

// Builds a media frame around a coded packet whose payload is always 1000 bytes, so frames of the
// same form weigh the same in the budget. With a sender, its id goes before the packet as eight
// bytes, highest first: 7 becomes seven zero bytes and a 7.
QByteArray picture(std::uint16_t channel, std::uint32_t sequence, bool key, std::int64_t sender = -1) {
    const QByteArray packet = nk::proto::VideoPacket::make(64, 48, nk::proto::VideoPacket::kCodecVp8, sequence, key,
                                                           QByteArray(1000, 'p').constData(), 1000);
    if (sender < 0) return FrameWriter::media(channel, packet);
    QByteArray body(8, '\0');
    for (int i = 0; i < 8; ++i) body[i] = char(std::uint64_t(sender) >> (56 - 8 * i));
    return FrameWriter::media(channel, body + packet);
}

std::uint32_t sequenceOf(const QByteArray& frame, qsizetype skip = 0) {
    // The first 8 bytes are the frame's own header; skip passes over whatever stands between it
    // and the packet. The frame must hold a readable packet, as the result is used unchecked.
    return nk::proto::VideoPacket::read(frame.mid(8 + skip))->sequence;
}

}  // namespace

TEST(MediaQueue, CodedVideoGoesOnlyUpToTheStreamsNextKeyFrameAndAsksForOneWhenNoneIsQueued) {
    using nk::engine::VideoStream;
    const qsizetype one = picture(1, 0, true).size();
    std::vector<VideoStream> asked;
    MediaQueue<QByteArray, WireFrameMeasure> queue([](std::uint64_t) {}, 4 * one);
    queue.setKeyWanted([&](const VideoStream& s) { asked.push_back(s); });
    // Reading the sequences also empties the queue, so the next phase starts with the whole budget
    // free.
    auto sequences = [&] {
        std::vector<std::uint32_t> out;
        for (const QByteArray& f : queue.takeAll()) out.push_back(sequenceOf(f));
        return out;
    };

    // Key 0 goes and takes deltas 1 and 2, which need it; key 3 and delta 4 stay.
    for (std::uint32_t n = 0; n < 5; ++n) queue.push(picture(1, n, n == 0 || n == 3));
    EXPECT_EQ(queue.dropped(), 3u);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(sequences(), (std::vector<std::uint32_t>{3, 4}));

    // With no key frame after the dropped one, the whole stream goes, later deltas
    // too, until the key frame asked for (once) comes.
    for (std::uint32_t n = 10; n < 15; ++n) queue.push(picture(1, n, n == 10));
    EXPECT_TRUE(queue.empty());
    // These frames carry no sender, so their stream is sender 0 on channel 1.
    EXPECT_EQ(asked, (std::vector<VideoStream>{{0, 1}}));
    // The queue is empty and has room, yet this delta is refused: what it builds on is gone, and a
    // receiver could not decode it.
    queue.push(picture(1, 15, false));
    queue.push(picture(1, 16, false));
    EXPECT_TRUE(queue.empty());
    queue.push(picture(1, 17, true));
    queue.push(picture(1, 18, false));
    EXPECT_EQ(sequences(), (std::vector<std::uint32_t>{17, 18}));
    EXPECT_EQ(asked.size(), 1u);
    // Three from the first phase, 10 to 14 from the second, then 15 and 16, turned away on
    // arrival.
    EXPECT_EQ(queue.dropped(), 3u + 5u + 2u);
}

TEST(MediaQueue, AStreamThatLosesPicturesLeavesTheOtherStreamsAndMessagesWhole) {
    using nk::engine::RelayLink;
    using nk::engine::VideoStream;
    // Turns a wire frame into the item the relay link queues: the channel is read from bytes 6 and
    // 7, high byte first, and the media after the header still begins with the sender's eight
    // bytes.
    auto inbound = [](const QByteArray& frame) {
        RelayLink::Inbound in;
        in.frame.kind = nk::proto::FrameKind::Media;
        in.frame.channel = std::uint16_t((std::uint8_t(frame[6]) << 8) | std::uint8_t(frame[7]));
        in.frame.media = frame.mid(8);
        return in;
    };
    const qsizetype one = RelayLink::InboundMeasure::bytes(inbound(picture(1, 0, true, 7)));
    std::vector<VideoStream> asked;
    // Six pictures fit, and the extra half leaves room for the message, which counts too.
    MediaQueue<RelayLink::Inbound, RelayLink::InboundMeasure> queue([](std::uint64_t) {}, 6 * one + one / 2);
    queue.setKeyWanted([&](const VideoStream& s) { asked.push_back(s); });
    RelayLink::Inbound message;
    message.frame.kind = nk::proto::FrameKind::Control;
    queue.push(message);
    // Sender 7's camera first, then sender 9's camera and sender 7's share, interleaved.
    for (std::uint32_t n = 0; n < 3; ++n) queue.push(inbound(picture(1, n, n == 0, 7)));
    for (std::uint32_t n = 0; n < 3; ++n) {
        queue.push(inbound(picture(1, n, n == 0, 9)));
        queue.push(inbound(picture(2, n, n == 0, 7)));
    }
    // The seventh picture, the share's number 1, goes over. The oldest is the key frame of sender
    // 7's camera, and its two deltas go with it; that frees three places, so the last two pushes
    // fit.
    EXPECT_EQ(asked, (std::vector<VideoStream>{{7, 1}}));
    std::vector<std::pair<VideoStream, std::uint32_t>> left;
    for (const RelayLink::Inbound& in : queue.takeAll()) {
        // The message is still queued and has no video stream to read, so it is passed over.
        if (!RelayLink::InboundMeasure::isMedia(in)) continue;
        // A stream is sender and channel together: sender 7's share on channel 2 is untouched by
        // the loss on its channel 1. The mid(8) here skips the sender's id, as the frame header is
        // already off.
        left.emplace_back(*RelayLink::InboundMeasure::videoStream(in), nk::proto::VideoPacket::read(in.frame.media.mid(8))->sequence);
    }
    const std::vector<std::pair<VideoStream, std::uint32_t>> expected = {
        {{9, 1}, 0}, {{7, 2}, 0}, {{9, 1}, 1}, {{7, 2}, 1}, {{9, 1}, 2}, {{7, 2}, 2}};
    EXPECT_EQ(left, expected);
}
