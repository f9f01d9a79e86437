// Received camera video and desktop shares end to end: a netkorvel-meetingd
// on loopback, netkorvel-bots that send a synthetic camera and desktop, this
// process's engine with the renderers installed, and a bot that saves what it
// receives (--save-frames). The pictures land as PNG files beside the test
// log.

#include "BotProcess.h"
#include "EventRecord.h"
#include "Journal.h"
#include "MeetingJoin.h"
#include "RecordingBroadcastDelegate.h"
#include "RelayProcess.h"
#include "TestSupport.h"
#include "bridge/EngineLibrary.h"
#include "bridge/QNMeetingManager.h"
#include "bridge/VLExtraInitParam.h"
#include "media/QNYUV2RGBFFMpeg.h"
#include "center/QNMeetingCenter.h"
#include "media/QNDesktopEngine.h"
#include "media/SyntheticCameraBackend.h"
#include "media/X11CaptureSource.h"
#include "media/VLASStreamRender.h"
#include "media/VLCameraEngine.h"
#include "media/VLCameraRender.h"
#include "media/VLVideoFrame.h"
#include "media/VLVideoRender.h"
#include "platform/TestReset.h"
#include "platform/UserDefaults.h"
#include "records/MeetingCenterQueries.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using nk::test::BotProcess;

// The colour bars of the bot's camera, left to right: white, yellow, cyan,
// green, magenta, red, blue over the width; each is checked at two points 40
// pixels apart, since the bot's moving white bar covers one of them at times.
bool barMatches(const QImage& image, int bar, QRgb expected, int tolerance) {
    // For a 640-pixel picture, bar 5 starts at 640 * 5 / 7 = 457, so the points are 477 and 517,
    // both inside a bar about 91 pixels wide. The fixed offsets need a picture of about this
    // width: in a much narrower one they would land in a later bar or past the edge.
    const int left = image.width() * bar / 7;
    for (int x : {left + 20, left + 60}) {
        const QRgb p = image.pixel(x, image.height() / 2);
        if (std::abs(qRed(p) - qRed(expected)) <= tolerance && std::abs(qGreen(p) - qGreen(expected)) <= tolerance &&
            std::abs(qBlue(p) - qBlue(expected)) <= tolerance)
            return true;
    }
    return false;
}

// The null test comes first because barMatches reads pixels. White shows that all three channels
// reach full level, and red that red and blue have not changed places: a swap would turn bar 5
// blue and leave bar 0 as it is.
bool showsTheBars(const QImage& image, int tolerance) {
    return !image.isNull() && barMatches(image, 0, qRgb(255, 255, 255), tolerance) &&
           barMatches(image, 5, qRgb(255, 0, 0), tolerance);
}

// mkpath also succeeds when the directory exists, so each test can ask for a path without caring
// which one ran first.
QString artifactPath(const QString& name) {
    QDir().mkpath(QStringLiteral(NK_TEST_ARTIFACT_DIR));
    return QStringLiteral(NK_TEST_ARTIFACT_DIR "/") + name;
}

// A binary PPM as the bot writes it.
QImage readPpm(const QString& path) {
    // The tests poll this function while the bot may still be writing, so a file that is absent,
    // has half a header or lacks pixels gives a null image, which means "try again" to the waits.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = file.readAll();
    // 32 bytes are enough for the three header lines: "P6", "640 480" and "255" take 15 with their
    // newlines. Pixel bytes may hold newlines too, which adds pieces after the third; these are
    // ignored. Fewer than four pieces means that the third line has not ended yet.
    const QList<QByteArray> header = all.left(32).split('\n');
    if (header.size() < 4 || header[0] != "P6") return {};
    const QList<QByteArray> size = header[1].split(' ');
    const int w = size.value(0).toInt(), h = size.value(1).toInt();
    // The 3 stands for the newlines that split removed: 2 + 7 + 3 + 3 = 15 for a 640 x 480
    // picture, which then needs 15 + 921600 bytes in all. The sum below is done in qsizetype so
    // that large sides read from the file do not overflow an int.
    const qsizetype start = header[0].size() + header[1].size() + header[2].size() + 3;
    if (w < 1 || h < 1 || all.size() < start + qsizetype(w) * h * 3) return {};
    // This image borrows the bytes of the local array, so copy() must give the caller pixels of
    // its own before the array goes. The row length is passed because PPM rows are packed, while
    // QImage otherwise expects rows aligned to four bytes.
    QImage image(reinterpret_cast<const uchar*>(all.constData() + start), w, h, w * 3, QImage::Format_RGB888);
    return image.copy();
}

// Stands on the receiving side for the whole suite: it takes camera frames and share images from
// the manager and answers the meeting center's questions about me. It keeps the newest picture of
// each kind and a running count, so a test waits on the count and then looks at the picture.
class Receiver final : public VLBroadcastVideoDelegate, public VLBroadcastASStreamDelegate, public MeetingCenterQueries {
public:
    qint64 me = 0;
    qint64 cameraOf = 0;
    int cameraFrames = 0;
    uint32_t cameraFormat = 0;
    QImage camera;
    int shareFrames = 0;
    QImage share;

    void userIDRenderVideoFrame(QNMeetingManager*, qint64 userID, const std::shared_ptr<VLVideoFrame>& frame) override {
        // cameraOf is 0 until a test names a bot, so frames of other users neither raise the count
        // nor replace the picture.
        if (userID != cameraOf) return;
        const int w = int(frame->width()), h = int(frame->height());
        // The converter gets a pointer and two sides but no length, so the size has to be checked
        // here. A 640 x 480 frame needs 640 * 480 * 2 = 614400 bytes.
        if (frame->yuvData().size() < qsizetype(w) * h * 2) return;
        QImage rgba(w, h, QImage::Format_RGBA8888);
        if (!YV12ToBGRA_FFmpeg(reinterpret_cast<const uint8_t*>(frame->yuvData().constData()), rgba.bits(), w, h))
            return;
        // The fields change after a successful conversion, with the counter last, so a count above
        // zero means that picture and format belong to a frame that was really converted.
        camera = rgba;
        cameraFormat = frame->frameFormat();
        ++cameraFrames;
    }
    void renderDesktopShareFrame(QNMeetingManager*, const QImage& image) override {
        // The assignment shares the pixels instead of copying them. QImage detaches on write, so
        // the kept picture does not change if its producer later writes through an image of its
        // own.
        share = image;
        ++shareFrames;
    }
    // 0 until the suite's set-up has joined the meeting.
    qint64 myUserID() const override { return me; }
    std::shared_ptr<QNUserSession> getUserSessionByID(qint64) const override { return nullptr; }
    bool isMyUserRoleOrganizer() const override { return false; }
};

class MediaEndToEnd : public ::testing::Test {
protected:
    // These are shared by the whole suite: one relay and one join of mine serve all the tests.
    // State therefore carries over, the receiver's counters included, and a test that opens
    // something has to close it again. Being static, they can be used in the waits' lambdas
    // without a capture.
    static inline nk::test::RelayProcess* relay = nullptr;
    static inline Receiver* receiver = nullptr;
    static inline Journal* journal = nullptr;
    static inline RecordingBroadcastDelegate* broadcast = nullptr;
    static inline VLCameraEngine* camera = nullptr;

    // The order matters: the engine library and the reset come before any object is made, the
    // renderers and delegates are in place before the join, and the join comes last, so that no
    // frame or event arrives without a listener.
    static void SetUpTestSuite() {
        EngineLibrary::install(EngineLibrary::linked());
        nk::resetAllForTests();
        relay = new nk::test::RelayProcess;
        receiver = new Receiver;
        journal = new Journal;
        broadcast = new RecordingBroadcastDelegate(journal);
        MeetingCenterQueries::install(receiver);
        // My camera: the synthetic one, at the size the engine asks for.
        camera = new VLCameraEngine(std::make_unique<SyntheticCameraBackend>(QList<CameraDevice>{
                                        {QStringLiteral("synthetic-camera"), QStringLiteral("合成摄像头"), {{QSize(640, 480), 30}}}}),
                                    &nk::media::MediaClock::system());
        CameraCaptureCalls::install(camera);
        CameraRenderCalls::install(VLCameraRender::sharedInstance());
        VideoRenderCalls::install(VLVideoRender::sharedInstance());
        DesktopShareRenderCalls::install(VLASStreamRender::sharedInstance());
        QNMeetingManager* manager = QNMeetingManager::sharedInstance();
        manager->invalidate();
        VLExtraInitParam param;
        manager->connectExtraInitParam(&param);
        manager->setBroadcastDelegate(broadcast);
        manager->setVideoDelegate(receiver);
        manager->setStreamDelegate(receiver);
        // An early return leaves me at 0. SetUp then fails each test with the relay's log, which
        // says more than a failed join would.
        if (!relay->started()) return;
        receiver->me = joinMeetingWithLaunchCode(manager, journal, relay->launchCode(QStringLiteral("观众")));
    }

    // The manager lets go of the session first, while its delegates still exist. The broadcast
    // delegate is deleted before the journal it was built on, and the relay goes last.
    static void TearDownTestSuite() {
        QNMeetingManager::sharedInstance()->invalidate();
        nk::resetAllForTests();
        delete camera;
        delete broadcast;
        delete journal;
        delete receiver;
        delete relay;
    }

    // The relay is checked before the join, since a relay that did not start also explains a
    // missing user ID. Each check prints the log that belongs to its own failure.
    void SetUp() override {
        ASSERT_TRUE(relay->started()) << relay->log().toStdString();
        ASSERT_NE(receiver->me, 0) << journal->entries().join('\n').toStdString();
    }

    // Each bot gets a launch code of its own, and --leave-after ends a bot that a failed test
    // leaves behind. For example, botArgs("camera", {"--camera"}) gives --launch-code, the code,
    // --leave-after, 30, --camera. A bot that shares must be given the Presenter standing, as the
    // default is Attendee.
    QStringList botArgs(const QString& name, QStringList extra,
                        nk::test::RelayProcess::Standing standing = nk::test::RelayProcess::Standing::Attendee) {
        return QStringList{QStringLiteral("--launch-code"), relay->launchCode(name, standing), QStringLiteral("--leave-after"),
                           QStringLiteral("30")} +
               extra;
    }
};

TEST_F(MediaEndToEnd, ABotsCameraArrivesAsItsColourBars) {
    // In this test the name camera means the bot; it hides the suite's own camera engine.
    BotProcess camera(botArgs(QStringLiteral("camera"), {QStringLiteral("--camera")}));
    const qint64 id = camera.joinedUserId();
    ASSERT_NE(id, 0);
    // Set before the display request, because the receiver drops frames of users it was not told
    // about.
    receiver->cameraOf = id;
    QNMeetingManager* manager = QNMeetingManager::sharedInstance();
    // The request is repeated until it succeeds, so the test does not depend on my engine knowing
    // the bot's video at the first try.
    ASSERT_TRUE(nk::test::waitFor([&] { return manager->displayVideo(id); }, 15000));
    ASSERT_TRUE(nk::test::waitFor([] { return receiver->cameraFrames >= 3; }, 15000));
    receiver->camera.save(artifactPath(QStringLiteral("media-e2e-camera.png")));
    EXPECT_EQ(receiver->camera.size(), QSize(640, 480));
    EXPECT_EQ(receiver->cameraFormat, 22u);
    EXPECT_TRUE(showsTheBars(receiver->camera, 3));

    // Another bot that displays the camera saves what it gets.
    QTemporaryDir saved;
    // The bot is declared after the directory it writes to, so it is destroyed first and the
    // directory outlives it.
    BotProcess watcher(botArgs(QStringLiteral("watcher"), {QStringLiteral("--display-video"), QString::number(id),
                                                           QStringLiteral("--save-frames"), saved.path()}));
    ASSERT_NE(watcher.joinedUserId(), 0);
    const QString path = saved.filePath(QStringLiteral("camera-%1.ppm").arg(id));
    ASSERT_TRUE(nk::test::waitFor([&] { return !readPpm(path).isNull(); }, 15000))
        << watcher.lines().join('\n').toStdString();
    const QImage ppm = readPpm(path);
    EXPECT_EQ(ppm.size(), QSize(640, 480));
    EXPECT_TRUE(showsTheBars(ppm, 8));
    // The manager is shared with the later tests, so the display is taken back here.
    manager->undisplayVideo(id);
}

TEST_F(MediaEndToEnd, ABotsDesktopShareArrivesAsOpaqueImages) {
    QTemporaryDir saved;
    // The watcher has joined before the presenter starts, so it is present from the beginning of
    // the share.
    BotProcess watcher(botArgs(QStringLiteral("watcher"), {QStringLiteral("--save-frames"), saved.path()}));
    ASSERT_NE(watcher.joinedUserId(), 0);
    BotProcess presenter(botArgs(QStringLiteral("presenter"), {QStringLiteral("--share-desktop")}, nk::test::RelayProcess::Standing::Presenter));
    ASSERT_NE(presenter.joinedUserId(), 0);
    ASSERT_TRUE(nk::test::waitFor([] { return receiver->shareFrames >= 2; }, 15000));
    receiver->share.save(artifactPath(QStringLiteral("media-e2e-desktop.png")));
    EXPECT_EQ(receiver->share.size(), QSize(320, 240));
    // RGB32 has no alpha channel, and pixel() reports its alpha as 255.
    EXPECT_EQ(receiver->share.format(), QImage::Format_RGB32);
    EXPECT_EQ(qAlpha(receiver->share.pixel(5, 5)), 255);
    // The synthetic desktop's gradient: blue grows to the right.
    EXPECT_GT(qBlue(receiver->share.pixel(300, 10)), qBlue(receiver->share.pixel(10, 10)) + 100);

    const QString path = saved.filePath(QStringLiteral("desktop.ppm"));
    ASSERT_TRUE(nk::test::waitFor([&] { return !readPpm(path).isNull(); }, 15000));
    EXPECT_EQ(readPpm(path).size(), QSize(320, 240));
}

TEST_F(MediaEndToEnd, MyCameraOpensWhenIAskAndReachesAnotherAsItsColourBars) {
    QTemporaryDir saved;
    // The watcher asks for my video before the camera is open, so the display request has to
    // survive until the pictures begin.
    BotProcess watcher(botArgs(QStringLiteral("watcher"), {QStringLiteral("--display-video"), QString::number(receiver->me),
                                                           QStringLiteral("--save-frames"), saved.path()}));
    ASSERT_NE(watcher.joinedUserId(), 0);
    QNMeetingManager* manager = QNMeetingManager::sharedInstance();
    nk::UserDefaults::standard().setString(QStringLiteral("save.video.width"), QStringLiteral("640"));
    nk::UserDefaults::standard().setString(QStringLiteral("save.video.height"), QStringLiteral("480"));
    // My own "open camera": the state center allows the start it asks for.
    camera->allowCaptureStart();
    ASSERT_TRUE(manager->activateCamera());
    // The sink exists while the camera is capturing: it is awaited here as the sign of the start,
    // and its absence at the end as the sign of the stop.
    ASSERT_TRUE(nk::test::waitFor([] { return camera->mSink() != nullptr; }, 15000));
    EXPECT_FALSE(camera->hasPendingCapture());
    ASSERT_TRUE(watcher.waitFor("OnVideoData4Render", {{"id", receiver->me}, {"width", 640}, {"height", 480}, {"format", 22}},
                                15000))
        << watcher.lines().join('\n').toStdString();
    const QString path = saved.filePath(QStringLiteral("camera-%1.ppm").arg(receiver->me));
    // This waits for the bars and not merely for a readable file, so an early picture that does
    // not show them yet is read again instead of failing the test.
    ASSERT_TRUE(nk::test::waitFor([&] { return showsTheBars(readPpm(path), 8); }, 15000));
    readPpm(path).save(artifactPath(QStringLiteral("media-e2e-my-camera.png")));
    manager->inactivateCamera();
    // Waits for the real stop, so that the next test finds the camera closed.
    ASSERT_TRUE(nk::test::waitFor([] { return camera->mSink() == nullptr; }, 15000));
}

// A start I did not ask for tells the meeting nothing while it waits: no
// open camera in my status, no picture. Declined, it stays so; accepted, the
// engine opens the camera and my pictures go out.
TEST_F(MediaEndToEnd, AStartIDidNotAskForShowsNothingUntilIAccept) {
    BotProcess watcher(botArgs(QStringLiteral("watcher"), {QStringLiteral("--display-video"), QString::number(receiver->me)}));
    ASSERT_NE(watcher.joinedUserId(), 0);
    QNMeetingManager* manager = QNMeetingManager::sharedInstance();
    // Each round ends with a room key of mine, which reaches the watcher after
    // whatever my engine said before it.
    int marks = 0;
    // Each call sends a new value, 1 and 2 in the declined round and 3 in the accepted one, so an
    // older mark in the watcher's lines cannot end a later wait.
    auto marked = [&] {
        ++marks;
        manager->setBroadcastInfo(QStringLiteral("media.mark"), marks);
        return watcher.waitFor("OnRoomData", {{"key", "media.mark"}, {"value", marks}}, 15000);
    };
    // Counts the updates about me whose status has bit 0x8 set. The && chain yields 0 or 1, so
    // each matching line adds one: a status of 0xA counts, because 0xA & 0x8 is not zero, and a
    // status of 0x2 does not.
    auto cameraOpenAt = [&] {
        int n = 0;
        for (const QString& line : watcher.lines()) {
            const nk::test::EventRecord record = nk::test::EventRecord::parse(line);
            n += record.event == QLatin1String("OnRoomUserUpdate") && record.args.value("id").toInteger() == receiver->me &&
                 (record.args.value("status").toInteger() & 0x8);
        }
        return n;
    };
    // The sum covers all that the watcher has printed since it started, so 0 means that it has
    // seen no sign of my camera in any round so far.
    auto cameraShown = [&] {
        return cameraOpenAt() + watcher.count("OnVideoJoin", {{"id", receiver->me}}) +
               watcher.count("OnVideoData4Render", {{"id", receiver->me}});
    };
    // The declined round must come first. The accepted one leaves lines that would keep
    // cameraShown above 0 for good.
    for (const bool accept : {false, true}) {
        ASSERT_TRUE(manager->activateCamera());  // no allowance: as a host's request would arrive
        ASSERT_TRUE(nk::test::waitFor([] { return camera->hasPendingCapture(); }, 15000)) << accept;
        // The condition is never true, so this lets half a second pass with the queue still
        // served, which gives a wrongly sent picture time to go out. The result is of no interest.
        nk::test::waitFor([] { return false; }, 500);
        ASSERT_TRUE(marked());
        EXPECT_EQ(cameraShown(), 0) << "while the start waits; " << watcher.lines().join('\n').toStdString();
        EXPECT_EQ(camera->mSink(), nullptr);
        if (!accept) {
            camera->declinePendingCapture();
            ASSERT_TRUE(marked());
            EXPECT_EQ(cameraShown(), 0) << "after the decline";
            EXPECT_FALSE(camera->hasPendingCapture());
            continue;
        }
        camera->acceptPendingCapture();
        // EXPECT and not ASSERT, so that the camera is closed below even when no picture arrived.
        EXPECT_TRUE(nk::test::waitFor([&] { return cameraOpenAt() > 0; }, 15000)) << watcher.lines().join('\n').toStdString();
        EXPECT_TRUE(watcher.waitFor("OnVideoData4Render", {{"id", receiver->me}}, 15000));
        manager->inactivateCamera();
        ASSERT_TRUE(nk::test::waitFor([] { return camera->mSink() == nullptr; }, 15000));
    }
}

TEST_F(MediaEndToEnd, IShareAWindowAndAnotherReceivesItsPicture) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
    QProcess probe;
    probe.start(QStringLiteral(NK_XPROBE_PATH), {});
    // The probe's first output line is the number of its window. toUInt gives 0 for text that is
    // not a decimal number, which the check below turns into a failure.
    ASSERT_TRUE(probe.waitForReadyRead(5000));
    const uint32_t window = probe.readLine().trimmed().toUInt();
    ASSERT_NE(window, 0u);
    QTemporaryDir saved;
    BotProcess watcher(botArgs(QStringLiteral("watcher"), {QStringLiteral("--save-frames"), saved.path()}));
    ASSERT_NE(watcher.joinedUserId(), 0);

    // Sharing is the presenter's: a host code's holder grants me the role.
    BotProcess host({QStringLiteral("--launch-code"), relay->launchCode(QStringLiteral("host"), nk::test::RelayProcess::Standing::Host),
                     QStringLiteral("--grant-presenter"), QString::number(receiver->me), QStringLiteral("--leave-after"), QStringLiteral("30")});
    // The grant has to be in force before the capture starts, so the test waits until the host
    // sees my role change.
    ASSERT_TRUE(host.waitFor("OnRoomUserUpdate", {{"id", receiver->me}, {"role", 2}})) << host.lines().join('\n').toStdString();
    QNMeetingCenter::sharedInstance()->setMyUserID(receiver->me);
    QNDesktopEngine desktop(std::make_unique<X11CaptureSource>());
    DesktopCaptureCalls::install(&desktop);
    ASSERT_TRUE(desktop.startCaptureASStreamWithWindow(window));
    ASSERT_TRUE(nk::test::waitFor([&] { return desktop.isBegin(); }, 15000));
    ASSERT_TRUE(watcher.waitFor("OnAsData", {{"width", 192}, {"height", 112}}, 15000))
        << watcher.lines().join('\n').toStdString();
    const QString path = saved.filePath(QStringLiteral("desktop.ppm"));
    ASSERT_TRUE(nk::test::waitFor([&] { return !readPpm(path).isNull(); }, 15000));
    const QImage picture = readPpm(path);
    picture.save(artifactPath(QStringLiteral("media-e2e-shared-window.png")));
    EXPECT_EQ(picture.size(), QSize(192, 112));
    // (96, 56) is the middle of the 192 x 112 picture. The limits accept a nearly pure red, as the
    // colour conversions on the way may shift each channel a little.
    const QRgb centre = picture.pixel(96, 56);
    EXPECT_GE(qRed(centre), 240);
    EXPECT_LE(qGreen(centre), 15);
    EXPECT_LE(qBlue(centre), 15);
    EXPECT_TRUE(desktop.stopCaptureASStream());
    // Stopping takes effect after the call returns, so the engine gets up to five seconds to end
    // before it is uninstalled.
    nk::test::waitFor([&] { return !desktop.isBegin(); }, 5000);
    // The installed pointer refers to a local object, so it is cleared before the scope ends. The
    // user ID given to the center is taken back for the same reason: both outlive this test.
    DesktopCaptureCalls::install(nullptr);
    QNMeetingCenter::sharedInstance()->setMyUserID(0);
    // Closing the probe's standard input is the one signal it gets before the wait for its exit.
    probe.closeWriteChannel();
    probe.waitForFinished(5000);
}

}  // namespace
