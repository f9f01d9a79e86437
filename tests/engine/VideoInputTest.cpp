// My camera's frames through the engine's frame input to another
// participant: whatever I push (BGRA or packed 4:2:2, any valid stride), the
// relay carries packed 4:2:2 (format 22), as the receivers read it.

#include "BotProcess.h"
#include "EngineParticipant.h"
#include "EventRecord.h"
#include "FrameSaver.h"
#include "RawPeer.h"
#include "RelayProcess.h"
#include "StderrCapture.h"
#include "SyntheticCamera.h"
#include "TestSupport.h"

#include "engine/protocol/FrameWriter.h"
#include "engine/protocol/VideoPacket.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace nk::test;

namespace {

// The bot camera's bars as BGRA rows `stride` bytes apart.
std::vector<uint8_t> bgraBars(int w, int h, int stride) {
    const std::vector<uint8_t> yuyv = SyntheticCamera::frame(w, h, 0);
    const std::vector<uint8_t> rgb = FrameSaver::rgbOfYuyv(yuyv.data(), w, h);
    std::vector<uint8_t> bgra(size_t(stride) * (h - 1) + size_t(w) * 4, 0x55);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = rgb.data() + (size_t(y) * w + x) * 3;
            uint8_t* q = bgra.data() + size_t(y) * stride + size_t(x) * 4;
            q[0] = p[2], q[1] = p[1], q[2] = p[0], q[3] = 255;
        }
    return bgra;
}

// Alice joins with her camera open; *sink is the frame input the engine handed the capture.
void joinWithCamera(RelayProcess& relay, EngineParticipant& alice, IVideoDataSink** sink) {
    alice.sinks().acceptCaptureStarts(true);
    ASSERT_TRUE(alice.connectAndJoin(relay.launchCode("alice"))) << alice.lines().join('\n').toStdString();
    ASSERT_TRUE(alice.routine()->VideoOpenCamera());
    ASSERT_TRUE(alice.waitFor("OnVideoStartCaptureVideo", {{"width", 640}, {"height", 480}}));
    *sink = alice.sinks().captureSink();
    ASSERT_NE(*sink, nullptr);
}

TEST(VideoInputTest, PushedFramesReachTheOthersAsPackedYuvAndBadOnesAreRefused) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    StderrCapture engineLog;
    EngineParticipant alice;
    IVideoDataSink* sink = nullptr;
    ASSERT_NO_FATAL_FAILURE(joinWithCamera(relay, alice, &sink));

    QTemporaryDir saved;
    BotProcess bob({"--launch-code", relay.launchCode("bob"), "--display-video", QString::number(alice.me()),
                    "--save-frames", saved.path(), "--leave-after", "30"});
    ASSERT_TRUE(bob.waitFor("OnRoomJoin", {{"result", 0}})) << bob.lines().join('\n').toStdString();

    struct Case {
        const char* what;
        int32_t width, height, format, stride;
        int64_t length;  // -1: exactly what the rows need
        int32_t answer;
    };
    const Case cases[] = {
        {"BGRA, packed", 640, 480, 2, 0, -1, 0},
        {"BGRA, padded rows", 640, 480, 2, 2600, -1, 0},
        {"BGRA, odd width", 641, 480, 2, 0, -1, 0},
        {"YUYV, packed", 640, 480, 22, 0, -1, 0},
        {"YUYV, padded rows", 640, 480, 22, 1300, -1, 0},
        {"BGRA, stride shorter than a row", 640, 480, 2, 2000, 640 * 480 * 4, -1},
        {"BGRA, one byte short", 640, 480, 2, 0, 640 * 480 * 4 - 1, -1},
        {"BGRA, padded rows, last row short", 640, 480, 2, 2600, 2600 * 479 + 2559, -1},
        {"YUYV, one byte short", 640, 480, 22, 0, 640 * 480 * 2 - 1, -1},
        {"one pixel wide", 1, 480, 2, 0, 480 * 4, -1},
        {"unknown format", 640, 480, 7, 0, 640 * 480 * 4, -1},
        {"negative stride", 640, 480, 2, -4, 640 * 480 * 4, -1},
        // A camera's picture is at most what receivers take from a camera.
        {"YUYV, wider than a camera's", 1922, 1080, 22, 0, -1, -1},
        {"YUYV, taller than a camera's", 1920, 1082, 22, 0, -1, -1},
    };
    std::vector<uint8_t> bytes(1922 * 1082 * 2 + 4, 0x80);
    for (const Case& c : cases) {
        const int64_t bpp = c.format == 2 ? 4 : 2;
        const int64_t stride = c.stride > 0 ? c.stride : c.width * bpp;
        const int64_t length = c.length >= 0 ? c.length : stride * (c.height - 1) + c.width * bpp;
        VideoParam param;
        param.width = c.width;
        param.height = c.height;
        param.format = c.format;
        param.stride = c.stride;
        EXPECT_EQ(sink->PushVideoData(&param, bytes.data(), uint32_t(length)), c.answer) << c.what;
    }
    // The bars pushed as padded BGRA come out as the bars.
    const std::vector<uint8_t> bars = bgraBars(640, 480, 2600);
    VideoParam param;
    param.width = 640;
    param.height = 480;
    param.format = 2;
    param.stride = 2600;
    const QString path = saved.filePath(QStringLiteral("camera-%1.ppm").arg(alice.me()));
    auto redAt = [&](int x) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return false;
        const QByteArray all = file.readAll();
        const qsizetype start = all.size() - 640 * 480 * 3;
        if (start < 0) return false;
        const auto* p = reinterpret_cast<const uint8_t*>(all.constData() + start + (240 * 640 + x) * 3);
        return p[0] >= 247 && p[1] <= 8 && p[2] <= 8;
    };
    ASSERT_TRUE(nk::test::waitFor([&] {
        sink->PushVideoData(&param, bars.data(), uint32_t(bars.size()));
        return redAt(480) || redAt(520);
    }, 15000)) << bob.lines().join('\n').toStdString();
    // Everything accepted left as 4:2:2 of an even width. The bot saves a
    // frame before its report line reaches us, so the line is waited for.
    EXPECT_TRUE(bob.waitFor("OnVideoData4Render", {{"id", alice.me()}, {"width", 640}, {"format", 22}}))
        << bob.lines().join('\n').toStdString();
    EXPECT_EQ(bob.count("OnVideoData4Render", {{"format", 2}}), 0);
    EXPECT_EQ(bob.count("OnVideoData4Render", {{"width", 641}}), 0);
}

// A camera nobody displays: the engine takes its frames and sends none of
// them (an engine that sends all the same is named in the relay's log, as
// the raw peer here shows); once someone displays it, its pictures reach the
// viewer, beginning with a key frame.
TEST(VideoInputTest, ACameraNobodyDisplaysSendsNothingUntilSomeoneDoes) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    EngineParticipant alice;
    IVideoDataSink* sink = nullptr;
    ASSERT_NO_FATAL_FAILURE(joinWithCamera(relay, alice, &sink));
    RawPeer bob(relay.port(), relay.launchCode("bob"));
    ASSERT_TRUE(bob.joined());
    // Bob's join comes after what the relay told alice at hers.
    ASSERT_TRUE(alice.waitFor("OnRoomUserJoin", {{"id", bob.userId()}}));

    const std::vector<uint8_t> bars = bgraBars(640, 480, 640 * 4);
    VideoParam param;
    param.width = 640;
    param.height = 480;
    param.format = 2;
    param.stride = 0;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(sink->PushVideoData(&param, bars.data(), uint32_t(bars.size())), 0);
    // The relay has read whatever alice sent before her room value comes back.
    ASSERT_TRUE(alice.routine()->RoomSetData("probe.after.frames", 1));
    ASSERT_TRUE(alice.waitFor("OnRoomData", {{"key", "probe.after.frames"}}));
    RawPeer old(relay.port(), relay.launchCode("old"));
    ASSERT_TRUE(old.joined());
    const QByteArray payload(100, 'p');
    old.sendRaw(nk::proto::FrameWriter::media(
        1, nk::proto::VideoPacket::make(640, 480, nk::proto::VideoPacket::kCodecVp8, 0, true, payload.constData(), payload.size())));
    const QString named = QStringLiteral("user %1 sends on channel 1, which nobody receives").arg(old.userId());
    ASSERT_TRUE(waitFor([&] { return relay.log().contains(named); }, 10000)) << relay.log().toStdString();
    EXPECT_FALSE(relay.log().contains(QStringLiteral("user %1 sends on channel").arg(alice.me()))) << relay.log().toStdString();

    bob.sendRaw(nk::proto::FrameWriter::control({{"op", "video.display"}, {"id", alice.me()}, {"on", true}}));
    nk::proto::Frame first;
    ASSERT_TRUE(waitFor([&] {
        sink->PushVideoData(&param, bars.data(), uint32_t(bars.size()));
        nk::proto::Frame frame;
        while (bob.nextFrame(&frame, 20))
            if (frame.kind == nk::proto::FrameKind::Media && frame.channel == 1) {
                first = frame;
                return true;
            }
        return false;
    }, 15000));
    const auto packet = nk::proto::VideoPacket::read(first.media.mid(8));
    ASSERT_TRUE(packet);
    EXPECT_TRUE(packet->key);
}

}  // namespace
