// Video and desktop-share events on the recording engine, with a recording
// main view controller: the routing of joins, quits and shares, and frames
// reaching the view as the very objects the renderer made.

#include "DispatchTest.h"
#include "RecordingMeetingViewController.h"
#include "TestSupport.h"
#include "center/QNCoreUtility.h"
#include "dispatch/QNNotificationNames.h"
#include "media/VLVideoFrame.h"
#include "media/VLVideoFrameRGB.h"
#include "records/VLUserInfo.h"

#include <QImage>
#include <QThread>

namespace {

// The reserved stream ID, used below as the source of a frame while another stream is current.
constexpr qint64 kLod = QNMeetingDelegate::kLodStreamUserID;

// The role, not the ID, sends a join down the LOD path: 900 counts as a LOD stream only because
// lod is true.
std::shared_ptr<VLUserInfo> user(qint64 id, bool lod = false) {
    auto info = std::make_shared<VLUserInfo>();
    info->setUserID(id);
    if (lod) info->setRole(VLUserInfo::kRoleLodUser);
    return info;
}

}  // namespace

// The tests call the dispatch's event methods directly, as the manager would, and drain the queue
// to let the deferred part run. The outcome is then compared in three places: the display requests
// that reached the fake engine, the calls the recording view controller wrote to the journal, and
// the lists and active IDs in the state center.
class VideoShareTest : public DispatchTest {
protected:
    void SetUp() override {
        DispatchTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // connection.
        ASSERT_TRUE(manager->connectBroadcastWithLaunchCode("abc"));
        center->setBroadcastManager(manager);
        view = RecordingMeetingViewController::install(&journal);
    }
    void TearDown() override {
        // The base goes first while the recorder is still installed, so a call to the view during
        // its teardown still finds one.
        DispatchTest::TearDown();
        RecordingMeetingViewController::uninstall();
    }
    // The display requests the engine got and the view's calls, in order.
    QStringList routing() {
        // Read from the engine and not from the journal, so journal.clear() does not shorten it:
        // the list grows over the whole test. rfind(text, 0) == 0 tests for a prefix.
        QStringList out;
        for (const std::string& call : FakeEngine::current()->texts("Video"))
            if (call.rfind("VideoDisplayVideo", 0) == 0 || call.rfind("VideoUndisplayVideo", 0) == 0)
                out << QString::fromStdString(call);
        return out;
    }
    QStringList viewCalls() { return journal.matching("view."); }

    RecordingMeetingViewController* view = nullptr;
};

TEST_F(VideoShareTest, OrdinaryAndLodJoinsAndQuitsKeepTheirListsApart) {
    // Makes 5 the active user, so that the quit of 6 and the quit of 5 have different effects.
    center->setActiveVideoUserID(5);
    dispatch->didUserJoinVideo(manager, user(5));
    dispatch->didUserJoinVideo(manager, user(6));
    dispatch->didUserJoinVideo(manager, user(900, true));
    dispatch->didUserJoinVideo(manager, user(901, true));  // replaces 900
    drain();
    EXPECT_EQ(center->activeVideoUserList().keys(), (QStringList{"5", "6"}));
    // The replaced stream stays in the list until it quits; only the current ID moves on to 901.
    EXPECT_EQ(center->activeLodVideoUserList().keys(), (QStringList{"900", "901"}));
    EXPECT_EQ(center->activeLodVideoUserID(), 901);
    // Of the four joins only the replacement reaches the engine, and a join by itself asks for no
    // display.
    EXPECT_EQ(routing(), (QStringList{"VideoUndisplayVideo(900)"}));

    dispatch->didUserQuitVideo(manager, 6);    // not the active one
    // A quit always undisplays its own stream, so 900 appears a second time in the routing below,
    // but the active IDs stay as they were.
    dispatch->didUserQuitVideo(manager, 900);  // a stream that is not current
    drain();
    EXPECT_EQ(center->activeVideoUserID(), 5);
    EXPECT_EQ(center->activeLodVideoUserID(), 901);
    dispatch->didUserQuitVideo(manager, 5);
    dispatch->didUserQuitVideo(manager, 901);
    drain();
    EXPECT_EQ(center->activeVideoUserID(), 0);
    EXPECT_EQ(center->activeLodVideoUserID(), 0);
    EXPECT_TRUE(center->activeVideoUserList().isEmpty());
    EXPECT_TRUE(center->activeLodVideoUserList().isEmpty());
    EXPECT_EQ(routing(), (QStringList{"VideoUndisplayVideo(900)", "VideoUndisplayVideo(6)", "VideoUndisplayVideo(900)",
                                      "VideoUndisplayVideo(5)", "VideoUndisplayVideo(901)"}));
    // The prefix leaves out the play-mode calls, whose time of arrival is not fixed.
    const QStringList calls = journal.matching("view.did");
    EXPECT_EQ(calls, (QStringList{"view.didUserJoinVideo(5)", "view.didUserJoinVideo(6)",
                                  "view.didUserJoinLodVideo(900)", "view.didUserJoinLodVideo(901)",
                                  "view.didUserQuitVideo(6)", "view.didUserQuitLodVideo(900)",
                                  "view.didUserQuitVideo(5)", "view.didUserQuitLodVideo(901)"}))
        << lines(calls);
}

TEST_F(VideoShareTest, EveryJoinAndQuitReappliesThePlayModeLater) {
    dispatch->didUserJoinVideo(manager, user(5));
    dispatch->didUserQuitVideo(manager, 5);
    drain();
    // Both are deferred past the closures' turn and both run.
    EXPECT_TRUE(journal.matching("view.resetVideoItemPlayMode").isEmpty());
    // One call for the join and one for the quit: the two are not merged into one.
    EXPECT_TRUE(nk::test::waitFor([this] { return journal.matching("view.resetVideoItemPlayMode").size() == 2; }));
}

TEST_F(VideoShareTest, FramesReachTheViewAsTheRenderersObjects) {
    dispatch->didUserJoinVideo(manager, user(5));
    dispatch->didUserJoinVideo(manager, user(900, true));
    dispatch->didUserJoinVideo(manager, user(901, true));
    drain();
    journal.clear();
    struct Case {
        qint64 userID;
        QString expected;  // empty: dropped
    };
    // An ordinary ID is passed on even when it never joined, as 77 shows. For LOD streams the
    // dispatch itself lets through only the current one, 901.
    const Case cases[] = {
        {5, "view.didRenderVideo(5)"},        {77, "view.didRenderVideo(77)"},  // no tile: the view drops it
        {901, "view.didRenderLodVideo(901)"}, {900, ""},                         // a replaced stream
        {kLod, ""},                                                               // reserved id, another current
    };
    for (const Case& c : cases) {
        journal.clear();
        view->yuv.clear();
        auto frame = std::make_shared<VLVideoFrame>();
        // Called on the test's own thread, the frame reaches the view before the call returns, so
        // no drain is needed.
        dispatch->userIDRenderVideoFrame(manager, c.userID, frame);
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(viewCalls().isEmpty()) << c.userID;
        } else {
            EXPECT_EQ(viewCalls(), QStringList{c.expected});
            ASSERT_EQ(view->yuv.size(), 1u);
            // The same address, so the frame was handed on and not copied.
            EXPECT_EQ(view->yuv.front().get(), frame.get());
        }
    }
    journal.clear();
    auto rgb = std::make_shared<VLVideoFrameRGB>();
    dispatch->userIDRenderVideoFrameRGB(manager, 901, rgb);
    EXPECT_EQ(viewCalls(), QStringList{"view.didRenderLodVideoRGB(901)"});
    ASSERT_EQ(view->rgb.size(), 1u);
    EXPECT_EQ(view->rgb.front().get(), rgb.get());
}

TEST_F(VideoShareTest, AFrameFromAnotherThreadIsHeldUntilItsHandOver) {
    // A weak pointer does not keep the frame alive, so expired() tells whether anyone else still
    // does.
    std::weak_ptr<VLVideoFrame> watch;
    QThread* worker = QThread::create([this, &watch] {
        // The worker's own reference ends with this lambda; after that only the queued call can
        // hold the frame.
        auto frame = std::make_shared<VLVideoFrame>();
        watch = frame;
        dispatch->userIDRenderVideoFrame(manager, 5, frame);
    });
    worker->start();
    // The wait blocks this thread without running its events, so the hand-over cannot take place
    // before the checks that follow.
    worker->wait();
    delete worker;
    EXPECT_FALSE(watch.expired());  // the queued hand-over keeps it
    EXPECT_TRUE(viewCalls().isEmpty());
    drain();
    EXPECT_EQ(viewCalls(), QStringList{"view.didRenderVideo(5)"});
    ASSERT_EQ(view->yuv.size(), 1u);
    EXPECT_EQ(view->yuv.front().get(), watch.lock().get());
}

TEST_F(VideoShareTest, ShareBAfterShareAUndisplaysAThenDisplaysB) {
    record(QString::fromLatin1(QNNotificationName::didActivateDesktopShare));
    record(QString::fromLatin1(QNNotificationName::didInactivateDesktopShare));
    dispatch->didActivateDesktopShare(manager, 10);
    dispatch->didActivateDesktopShare(manager, 11);
    // The same user again is not ignored: 11 is undisplayed and displayed once more.
    dispatch->didActivateDesktopShare(manager, 11);
    drain();
    EXPECT_EQ(routing(), (QStringList{"VideoDisplayVideo(10)", "VideoUndisplayVideo(10)", "VideoDisplayVideo(11)",
                                      "VideoUndisplayVideo(11)", "VideoDisplayVideo(11)"}));
    EXPECT_EQ(center->activeDesktopShareUserID(), 11);

    // The pixels are never set, as only the address of the buffer is compared. Being const, the
    // image is not detached by reading it.
    const QImage image(4, 4, QImage::Format_RGBA8888);
    auto yuv = std::make_shared<VLVideoFrame>();
    auto rgb = std::make_shared<VLVideoFrameRGB>();
    dispatch->renderDesktopShareFrame(manager, image);
    dispatch->renderDesktopShareFrameYUV(manager, yuv);
    dispatch->renderDesktopShareFrameRGB(manager, rgb);
    ASSERT_EQ(view->images.size(), 1u);
    EXPECT_EQ(view->images.front().constBits(), image.constBits());  // shared, not copied
    EXPECT_EQ(view->yuv.front().get(), yuv.get());
    EXPECT_EQ(view->rgb.front().get(), rgb.get());

    dispatch->didInactivateDesktopShare(manager);
    // No share is active any more, so this one sends the engine nothing but still posts, with 0 as
    // the old user.
    dispatch->didInactivateDesktopShare(manager);  // e.g. the end of my own share
    drain();
    journal.clear();
    dispatch->renderDesktopShareFrame(manager, image);  // late: dropped
    EXPECT_TRUE(viewCalls().isEmpty());
    EXPECT_EQ(center->activeDesktopShareUserID(), 0);
    EXPECT_EQ(routing().last(), "VideoUndisplayVideo(11)");
    // Three activations and two inactivations, one post each, so indexes 3 and 4 are the
    // inactivations.
    ASSERT_EQ(posts.size(), 5u);
    EXPECT_EQ(posts[3].object->value("oldUserID"), "11");
    EXPECT_EQ(posts[4].object->value("oldUserID"), "0");
}

TEST_F(VideoShareTest, CameraStateIsSetBeforeItsNotification) {
    bool seen = false;
    // The observer notes the state at the moment it is told. Had the state been set after the
    // post, seen would stay false even though the camera ends up active.
    nk::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(QNNotificationName::didActivateCamera), &observerContext,
        [this, &seen](const nk::Notification&) { seen = center->myCameraIsActivate(); });
    dispatch->didActivateCamera(manager);
    EXPECT_TRUE(center->myCameraIsActivate());
    drain();
    EXPECT_TRUE(seen);
    // Compared with a filled optional, so an empty result fails just as false does.
    EXPECT_EQ(dispatch->didStartCaptureVideo(manager), std::optional<bool>(true));
}

// A restart of the service: the participant who was 5 is gone, and comes
// back as 5 with its camera open before the loss has been dealt with. Its
// video stays joined: the loss's quit of its video goes before the return.
TEST_F(VideoShareTest, ALossAndAReturnUnderTheSameIdLeaveTheVideoJoined) {
    // One record serves for the first visit and for the return, so the two cannot be told apart by
    // ID or status.
    auto camera = user(5);
    camera->setStatus(VLUserInfo::kStatusHasCamera | VLUserInfo::kStatusCameraOpen);
    dispatch->didReceiveOtherUser(manager, camera);
    dispatch->didUserJoinVideo(manager, camera);
    drain();
    ASSERT_EQ(center->activeVideoUserList().keys(), QStringList{"5"});
    // No drain between these three calls: the loss is still waiting when the same ID comes back.
    // If its quit ran after the new join, it would remove the video that had just returned.
    dispatch->didLoseOtherUser(manager, 5);
    dispatch->didReceiveOtherUser(manager, camera);
    dispatch->didUserJoinVideo(manager, camera);
    drain();
    EXPECT_EQ(center->activeVideoUserList().keys(), QStringList{"5"});
    const QStringList calls = viewCalls();
    ASSERT_FALSE(calls.isEmpty());
    // mid(1) skips the join of the first visit. What follows must be the quit and then the join;
    // the other order would end with the tile gone.
    EXPECT_EQ(calls.mid(1), (QStringList{"view.didUserQuitVideo(5)", "view.didUserJoinVideo(5)"})) << calls.join(u'\n').toStdString();
}
