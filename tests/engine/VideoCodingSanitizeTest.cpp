// The whole codec path on a few small pictures, short enough for the
// AddressSanitizer + UndefinedBehaviorSanitizer build: a VP8 camera and a VP9
// screen through VideoSender, their packets through the decoding thread back
// into the client's 4:2:2.
//
// With NK_VIDEO_SEED_DIR set, the packets are also written there in the
// VideoPacket fuzz target's input format (each led by a two-byte length): the
// seeds of fuzz/corpus/VideoPacket come from this test.

#include "SyntheticCamera.h"
#include "engine/protocol/ProtocolOps.h"
#include "engine/protocol/VideoPacket.h"
#include "engine/video/VideoReceiver.h"
#include "engine/video/VideoSender.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>
#include <libyuv/convert.h>
#include <libyuv/planar_functions.h>

using nk::proto::VideoPacket;
using namespace nk::engine::video;

namespace {

// Fills `in` with the bot camera's picture `n` (a camera) or a few dark
// strokes on white that move with `n` (a screen).
void fill(StreamKind kind, const I420View& in, uint64_t n) {
    if (kind == StreamKind::Camera) {
        const std::vector<uint8_t> yuyv = SyntheticCamera::frame(in.width, in.height, n);
        libyuv::YUY2ToI420(yuyv.data(), in.width * 2, in.y, in.strideY, in.u, in.strideU, in.v, in.strideV, in.width,
                           in.height);
        return;
    }
    libyuv::SetPlane(in.y, in.strideY, in.width, in.height, 235);
    libyuv::SetPlane(in.u, in.strideU, (in.width + 1) / 2, (in.height + 1) / 2, 128);
    libyuv::SetPlane(in.v, in.strideV, (in.width + 1) / 2, (in.height + 1) / 2, 128);
    for (int r = 8; r + 2 < in.height; r += 12)
        for (int x = 4; x < in.width - 4; ++x)
            if ((x + int(n) * 3 + r) % 7 < 3) in.y[r * in.strideY + x] = 16;
}

QByteArray relayed(const QByteArray& frame) {
    // The relay puts the sender's id in front of what the sender sent (whose
    // own first 8 bytes the engine's media framing uses).
    QByteArray out(8, Qt::Uninitialized);
    qToBigEndian<qint64>(10002, out.data());
    return out + frame.mid(8);
}

void writeSeed(const QString& dir, const QString& name, const std::vector<QByteArray>& packets) {
    QByteArray bytes;
    for (const QByteArray& p : packets) {
        const QByteArray body = p.left(0xffff);
        bytes.append(char(body.size() >> 8)).append(char(body.size() & 0xff)).append(body);
    }
    QDir().mkpath(dir);
    QFile file(dir + QLatin1Char('/') + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

TEST(VideoCodingSanitizeTest, SmallCameraAndScreenStreamsDecodeIntoTheClientsFormat) {
    struct Case {
        const char* name;
        StreamKind kind;
        uint16_t channel;
        int w, h, fps;
    };
    const Case cases[] = {{"vp8-camera", StreamKind::Camera, nk::proto::op::kChannelVideo, 96, 64, 15},
                          {"vp9-screen", StreamKind::Screen, nk::proto::op::kChannelDesktop, 128, 72, 5}};
    const QString seeds = qEnvironmentVariable("NK_VIDEO_SEED_DIR");
    for (const Case& c : cases) {
        std::vector<QByteArray> sent;
        VideoSender sender(c.kind, c.channel, [&](QByteArray frame) { sent.push_back(frame); });
        const int frames = 5;
        for (int n = 0; n < frames; ++n) {
            if (n == 3) sender.requestKey();
            const I420View in = sender.prepare(c.w, c.h, c.fps);
            ASSERT_NE(in.y, nullptr) << c.name;
            fill(c.kind, in, uint64_t(n));
            ASSERT_TRUE(sender.send()) << c.name;
        }
        ASSERT_EQ(sent.size(), size_t(frames)) << c.name;
        EXPECT_EQ(sender.keyFramesSent(), 2u) << c.name;

        VideoReceiver receiver([](int64_t, uint16_t) {});
        std::vector<QByteArray> packets;
        for (const QByteArray& frame : sent) {
            receiver.push(c.channel, relayed(frame));
            packets.push_back(frame.mid(8));
        }
        receiver.drain();
        EXPECT_EQ(receiver.decoded(), uint64_t(frames)) << c.name;
        const std::deque<VideoReceiver::Picture> pictures = receiver.take();
        ASSERT_FALSE(pictures.empty()) << c.name;
        for (const VideoReceiver::Picture& p : pictures) {
            EXPECT_EQ(p.sender, 10002);
            EXPECT_EQ(p.width, c.w);
            EXPECT_EQ(p.height, c.h);
            EXPECT_EQ(p.bytes(), size_t(c.w) * size_t(c.h) * 2);
        }
        EXPECT_EQ(pictures.back().sequence, uint32_t(frames - 1)) << c.name;
        if (!seeds.isEmpty()) writeSeed(seeds, QString::fromLatin1(c.name), packets);
    }
}
