// The main meeting window in a real meeting: the local meeting service, the
// client joined through its login window, bots, and a person's presses
// through the X server (on an X server of the test's own under openbox). The
// window shows its three regions; a participant's camera brings up the video
// panel; a cut link comes back as the same participant; the more menu's lock
// reaches the service; a press on the window's close button asks, and one on
// the dialog's 离开会议 leaves and ends the run.

#include "LinkCutter.h"
#include "MeetingFixture.h"
#include "PersonInMeeting.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "XScreen.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "meeting/chat/QNCellTextView.h"
#include "meeting/chat/QNMeetingChatPreview.h"
#include "meeting/leave/QNLeaveWindowController.h"
#include "meeting/multiview/QNMeetingMultiMediaView.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "meeting/video/QNMeetingVideoView2.h"
#include "meeting/video/QNShowVideoView.h"
#include "meeting/video/QNVideoItemView.h"
#include "meeting/video/QNVideoRegionView.h"
#include "meeting/video/VLShowVideoView.h"
#include "meeting/window/MeetingAppCalls.h"
#include "meeting/window/QNMeetingWindowController.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "records/QNUserSession.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "ui/QNDismissChatController.h"
#include "ui/QNMenu.h"
#include "ui/QNPopoverWindow.h"

#include <QDir>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

namespace person = nk::test::person;
namespace xs = nk::test::xscreen;

struct RecordingApp : MeetingAppCalls {
    RecordingApp() {
        MeetingAppCalls::install(nullptr);  // in place of the application delegate
        MeetingAppCalls::install(this);
    }
    ~RecordingApp() override { MeetingAppCalls::install(nullptr); }
    void invokeTerminateApplictaion() override { ++terminations; }
    int terminations = 0;
};

// Dark pixels (text) inside `rect` of the image.
int darkPixels(const QImage& image, const QRect& rect) {
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++n;
    return n;
}

QString pngPath(const char* name) { return QDir::current().filePath(QString::fromLatin1(name)); }

// Run by OwnScreen.MeetingWindowEndToEnd on an X server of its own.
class MeetingWindowEndToEnd : public nk::test::person::OwnScreenTest {};

}  // namespace

TEST_F(MeetingWindowEndToEnd, TheJoinedWindowShowsACameraInItsVideoPanelAndClosingLeavesAndEndsTheRun) {
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("林一"), nk::test::MeetingFixture::attendeePassword())) << meeting.failure().toStdString();
    RecordingApp app;  // after start-up, which installed the application delegate
    QNMeetingWindowView2* view = meeting.meetingView();
    ASSERT_NE(view, nullptr);
    const qint64 me = QNMeetingCenter::sharedInstance()->myUserID();
    EXPECT_TRUE(view->isHideVideoContainer()) << "no video yet";

    nk::test::BotProcess& camera = meeting.addBot(QStringLiteral("摄像头"), {QStringLiteral("--camera")});
    const qint64 cameraId = camera.joinedUserId();
    ASSERT_NE(cameraId, 0);
    ASSERT_TRUE(nk::test::waitFor([&] { return view->videoView()->getVideoItemInfoByItemID(cameraId) != nullptr; }, 15000));
    ASSERT_TRUE(nk::test::waitFor([&] { return !view->isHideVideoContainer(); }));
    // The panel asked for the camera's video, and its frames reach the tile.
    EXPECT_TRUE(nk::test::waitFor(
        [&] {
            QNVideoItemInfo* info = view->videoView()->getVideoItemInfoByItemID(cameraId);
            QNVideoItemView* tile = info ? info->itemView() : nullptr;
            return tile && tile->videoView()->openGLView()->hasFrame();
        },
        15000));
    drainEvents();

    const QImage image = meeting.grab();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(meeting.saveGrab(pngPath("meeting_window_camera.png")));
    // The left column's fill below the toolbar items.
    EXPECT_EQ(QColor(image.pixel(4, image.height() - 4)), QColor(246, 246, 246));
    // "视频" in the video panel's title bar, at the top of the right pane.
    QNBaseLabel* title = view->videoContainer()->labelVideo();
    ASSERT_EQ(title->text(), QStringLiteral("视频"));
    const QRect titleRect(title->mapTo(view->window(), QPoint(0, 0)), title->size());
    EXPECT_GT(darkPixels(image, titleRect), 20) << "no title drawn";
    EXPECT_GE(titleRect.left(), image.width() - 396);
    EXPECT_LT(titleRect.top(), 42);

    // The close button asks; 离开会议 leaves the meeting and ends the run.
    auto confirmed = std::make_shared<bool>(false);
    person::pressOnceShown(
        []() -> QWidget* {
            auto* dialog = person::builtController<QNLeaveWindowController>("MyLeaveWindowControllerKey");
            auto* leaveView = dialog ? qobject_cast<QNMeetingBaseView*>(dialog->contentView()) : nullptr;
            return leaveView ? leaveView->enterButton() : nullptr;
        },
        confirmed);
    person::pressCloseButton(meeting.windowController()->window());
    ASSERT_TRUE(nk::test::waitFor([&] { return *confirmed; }, 15000)) << "the leave dialog's 离开会议";
    EXPECT_FALSE(meeting.windowController()->windowCloseButton()->isEnabled());
    EXPECT_TRUE(camera.waitFor(QStringLiteral("OnRoomUserLeave"), {{"id", me}}, 15000));
    EXPECT_TRUE(nk::test::waitFor([&] { return app.terminations == 1; }, 10000));
    EXPECT_TRUE(view->window()->isVisible()) << "in a meeting the window never closes itself";
}

TEST_F(MeetingWindowEndToEnd, ACutLinkComesBackAsTheSameParticipantWithOneSessionEach) {
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("林二"), nk::test::MeetingFixture::attendeePassword())) << meeting.failure().toStdString();
    RecordingApp app;
    nk::test::BotProcess& bob = meeting.addBot(QStringLiteral("bob"), {QStringLiteral("--leave-after"), QStringLiteral("60")});
    const qint64 bobId = bob.joinedUserId();
    ASSERT_NE(bobId, 0);
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const qint64 me = center->myUserID();
    ASSERT_TRUE(nk::test::waitFor([&] { return center->getUserSessionByID(bobId) != nullptr; }, 15000));
    const qsizetype sessions = center->activeUserSessions().size();
    const std::shared_ptr<QNUserSession> mine = center->getUserSessionByID(me);
    const std::shared_ptr<QNUserSession> bobs = center->getUserSessionByID(bobId);
    ASSERT_NE(mine, nullptr);

    PostRecorder joins({QStringLiteral("broadcastManager:didReceiveJoinResultSuccess:selfUserID:")});
    ASSERT_GE(cutTcpConnections(meeting.service().port()), 1);
    ASSERT_TRUE(nk::test::waitFor([&] { return joins.posts.size() >= 1; }, 20000)) << "no second join";
    drainEvents();
    EXPECT_EQ(center->myUserID(), me);
    EXPECT_EQ(center->activeUserSessions().size(), sessions);
    // The same sessions go on: nothing of mine or Bob's was dropped and made anew.
    EXPECT_EQ(center->getUserSessionByID(bobId), bobs);
    EXPECT_EQ(center->getUserSessionByID(me), mine);
    EXPECT_EQ(bob.count(QStringLiteral("OnRoomUserLeave"), {{"id", me}}), 0);
    EXPECT_EQ(app.terminations, 0);
    EXPECT_TRUE(meeting.windowController()->window()->isVisible());
}

TEST_F(MeetingWindowEndToEnd, TheHostPasswordMakesMeHostWithAPresentersDesktopShownAndTheRoomLockReachesTheService) {
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("主持人"), nk::test::MeetingFixture::hostPassword())) << meeting.failure().toStdString();
    RecordingApp app;
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    ASSERT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleOrganizer(); }, 15000));
    QNMeetingWindowView2* view = meeting.meetingView();

    nk::test::BotProcess& sharer = meeting.addBot(QStringLiteral("桌面共享"), {QStringLiteral("--share-desktop")},
                                                   nk::test::MeetingFixture::Standing::Presenter);
    const qint64 sharerId = sharer.joinedUserId();
    ASSERT_NE(sharerId, 0);
    QNMeetingMultiMediaView* multi = view->multiMediaView();
    ASSERT_TRUE(nk::test::waitFor([&] { return multi->asstreamMedia()->userID() == sharerId; }, 15000));
    EXPECT_TRUE(multi->viewShowMode() & 0x4);
    EXPECT_TRUE(nk::test::waitFor([&] { return !multi->asstreamMedia()->lastImage().isNull(); }, 15000))
        << "no desktop frame arrived";
    drainEvents();
    EXPECT_TRUE(meeting.saveGrab(pngPath("meeting_window_host_share.png")));

    // The host's more menu locks the room; the lock comes back from the service.
    std::unique_ptr<QNMenu> more(view->toolBarItemMenuWithTag(8));
    ASSERT_NE(more, nullptr);
    QStringList titles;
    for (QAction* action : more->actions()) titles << action->text().trimmed();
    EXPECT_TRUE(titles.contains(QStringLiteral("锁定"))) << titles.join(',').toStdString();
    EXPECT_FALSE(titles.contains(QStringLiteral("获取主持人身份")));
    person::chooseMoreRow(view, 303);
    EXPECT_TRUE(nk::test::waitFor([&] { return center->broadcastLocked() != 0; }, 10000));
    EXPECT_TRUE(sharer.waitFor(QStringLiteral("OnRoomLock"), {{"locked", 1}}, 10000));
}

TEST_F(MeetingWindowEndToEnd, ABotsPublicMessageShowsItsChatPreviewBesideTheChatItem) {
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("林三"), nk::test::MeetingFixture::attendeePassword())) << meeting.failure().toStdString();
    QNMeetingWindowView2* view = meeting.meetingView();
    ASSERT_NE(view, nullptr);
    nk::test::BotProcess& bot = meeting.addBot(
        QStringLiteral("说话人"), {QStringLiteral("--say"), QStringLiteral("大家好"), QStringLiteral("--leave-after"), QStringLiteral("60")});
    ASSERT_NE(bot.joinedUserId(), 0) << bot.errors().toStdString();
    // The chat window is hidden: the chat item takes the notice. Other
    // tests' windows may take the focus and close the bubble early, so what
    // it shows is read as soon as it is there.
    QString body;
    QWidget* anchor = nullptr;
    QImage bubble;
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            auto* preview = qobject_cast<QNDismissChatController*>(view->chatNoticeController());
            auto* content = preview ? qobject_cast<QNDismissChatView*>(preview->dismissView()) : nullptr;
            if (!content || !preview->popoverController()) return false;
            // The row is the chat panel's own preview row, with the message's body.
            const QList<QNMeetingChatPreview*> rows = content->chatCellView()->findChildren<QNMeetingChatPreview*>();
            const QList<QNCellTextView*> texts =
                rows.size() == 1 ? rows.first()->findChildren<QNCellTextView*>() : QList<QNCellTextView*>();
            if (texts.size() == 1 && texts.first()->bodyDocument()) body = texts.first()->bodyDocument()->toPlainText();
            anchor = preview->popoverController()->positioningView();
            content->setAlphaValue(1.0);  // its fade-in may have just begun
            bubble = content->grab().toImage();
            return true;
        },
        20000))
        << bot.lines().join('\n').toStdString();
    EXPECT_EQ(view->leftToolBarView()->chatItem()->itemState(), 1);
    EXPECT_EQ(body, QStringLiteral("大家好"));
    EXPECT_EQ(anchor, static_cast<QWidget*>(view->leftToolBarView()->chatItem()->leftBaseButton()));
    ASSERT_FALSE(bubble.isNull());
    EXPECT_TRUE(bubble.save(pngPath("meeting_window_chat_notice.png")));
    EXPECT_GT(darkPixels(bubble, bubble.rect()), 20) << "no text drawn";
}

TEST(OwnScreen, MeetingWindowEndToEnd) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("MeetingWindowEndToEnd.*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}
