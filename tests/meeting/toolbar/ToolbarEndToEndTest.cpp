// The left toolbar in a real meeting, pressed by a person's pointer as the X
// server delivers it (XPerson, on an X server of the test's own under
// openbox): the local meeting service, the client joined through its login
// window, bots that report what reaches them. A click on the hand item
// raises my hand; as host the more menu locks the room and the recording
// controls record it; an attendee's lock and recording are refused by the
// service; my camera's notice shows at the video item; the audio item's ▾
// opens its menu once the notice over it has gone; 帮助 opens the user
// guide.

#include "MeetingFixture.h"
#include "PersonInMeeting.h"
#include "TestSupport.h"
#include "FakeOpener.h"
#include "WindowTestSupport.h"
#include "XPerson.h"
#include "XScreen.h"
#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "platform/UserDefaults.h"
#include "meeting/toolbar/MyMenuHelper.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "meeting/toolbar/QNMeetingRecorderView.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNDismissAlertView.h"
#include "ui/QNDismissPopoverController.h"
#include "ui/QNMenu.h"
#include "ui/QNPopoverWindow.h"
#include "ui/QNStateButton.h"

#include <QAction>
#include <QPointer>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QTest>
#include <gtest/gtest.h>

namespace {

namespace person = nk::test::person;
namespace xs = nk::test::xscreen;

QString pngPath(const char* name) { return QDir::current().filePath(QString::fromLatin1(name)); }

// The texts of the message bubbles as they show. Read when they show: other
// tests' windows on the same screen may take the focus, without which a
// bubble closes at once.
struct BubbleSpy : QObject {
    BubbleSpy() { qApp->installEventFilter(this); }
    ~BubbleSpy() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* bubble = qobject_cast<QNPopoverWindow*>(watched))
                if (auto* body = qobject_cast<QNDismissPopoverView*>(bubble->contentView())) texts << body->text();
        return false;
    }
    QStringList texts;
};

}  // namespace

// Run by OwnScreen.ToolbarEndToEnd on an X server of its own.
class ToolbarEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.ToolbarEndToEnd";
        ASSERT_TRUE(person::available()) << "the X server's test extension";
    }
};

TEST_F(ToolbarEndToEnd, TheHandItemRaisesMyHandAndTheServiceRefusesAnAttendeesLock) {
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("举手的人"), nk::test::MeetingFixture::attendeePassword()))
        << meeting.failure().toStdString();
    nk::test::BotProcess& bot = meeting.addBot(QStringLiteral("观众"), {QStringLiteral("--leave-after"), QStringLiteral("60")});
    ASSERT_NE(bot.joinedUserId(), 0) << bot.errors().toStdString();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const qint64 me = center->myUserID();
    QNMeetingWindowView2* view = meeting.meetingView();
    QNLeftToolBarItemView* hand = view->leftToolBarView()->handItem();
    ASSERT_TRUE(nk::test::waitFor([&] { return !hand->isHidden() && center->getUserSessionByID(me); }, 15000));

    // Not the host: the service refuses the lock and the recording, which
    // no one else hears of.
    ASSERT_NE(center->broadcastManager(), nullptr);
    center->broadcastManager()->setRoomLock(true);
    center->broadcastManager()->setRecordingStatus(1);

    person::press(hand->leftBaseButton());
    EXPECT_TRUE(bot.waitFor(QStringLiteral("OnRoomHandup"), {{"id", me}}, 15000)) << bot.lines().join('\n').toStdString();
    ASSERT_TRUE(nk::test::waitFor([&] { return hand->itemState() == 1 && !hand->isProgressAnimation(); }, 15000));
    EXPECT_EQ(center->getUserSessionByID(me)->pendingRequest(QNPendingRequest::Kind::HandUp, true), nullptr);
    // (The bot's one OnRoomLock is the open room it found at its join.)
    EXPECT_EQ(bot.count(QStringLiteral("OnRoomLock"), {{"locked", 1}}), 0) << bot.lines().join('\n').toStdString();
    EXPECT_EQ(bot.count(QStringLiteral("OnRoomRecord"), {{"state", 1}}), 0);
    EXPECT_EQ(center->broadcastLocked(), 0);
    EXPECT_TRUE(meeting.saveGrab(pngPath("toolbar_hand_raised.png")));

    // Pressed again, the hand goes down.
    person::press(hand->leftBaseButton());
    EXPECT_TRUE(bot.waitFor(QStringLiteral("OnRoomHanddown"), {{"id", me}}, 15000));
    EXPECT_TRUE(nk::test::waitFor([&] { return hand->itemState() == 0 && !hand->isProgressAnimation(); }, 15000));
}

TEST_F(ToolbarEndToEnd, AsHostTheMoreMenuLocksTheRoomAndTheControlsRecordIt) {
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("主持人"), nk::test::MeetingFixture::hostPassword()))
        << meeting.failure().toStdString();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    ASSERT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleOrganizer(); }, 15000));
    nk::test::BotProcess& bot = meeting.addBot(QStringLiteral("观众"), {QStringLiteral("--leave-after"), QStringLiteral("60")});
    ASSERT_NE(bot.joinedUserId(), 0) << bot.errors().toStdString();
    QNMeetingWindowView2* view = meeting.meetingView();

    person::chooseMoreRow(view, 303);  // "锁定"
    EXPECT_TRUE(bot.waitFor(QStringLiteral("OnRoomLock"), {{"locked", 1}}, 15000)) << bot.lines().join('\n').toStdString();

    person::chooseMoreRow(view, 302);  // "录制": the controls
    QNMeetingRecorderView* recorder = view->meetingRecorderView();
    ASSERT_NE(recorder, nullptr);
    EXPECT_TRUE(recorder->isShowRecorderView());
    ASSERT_TRUE(nk::test::waitFor([&] { return recorder->isVisible(); }, 5000));
    BubbleSpy bubbles;
    person::press(recorder->startButton());
    EXPECT_TRUE(bot.waitFor(QStringLiteral("OnRoomRecord"), {{"state", 1}}, 15000)) << bot.lines().join('\n').toStdString();
    EXPECT_EQ(recorder->statusTextLabel()->text(), QStringLiteral("录制中"));
    // The service's confirmation brings the organizer's message.
    EXPECT_TRUE(nk::test::waitFor(
        [&] { return bubbles.texts.contains(QStringLiteral("录制开始，您的录像将保存在服务器")); }, 15000))
        << bubbles.texts.join(',').toStdString();
    std::unique_ptr<QNMenu> more(view->toolBarItemMenuWithTag(8));
    bool recordingRow = false;
    for (QAction* action : more->actions())
        recordingRow |= MyMenuHelper::tagOfAction(action) == 302 && action->text().startsWith(QStringLiteral("录制中"));
    EXPECT_TRUE(recordingRow);
    EXPECT_TRUE(meeting.saveGrab(pngPath("toolbar_host_recording.png")));

    // My camera: the dispatch's notice shows at the video item.
    QNLeftToolBarItemView* video = view->leftToolBarView()->videoItem();
    const qint64 me = center->myUserID();
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            const auto mine = center->getUserSessionByID(me);
            return mine && mine->userInfo() && mine->userInfo()->hasCamera();
        },
        15000));
    video->closePopoverIfNeeded();
    person::press(video->leftBaseButton());
    EXPECT_TRUE(nk::test::waitFor(
        [&] { return bubbles.texts.contains(QStringLiteral("您的视频已被广播，请确保摄像头处于正常状态")); }, 15000))
        << bubbles.texts.join(',').toStdString();
}

// The microphone's notice at my join stands beside the audio item's main
// button, over its ▾, for its few seconds (when it comes after the window
// took its place, which on a busy machine it may): a press there is the
// bubble's. A person waits until it has gone, then the ▾'s press opens the
// audio menu.
TEST_F(ToolbarEndToEnd, TheAudioMenuOpensOnceTheNoticeOverItsTriangleHasGone) {
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("说话的人"), nk::test::MeetingFixture::attendeePassword()))
        << meeting.failure().toStdString();
    QNLeftToolBarItemView* audio = meeting.meetingView()->leftToolBarView()->audioItem();
    QWidget* triangle = audio->rightBaseButton();
    const QPoint middle = person::middleOf(triangle);
    audio->showDismissPopoverNormalMessage(QStringLiteral("您的语音已被打开，请确保麦克风处于正常状态"), 1);
    QPointer<QNPopoverWindow> bubble;
    ASSERT_TRUE(nk::test::waitFor([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<QNPopoverWindow*>(top); shown && shown->isVisible() && shown->frameGeometry().contains(middle))
                bubble = shown;
        return bubble && person::heldStill(bubble, 0, person::Still::WindowOnly);
    }, 5000)) << "the notice over the ▾";

    person::chooseMenuRow(triangle, 131);  // "内置麦克风"
    EXPECT_TRUE(!bubble || !bubble->isVisible()) << "the menu opened under the notice";
}

// 帮助 in the more menu hands the desktop's opener the user guide that ships
// with the program; where the opener finds no handler (it says "no method
// available" and ends with 3) or there is no opener at all, the window says
// so, as the X server shows it.
TEST_F(ToolbarEndToEnd, HelpOpensTheShippedGuideAndSaysSoWhenNoneOpens) {
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("读帮助的人"), nk::test::MeetingFixture::attendeePassword()))
        << meeting.failure().toStdString();
    QNMeetingWindowView2* view = meeting.meetingView();
    const auto notice = [] { return QNMeetingDelegate::sharedInstance()->warningAlert(); };
    {
        nk::test::FakeOpener browser(nk::test::FakeOpener::Kind::Takes);
        person::chooseMoreRow(view, 304);  // "帮助"
        ASSERT_TRUE(nk::test::waitFor([&] { return !browser.opened().isEmpty(); }, 15000)) << "the guide opens";
        const QString guide = browser.opened().first();
        EXPECT_TRUE(QFileInfo(guide).isFile()) << guide.toStdString();
        EXPECT_TRUE(guide.endsWith(QStringLiteral("/guide/index.html"))) << guide.toStdString();
        nk::test::waitFor([] { return false; }, 1000);
        EXPECT_FALSE(notice() && notice()->isVisible()) << "a notice although the guide opened";
    }
    const struct {
        const char* what;
        nk::test::FakeOpener::Kind kind;
        const char* shot;
    } cases[] = {{"an opener without a handler", nk::test::FakeOpener::Kind::NoMethod, "toolbar_help_no_method.png"},
                 {"no opener", nk::test::FakeOpener::Kind::None, "toolbar_help_no_opener.png"}};
    for (const auto& c : cases) {
        if (notice()) notice()->hide();
        nk::test::FakeOpener browser(c.kind);
        person::chooseMoreRow(view, 304);
        ASSERT_TRUE(nk::test::waitFor([&] { return notice() && notice()->isVisible() && person::heldStill(notice(), 2000); },
                                      15000))
            << c.what << ": no notice that the guide did not open";
        EXPECT_EQ(notice()->text(), QStringLiteral("无法打开帮助文档")) << c.what;
        // The notice as the X server shows it, read while it stands.
        const QRect where = person::placeOf(notice(), person::Still::WindowOnly);
        const QImage shot = xs::readScreen(where);
        shot.save(pngPath(c.shot));
        const double score =
            xs::findText(shot, QStringLiteral("无法打开帮助文档"), notice()->textLabel()->font()).score;
        EXPECT_GE(score, 0.75) << c.what << ": the screen does not show the notice's text";
    }
}

// Both on an X server of their own, under openbox.
TEST(OwnScreen, ToolbarEndToEnd) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    // One client process runs both, and it picks its camera back end once.
    qputenv("NETKORVEL_CAMERA_BACKEND", "synthetic");
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("ToolbarEndToEnd.*"), true);
    qunsetenv("NETKORVEL_CAMERA_BACKEND");
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}
