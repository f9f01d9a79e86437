// Coded video between processes: a bot's camera through netkorvel-meetingd
// to another bot, decoded at 640 x 480 and compared with what was sent,
// picture for picture by the frame number the bot camera draws.

#include "BotProcess.h"
#include "FrameSaver.h"
#include "RawPeer.h"
#include "RelayProcess.h"
#include "SyntheticCamera.h"
#include "SyntheticDesktop.h"
#include "TestSupport.h"
#include "VideoQuality.h"
#include "engine/protocol/FrameWriter.h"
#include "engine/protocol/ProtocolOps.h"
#include "engine/protocol/VideoPacket.h"
#include "engine/video/VideoCodec.h"
#include "engine/video/VideoSender.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QtEndian>
#include <gtest/gtest.h>
#include <libyuv/convert.h>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>

using namespace nk::test;

namespace {

// The RGB bytes of a binary PPM as the bot writes it, empty when unreadable.
std::vector<uint8_t> ppmPixels(const QString& path, int w, int h) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = file.readAll();
    const QByteArray header = "P6\n" + QByteArray::number(w) + ' ' + QByteArray::number(h) + "\n255\n";
    if (!all.startsWith(header) || all.size() != header.size() + qsizetype(w) * h * 3) return {};
    return std::vector<uint8_t>(all.begin() + header.size(), all.end());
}

// The bot camera's picture `n` as its --save-sent writes it.
std::vector<uint8_t> sentPicture(uint64_t n) {
    const std::vector<uint8_t> yuyv = SyntheticCamera::frame(640, 480, n);
    return FrameSaver::rgbOfYuyv(yuyv.data(), 640, 480);
}

// The numbers of the camera pictures of `id` that --save-frames kept in `dir`.
std::set<uint64_t> savedNumbers(const QString& dir, qint64 id) {
    const QRegularExpression numbered(QStringLiteral("^camera-%1-(\\d+)\\.ppm$").arg(id));
    std::set<uint64_t> out;
    for (const QString& name : QDir(dir).entryList(QDir::Files))
        if (const QRegularExpressionMatch m = numbered.match(name); m.hasMatch()) out.insert(m.captured(1).toULongLong());
    return out;
}

// The PSNR of saved picture `n` of `id` against what the bot camera sent
// under that number, or -1 when the file is gone (overwritten meanwhile).
double savedQuality(const QString& dir, qint64 id, uint64_t n) {
    const std::vector<uint8_t> got = ppmPixels(QDir(dir).filePath(QStringLiteral("camera-%1-%2.ppm").arg(id).arg(n)), 640, 480);
    if (got.empty()) return -1;
    const std::vector<uint8_t> sent = sentPicture(n);
    return psnr(got.data(), sent.data(), sent.size());
}

TEST(VideoQualityTest, AViewerStartingMidStreamFirstDecodesTheKeyFrameItAskedForAndEveryPictureKeepsItsQuality) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    QTemporaryDir sentDir, savedDir;
    BotProcess camera({"--launch-code", relay.launchCode("camera"), "--camera", "--save-sent", sentDir.path(), "--leave-after", "30"});
    const qint64 id = camera.joinedUserId();
    ASSERT_NE(id, 0) << camera.lines().join('\n').toStdString();
    // Mid-stream: the camera has sent a second of pictures to a first viewer
    // (a camera nobody displays sends nothing).
    BotProcess early({"--launch-code", relay.launchCode("early"), "--display-video", QString::number(id), "--leave-after", "30"});
    ASSERT_NE(early.joinedUserId(), 0);
    ASSERT_TRUE(early.waitFor("OnVideoData4Render", {{"id", id}}, 15000)) << early.lines().join('\n').toStdString();
    ASSERT_TRUE(waitFor([&] { return QFile::exists(sentDir.filePath("sent-15.ppm")); }, 15000)) << camera.errors().toStdString();
    // What --save-sent writes is what the camera sent.
    const std::vector<uint8_t> written = ppmPixels(sentDir.filePath("sent-15.ppm"), 640, 480);
    if (!written.empty()) {
        EXPECT_EQ(written, sentPicture(15));
    }

    BotProcess viewer({"--launch-code", relay.launchCode("viewer"), "--display-video", QString::number(id), "--save-frames",
                       savedDir.path(), "--leave-after", "30"});
    ASSERT_NE(viewer.joinedUserId(), 0);
    const QRegularExpression first(QStringLiteral("^camera-%1-first-(\\d+)\\.ppm$").arg(id));
    QString firstName;
    ASSERT_TRUE(waitFor([&] {
        for (const QString& name : QDir(savedDir.path()).entryList(QDir::Files))
            if (first.match(name).hasMatch()) firstName = name;
        return !firstName.isEmpty();
    }, 15000)) << viewer.lines().join('\n').toStdString();
    const uint64_t n = first.match(firstName).captured(1).toULongLong();
    // Not the stream's first key frame, nor one of its periodic ones (every 10 s at 15 fps).
    EXPECT_GE(n, 15u);
    EXPECT_LT(n, 150u);
    const std::vector<uint8_t> firstPixels = ppmPixels(savedDir.filePath(firstName), 640, 480);
    ASSERT_FALSE(firstPixels.empty());
    const std::vector<uint8_t> expected = sentPicture(n);
    EXPECT_GE(psnr(firstPixels.data(), expected.data(), expected.size()), 32.0);

    // The pictures that follow, each against the one sent under its number.
    int compared = 0;
    ASSERT_TRUE(waitFor([&] {
        for (const QString& name : QDir(savedDir.path()).entryList(QDir::Files)) {
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^camera-%1-(\\d+)\\.ppm$").arg(id)).match(name);
            if (!m.hasMatch() || m.captured(1).toULongLong() <= n + 5) continue;
            const std::vector<uint8_t> got = ppmPixels(savedDir.filePath(name), 640, 480);
            if (got.empty()) continue;  // overwritten meanwhile
            const std::vector<uint8_t> sent = sentPicture(m.captured(1).toULongLong());
            EXPECT_GE(psnr(got.data(), sent.data(), sent.size()), 32.0) << name.toStdString();
            ++compared;
        }
        return compared >= 5;
    }, 15000));
}

TEST(VideoQualityTest, AReceiverStoppedForTwoSecondsStaysWithinTheRelaysBoundAndResumesAtAKeyFrameWhileTheOthersLoseNothing) {
    // A small bound, so that two seconds of two coded cameras reach it past the sockets' own buffers.
    constexpr qint64 bound = 16 * 1024;
    RelayProcess relay({}, -1, {"--video-queue-bytes", QString::number(bound)});
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    QTemporaryDir sentDir, stoppedDir, steadyDir;
    BotProcess a({"--launch-code", relay.launchCode("a"), "--camera", "--save-sent", sentDir.path(), "--leave-after", "40"});
    BotProcess b({"--launch-code", relay.launchCode("b"), "--camera", "--leave-after", "40"});
    const qint64 idA = a.joinedUserId(), idB = b.joinedUserId();
    ASSERT_NE(idA, 0);
    ASSERT_NE(idB, 0);
    const QStringList display = {"--display-video", QString::number(idA), "--display-video", QString::number(idB), "--leave-after", "40"};
    BotProcess stopped(QStringList{"--launch-code", relay.launchCode("stopped"), "--save-frames", stoppedDir.path()} + display);
    BotProcess steady(QStringList{"--launch-code", relay.launchCode("steady"), "--save-frames", steadyDir.path()} + display);
    const qint64 idStopped = stopped.joinedUserId(), idSteady = steady.joinedUserId();
    ASSERT_NE(idStopped, 0);
    ASSERT_NE(idSteady, 0);
    // Both receivers decode the stream, past the pictures that build up its detail.
    ASSERT_TRUE(waitFor([&] {
        const std::set<uint64_t> s = savedNumbers(stoppedDir.path(), idA), k = savedNumbers(steadyDir.path(), idA);
        return !s.empty() && !k.empty() && *s.rbegin() >= 45 && *k.rbegin() >= 45;
    }, 20000))
        << stopped.errors().toStdString();

    const QString behind = QStringLiteral("(user %1) falls behind with ").arg(idStopped);
    stopped.freeze(true);
    QDeadlineTimer twoSeconds(2000);
    const bool reached = waitFor([&] { return relay.log().contains(behind) && twoSeconds.hasExpired(); }, 30000);
    const std::set<uint64_t> before = savedNumbers(stoppedDir.path(), idA);
    uint64_t sentAtResume = 0;
    for (const QString& name : QDir(sentDir.path()).entryList({"sent-*.ppm"}, QDir::Files))
        sentAtResume = std::max<uint64_t>(sentAtResume, name.mid(5, name.size() - 9).toULongLong());
    stopped.freeze(false);
    ASSERT_TRUE(reached) << relay.log().toStdString();

    // The relay held the stopped receiver's streams at its bound: what it had
    // queued for it never passed the bound by more than a picture or two.
    const QRegularExpression queued(QStringLiteral("\\(user %1\\) falls behind with (\\d+) bytes queued").arg(idStopped));
    for (auto it = queued.globalMatch(relay.log()); it.hasNext();)
        EXPECT_LE(it.next().captured(1).toLongLong(), bound + 128 * 1024);
    EXPECT_FALSE(relay.log().contains(QStringLiteral("(user %1) falls behind").arg(idSteady))) << relay.log().toStdString();

    // Resumed, the stopped receiver decodes every picture it shows, through
    // the key frame that ends the hold and past it. The congestion cut the
    // camera's rate once (by 30 %), which costs the pictures about a dB
    // against the 32 of the full rate; a picture decoded on missing
    // references would be far below.
    constexpr double kCutRateQuality = 30.0;
    std::set<uint64_t> checked;
    ASSERT_TRUE(waitFor([&] {
        const std::set<uint64_t> now = savedNumbers(stoppedDir.path(), idA);
        for (uint64_t n : now) {
            if (before.count(n) || checked.count(n)) continue;
            const double q = savedQuality(stoppedDir.path(), idA, n);
            if (q < 0) continue;
            EXPECT_GE(q, kCutRateQuality) << "picture " << n << " after the stop";
            checked.insert(n);
        }
        return !now.empty() && *now.rbegin() > sentAtResume + 10;
    }, 20000)) << stopped.errors().toStdString();
    EXPECT_FALSE(checked.empty());

    // The steady receiver lost no picture meanwhile: its decoder saw no gap
    // and no corrupt picture, and it still decodes at the stream's quality.
    EXPECT_FALSE(steady.errors().contains(QStringLiteral("waiting for a key frame"))) << steady.errors().toStdString();
    const std::set<uint64_t> steadyNow = savedNumbers(steadyDir.path(), idA);
    ASSERT_FALSE(steadyNow.empty());
    EXPECT_GT(*steadyNow.rbegin(), sentAtResume);
    for (uint64_t n : steadyNow)
        if (const double q = savedQuality(steadyDir.path(), idA, n); q >= 0) {
            EXPECT_GE(q, kCutRateQuality) << "steady picture " << n;
        }
}

// A raw peer's own camera: the bot camera's pictures, coded as an engine
// codes them; each wire frame goes through `alter` before it is sent.
struct RawCamera {
    RawCamera(RawPeer& peer, std::function<void(QByteArray&)> alter)
        : sender(nk::engine::video::StreamKind::Camera, nk::proto::op::kChannelVideo, [&peer, alter](QByteArray frame) {
              alter(frame);
              peer.sendRaw(frame);
          }) {}
    bool send(bool key) {
        if (key) sender.requestKey();
        const nk::engine::video::I420View in = sender.prepare(640, 480, 15);
        const std::vector<uint8_t> yuyv = SyntheticCamera::frame(640, 480, n++);
        libyuv::YUY2ToI420(yuyv.data(), 640 * 2, in.y, in.strideY, in.u, in.strideU, in.v, in.strideV, 640, 480);
        return sender.send();
    }
    // Key frames until the viewer saving into `dir` shows one of `id`'s (its display reaches the relay meanwhile).
    bool untilShown(const QString& dir, qint64 id) {
        return waitFor([&] {
            send(true);
            return !savedNumbers(dir, id).empty();
        }, 15000);
    }
    nk::engine::video::VideoSender sender;
    uint64_t n = 0;
};

TEST(VideoQualityTest, ACorruptPacketCostsOneLogLineAndThePicturesUpToTheNextKeyFrame) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    RawPeer peer(relay.port(), relay.launchCode("raw"));
    ASSERT_TRUE(peer.joined());
    const qint64 id = peer.userId();
    ASSERT_NE(id, 0);
    QTemporaryDir savedDir;
    BotProcess viewer({"--launch-code", relay.launchCode("viewer"), "--display-video", QString::number(id), "--save-frames",
                       savedDir.path(), "--leave-after", "30"});
    ASSERT_NE(viewer.joinedUserId(), 0);

    QByteArray corruptNext;
    RawCamera camera(peer, [&](QByteArray& frame) {
        if (corruptNext.isNull()) return;
        // A delta whose payload is garbage: its header still reads, so the relay forwards it.
        for (qsizetype i = 8 + nk::proto::VideoPacket::kHeaderBytes; i < frame.size(); ++i) frame[i] = char(0xff);
        corruptNext = QByteArray();
    });
    uint64_t& n = camera.n;
    auto send = [&](bool key) { ASSERT_TRUE(camera.send(key)); };
    auto shown = [&](uint64_t number) { return savedNumbers(savedDir.path(), id).count(number) > 0; };
    ASSERT_TRUE(camera.untilShown(savedDir.path(), id)) << viewer.errors().toStdString();
    send(false);
    ASSERT_TRUE(waitFor([&] { return shown(n - 1); }, 10000));

    const uint64_t corrupt = n;
    corruptNext = "x";
    send(false);
    send(false);
    send(false);
    const uint64_t key = n;
    send(true);
    send(false);
    ASSERT_TRUE(waitFor([&] { return shown(key + 1); }, 10000)) << viewer.errors().toStdString();
    EXPECT_TRUE(shown(key));
    for (uint64_t lost = corrupt; lost < key; ++lost) EXPECT_FALSE(shown(lost)) << "picture " << lost;
    EXPECT_GE(savedQuality(savedDir.path(), id, key + 1), 32.0);
    const QString log = viewer.errors();
    EXPECT_EQ(log.count(QStringLiteral("from user %1 on channel 1 dropped").arg(id)), 1) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("video picture %1 from user %2").arg(corrupt).arg(id)), 1) << log.toStdString();
}

TEST(VideoQualityTest, ASixteenCameraMeetingMovesAtMostAFiftiethOfTheRawBytesToEachReceiver) {
    constexpr int kCameras = 16;
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    std::vector<std::unique_ptr<BotProcess>> cameras;
    for (int i = 0; i < kCameras; ++i)
        cameras.push_back(std::make_unique<BotProcess>(
            QStringList{"--launch-code", relay.launchCode(QStringLiteral("camera%1").arg(i)), "--camera", "--leave-after", "40"}));
    std::vector<qint64> ids;
    for (auto& camera : cameras) {
        ids.push_back(camera->joinedUserId());
        ASSERT_NE(ids.back(), 0) << camera->errors().toStdString();
    }
    // The receiver reads the wire itself and counts every byte of video it gets.
    RawPeer receiver(relay.port(), relay.launchCode("receiver"));
    ASSERT_TRUE(receiver.joined());
    for (qint64 id : ids)
        receiver.sendRaw(nk::proto::FrameWriter::control({{"op", "video.display"}, {"id", id}, {"on", true}}));

    // Each camera's first picture is the key frame the display asked for;
    // the next 30 (two seconds) are counted against their raw 4:2:2 size.
    constexpr int kCounted = 30;
    std::map<qint64, int> pictures;
    qint64 coded = 0, raw = 0;
    QElapsedTimer ping;
    ping.start();
    auto done = [&] {
        if (int(pictures.size()) < kCameras) return false;
        for (const auto& [id, n] : pictures)
            if (n <= kCounted) return false;
        return true;
    };
    QDeadlineTimer guard(30000);
    while (!done() && !guard.hasExpired()) {
        if (ping.elapsed() > 1000) {  // the relay drops a peer that stays silent
            receiver.sendRaw(nk::proto::FrameWriter::control({{"op", "ping"}}));
            ping.restart();
        }
        nk::proto::Frame frame;
        ASSERT_TRUE(receiver.nextFrame(&frame, 10000)) << "the relay stopped sending";
        if (frame.kind != nk::proto::FrameKind::Media || frame.channel != nk::proto::op::kChannelVideo || frame.media.size() < 8) continue;
        const qint64 sender = qFromBigEndian<qint64>(frame.media.constData());
        const std::optional<nk::proto::VideoPacket> packet = nk::proto::VideoPacket::read(frame.media.mid(8));
        ASSERT_TRUE(packet.has_value());
        const int n = pictures[sender]++;
        if (n == 0) {
            EXPECT_TRUE(packet->key) << "camera " << sender;
        }
        if (n == 0 || n > kCounted) continue;
        coded += frame.media.size();
        raw += qint64(packet->width) * packet->height * 2;
    }
    ASSERT_TRUE(done()) << pictures.size() << " cameras seen";
    EXPECT_EQ(raw, qint64(kCameras) * kCounted * 640 * 480 * 2);
    EXPECT_LE(coded * 50, raw) << coded << " coded bytes for " << raw << " raw ones";
    std::cout << "16 cameras to one receiver: " << coded << " coded bytes for " << raw << " raw (1/" << raw / std::max<qint64>(coded, 1)
              << ")\n";
}

TEST(VideoQualityTest, ALateJoinerOfARunningShareFirstDecodesTheKeyFrameItsJoinAskedFor) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    BotProcess sharer({"--launch-code", relay.launchCode("sharer", RelayProcess::Standing::Presenter), "--share-desktop", "--leave-after", "40"});
    ASSERT_NE(sharer.joinedUserId(), 0);
    // Desktop packets as a participant reads them off the wire, kept alive with pings.
    auto nextPicture = [](RawPeer& peer, QElapsedTimer& ping) -> QByteArray {
        for (;;) {
            if (ping.elapsed() > 1000) {
                peer.sendRaw(nk::proto::FrameWriter::control({{"op", "ping"}}));
                ping.restart();
            }
            nk::proto::Frame frame;
            if (!peer.nextFrame(&frame, 10000)) return {};
            if (frame.kind == nk::proto::FrameKind::Media && frame.channel == nk::proto::op::kChannelDesktop) return frame.media.mid(8);
        }
    };
    QElapsedTimer earlyPing, latePing;
    earlyPing.start();
    latePing.start();
    RawPeer early(relay.port(), relay.launchCode("early"));
    ASSERT_TRUE(early.joined());
    // The share runs: the early viewer has had ten pictures (two seconds).
    uint32_t seen = 0;
    do {
        const QByteArray bytes = nextPicture(early, earlyPing);
        const std::optional<nk::proto::VideoPacket> p = nk::proto::VideoPacket::read(bytes);
        ASSERT_TRUE(p.has_value()) << "no desktop pictures";
        seen = p->sequence;
    } while (seen < 10);

    RawPeer late(relay.port(), relay.launchCode("late"));
    ASSERT_TRUE(late.joined());
    const QByteArray firstBytes = nextPicture(late, latePing);
    const std::optional<nk::proto::VideoPacket> first = nk::proto::VideoPacket::read(firstBytes);
    ASSERT_TRUE(first.has_value());
    // A key frame sent after the late join, well before the stream's first periodic one (10 s at 5 fps).
    EXPECT_TRUE(first->key);
    EXPECT_GT(first->sequence, seen);
    EXPECT_LT(first->sequence, 50u);

    nk::engine::video::VideoDecoder decoder;
    QString error;
    ASSERT_TRUE(decoder.open(nk::engine::video::VideoDecoder::Codec::Vp9, &error)) << error.toStdString();
    nk::engine::video::I420View picture;
    ASSERT_TRUE(decoder.decode(reinterpret_cast<const uint8_t*>(first->payload), size_t(first->payloadBytes), &picture, &error))
        << error.toStdString();
    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, 240);
    // Its luma against the synthetic desktop's pictures (whose block comes back to the same place every 32).
    std::vector<uint8_t> got;
    for (int r = 0; r < 240; ++r) got.insert(got.end(), picture.y + r * picture.strideY, picture.y + r * picture.strideY + 320);
    SyntheticDesktop desktop(320, 240, 5);
    double best = 0;
    for (int k = 0; k < 32; ++k) {
        std::string bgr;
        int32_t w = 0, h = 0;
        ASSERT_TRUE(desktop.capture(bgr, w, h));
        std::vector<uint8_t> y(320 * 240), u(160 * 120), v(160 * 120);
        libyuv::RGB24ToI420(reinterpret_cast<const uint8_t*>(bgr.data()), w * 3, y.data(), 320, u.data(), 160, v.data(), 160, 320, -240);
        best = std::max(best, psnr(got.data(), y.data(), y.size()));
    }
    EXPECT_GE(best, 32.0);
}

}  // namespace

// The most the process `pid` has held resident so far, in bytes; -1 when unknown.
static qint64 peakResidentBytes(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// A peer's key frames whose own VP8 header says 16383 x 16383 in a
// 640 x 480 packet never reach a viewer's decoder: the viewer holds no more
// after as many of them as of the peer's sound key frames, and logs them once.
TEST(VideoQualityTest, KeyFramesWhoseOwnHeaderClaimsAHugePictureCostAViewerNoMemory) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    RawPeer peer(relay.port(), relay.launchCode("raw"));
    ASSERT_TRUE(peer.joined());
    const qint64 id = peer.userId();
    QTemporaryDir savedDir;
    BotProcess viewer({"--launch-code", relay.launchCode("viewer"), "--display-video", QString::number(id), "--save-frames",
                       savedDir.path(), "--leave-after", "120"});
    ASSERT_NE(viewer.joinedUserId(), 0);
    bool oversize = false;
    RawCamera camera(peer, [&](QByteArray& frame) {
        // The wire frame's 8 bytes, the packet header, then the VP8 key frame's size fields.
        const qsizetype size = 8 + nk::proto::VideoPacket::kHeaderBytes + 6;
        if (oversize && frame.size() > size + 4)
            for (int i = 0; i < 4; ++i) frame[size + i] = char(i % 2 ? 0x3f : 0xff);
    });
    uint64_t& n = camera.n;
    auto send = [&](bool key) { EXPECT_TRUE(camera.send(key)); };
    auto shown = [&](uint64_t number) { return savedNumbers(savedDir.path(), id).count(number) > 0; };
    ASSERT_TRUE(camera.untilShown(savedDir.path(), id)) << viewer.errors().toStdString();
    // A run of key frames at the camera's pace, then a sound one the viewer shows once it took the run.
    constexpr int kRun = 150;
    auto run = [&](bool huge) {
        oversize = huge;
        for (int i = 0; i < kRun; ++i) {
            send(true);
            waitFor([] { return false; }, 1000 / 15);
        }
        oversize = false;
        send(true);
        const uint64_t last = n - 1;
        EXPECT_TRUE(waitFor([&] { return shown(last); }, 30000)) << viewer.errors().toStdString();
        return peakResidentBytes(viewer.processId());
    };
    const qint64 afterSound = run(false);
    QElapsedTimer hugeRun;
    hugeRun.start();
    const qint64 afterHuge = run(true);
    // The line comes at most once per 5 s of the run, however long a busy machine made it.
    const qint64 allowedLines = 1 + hugeRun.elapsed() / 5000;
    ASSERT_GT(afterSound, 0);
    EXPECT_LE(afterHuge, afterSound + 20 * 1024 * 1024) << "after sound key frames " << afterSound << ", after huge ones " << afterHuge;
    const QString log = viewer.errors();
    EXPECT_GE(log.count(QStringLiteral("a frame of 16383 x 16383 in a 640 x 480 packet")), 1) << log.toStdString();
    EXPECT_LE(log.count(QStringLiteral("a frame of 16383 x 16383 in a 640 x 480 packet")), allowedLines) << "once per 5 s: " << log.toStdString();
}

// A desktop share of 5120 x 1440 (two wide screens side by side) is within a
// share's limit: a viewer shows it at its size.
TEST(VideoQualityTest, AWideShareOf5120By1440StillShows) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    BotProcess sharer({"--launch-code", relay.launchCode("sharer", RelayProcess::Standing::Presenter), "--share-desktop",
                       "--desktop-size", "5120x1440", "--leave-after", "60"});
    ASSERT_NE(sharer.joinedUserId(), 0);
    QTemporaryDir savedDir;
    BotProcess viewer({"--launch-code", relay.launchCode("viewer"), "--save-frames", savedDir.path(), "--leave-after", "60"});
    ASSERT_NE(viewer.joinedUserId(), 0);
    const QString saved = QDir(savedDir.path()).filePath("desktop.ppm");
    QByteArray head;
    EXPECT_TRUE(waitFor([&] {
        QFile file(saved);
        if (!file.open(QIODevice::ReadOnly)) return false;
        head = file.read(32);
        return head.startsWith("P6");
    }, 30000)) << viewer.errors().toStdString();
    EXPECT_EQ(head.simplified().split(' ').mid(1, 2), (QList<QByteArray>{"5120", "1440"})) << head.toStdString();
}
