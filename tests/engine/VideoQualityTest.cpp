// Coded video between processes: a bot's camera through netkorvel-meetingd
// to another bot, decoded at 640 x 480 and compared with what was sent,
// picture for picture by the frame number the bot camera draws.

#include "BotProcess.h"
#include "FrameSaver.h"
#include "RelayProcess.h"
#include "SyntheticCamera.h"
#include "TestSupport.h"
#include "VideoQuality.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

TEST(VideoQualityTest, AViewerStartingMidStreamFirstDecodesTheKeyFrameItAskedForAndEveryPictureKeepsItsQuality) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    QTemporaryDir sentDir, savedDir;
    BotProcess camera({"--launch-code", relay.launchCode("camera"), "--camera", "--save-sent", sentDir.path(), "--leave-after", "30"});
    const qint64 id = camera.joinedUserId();
    ASSERT_NE(id, 0) << camera.lines().join('\n').toStdString();
    // Mid-stream: the camera has sent a second of pictures.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(sentDir.filePath("sent-15.ppm")); }, 15000)) << camera.errors().toStdString();
    // What --save-sent writes is what the camera sent.
    const std::vector<uint8_t> written = ppmPixels(sentDir.filePath("sent-15.ppm"), 640, 480);
    if (!written.empty()) EXPECT_EQ(written, sentPicture(15));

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

}  // namespace
