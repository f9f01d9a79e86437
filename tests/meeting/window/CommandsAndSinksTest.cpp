// Toolbar presses and menu commands, the engine sinks of the main view
// controller, its display decisions, and my consent to the host opening my
// camera; on the recording engine with a manual clock.

#include "MeetingWindowTest.h"
#include "bridge/CameraCaptureCalls.h"
#include "media/CameraBackend.h"
#include "media/MediaClock.h"
#include "media/VLCameraEngine.h"
#include "media/VLVideoFrame.h"
#include "ui/QNBaseLabel.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/multiview/QNMeetingMultiMediaView.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "records/QNUserSession.h"
#include "meeting/video/QNVideoRegionView.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "ui/QNAlertWindowController.h"
#include "ui/QNMeetingAlertView.h"
#include "util/QNDispatchThreadHelp.h"

namespace {

class CommandsAndSinksTest : public MeetingWindowTest {
protected:
    void press(QNLeftToolBarItemView* item) {
        nk::NotificationCenter::defaultCenter().post(
            QString::fromLatin1(MeetingNotificationName::toolBarLeftButtonDidPressed),
            QVariantMap{{"itemView", QVariant::fromValue<QObject*>(item)},
                        {"itemTag", QString::number(item->itemTag())},
                        {"itemState", QString::number(item->itemState())}});
    }
    QNLeftToolBarView* toolbar() { return view->leftToolBarView(); }
    int engineCalls(const std::string& name) { return FakeEngine::current() ? FakeEngine::current()->count(name) : 0; }
};

}  // namespace

TEST_F(CommandsAndSinksTest, TheVideoPressKeepsToFourBroadcastVideosButMineCanAlwaysStop) {
    connectEngine();
    controller->window()->show();  // the items' messages need their window on screen
    joinAs(7);
    engineKnows({7, 11, 12, 13, 14});
    for (qint64 id : {11, 12, 13, 14}) view->videoView()->didUserJoinVideo(id);
    press(toolbar()->videoItem());
    EXPECT_EQ(toolbar()->videoItem()->popoverText(), QStringLiteral("最多广播4路视频，请先关闭1路后，再广播新的视频"));
    EXPECT_EQ(engineCalls("RoomOpenUserVideo"), 0) << "the camera stays off";

    // With my own video among the four the press goes through.
    view->videoView()->didUserQuitVideo(14);
    view->videoView()->didUserJoinVideo(7);
    toolbar()->videoItem()->closePopoverIfNeeded();
    // My record shows my camera open, and the participants list let me use it.
    const auto mine = center->getUserSessionByID(7);
    mine->userInfo()->setStatus(VLUserInfo::kStatusHasCamera | VLUserInfo::kStatusCameraOpen);
    mine->statusInfo().insert(QStringLiteral("cameraButton"), QStringLiteral("YES"));
    press(toolbar()->videoItem());
    EXPECT_EQ(toolbar()->videoItem()->popoverText(), QString());
    EXPECT_EQ(engineCalls("RoomCloseUserVideo"), 1);

    // Without the server only the reachability text shows.
    center->setIsMeetingReach(false);
    press(toolbar()->handItem());
    EXPECT_EQ(toolbar()->handItem()->popoverText(), QStringLiteral("本机网络连接已断开"));
    EXPECT_EQ(engineCalls("RoomHandup"), 0);
}

TEST_F(CommandsAndSinksTest, SharingTheDesktopNeedsThePresenterRole) {
    joinAs(7);
    controller->window()->show();  // the items' messages need their window on screen
    view->toolBarItemShareButtonDidPressed(3);
    EXPECT_EQ(toolbar()->shareItem()->popoverText(), QStringLiteral("需要主讲人权限，本次操作取消"));
    view->toolBarItemShareButtonDidPressed(0);  // closed without a choice
    EXPECT_TRUE(controller->window()->isHidden() || !controller->window()->isMinimized());
}

TEST_F(CommandsAndSinksTest, MenuCommandsWriteTheCameraSizeLockTheRoomAndReachTheApplication) {
    auto& defaults = nk::UserDefaults::standard();
    struct Row {
        QString oldW, oldH, maxW, maxH;
        QString width, height;
    };
    const Row rows[] = {
        {"1920", "1080", "1280", "720", "1280", "720"},
        {"", "", "1280", "720", "320", "240"},
        {"640", "480", "", "", "320", "240"},  // no maximum: always the default size
        {"640", "800", "1280", "720", "1280", "720"},  // one side too large replaces both
        {"640", "480", "1280", "720", "640", "480"},
    };
    for (const Row& r : rows) {
        defaults.setString("old.nozero.video.width", r.oldW);
        defaults.setString("old.nozero.video.height", r.oldH);
        defaults.setString("ExtraInitParam.videoMaxWidth", r.maxW);
        defaults.setString("ExtraInitParam.videoMaxHeight", r.maxH);
        view->menuCommandWithTag(203, {});
        EXPECT_EQ(defaults.stringForKey("save.video.width"), r.width) << r.oldW.toStdString();
        EXPECT_EQ(defaults.stringForKey("save.video.height"), r.height) << r.oldW.toStdString();
    }
    // Off keeps the size for the next on; off again keeps it still.
    view->menuCommandWithTag(204, {});
    view->menuCommandWithTag(204, {});
    EXPECT_EQ(defaults.stringForKey("save.video.width"), "0");
    EXPECT_EQ(defaults.stringForKey("old.nozero.video.width"), "640");

    connectEngine();
    joinAs(7, VLUserInfo::kRoleOrganizer);
    center->setIsMeetingReach(false);
    view->menuCommandWithTag(303, {});
    EXPECT_EQ(engineCalls("RoomLock"), 0);
    center->setIsMeetingReach(true);
    view->menuCommandWithTag(303, {});
    EXPECT_EQ(engineCalls("RoomLock"), 1);
    EXPECT_EQ(FakeEngine::current()->last(), "RoomLock(true)");

    view->menuCommandWithTag(304, {});
    view->menuCommandWithTag(305, {});
    view->menuCommandWithTag(227, QVariantMap{{"uniqueName", "cam"}});  // a seventeenth camera row
    EXPECT_EQ(app.helps, 1);
    EXPECT_EQ(app.abouts, 1);
    EXPECT_EQ(defaults.stringForKey("save.video.uniqueName"), QString());
}

TEST_F(CommandsAndSinksTest, VideoSinksAskForDisplayOnlyWhileTheTilesCanBeSeen) {
    connectEngine();
    joinAs(7);
    PostRecorder panel({QString::fromLatin1(MeetingNotificationName::videoViewShow),
                        QString::fromLatin1(MeetingNotificationName::videoViewHidden)});
    QNMeetingViewController* sinks = controller->viewController();

    engineKnows({5, 7});
    // Collapsed pane: the tile comes, the display waits for the expansion
    // (the region's refresh tells the engine the tile is not displayed).
    view->rightContainerShowToggleCollapse(nullptr);
    sinks->didUserJoinVideo(5);
    EXPECT_EQ(displays().filter("VideoDisplayVideo"), QStringList());
    drainEvents();
    EXPECT_EQ(panel.count(QString::fromLatin1(MeetingNotificationName::videoViewShow)), 1);
    EXPECT_FALSE(view->isHideVideoContainer());
    EXPECT_EQ(displays().filter("VideoDisplayVideo"), QStringList());
    view->rightContainerShowToggleCollapse(nullptr);
    drainEvents();
    EXPECT_EQ(displays().filter("VideoDisplayVideo").size(), 1);
    EXPECT_EQ(displays().last(), QStringLiteral("VideoDisplayVideo(5)"));

    // A frame for a user without a tile is dropped; the last quit hides the panel.
    sinks->didRenderVideo(6, std::make_shared<VLVideoFrame>());
    EXPECT_EQ(view->videoView()->getVideoItemInfoByItemID(6), nullptr);
    sinks->didUserQuitVideo(5);
    drainEvents();
    EXPECT_TRUE(view->isHideVideoContainer());
    EXPECT_EQ(displays().last(), QStringLiteral("VideoUndisplayVideo(5)"));
    EXPECT_EQ(displays().filter("VideoDisplayVideo").size(), 1) << "no display after the quit";
}

TEST_F(CommandsAndSinksTest, ShareAndMediaSinksBindTheirPanesAndTheShowModeBit) {
    connectEngine();
    joinAs(7);
    QNMeetingViewController* sinks = controller->viewController();
    QNMeetingMultiMediaView* multi = view->multiMediaView();
    multi->setViewShowMode(0x1);
    sinks->didActivateDesktopShare(5);
    sinks->didActivateDesktopShare(5);
    EXPECT_EQ(displays(), QStringList({"VideoDisplayVideo(5)"}));
    EXPECT_EQ(multi->viewShowMode(), 0x5u);
    EXPECT_EQ(multi->asstreamMedia()->userID(), 5);

    // Shared media of 9 while 5 shares: the share is undisplayed first.
    center->setActiveDesktopShareUserID(5);
    sinks->didUserJoinLodVideo(9);
    EXPECT_EQ(displays(), QStringList({"VideoDisplayVideo(5)", "VideoUndisplayVideo(5)", "VideoDisplayVideo(9)"}));

    // A share's end for another user changes nothing; 0 only re-evaluates.
    sinks->didInactivateDesktopShare(8);
    sinks->didInactivateDesktopShare(0);
    EXPECT_EQ(multi->asstreamMedia()->userID(), 5);
    sinks->didInactivateDesktopShare(5);
    EXPECT_EQ(multi->asstreamMedia()->userID(), 0);
    EXPECT_EQ(multi->viewShowMode(), 0x1u);
}

TEST_F(CommandsAndSinksTest, LosingTheServerUndisplaysMediaAndShareAndRegainingItDisplaysTheMedia) {
    connectEngine();
    joinAs(7);
    center->setActiveLodVideoUserID(9);
    center->setActiveDesktopShareUserID(5);
    center->setIsMeetingReach(false);
    nk::NotificationCenter::defaultCenter().post(QStringLiteral("applicationReachabilityDidChanged:"), QVariantMap());
    EXPECT_EQ(displays(), QStringList({"VideoUndisplayVideo(9)", "VideoUndisplayVideo(5)"}));
    drainEvents();
    ASSERT_NE(dispatch->warningAlertNew(), nullptr);
    EXPECT_EQ(dispatch->warningAlertNew()->text(), QStringLiteral("本机网络连接已断开"));

    center->setIsMeetingReach(true);
    nk::NotificationCenter::defaultCenter().post(QStringLiteral("applicationReachabilityDidChanged:"), QVariantMap());
    EXPECT_EQ(displays().mid(2), QStringList({"VideoUndisplayVideo(5)", "VideoDisplayVideo(9)"}));
}

TEST_F(CommandsAndSinksTest, TheHostOpeningMyCameraAsksMeFirst) {
    struct FakeCamera : CameraBackend {
        QList<CameraDevice> devices() override { return {CameraDevice{"cam", "Camera", {{QSize(640, 480), 15}}}}; }
        bool start(const QString&, const CameraFormat&, FrameHandler) override { return ++starts, true; }
        void stop() override {}
        int starts = 0;
    };
    nk::media::ManualClock mediaClock;
    auto backend = std::make_unique<FakeCamera>();
    FakeCamera* camera = backend.get();
    VLCameraEngine engine(std::move(backend), &mediaClock);
    QNMeetingViewController::setCameraEngineForTests(&engine);
    connectEngine();
    // Consent is no start: it asks the conference engine to open the camera
    // again, whose next start then opens at once.
    struct Answer {
        int button;  // 0 accept, 1 decline, 2 no answer
        int asks;
    };
    for (const Answer& a : {Answer{0, 1}, Answer{1, 0}, Answer{2, 0}}) {
        camera->starts = 0;
        const int asksBefore = engineCalls("VideoOpenCamera");
        engine.startCameraCapture("cam", 640, 480, 15);  // the host's start, not mine
        ASSERT_TRUE(engine.hasPendingCapture());
        QNAlertWindowController* alert = controller->viewController()->consentAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->alertView()->messageView()->text(), QStringLiteral("主持人请求打开您的摄像头，是否同意？"));
        if (a.button == 0) alert->alertView()->defaultButtonDidPressed(nullptr);
        if (a.button == 1) alert->alertView()->alternateButtonDidPressed(nullptr);
        if (a.button == 2) clock.advance(30000);
        drainEvents();
        EXPECT_EQ(controller->viewController()->consentAlert(), nullptr) << a.button;
        EXPECT_FALSE(engine.hasPendingCapture()) << a.button;
        EXPECT_EQ(camera->starts, 0) << a.button;
        EXPECT_EQ(engineCalls("VideoOpenCamera") - asksBefore, a.asks) << a.button;
        if (a.asks) {
            EXPECT_TRUE(engine.startCameraCapture("cam", 640, 480, 15));
            EXPECT_EQ(camera->starts, 1);
        }
        engine.stopCameraCapture();
    }
    // My own press opens at once, without a question.
    engine.allowCaptureStart();
    engine.startCameraCapture("cam", 640, 480, 15);
    EXPECT_EQ(controller->viewController()->consentAlert(), nullptr);
    EXPECT_FALSE(engine.hasPendingCapture());
    QNMeetingViewController::setCameraEngineForTests(nullptr);
}
