// The video family: participant records converted before the observer and
// the delegate, frames to the renderer, and the engine's capture requests
// choosing the camera and arming the camera renderer.

#include "FamilyHost.h"
#include "Journal.h"

#include "bridge/BridgeVideoDefaultsKeys.h"
#include "bridge/CameraCaptureCalls.h"
#include "bridge/CameraRenderCalls.h"
#include "bridge/IVideoEventOSX.h"
#include "bridge/VideoRenderCalls.h"
#include "platform/TestReset.h"
#include "platform/UserDefaults.h"
#include "records/VLUserInfo.h"
#include "TestSupport.h"

#include <QVariantMap>
#include <gtest/gtest.h>
#include <thread>

namespace {

namespace keys = nk::bridgekeys;

// Stands in for the platform's camera access. The count and the device list are set separately, so
// a test can report 3 cameras while listing none. Starts and stops go to the shared journal, which
// lets their order be compared with delegate, observer and renderer lines.
class FakeCameras final : public CameraCaptureCalls {
public:
    explicit FakeCameras(Journal* journal) : m_journal(journal) {}
    int systemCount = 0;
    QStringList devices;

    int numberOfCaptureDevices() override { return systemCount; }
    QStringList getCameraDeviceList() override { return devices; }
    // With devices usb-1 and usb-2 this yields three entries: two maps and then a plain string.
    // The string is added only when there are devices, so an empty camera list stays truly empty.
    QVariantList getCurrentCameraInfos() override {
        QVariantList infos;
        for (const QString& d : devices) infos << QVariantMap{{"uniqueName", d}, {"localizedName", "cam " + d}};
        if (!devices.isEmpty()) infos << QVariant(QStringLiteral("not a dictionary"));  // skipped
        return infos;
    }
    // Journals the request before answering, so a start that is turned down still leaves its line
    // with the chosen camera and size.
    bool startCameraCapture(const QString& uniqueName, int32_t width, int32_t height, int32_t fps) override {
        m_journal->add(QStringLiteral("camera:start(%1, %2, %3, %4)").arg(uniqueName).arg(width).arg(height).arg(fps));
        return starts;
    }
    bool starts = true;
    void stopCameraCapture() override { m_journal->add(QStringLiteral("camera:stop()")); }

private:
    Journal* m_journal;
};

// Holds the camera renderer's state as plain fields. The starting values differ from what a start
// or stop writes, so a setter that was never called shows up in the assertions.
class FakeCameraRender final : public CameraRenderCalls {
public:
    explicit FakeCameraRender(Journal* journal) : m_journal(journal) {}
    // A non-null dummy address that is compared but never dereferenced; a sink that ends up null
    // must therefore have been set to null.
    IVideoDataSink* sink = reinterpret_cast<IVideoDataSink*>(0x1);
    bool isStart = false;
    // Both start at 99 so that the zeros expected after a start prove that they were written.
    uint64_t timePrev = 99, closeSendCount = 99;

    std::recursive_mutex& lock() override { return m_lock; }
    void setDataSink(IVideoDataSink* value) override {
        // Another thread must find the lock taken while the sink changes.
        std::thread([this] {
            // The probe needs its own thread: the mutex is recursive, so try_lock on the thread
            // that already holds it would succeed and say nothing. The join finishes the probe
            // before the sink changes.
            const bool free = m_lock.try_lock();
            if (free) m_lock.unlock();
            writtenUnderLock = !free;
        }).join();
        sink = value;
    }
    // Describes only the latest setDataSink call, since each call overwrites it.
    bool writtenUnderLock = false;
    void setIsStart(bool value) override { isStart = value; }
    void setTimePrev(uint64_t value) override { timePrev = value; }
    // The journal line is written here rather than in setIsStart, and prints the flag as it stands
    // at this moment. "render:armed(1)" therefore also shows that setIsStart(true) came before
    // this call.
    void setCloseSendCount(uint64_t value) override {
        closeSendCount = value;
        m_journal->add(QStringLiteral("render:armed(%1)").arg(isStart));
    }

private:
    std::recursive_mutex m_lock;
    Journal* m_journal;
};

// Journals the user, size and byte length of a frame. The pixel pointer is not read, so tests may
// pass any buffer.
class FakeVideoRender final : public VideoRenderCalls {
public:
    explicit FakeVideoRender(Journal* journal) : m_journal(journal) {}
    void OnVideoData4Render(int64_t userId, int32_t width, int32_t height, uint32_t, float, const uint8_t*,
                            int32_t length) override {
        m_journal->add(QStringLiteral("renderer:frame(%1, %2x%3, %4)").arg(userId).arg(width).arg(height).arg(length));
    }

private:
    Journal* m_journal;
};

class RecordingVideoDelegate final : public VLBroadcastVideoDelegate {
public:
    explicit RecordingVideoDelegate(Journal* journal) : m_journal(journal) {}
    // Left empty, the delegate gives no opinion and the start goes ahead; false refuses it.
    std::optional<bool> startAnswer;

    void didUserJoinVideo(QNMeetingManager*, const User& user) override {
        m_journal->add(QStringLiteral("delegate:didUserJoinVideo(%1 %2)").arg(user->userID()).arg(user->userName()));
    }
    // A null user is journaled as -1, which keeps an activity event without a participant record
    // visible instead of crashing the fake.
    void didSetVideoActive(QNMeetingManager*, const User& user, bool active) override {
        m_journal->add(QStringLiteral("delegate:didSetVideoActive(%1, %2)").arg(user ? user->userID() : -1).arg(active));
    }
    void didVideoSyncDisplayUsers(QNMeetingManager*, bool sync, const QStringList& users) override {
        m_journal->add(QStringLiteral("delegate:didVideoSyncDisplayUsers(%1, [%2])").arg(sync).arg(users.join(',')));
    }
    std::optional<bool> didStartCaptureVideo(QNMeetingManager*) override {
        m_journal->add(QStringLiteral("delegate:didStartCaptureVideo()"));
        return startAnswer;
    }

private:
    Journal* m_journal;
};

// Receives the engine's own UserInfo, where the delegate gets a converted User. The word "engine"
// in the join line keeps the two apart in the journal.
class RecordingVideoObserver final : public VideoDelegate {
public:
    explicit RecordingVideoObserver(Journal* journal) : m_journal(journal) {}
    void OnVideoJoin(const UserInfo* user) override {
        m_journal->add(QStringLiteral("observer:OnVideoJoin(engine %1)").arg(user->userID));
    }
    void OnVideoData4Render(int64_t userId, int32_t, int32_t, uint32_t, float, const uint8_t*, int32_t) override {
        m_journal->add(QStringLiteral("observer:OnVideoData4Render(%1)").arg(userId));
    }
    bool OnVideoStartCaptureVideo(IVideoDataSink*, const std::string& name, int32_t, int32_t, int32_t) override {
        m_journal->add(QStringLiteral("observer:OnVideoStartCaptureVideo(%1)").arg(QString::fromStdString(name)));
        return false;  // ignored
    }
    // Answers false although the tests expect the sink's stop to return true, so the observer's
    // answer must not decide the result.
    bool OnVideoStopCaptureVideo() override {
        m_journal->add(QStringLiteral("observer:OnVideoStopCaptureVideo()"));
        return false;
    }

private:
    Journal* m_journal;
};

// Member order matters: the journal is built before the fakes that keep its address, and the host
// before the sink that points to it. Destruction runs the other way round.
class VideoFamilyTest : public ::testing::Test {
protected:
    FakeRoutine engine;
    FamilyHost host;
    Journal journal;
    RecordingVideoDelegate delegate{&journal};
    FakeCameras cameras{&journal};
    FakeCameraRender render{&journal};
    FakeVideoRender renderer{&journal};
    IVideoEventOSX sink{&host};
    // An arbitrary address used only for identity checks; nothing here may dereference it.
    IVideoDataSink* engineInput = reinterpret_cast<IVideoDataSink*>(0x5151);

    void SetUp() override {
        host.engine = &engine;
        host.video = &delegate;
        host.videoObserver = std::make_shared<RecordingVideoObserver>(&journal);
        CameraCaptureCalls::install(&cameras);
        CameraRenderCalls::install(&render);
        VideoRenderCalls::install(&renderer);
        // The tests read these keys back and treat an empty value as "not written", so values left
        // by an earlier test would give false results.
        for (const char* key : {keys::kSaveVideoUniqueName, keys::kStartCaptureVideoWidth, keys::kStartCaptureVideoHeight})
            nk::UserDefaults::standard().remove(key);
    }
    void TearDown() override {
        // GoogleTest destroys the fixture only after TearDown, so the installed fakes still exist
        // while the reset runs.
        nk::resetAllForTests();
    }
    QString saved(const char* key) { return nk::UserDefaults::standard().stringForKey(key); }
};

TEST_F(VideoFamilyTest, ParticipantEventsConvertTheRecordAndTheObserverGetsTheEngineOne) {
    UserInfo user;
    // Too large for 32 bits, so a narrowing step anywhere between the sink and the journal would
    // change the printed id.
    user.userID = 7000000000LL;
    user.userName = "小明";
    sink.OnVideoJoin(&user);
    // The null record must still reach the delegate, with the active flag intact.
    sink.OnVideoActived(nullptr, 1);
    sink.OnVideoSyncDisplay(1, {3, -4, 7000000000LL});
    sink.OnVideoSyncDisplay(0, {});
    EXPECT_EQ(lines(journal), lines({
                                  "observer:OnVideoJoin(engine 7000000000)",
                                  "delegate:didUserJoinVideo(7000000000 小明)",
                                  "delegate:didSetVideoActive(-1, 1)",
                                  "delegate:didVideoSyncDisplayUsers(1, [3,-4,7000000000])",
                                  "delegate:didVideoSyncDisplayUsers(0, [])",
                              }));
}

TEST_F(VideoFamilyTest, AReceivedFrameGoesToTheObserverAndThenAlwaysToTheRenderer) {
    const uint8_t bytes[8] = {};
    sink.OnVideoData4Render(5, 2, 2, 22, 1.0f, bytes, 8);
    // With delegate and observer both gone, the second frame must still arrive at the renderer,
    // and without an observer line.
    host.video = nullptr;
    host.videoObserver.reset();
    sink.OnVideoData4Render(6, 2, 2, 22, 1.0f, bytes, 8);
    EXPECT_EQ(lines(journal), lines({"observer:OnVideoData4Render(5)", "renderer:frame(5, 2x2, 8)",
                                     "renderer:frame(6, 2x2, 8)"}));
}

TEST_F(VideoFamilyTest, TheEngineIsToldOfOneCameraAtMostAndGetsUniqueIdsAsBothNames) {
    nk::test::LogCapture log;
    cameras.systemCount = 3;
    // Three cameras are reported to the engine as 1, while the log keeps the real count.
    EXPECT_EQ(sink.OnVideoNumberOfCaptureDevices(), 1);
    EXPECT_TRUE(log.contains("OnVideoNumberOfCaptureDevices 3"));
    cameras.systemCount = 0;
    EXPECT_EQ(sink.OnVideoNumberOfCaptureDevices(), 0);

    cameras.devices = {"usb-1", "usb-2"};
    // Filled beforehand so that the checks show both strings being overwritten, and emptied when
    // no device is found.
    std::string shortName = "x", uniqueName = "y";
    struct Case {
        int32_t index;
        const char* expected;
    };
    // Indexes outside the list, 5 and -1, fall back to the first camera; 1 is valid and picks the
    // second.
    for (const Case& c : {Case{5, "usb-1"}, Case{-1, "usb-1"}, Case{1, "usb-2"}}) {
        EXPECT_TRUE(sink.OnVideoGetDevice(c.index, shortName, uniqueName));
        EXPECT_EQ(shortName, c.expected);
        EXPECT_EQ(uniqueName, c.expected);
    }
    cameras.devices.clear();
    EXPECT_FALSE(sink.OnVideoGetDevice(0, shortName, uniqueName));
    EXPECT_TRUE(shortName.empty() && uniqueName.empty());

    IVideoEventOSX orphan(nullptr);
    EXPECT_EQ(orphan.OnVideoNumberOfCaptureDevices(), 0);
    EXPECT_FALSE(orphan.OnVideoStartCaptureVideo(engineInput, "", 640, 480, 15));
}

TEST_F(VideoFamilyTest, ACaptureStartChoosesTheCameraArmsTheRendererAndSavesTheSize) {
    cameras.devices = {"usb-1", "usb-2"};
    // The saved name matches no attached device, so the start falls back to usb-1 and writes that
    // name back. The name passed by the engine reaches the observer but does not steer the choice.
    nk::UserDefaults::standard().setString(keys::kSaveVideoUniqueName, "unplugged");
    EXPECT_TRUE(sink.OnVideoStartCaptureVideo(engineInput, "engine-choice", 640, 480, 15));
    EXPECT_EQ(lines(journal), lines({
                                  "delegate:didStartCaptureVideo()",
                                  "observer:OnVideoStartCaptureVideo(engine-choice)",
                                  "render:armed(1)",
                                  "camera:start(usb-1, 640, 480, 15)",
                              }));
    EXPECT_EQ(render.sink, engineInput);
    // The sink has to change under the renderer's lock.
    EXPECT_TRUE(render.writtenUnderLock);
    EXPECT_EQ(render.timePrev, 0u);
    EXPECT_EQ(render.closeSendCount, 0u);
    EXPECT_EQ(saved(keys::kSaveVideoUniqueName), "usb-1");
    EXPECT_EQ(saved(keys::kStartCaptureVideoWidth), "640");
    EXPECT_EQ(saved(keys::kStartCaptureVideoHeight), "480");

    // A saved camera that is still attached stays the choice.
    nk::UserDefaults::standard().setString(keys::kSaveVideoUniqueName, "usb-2");
    // Drops the first start's lines, so the comparison sees only the second camera start.
    journal.clear();
    EXPECT_TRUE(sink.OnVideoStartCaptureVideo(engineInput, "", 320, 240, 10));
    EXPECT_EQ(journal.matching("camera:"), QStringList{"camera:start(usb-2, 320, 240, 10)"});
}

TEST_F(VideoFamilyTest, ARefusingDelegateStopsTheStartBeforeAnythingChanges) {
    cameras.devices = {"usb-1"};
    delegate.startAnswer = false;
    EXPECT_FALSE(sink.OnVideoStartCaptureVideo(engineInput, "", 640, 480, 15));
    // The delegate is asked first. Its refusal leaves no observer, renderer or camera line, and
    // the size is not saved.
    EXPECT_EQ(lines(journal), lines({"delegate:didStartCaptureVideo()"}));
    EXPECT_FALSE(render.isStart);
    EXPECT_TRUE(saved(keys::kStartCaptureVideoWidth).isEmpty());
}

TEST_F(VideoFamilyTest, WithoutACameraTheStartFailsButTheRendererStaysArmedUntilStop) {
    // No devices are listed, so the saved name cannot be matched and is cleared. The start fails
    // without a camera call, yet the flag and sink stay set until the stop below.
    nk::UserDefaults::standard().setString(keys::kSaveVideoUniqueName, "gone");
    EXPECT_FALSE(sink.OnVideoStartCaptureVideo(engineInput, "", 640, 480, 15));
    EXPECT_TRUE(render.isStart);
    EXPECT_EQ(render.sink, engineInput);
    EXPECT_TRUE(saved(keys::kSaveVideoUniqueName).isEmpty());
    EXPECT_TRUE(saved(keys::kStartCaptureVideoWidth).isEmpty());
    EXPECT_TRUE(journal.matching("camera:").isEmpty());

    journal.clear();
    EXPECT_TRUE(sink.OnVideoStopCaptureVideo());
    // A second stop is not short-circuited: it succeeds again and repeats the same three steps,
    // renderer first, then camera, then observer.
    EXPECT_TRUE(sink.OnVideoStopCaptureVideo());
    EXPECT_EQ(render.sink, nullptr);
    EXPECT_FALSE(render.isStart);
    EXPECT_EQ(lines(journal), lines({"render:armed(0)", "camera:stop()", "observer:OnVideoStopCaptureVideo()",
                                     "render:armed(0)", "camera:stop()", "observer:OnVideoStopCaptureVideo()"}));
}

// A start the camera holds for my consent is refused to the engine,
// and the renderer feeds the engine's input nothing meanwhile.
TEST_F(VideoFamilyTest, AStartThatWaitsIsRefusedToTheEngineWithTheRendererDisarmed) {
    cameras.devices = {"usb-1"};
    // Here a camera is found but its start answers false. Unlike the case with no camera, the
    // renderer must end up disarmed and without a sink.
    cameras.starts = false;
    EXPECT_FALSE(sink.OnVideoStartCaptureVideo(engineInput, "", 640, 480, 15));
    EXPECT_EQ(journal.matching("camera:"), QStringList{"camera:start(usb-1, 640, 480, 15)"});
    // Only the last renderer line is compared, which leaves room for an arming line before the
    // camera was tried.
    EXPECT_EQ(journal.matching("render:").last(), "render:armed(0)");
    EXPECT_EQ(render.sink, nullptr);
    EXPECT_FALSE(render.isStart);
}

TEST_F(VideoFamilyTest, WrappersAndObjectLevelOperations) {
    int32_t w = 1, h = 2, fps = 3, qp = 4;
    // Writes the width alone, as an engine filling an out-parameter would; w changing from 1 to
    // 640 shows that the caller's pointer was passed through.
    engine.onVideoGetParam = [](int64_t, int32_t* width, int32_t*, int32_t*, int32_t*) { *width = 640; };
    EXPECT_TRUE(host.VideoGetParam(9, &w, &h, &fps, &qp));
    EXPECT_EQ(w, 640);
    EXPECT_TRUE(host.setVideo(9, true));
    EXPECT_TRUE(host.displayVideo(9));
    // Pointers are recorded as "ptr" because their addresses differ between runs.
    EXPECT_EQ(engine.texts(), (std::vector<std::string>{"VideoGetParam(9, ptr, ptr, ptr, ptr)", "VideoActive(9, true)",
                                                      "VideoDisplayVideo(9)"}));
    host.engine = nullptr;
    // Put back to 1 so that the next check shows a call without an engine leaving the
    // out-parameter untouched.
    w = 1;
    EXPECT_FALSE(host.VideoGetParam(9, &w, &h, &fps, &qp));
    EXPECT_EQ(w, 1);
    nk::test::LogCapture log;
    EXPECT_FALSE(host.undisplayVideo(9));
    EXPECT_TRUE(log.contains("userID: 9"));
    EXPECT_TRUE(log.contains("mRoutine is nil"));
}

}  // namespace
