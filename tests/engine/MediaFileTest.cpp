// Shared media in this process: the test media the project writes, read
// back through FFmpeg; moving in the file; files that cannot play; and the
// media player's coded pictures and sound.

#include "engine/audio/AudioPacket.h"
#include "engine/audio/OpusCodec.h"
#include "engine/media/MediaFile.h"
#include "engine/media/MediaPlayer.h"
#include "engine/media/TestMedia.h"
#include "engine/protocol/FrameReader.h"
#include "engine/protocol/VideoPacket.h"
#include "engine/video/VideoCodec.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libyuv/convert_from.h>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

extern "C" {
#include <libavutil/frame.h>
}

using nk::engine::media::MediaFile;
using nk::engine::media::MediaPlayer;
using nk::engine::media::TestMedia;

namespace {

QString writeMedia(const QTemporaryDir& dir, const QString& name, const TestMedia& media = {}) {
    const QString path = dir.filePath(name);
    QString error;
    EXPECT_TRUE(media.write(path, &error)) << error.toStdString();
    return path;
}

// The stamp of a decoded picture, read through packed 4:2:2 as a receiver gets it.
int stampOfI420(const uint8_t* y, int sy, const uint8_t* u, int su, const uint8_t* v, int sv, int width, int height) {
    std::vector<uint8_t> yuyv(size_t(width) * height * 2);
    libyuv::I420ToYUY2(y, sy, u, su, v, sv, yuyv.data(), width * 2, width, height);
    return TestMedia::stampOf(yuyv.data(), width, height);
}

int stampOf(const AVFrame* f) {
    return stampOfI420(f->data[0], f->linesize[0], f->data[1], f->linesize[1], f->data[2], f->linesize[2], f->width, f->height);
}

}  // namespace

TEST(MediaFileTest, TheTestMediaReadsBackWithItsLengthPicturesStampsAndSound) {
    QTemporaryDir dir;
    const QString path = writeMedia(dir, "media.mkv");
    QString error;
    auto file = MediaFile::open(path.toStdString(), &error);
    ASSERT_TRUE(file) << error.toStdString();
    EXPECT_NEAR(int(file->durationMs()), 4000, 100);
    EXPECT_EQ(file->width(), 640);
    EXPECT_EQ(file->height(), 480);
    EXPECT_DOUBLE_EQ(file->frameRate(), 25);
    int pictures = 0, lastStamp = -1;
    size_t samples = 0;
    for (;;) {
        const MediaFile::Read r = file->read(&error);
        ASSERT_NE(r, MediaFile::Read::Error) << error.toStdString();
        if (r == MediaFile::Read::End) break;
        if (r == MediaFile::Read::Picture) {
            const int stamp = stampOf(file->picture());
            EXPECT_EQ(stamp, pictures) << "picture " << pictures;
            EXPECT_NEAR(file->pictureMs(), pictures * 40, 1);
            lastStamp = stamp;
            ++pictures;
        } else {
            samples += file->sound().size();
        }
    }
    EXPECT_EQ(pictures, 100);
    EXPECT_EQ(lastStamp, 99);
    // 44.1 kHz stereo comes out as 48 kHz mono.
    EXPECT_NEAR(double(samples), 4 * 48000, 48000 / 50);
}

TEST(MediaFileTest, MovingInTheFileGivesThePictureOfThatMomentAndTheSoundFromIt) {
    QTemporaryDir dir;
    const QString path = writeMedia(dir, "media.mkv");
    QString error;
    auto file = MediaFile::open(path.toStdString(), &error);
    ASSERT_TRUE(file) << error.toStdString();
    // Forward to a moment between key frames, back to the start, and on past the end.
    for (uint32_t at : {2000u, 1330u, 0u, 3960u}) {
        ASSERT_TRUE(file->seek(at, &error)) << error.toStdString();
        bool picture = false, sound = false;
        while (!(picture && sound)) {
            const MediaFile::Read r = file->read(&error);
            ASSERT_TRUE(r == MediaFile::Read::Picture || r == MediaFile::Read::Sound) << at << ": " << error.toStdString();
            if (r == MediaFile::Read::Picture && !picture) {
                picture = true;
                EXPECT_NEAR(double(file->pictureMs()), at, 40) << at;
                EXPECT_NEAR(stampOf(file->picture()), at / 40.0, 1) << at;
            }
            if (r == MediaFile::Read::Sound && !sound) {
                sound = true;
                EXPECT_GE(file->soundMs(), int64_t(at));
                EXPECT_LE(file->soundMs(), int64_t(at) + 30);
            }
        }
    }
}

// Files that cannot play fail with a reason that never names the path, or
// end; none crashes or hangs.
TEST(MediaFileTest, BrokenAndUnplayableFilesFailCleanly) {
    QTemporaryDir dir;
    const QString good = writeMedia(dir, "good.mkv");
    QFile in(good);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();

    struct Case {
        const char* name;
        QByteArray content;
        bool mayOpen;  // the header is intact: opening may work, reading then ends or fails
    };
    QByteArray randomTail = bytes.left(4096);
    for (int i = 0; i < 200000; ++i) randomTail.append(char(QRandomGenerator::global()->generate()));
    std::vector<Case> cases{
        {"empty.mkv", QByteArray(), false},
        {"cut.mkv", bytes.left(100), false},
        {"text.mkv", QByteArray("this is not a media file at all\n").repeated(100), false},
        {"random-after-header.mkv", randomTail, true},
        {"cut-in-the-middle.mkv", bytes.left(bytes.size() / 2), true},
    };
    TestMedia subtitles;
    subtitles.subtitlesOnly = true;
    const QString subtitlePath = writeMedia(dir, "subtitles.mkv", subtitles);
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.name);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.content);
        out.close();
        QString error;
        auto file = MediaFile::open(path.toStdString(), &error);
        if (!file) {
            EXPECT_FALSE(error.isEmpty()) << c.name;
            EXPECT_FALSE(error.contains(dir.path())) << c.name;
            continue;
        }
        EXPECT_TRUE(c.mayOpen) << c.name;
        int reads = 0;
        for (; reads < 100000; ++reads) {
            const MediaFile::Read r = file->read(&error);
            if (r == MediaFile::Read::End || r == MediaFile::Read::Error) break;
        }
        EXPECT_LT(reads, 100000) << c.name;
    }
    QString error;
    EXPECT_FALSE(MediaFile::open(subtitlePath.toStdString(), &error));
    EXPECT_EQ(error, "holds no picture or sound stream we can decode");
    EXPECT_FALSE(MediaFile::open(dir.filePath("missing.mkv").toStdString(), &error));
    EXPECT_FALSE(error.contains(dir.path()));
}

namespace {

// What a player sent, decoded as a receiver would.
struct Sent {
    std::mutex mutex;
    std::vector<int> stamps;
    std::vector<std::pair<int, int>> sizes;
    int keys = 0;
    int soundFrames = 0;
    nk::engine::video::VideoDecoder decoder;

    void picture(const QByteArray& frame) {
        // A media frame: length, header, then the video packet.
        nk::proto::FrameReader reader;
        reader.append(frame);
        nk::proto::Frame f;
        ASSERT_EQ(reader.next(&f), nk::proto::FrameReader::Result::Ready) << reader.error().toStdString();
        QString error;
        const auto packet = nk::proto::VideoPacket::read(f.media, &error);
        ASSERT_TRUE(packet) << error.toStdString();
        std::lock_guard<std::mutex> lock(mutex);
        if (!decoder.isOpen()) {
            ASSERT_TRUE(decoder.open(nk::engine::video::VideoDecoder::Codec::Vp8, &error));
        }
        nk::engine::video::I420View p;
        if (packet->key) ++keys;
        ASSERT_TRUE(decoder.decode(reinterpret_cast<const uint8_t*>(packet->payload), size_t(packet->payloadBytes), &p, &error));
        stamps.push_back(stampOfI420(p.y, p.strideY, p.u, p.strideU, p.v, p.strideV, p.width, p.height));
        sizes.emplace_back(p.width, p.height);
    }
};

bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace

// The player's pictures leave at the play parameters' size, from the moment
// it starts at, a key frame first; its sound leaves in 20 ms frames; a file
// that cannot be opened fails the item; the end of the last pass ends it.
TEST(MediaFileTest, ThePlayerCodesPicturesAtThePlaySizeFromItsStartAndEndsTheItem) {
    QTemporaryDir dir;
    TestMedia media;
    media.seconds = 3;
    const QString path = writeMedia(dir, "media.mkv", media);
    Sent sent;
    MediaPlayer player([&](QByteArray frame) { sent.picture(frame); }, {}, [&](const QByteArray&) {
        std::lock_guard<std::mutex> lock(sent.mutex);
        ++sent.soundFrames;
    });
    player.setPlayParam(320, 240, 25);
    player.probe("p1", path.toStdString());
    player.probe("p2", dir.filePath("missing.mkv").toStdString());
    player.sync();
    std::vector<MediaPlayer::Event> events = player.takeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, MediaPlayer::Event::Kind::Probed);
    EXPECT_NEAR(int(events[0].durationMs), 3000, 100);
    EXPECT_EQ(events[1].kind, MediaPlayer::Event::Kind::Failed);
    EXPECT_EQ(events[1].key, "p2");

    player.play("lod-1", path.toStdString(), 2000, 1);
    EXPECT_EQ(player.current(), "lod-1");
    ASSERT_TRUE(waitUntil([&] { return !player.takeEvents().empty() || player.current().empty(); }, 15000));
    {
        std::lock_guard<std::mutex> lock(sent.mutex);
        ASSERT_GE(sent.stamps.size(), 10u);
        EXPECT_NEAR(sent.stamps.front(), 50, 1);  // 2 s at 25 frames a second
        EXPECT_GE(sent.keys, 1);
        for (const auto& size : sent.sizes) EXPECT_EQ(size, std::make_pair(320, 240));
        for (size_t i = 1; i < sent.stamps.size(); ++i) EXPECT_GT(sent.stamps[i], sent.stamps[i - 1]);
        EXPECT_NEAR(sent.soundFrames, 50, 5);  // the last second, 20 ms a frame
    }
    EXPECT_NEAR(int(player.position()), 2960, 60);

    player.play("lod-2", dir.filePath("missing.mkv").toStdString(), 0, 1);
    player.sync();
    events = player.takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, MediaPlayer::Event::Kind::Failed);
    EXPECT_EQ(events[0].key, "lod-2");
    EXPECT_TRUE(player.current().empty());
}

// The play clock runs on while the player's thread stands still (its process
// stopped): the player goes on from where the clock stands, a seek rather
// than a burst of what it missed; a clock past a pass's end begins the next
// pass there, past the last it ends the item; what an earlier play was
// doing is not reported once a later play or stop overtook it.
TEST(MediaFileTest, ThePlayerGoesOnWhereItsClockStandsAfterItsThreadStoodStill) {
    QTemporaryDir dir;
    TestMedia media;
    media.seconds = 4;
    const QString path = writeMedia(dir, "media.mkv", media);
    const auto start = std::chrono::steady_clock::now();
    std::atomic<int64_t> stood{0};  // how long the thread "stood still", as the clock ran on
    auto clock = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count() + stood.load();
    };
    Sent sent;
    MediaPlayer player([&](QByteArray frame) { sent.picture(frame); }, {}, [](const QByteArray&) {}, clock);
    player.setPlayParam(320, 240, 25);
    auto sentCount = [&] {
        std::lock_guard<std::mutex> lock(sent.mutex);
        return sent.stamps.size();
    };
    std::vector<MediaPlayer::Event> events;
    auto eventOf = [&](MediaPlayer::Event::Kind kind) {
        for (MediaPlayer::Event& e : player.takeEvents()) events.push_back(std::move(e));
        for (const MediaPlayer::Event& e : events)
            if (e.kind == kind) return true;
        return false;
    };

    player.play("lod-1", path.toStdString(), 1000, 3);
    ASSERT_TRUE(waitUntil([&] { return sentCount() >= 5; }));
    // 6 s on the clock at once: 1 s and a little into the first pass, so 3 s and a little into the second.
    const size_t before = sentCount();
    stood = 6000;
    ASSERT_TRUE(waitUntil([&] { return eventOf(MediaPlayer::Event::Kind::Looped); }));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key, "lod-1");
    EXPECT_NEAR(int(events[0].atMs), 3200, 400);
    EXPECT_EQ(events[0].timesLeft, 2);
    ASSERT_TRUE(waitUntil([&] { return sentCount() >= before + 3; }));
    {
        std::lock_guard<std::mutex> lock(sent.mutex);
        // Straight on from there: none of the 4 s it missed went out.
        EXPECT_NEAR(sent.stamps[before], int(events[0].atMs) * 25 / 1000, 3);
        EXPECT_GE(sent.keys, 2);
    }
    // The third pass from its beginning, and its end ends the item.
    events.clear();
    ASSERT_TRUE(waitUntil([&] { return eventOf(MediaPlayer::Event::Kind::Ended); }, 15000));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, MediaPlayer::Event::Kind::Looped);
    EXPECT_EQ(events[0].atMs, 0u);
    EXPECT_EQ(events[0].timesLeft, 1);
    EXPECT_TRUE(player.current().empty());

    // A clock past the last pass's end: the item ends at once.
    events.clear();
    const size_t ended = sentCount();
    player.play("lod-2", path.toStdString(), 0, 2);
    ASSERT_TRUE(waitUntil([&] { return sentCount() >= ended + 5; }));
    stood += 9000;
    ASSERT_TRUE(waitUntil([&] { return eventOf(MediaPlayer::Event::Kind::Ended); }));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key, "lod-2");

    // An earlier play's end, overtaken by a stop, is not reported.
    events.clear();
    player.play("lod-3", path.toStdString(), 3900, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    player.stop();
    player.sync();
    EXPECT_FALSE(eventOf(MediaPlayer::Event::Kind::Ended));
    EXPECT_TRUE(events.empty());
}
