// The engine's video coding on its own: the packet header both ends read,
// libvpx round trips at the quality the meeting needs (a camera with fine
// moving detail, a screen with text), and the decoding side's answer to
// corrupt packets: one log line, pictures dropped up to the next key frame,
// which it asks for.

#include "StderrCapture.h"
#include "SyntheticCamera.h"
#include "VideoQuality.h"
#include "engine/protocol/ProtocolOps.h"
#include "engine/protocol/VideoPacket.h"
#include "engine/protocol/VpxFrameHeader.h"
#include "engine/RefusalLog.h"
#include "engine/video/VideoCodec.h"
#include "engine/video/VideoReceiver.h"
#include "engine/video/VideoSender.h"

#include <QtEndian>
#include <atomic>
#include <gtest/gtest.h>
#include <libyuv/convert.h>
#include <libyuv/convert_from.h>

using nk::proto::VideoPacket;
using namespace nk::engine::video;

namespace {

// Builds a header around up to 8 letters of payload, then overwrites byte 16, the flags byte, so
// that a test can set flags that make() has no argument for. The sequence 7 and the key flag false
// are fillers.
QByteArray packet(uint32_t w, uint32_t h, uint32_t codec, uint8_t flags, int payload) {
    QByteArray out = VideoPacket::make(w, h, codec, 7, false, "abcdefgh", payload);
    out[16] = char(flags);
    return out;
}

TEST(VideoPacketTest, TheHeaderIsReadOrRefusedWithAReason) {
    const auto good = VideoPacket::read(VideoPacket::make(640, 480, VideoPacket::kCodecVp8, 42, true, "xyz", 3));
    ASSERT_TRUE(good);
    EXPECT_EQ(good->width, 640u);
    EXPECT_EQ(good->height, 480u);
    EXPECT_EQ(good->sequence, 42u);
    EXPECT_TRUE(good->key);
    EXPECT_EQ(QByteArray(good->payload, good->payloadBytes), QByteArray("xyz"));

    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // Each row has a fault that read() must catch. The width past the limit is kMaxSide + 2, not +
    // 1, so that it stays even and cannot be refused for being odd instead.
    const Case refused[] = {
        {"empty", {}},
        {"one byte short of a header", packet(640, 480, VideoPacket::kCodecVp8, 0, 0).left(VideoPacket::kHeaderBytes - 1)},
        {"no payload", packet(640, 480, VideoPacket::kCodecVp8, 0, 0)},
        {"unknown codec", packet(640, 480, 22, 0, 4)},
        {"unknown flag", packet(640, 480, VideoPacket::kCodecVp9, 0x80, 4)},
        {"zero width", packet(0, 480, VideoPacket::kCodecVp8, 0, 4)},
        {"zero height", packet(640, 0, VideoPacket::kCodecVp8, 0, 4)},
        {"odd width", packet(641, 480, VideoPacket::kCodecVp8, 0, 4)},
        {"too wide", packet(VideoPacket::kMaxSide + 2, 480, VideoPacket::kCodecVp8, 0, 4)},
        {"too tall", packet(640, 0xffffffff, VideoPacket::kCodecVp8, 0, 4)},
    };
    for (const Case& c : refused) {
        QString error;
        EXPECT_FALSE(VideoPacket::read(c.bytes, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
    // With a size of 0 there is no flags byte to look at, so the answer must be false.
    EXPECT_FALSE(VideoPacket::isKey("", 0));
}

// The bot camera's picture `n` in I420.
struct I420 {
    // Planes are packed without row padding: the strides are w and w / 2. Both sides must be even,
    // or the halved chroma planes come out too small for the picture.
    int w, h;
    std::vector<uint8_t> y, u, v;
    // v takes its size from u, which works because members are initialised in the order of their
    // declaration: y, u, then v. The cast to size_t comes before the multiplication, so it is not
    // done in int.
    I420(int w_, int h_) : w(w_), h(h_), y(size_t(w_) * h_), u(size_t(w_ / 2) * (h_ / 2)), v(u.size()) {}
};

// The synthetic camera delivers packed YUYV, two bytes a pixel, hence the source stride of w * 2.
// The same n gives the picture that a later comparison needs as its reference.
I420 cameraPicture(int w, int h, uint64_t n) {
    const std::vector<uint8_t> yuyv = SyntheticCamera::frame(w, h, n);
    I420 out(w, h);
    libyuv::YUY2ToI420(yuyv.data(), w * 2, out.y.data(), w, out.u.data(), w / 2, out.v.data(), w / 2, w, h);
    return out;
}

// The view is passed by value but its pointers lead to the encoder's own planes, so this writes
// the encoder's input. Its strides may be wider than the picture, which is why the rows are copied
// by stride. The view must be at least p.w x p.h.
void copyInto(const I420& p, const I420View& in) {
    libyuv::I420Copy(p.y.data(), p.w, p.u.data(), p.w / 2, p.v.data(), p.w / 2, in.y, in.strideY, in.u, in.strideU, in.v,
                     in.strideV, p.w, p.h);
}

// PSNR of a decoded picture over luma and chroma together. The decoder's rows may be padded, so
// they are first copied into packed planes; otherwise padding bytes would count as error. The view
// must have a's size, which the caller asserts beforehand. Luma makes up two thirds of the
// samples: at 640 x 480, 307200 of 460800.
double psnrOf(const I420& a, const I420View& b) {
    I420 copy(a.w, a.h);
    libyuv::I420Copy(b.y, b.strideY, b.u, b.strideU, b.v, b.strideV, copy.y.data(), a.w, copy.u.data(), a.w / 2, copy.v.data(),
                     a.w / 2, a.w, a.h);
    std::vector<uint8_t> all, other;
    for (const auto* plane : {&a.y, &a.u, &a.v}) all.insert(all.end(), plane->begin(), plane->end());
    for (const auto* plane : {&copy.y, &copy.u, &copy.v}) other.insert(other.end(), plane->begin(), plane->end());
    return nk::test::psnr(all.data(), other.data(), all.size());
}

// A screen of black text lines on white: strokes one or two pixels wide.
I420 textScreen(int w, int h, int scroll) {
    // Studio-range levels: 235 is white, 16 the black of the strokes, and 128 in both chroma
    // planes means no colour.
    I420 out(w, h);
    std::fill(out.y.begin(), out.y.end(), 235);
    std::fill(out.u.begin(), out.u.end(), 128);
    std::fill(out.v.begin(), out.v.end(), 128);
    // Text lines are 18 rows apart and 11 rows high, starting at row 20. The bound keeps the last
    // stroke row inside the picture: at h = 600 the last line is 31, whose bottom row is 31 * 18 +
    // 30 = 588.
    for (int line = 0; line * 18 + 30 < h; ++line)
        for (int x = 20; x < w - 20; ++x) {
            // Cells are 9 pixels wide, and each gets one of 13 glyph numbers. Raising scroll by
            // one gives a cell the number its right neighbour had, so the text seems to move left
            // by a cell.
            const int glyph = (x / 9 + line * 7 + scroll) % 13;
            if (glyph == 0) continue;  // spaces between words
            for (int r = 0; r < 11; ++r) {
                // The first term inks 2 of every 11 columns, shifted by row and glyph, which makes
                // thin slanted strokes. The second draws a baseline under the first 6 pixels of
                // each cell, in the last row.
                const bool ink = ((x * 7 + r * 3 + glyph * 5) % 11) < 2 || (r == 10 && x % 9 < 6);
                if (ink) out.y[size_t(line * 18 + 20 + r) * w + x] = 16;
            }
        }
    return out;
}

// Drives encoder and decoder directly, without packets or threads, and judges each stream by its
// worst picture, so that one bad picture cannot hide behind a good average.
TEST(VideoCodecTest, ACameraWithMovingDetailAndAScreenOfTextSurviveTheirCodecs) {
    struct Case {
        const char* what;
        StreamKind kind;
        int w, h, fps;
        double least;
    };
    // The last number is the lowest PSNR accepted, in decibels. The screen has the stricter bound,
    // because blurred strokes make text hard to read.
    const Case cases[] = {{"camera, VP8", StreamKind::Camera, 640, 480, 15, 32.0}, {"screen, VP9", StreamKind::Screen, 800, 600, 5, 40.0}};
    for (const Case& c : cases) {
        VideoEncoder encoder;
        VideoDecoder decoder;
        QString error;
        ASSERT_TRUE(encoder.open(c.kind, c.w, c.h, c.fps, targetKbps(c.kind, c.w, c.h, c.fps), &error)) << error.toStdString();
        ASSERT_TRUE(decoder.open(c.kind == StreamKind::Camera ? VideoDecoder::Codec::Vp8 : VideoDecoder::Codec::Vp9, &error));
        // Starts above any PSNR the pictures will reach, so the first one measured replaces it.
        double worst = 1000;
        size_t bytes = 0;
        const int frames = 12;
        for (int n = 0; n < frames; ++n) {
            // The camera changes with every picture. The text stands still for four pictures and
            // then jumps: scroll is 0 for pictures 0 to 3, 1 for 4 to 7 and 2 for 8 to 11, so the
            // jumps at 4 and 8 are measured too.
            const I420 picture = c.kind == StreamKind::Camera ? cameraPicture(c.w, c.h, uint64_t(n)) : textScreen(c.w, c.h, n / 4);
            copyInto(picture, encoder.input());
            int coded = 0;
            // No key frame is asked for here, yet the first picture must be one, as a decoder has
            // nothing else to start from. The ASSERTs inside the callback leave only the callback;
            // the test function itself goes on.
            ASSERT_TRUE(encoder.encode(false, [&](const uint8_t* data, size_t size, bool key) {
                ++coded;
                bytes += size;
                EXPECT_EQ(key, n == 0) << c.what << " picture " << n;
                I420View out;
                ASSERT_TRUE(decoder.decode(data, size, &out, &error)) << error.toStdString();
                ASSERT_EQ(out.width, c.w);
                ASSERT_EQ(out.height, c.h);
                // The first pictures after a key frame still build up their detail.
                if (n >= 3) worst = std::min(worst, psnrOf(picture, out));
            }));
            // One packet for each picture: the encoder neither holds pictures back nor skips them
            // to meet its rate.
            EXPECT_EQ(coded, 1) << c.what;
        }
        EXPECT_GE(worst, c.least) << c.what;
        // Far below the raw 4:2:2 pictures.
        EXPECT_LT(bytes * 20, size_t(c.w) * c.h * 2 * frames) << c.what;
    }
}

// The sender reads its time from the variable now, so seconds of key-frame and rate timing pass
// without waiting, and each step happens at an exact time.
TEST(VideoSenderTest, KeyFramesComeFirstOnRequestAndEveryTenSecondsAndCongestionLowersTheRate) {
    int64_t now = 0;
    std::vector<QByteArray> sent;
    VideoSender sender(StreamKind::Camera, 1, [&](QByteArray frame) { sent.push_back(frame); }, {}, [&] { return now; });
    // The sender's output has 8 bytes in front of the video packet, which must be skipped before
    // reading the header. An unreadable packet counts as no key frame.
    auto keyOf = [](const QByteArray& frame) {
        const auto p = VideoPacket::read(frame.mid(8));
        return p && p->key;
    };
    // prepare() hands out the planes that send() then encodes, so the picture must be copied in
    // between the two. The clock moves on by 66 ms afterwards, about one picture at 15 a second:
    // steps 0 to 3 are sent at 0, 66, 132 and 198.
    auto step = [&](uint64_t n) {
        copyInto(cameraPicture(160, 120, n), sender.prepare(160, 120, 15));
        ASSERT_TRUE(sender.send());
        now += 66;
    };
    step(0);
    step(1);
    sender.requestKey();
    step(2);
    step(3);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_TRUE(keyOf(sent[0]));
    EXPECT_FALSE(keyOf(sent[1]));
    EXPECT_TRUE(keyOf(sent[2]));
    EXPECT_FALSE(keyOf(sent[3]));
    // Sequence numbers count from 0 and go on through a requested key frame; they do not restart
    // there.
    EXPECT_EQ(VideoPacket::read(sent[3].mid(8))->sequence, 3u);
    // The requested key frame went out at 66 * 2 = 132 ms, so this is exactly one period after it.
    // The period runs from the last key frame of any cause, and a picture right at its end is
    // already due as a key.
    now = 66 * 2 + VideoSender::kKeyPeriodMs;
    step(4);
    EXPECT_TRUE(keyOf(sent.back()));

    const int full = sender.kbps();
    EXPECT_EQ(full, targetKbps(StreamKind::Camera, 160, 120, 15));
    // Repeated congestion must end exactly at the floor for this size and frame rate, even though
    // a recovery period passes between reports.
    for (int i = 0; i < 20; ++i) {
        sender.congested();
        now += VideoSender::kRecoverMs;
        step(5);
    }
    EXPECT_EQ(sender.kbps(), floorKbps(StreamKind::Camera, 160, 120, 15));
    // Without further reports the rate climbs back within 40 periods and stops at the full rate
    // instead of overshooting it.
    for (int i = 0; i < 40; ++i) {
        now += VideoSender::kRecoverMs;
        step(6);
    }
    EXPECT_EQ(sender.kbps(), full);
}

// Pushes, in order: delta 1, key 0, delta 1, a corrupt 2, deltas 3 and 4, key 5, delta 6, then two
// packets too short to read. Only 0, 1, 5 and 6 can be decoded; 3 and 4 are intact but build on
// the lost 2.
TEST(VideoReceiverTest, ACorruptPacketIsDroppedWithOneLineAndTheStreamRecoversAtTheNextKeyFrame) {
    // Coded pictures of a small camera: a key frame, deltas, a second key frame.
    std::vector<QByteArray> bodies;
    {
        // The first 8 bytes are cut off here, as relayed() puts the sender's id in their place.
        VideoSender sender(StreamKind::Camera, 1, [&](QByteArray frame) { bodies.push_back(frame.mid(8)); });
        for (uint64_t n = 0; n < 8; ++n) {
            if (n == 5) sender.requestKey();
            copyInto(cameraPicture(160, 120, n), sender.prepare(160, 120, 15));
            sender.send();
        }
    }
    ASSERT_EQ(bodies.size(), 8u);
    auto relayed = [](const QByteArray& body) {
        QByteArray out(8, Qt::Uninitialized);
        qToBigEndian<qint64>(10002, out.data());
        return out + body;
    };
    std::vector<std::pair<int64_t, uint16_t>> asked;
    // The callback may run on the receiver's decoding thread, so the list needs a lock. List,
    // mutex and log capture are declared before the receiver and therefore outlive it.
    std::mutex askedMutex;
    nk::test::StderrCapture log;
    VideoReceiver receiver([&](int64_t sender, uint16_t channel) {
        std::lock_guard<std::mutex> lock(askedMutex);
        asked.emplace_back(sender, channel);
    });
    // A delta before any key frame is dropped and asks for one.
    receiver.push(1, relayed(bodies[1]));
    // This key frame has a lower sequence than the delta just dropped and must still be accepted.
    receiver.push(1, relayed(bodies[0]));
    receiver.push(1, relayed(bodies[1]));
    // The packet header stays intact, so the fault is found only in decoding and not by the header
    // check. The copy detaches on writing, which leaves bodies[2] unchanged.
    QByteArray corrupt = bodies[2];
    // An inter frame whose first partition claims more bytes than it has.
    for (qsizetype i = VideoPacket::kHeaderBytes; i < corrupt.size(); ++i) corrupt[i] = char(0xff);
    receiver.push(1, relayed(corrupt));
    receiver.push(1, relayed(bodies[3]));
    receiver.push(1, relayed(bodies[4]));
    receiver.push(1, relayed(bodies[5]));
    receiver.push(1, relayed(bodies[6]));
    // The first of these two has its sender's id but only part of a video header; the second is
    // too short even for the id. Together they may leave just one line about a short header.
    receiver.push(1, relayed(bodies[7].left(VideoPacket::kHeaderBytes - 3)));
    receiver.push(1, QByteArray(4, 'x'));
    // Packets are decoded on another thread, so the pictures, counters and log are complete only
    // after this.
    receiver.drain();
    std::vector<uint32_t> shown;
    for (const VideoReceiver::Picture& p : receiver.take()) {
        EXPECT_EQ(p.sender, 10002);
        EXPECT_EQ(p.width, 160);
        EXPECT_EQ(p.height, 120);
        // Pictures come out as 4:2:2, two bytes a pixel: 38400 here, against 28800 in the I420
        // that was coded.
        EXPECT_EQ(p.bytes(), size_t(160 * 120 * 2));
        shown.push_back(p.sequence);
    }
    // At most kKeptPictures wait; the newest of 0, 1, 5, 6 are kept.
    EXPECT_EQ(shown, (std::vector<uint32_t>{1, 5, 6}));
    EXPECT_EQ(receiver.decoded(), 4u);
    const QString text = log.text();
    EXPECT_EQ(text.count(QStringLiteral("dropped: corrupt frame")), 1) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("shorter than a video header")), 1) << text.toStdString();
    std::lock_guard<std::mutex> lock(askedMutex);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), (std::pair<int64_t, uint16_t>{10002, 1}));
}

// Picture 2 is left out, so delta 3 is intact but lacks its reference. A VP8 frame carries no
// number of its own, so the gap can be seen only in the packets' sequence.
TEST(VideoReceiverTest, ADeltaAfterLostPicturesIsNotDecodedAndTheStreamWaitsForTheKeyFrameItAsksFor) {
    std::vector<QByteArray> bodies;
    {
        VideoSender sender(StreamKind::Camera, 1, [&](QByteArray frame) { bodies.push_back(frame.mid(8)); });
        for (uint64_t n = 0; n < 6; ++n) {
            if (n == 4) sender.requestKey();
            copyInto(cameraPicture(160, 120, n), sender.prepare(160, 120, 15));
            sender.send();
        }
    }
    ASSERT_EQ(bodies.size(), 6u);
    std::atomic<int> asked{0};
    nk::test::StderrCapture log;
    VideoReceiver receiver([&](int64_t, uint16_t) { ++asked; });
    for (const int n : {0, 1, 3, 4, 5}) {
        QByteArray body(8, Qt::Uninitialized);
        qToBigEndian<qint64>(10002, body.data());
        receiver.push(1, body + bodies[size_t(n)]);
    }
    receiver.drain();
    std::vector<uint32_t> shown;
    for (const VideoReceiver::Picture& p : receiver.take()) shown.push_back(p.sequence);
    // Pictures 0, 1, 4 and 5 were decoded, and the newest three of them are kept.
    EXPECT_EQ(shown, (std::vector<uint32_t>{1, 4, 5}));
    // Counts delta 3, which arrived and was refused, but not picture 2, which did not arrive.
    EXPECT_EQ(receiver.dropped(), 1u);
    EXPECT_EQ(asked.load(), 1);
    EXPECT_EQ(log.text().count(QStringLiteral("lost pictures 2 to 2")), 1) << log.text().toStdString();
}

// Bits written most significant first, as VP9's uncompressed header reads.
struct BitWriter {
    // used is the number of bits taken in the last byte. It starts at 8, as if a byte were full,
    // so the first bit appends one.
    QByteArray bytes;
    int used = 8;
    // Appends the low count bits of value and ignores higher ones. put(2, 2) on an empty writer
    // gives the byte 0x80 with two bits used. Returning the writer lets calls be chained in header
    // order.
    BitWriter& put(uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            if (used == 8) {
                bytes.append('\0');
                used = 0;
            }
            if ((value >> i) & 1u) bytes[bytes.size() - 1] = char(uint8_t(bytes.back()) | (0x80u >> used));
            ++used;
        }
        return *this;
    }
};

// A VP9 profile-0 key frame's uncompressed header declaring w x h, padded.
QByteArray vp9Key(uint32_t w, uint32_t h) {
    BitWriter b;
    b.put(2, 2).put(0, 2).put(0, 1).put(0, 1).put(1, 1).put(0, 1);  // marker, profile 0, shown key frame
    b.put(0x49, 8).put(0x83, 8).put(0x42, 8).put(1, 3).put(0, 1);   // sync code, BT.601, studio range
    // Sizes are stored minus one in 16 bits, so 65536 fits as 0xffff and a size of zero cannot be
    // expressed.
    b.put(w - 1, 16).put(h - 1, 16).put(0, 1);
    return b.bytes + QByteArray(8, '\0');
}

// A VP8 key frame's header declaring w x h, padded.
QByteArray vp8Key(uint32_t w, uint32_t h) {
    // Three bytes of frame tag, whose lowest bit 0 means a key frame, then the start code 9d 01
    // 2a, then width and height, low byte first. Each has 14 bits of size with two scaling bits on
    // top: 0xc000 | 640 still means 640.
    const char bytes[] = {0x10, 0x02, 0x00, char(0x9d), 0x01, 0x2a, char(w & 0xff), char(w >> 8), char(h & 0xff), char(h >> 8)};
    return QByteArray(bytes, sizeof bytes) + QByteArray(8, '\0');
}

// Two VP9 frames in a superframe: the sizes of both, an index of 1-byte sizes.
QByteArray superframe(const QByteArray& a, const QByteArray& b) {
    // The low three bits hold the frame count minus one, the next two the bytes per size minus
    // one. The marker stands at both ends of the index, since a reader finds it from the last
    // byte. Each frame must be under 256 bytes for its size to fit.
    const char marker = char(0xc0 | 0x1);  // two frames, one byte each
    return a + b + marker + char(a.size()) + char(b.size()) + marker;
}

// Raw libvpx frames without a packet header, the first a key frame and the rest deltas. Failures
// to open are reported with EXPECT, since gtest's ASSERT macros cannot be used in a function that
// returns a value; callers check the count instead.
std::vector<QByteArray> coded(StreamKind kind, int w, int h, int frames) {
    VideoEncoder encoder;
    QString error;
    EXPECT_TRUE(encoder.open(kind, w, h, 15, targetKbps(kind, w, h, 15), &error)) << error.toStdString();
    std::vector<QByteArray> out;
    for (int n = 0; n < frames; ++n) {
        copyInto(kind == StreamKind::Camera ? cameraPicture(w, h, uint64_t(n)) : textScreen(w, h, n), encoder.input());
        encoder.encode(false, [&](const uint8_t* data, size_t size, bool) { out.emplace_back(reinterpret_cast<const char*>(data), qsizetype(size)); });
    }
    return out;
}

TEST(VpxFrameHeaderTest, KnownFramesGiveTheirSizesAndHostileOnesAreRefused) {
    using nk::proto::VpxFrameHeader;
    using Codec = VpxFrameHeader::Codec;
    using Size = VpxFrameHeader::Size;
    const std::vector<QByteArray> vp8 = coded(StreamKind::Camera, 640, 360, 2);
    const std::vector<QByteArray> vp9 = coded(StreamKind::Screen, 640, 360, 2);
    ASSERT_EQ(vp8.size(), 2u);
    ASSERT_EQ(vp9.size(), 2u);
    QByteArray showExisting(1, char(0x88));  // marker, profile 0, shows frame 0
    struct Case {
        const char* what;
        Codec codec;
        QByteArray bytes;
        bool read;
        bool key;
        std::vector<Size> sizes;
    };
    // Sizes are listed for key frames only, and a superframe lists those of both its frames, so a
    // huge second one cannot hide behind a small first. In the last row, byte 35 is the first size
    // in the index: 0x7f claims 127 bytes where the two frames have 34.
    const Case cases[] = {
        {"libvpx VP8 key frame", Codec::Vp8, vp8[0], true, true, {{640, 360}}},
        {"libvpx VP8 delta frame", Codec::Vp8, vp8[1], true, false, {}},
        {"libvpx VP9 key frame", Codec::Vp9, vp9[0], true, true, {{640, 360}}},
        {"libvpx VP9 inter frame", Codec::Vp9, vp9[1], true, false, {}},
        {"VP8 key frame of 16383 x 16383", Codec::Vp8, vp8Key(0x3fff, 0x3fff), true, true, {{16383, 16383}}},
        {"VP8 scaling bits are not size", Codec::Vp8, vp8Key(0xc000 | 640, 0x4000 | 360), true, true, {{640, 360}}},
        {"VP9 key frame of 16384 x 16384", Codec::Vp9, vp9Key(16384, 16384), true, true, {{16384, 16384}}},
        {"VP9 key frame of 65536 x 1", Codec::Vp9, vp9Key(65536, 1), true, true, {{65536, 1}}},
        {"VP9 superframe hiding a huge frame", Codec::Vp9, superframe(vp9Key(640, 360), vp9Key(16384, 16384)), true, true,
         {{640, 360}, {16384, 16384}}},
        {"VP9 frame showing an existing one", Codec::Vp9, showExisting, true, false, {}},
        {"empty VP8", Codec::Vp8, {}, false, false, {}},
        {"empty VP9", Codec::Vp9, {}, false, false, {}},
        {"VP8 key frame cut in its size", Codec::Vp8, vp8Key(640, 360).left(8), false, false, {}},
        {"VP8 key frame without start code", Codec::Vp8, QByteArray(vp8Key(640, 360)).replace(3, 1, "\x9e"), false, false, {}},
        {"VP8 key frame of 0 x 360", Codec::Vp8, vp8Key(0, 360), false, false, {}},
        {"VP9 without frame marker", Codec::Vp9, QByteArray(vp9Key(640, 360)).replace(0, 1, "\x42"), false, false, {}},
        {"VP9 key frame without sync code", Codec::Vp9, QByteArray(vp9Key(640, 360)).replace(1, 1, "\x48"), false, false, {}},
        {"VP9 key frame cut in its size", Codec::Vp9, vp9Key(640, 360).left(6), false, false, {}},
        {"VP9 profile 3 reserved bit", Codec::Vp9, QByteArray(1, char(0xb8)) + QByteArray(16, '\0'), false, false, {}},
        {"VP9 superframe index past its frames", Codec::Vp9,
         QByteArray(superframe(vp9Key(640, 360), vp9Key(640, 360))).replace(vp9Key(640, 360).size() * 2 + 1, 1, "\x7f"), false, false, {}},
    };
    for (const Case& c : cases) {
        QString error;
        const auto header = VpxFrameHeader::read(c.codec, reinterpret_cast<const uint8_t*>(c.bytes.constData()), size_t(c.bytes.size()), &error);
        ASSERT_EQ(header.has_value(), c.read) << c.what << ": " << error.toStdString();
        if (!header) {
            EXPECT_FALSE(error.isEmpty()) << c.what;
            continue;
        }
        EXPECT_EQ(header->key, c.key) << c.what;
        EXPECT_EQ(header->sizes, c.sizes) << c.what;
    }
}

// A key frame whose own header declares another size than its packet, or a
// packet past its stream's limit, never reaches a decoder; the refusals are
// logged once for a run of them, and the stream takes the next sound key frame.
TEST(VideoReceiverTest, APictureWhoseFrameDeclaresAnotherSizeOrPassesItsChannelsLimitIsRefusedUndecoded) {
    const std::vector<QByteArray> vp8 = coded(StreamKind::Camera, 640, 360, 1);
    ASSERT_EQ(vp8.size(), 1u);
    auto relayed = [](int64_t sender, uint32_t w, uint32_t h, uint32_t sequence, const QByteArray& payload) {
        QByteArray out(8, Qt::Uninitialized);
        qToBigEndian<qint64>(sender, out.data());
        return out + VideoPacket::make(w, h, VideoPacket::kCodecVp8, sequence, true, payload.constData(), payload.size());
    };
    QByteArray huge = vp8[0];
    // Bytes 6 to 9 of a VP8 key frame hold its width and height: ff 3f is 0x3fff, so both become
    // 16383 while the packet goes on saying 640 x 360.
    huge[6] = char(0xff), huge[7] = char(0x3f), huge[8] = char(0xff), huge[9] = char(0x3f);
    nk::test::StderrCapture log;
    VideoReceiver receiver([](int64_t, uint16_t) {});
    for (uint32_t n = 0; n < 10; ++n) receiver.push(1, relayed(10002, 640, 360, n, huge));
    // A camera's packet past 1920 x 1080; the same size is a desktop share's to send.
    receiver.push(1, relayed(10003, 1922, 1080, 0, vp8Key(1922, 1080)));
    receiver.push(2, relayed(10003, 1922, 1080, 0, vp8Key(1922, 1080)));
    // Sequence 10 follows the refused 0 to 9 without a gap, and the ten refusals must not keep the
    // stream from taking it.
    receiver.push(1, relayed(10002, 640, 360, 10, vp8[0]));
    receiver.drain();
    std::vector<uint32_t> shown;
    for (const VideoReceiver::Picture& p : receiver.take()) shown.push_back(p.sequence);
    EXPECT_EQ(shown, std::vector<uint32_t>{10});
    const QString text = log.text();
    EXPECT_EQ(text.count(QStringLiteral("a frame of 16383 x 16383 in a 640 x 360 packet")), 1) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("a 1922 x 1080 picture, past the channel's 1920 x 1080")), 1) << text.toStdString();
    // The share's packet passed the size checks and reached its decoder, which found no picture in it.
    EXPECT_EQ(text.count(QStringLiteral("from user 10003 on channel 2 dropped")), 1) << text.toStdString();

    // The limit depends on the channel and on the user id: on channel 1, an id offset by
    // kLodUserId may send wider pictures than a plain one.
    EXPECT_EQ(VideoReceiver::limitFor(1, 10002).width, 1920u);
    EXPECT_EQ(VideoReceiver::limitFor(1, 10002).height, 1080u);
    EXPECT_EQ(VideoReceiver::limitFor(1, nk::proto::op::kLodUserId + 10002).width, 4096u);
    EXPECT_EQ(VideoReceiver::limitFor(2, 10002).height, 8192u);
}

// The times trace the rule for one key: 0 is written, 1000 and 4999 are held back, 5000 is exactly
// five seconds on and is written with a count of 3. 5001 is held back again, and 12000 is written
// with a count of 2. The count includes the refusal that writes the line.
TEST(RefusalLogTest, OneLinePerKeyEveryFiveSecondsWithTheCountSinceTheLast) {
    int64_t now = 0;
    nk::engine::RefusalLog refusals([&now] { return now; });
    nk::test::StderrCapture log;
    std::vector<bool> written;
    for (const int64_t at : {0, 1000, 4999, 5000, 5001, 12000}) {
        now = at;
        written.push_back(refusals.refuse({7, 1}, QStringLiteral("refused picture")));
    }
    EXPECT_EQ(written, (std::vector<bool>{true, false, false, true, false, true}));
    EXPECT_TRUE(refusals.refuse({8, 1}, QStringLiteral("another sender's"))) << "each key on its own";
    const QString text = log.text();
    // The opening bracket is part of the search, so that a count such as 11 would not pass for 1.
    for (const char* count : {"(1 refused", "(3 refused", "(2 refused"})
        EXPECT_EQ(text.count(QStringLiteral("refused picture %1 since the last line)").arg(QLatin1String(count))), 1) << text.toStdString();
}

}  // namespace
