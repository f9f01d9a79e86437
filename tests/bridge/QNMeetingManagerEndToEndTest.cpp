// The bridge on the real engine library, against a netkorvel-meetingd on
// loopback and a netkorvel-bot in its own process.

#include "BotProcess.h"
#include "RecordingBroadcastDelegate.h"
#include "RelayProcess.h"
#include "TestSupport.h"
#include "bridge/CameraCaptureCalls.h"
#include "bridge/CameraRenderCalls.h"
#include "bridge/EngineLibrary.h"
#include "bridge/QNMeetingManager.h"
#include "bridge/VLExtraInitParam.h"
#include "platform/TestReset.h"
#include "platform/UserDefaults.h"

#include <QVariantMap>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Finds the first entry at or after `from` that starts with the prefix, or gives -1. `from` must
// not be negative, since it is used as an index straight away.
int indexOf(const QStringList& entries, const QString& prefix, int from = 0) {
    for (int i = from; i < entries.size(); ++i)
        if (entries[i].startsWith(prefix)) return i;
    return -1;
}

// The camera renderer as the media layer runs it: its own thread pushes each
// frame into the engine's frame input under the renderer's lock.
class PushingRenderer final : public CameraRenderCalls {
public:
    // Joins the thread before the members it uses are destroyed; destroying a std::thread that is
    // still joinable would end the process.
    ~PushingRenderer() { stop(); }
    std::atomic<int> accepted{0};

    std::recursive_mutex& lock() override { return m_lock; }
    void setDataSink(IVideoDataSink* sink) override { m_sink = sink; }
    IVideoDataSink* sink() {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        return m_sink;
    }
    void start() {
        // exchange() lets the first caller through and turns later ones away; assigning a new
        // thread over a running one would end the process.
        if (m_running.exchange(true)) return;
        m_thread = std::thread([this] {
            // YUYV 4:2:2 takes two bytes per pixel, so a frame of 320 by 240 is 153600 bytes.
            const std::vector<uint8_t> frame(320 * 240 * 2, 0x80);
            VideoParam param;
            param.width = 320;
            param.height = 240;
            param.format = LQ_VIDEO_FORMAT_YUYV422;
            while (m_running) {
                {
                    // Held over both the null check and the push, so whoever takes this lock to
                    // remove the sink waits for the current frame to finish, and the next turn
                    // sees the null.
                    std::lock_guard<std::recursive_mutex> guard(m_lock);
                    if (m_sink && m_sink->PushVideoData(&param, frame.data(), uint32_t(frame.size())) == 0) ++accepted;
                }
                // Outside the lock's scope, which gives a thread waiting to change the sink a
                // chance to take it.
                std::this_thread::yield();
            }
        });
    }
    void stop() {
        // The flag is cleared first, or join() would wait forever. A second call finds nothing
        // joinable and does nothing, so the destructor may follow an explicit stop.
        m_running = false;
        if (m_thread.joinable()) m_thread.join();
    }

private:
    std::recursive_mutex m_lock;
    IVideoDataSink* m_sink = nullptr;
    std::atomic<bool> m_running{false};
    std::thread m_thread;
};

// A single fake camera whose start sets the renderer's thread going. It keeps a reference, so the
// renderer must be declared before it and outlive it.
class OneCamera final : public CameraCaptureCalls {
public:
    explicit OneCamera(PushingRenderer& renderer) : m_renderer(renderer) {}
    int stops = 0;
    int numberOfCaptureDevices() override { return 1; }
    QStringList getCameraDeviceList() override { return {QStringLiteral("cam-1")}; }
    QVariantList getCurrentCameraInfos() override { return {QVariantMap{{QStringLiteral("uniqueName"), QStringLiteral("cam-1")}}}; }
    // The comma runs start() and then yields true; the device and the three numbers are ignored.
    bool startCameraCapture(const QString&, int32_t, int32_t, int32_t) override { return m_renderer.start(), true; }
    // Counts and nothing more: the renderer's thread keeps pushing after the camera has closed,
    // which is what the second test needs.
    void stopCameraCapture() override { ++stops; }

private:
    PushingRenderer& m_renderer;
};

}  // namespace

TEST(QNMeetingManagerEndToEnd, ConnectsJoinsSeesTheBotReceivesRoomDataAndLeaves) {
    // Selects the linked engine library, so the calls below do real work against the relay.
    EngineLibrary::install(EngineLibrary::linked());
    nk::resetAllForTests();
    nk::test::RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();

    Journal journal;
    RecordingBroadcastDelegate delegate(&journal);
    QNMeetingManager* manager = QNMeetingManager::sharedInstance();
    manager->invalidate();
    VLExtraInitParam param;
    param.videoMaxWidth = 640;
    param.videoMaxHeight = 480;
    // Settings and delegate are in place before the connection starts, so the engine has its
    // limits and no result can arrive without a listener.
    manager->connectExtraInitParam(&param);
    manager->setBroadcastDelegate(&delegate);

    // The user code after the "-" never reaches the engine.
    const QString code = relay.launchCode(QStringLiteral("客户端"));
    ASSERT_FALSE(code.isEmpty());
    ASSERT_TRUE(manager->connectBroadcastWithLaunchCode(code + QStringLiteral("-5e1f")));
    // Searches the whole journal, not just new entries, for up to 15 seconds; a prefix that was
    // already recorded counts at once.
    auto arrived = [&](const QString& prefix) {
        return nk::test::waitFor([&] { return indexOf(journal.entries(), prefix) >= 0; }, 15000);
    };
    ASSERT_TRUE(arrived("connectResult(")) << journal.entries().join('\n').toStdString();
    // Exactly one result with code 0; the prefix wait above would also have accepted a failure or
    // a repeated answer.
    ASSERT_EQ(journal.matching("connectResult("), QStringList{"connectResult(0)"});

    ASSERT_TRUE(manager->join());
    ASSERT_TRUE(arrived("joinResult(0, ")) << journal.entries().join('\n').toStdString();
    // The engine handed over my id, which the diagnosis report keeps.
    EXPECT_FALSE(nk::UserDefaults::standard().stringForKey("MyID").isEmpty());

    // Started only after the manager has joined, so the bot is announced as a newcomer. The room
    // data it sets must come back through the delegate as info(mute.all, 1).
    nk::test::BotProcess bot({QStringLiteral("--launch-code"),
                              relay.launchCode(QStringLiteral("bot"), nk::test::RelayProcess::Standing::Host),
                              QStringLiteral("--set-data"),
                              QStringLiteral("mute.all=1"), QStringLiteral("--leave-after"), QStringLiteral("30")});
    ASSERT_TRUE(arrived("otherUser(")) << journal.entries().join('\n').toStdString();
    ASSERT_TRUE(nk::test::waitFor([&] { return indexOf(journal.entries(), "info(mute.all, 1)") >= 0; }, 15000))
        << journal.entries().join('\n').toStdString() << "\n" << bot.lines().join('\n').toStdString();

    ASSERT_TRUE(manager->leaveAndShouldTerminateBroadcast(false));
    ASSERT_TRUE(arrived("selfLeave(")) << journal.entries().join('\n').toStdString();

    const QStringList entries = journal.entries();
    const int connected = indexOf(entries, "connectResult(0)");
    const int joined = indexOf(entries, "joinResult(0, ");
    const int botJoined = indexOf(entries, "otherUser(", joined);
    // Other users may be announced too, so the loop below walks on to the first entry that names
    // the bot. If there is none it ends at -1 and the order check fails.
    int botEntry = botJoined;
    while (botEntry >= 0 && !entries[botEntry].contains(" bot role ")) botEntry = indexOf(entries, "otherUser(", botEntry + 1);
    const int data = indexOf(entries, "info(mute.all, 1)");
    const int left = indexOf(entries, "selfLeave(0)");
    // Strictly rising positions from 0 up also prove that each entry exists, since a missing one
    // is -1 and breaks the chain.
    EXPECT_TRUE(connected >= 0 && connected < joined && joined < botEntry && botEntry < data && data < left)
        << entries.join('\n').toStdString();
    EXPECT_EQ(delegate.lastManager, manager);

    // Leaving keeps the engine; invalidate releases it.
    EXPECT_NE(manager->routine(), nullptr);
    manager->invalidate();
    EXPECT_EQ(manager->routine(), nullptr);
    bot.terminate();
    nk::resetAllForTests();
}

// Before the engine goes, the renderer stops feeding its frame input and the
// camera closes: a renderer still pushing finds no sink.
TEST(QNMeetingManagerEndToEnd, InvalidateStopsTheCameraAndNoFrameReachesTheReleasedEngine) {
    EngineLibrary::install(EngineLibrary::linked());
    nk::resetAllForTests();
    nk::test::RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    PushingRenderer renderer;
    OneCamera camera(renderer);
    CameraRenderCalls::install(&renderer);
    CameraCaptureCalls::install(&camera);

    Journal journal;
    RecordingBroadcastDelegate delegate(&journal);
    QNMeetingManager* manager = QNMeetingManager::sharedInstance();
    manager->setBroadcastDelegate(&delegate);
    ASSERT_TRUE(manager->connectBroadcastWithLaunchCode(relay.launchCode(QStringLiteral("客户端"))));
    ASSERT_TRUE(nk::test::waitFor([&] { return indexOf(journal.entries(), "connectResult(0)") >= 0; }, 15000));
    ASSERT_TRUE(manager->join());
    ASSERT_TRUE(nk::test::waitFor([&] { return indexOf(journal.entries(), "joinResult(0, ") >= 0; }, 15000));

    ASSERT_TRUE(manager->activateCamera());
    // More than three accepted frames show that the renderer is feeding the real engine at the
    // moment invalidate() is called.
    ASSERT_TRUE(nk::test::waitFor([&] { return renderer.accepted.load() > 3; }, 15000)) << journal.entries().join('\n').toStdString();
    manager->invalidate();
    // sink() reads under the renderer's lock, so a push that was under way has ended and later
    // turns find null.
    EXPECT_EQ(renderer.sink(), nullptr);
    EXPECT_EQ(camera.stops, 1);
    EXPECT_EQ(manager->routine(), nullptr);
    // The renderer's thread goes on for a while with no engine behind it.
    nk::test::waitFor([] { return false; }, 100);
    // Ends the thread before the shared state is reset and the local objects go.
    renderer.stop();

    nk::resetAllForTests();
}
