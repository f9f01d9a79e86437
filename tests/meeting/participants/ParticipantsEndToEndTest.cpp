// The participants panel in a real meeting: the local meeting service, the
// client joined through its login window, bots that rename themselves,
// raise a hand and open a camera. As host the panel lists them in order
// with their hand and camera, pinyin initials find one, lowering every hand
// reaches the bots and an ejected bot is dropped; as an attendee the
// service refuses the host's requests, so nothing reaches the bots. What the
// host does with the pointer and the keyboard (the hover bar, the search
// field, "取消举手", "更多" → "请出") goes through the X server (XPerson), on an
// X server of the test's own under openbox.

#include "MeetingFixture.h"
#include "PersonInMeeting.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "XPerson.h"
#include "XScreen.h"
#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "meeting/participants/QNContactView.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "meeting/participants/QNContactViewCell.h"
#include "meeting/participants/QNMeetingContactView2.h"
#include "meeting/toolbar/MyMenuHelper.h"
#include "meeting/window/QNMeetingWindowController.h"
#include "meeting/video/QNShowVideoView.h"
#include "meeting/video/QNVideoItemView.h"
#include "meeting/video/QNVideoRegionView.h"
#include "meeting/video/VLShowVideoView.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBasePopoverView.h"
#include "ui/QNSearchField.h"
#include "ui/QNDismissAlertView.h"
#include "ui/QNMenu.h"
#include "ui/QNStateButton.h"

#include <QAction>
#include <QTest>

#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

namespace person = nk::test::person;
namespace xs = nk::test::xscreen;

QPoint centreOf(const QWidget* widget) { return person::middleOf(widget); }

// Run by OwnScreen.ParticipantsByThePointer on an X server of its own.
class ParticipantsByThePointer : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.ParticipantsByThePointer";
        ASSERT_TRUE(person::available()) << "the X server's test extension";
    }
};

// The meeting window active, as after a person's first click on it.
void activate(nk::test::MeetingFixture& meeting) {
    QWidget* window = meeting.windowController()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    person::pressOn(meeting.meetingView()->contactView()->contactLabel());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

QList<qint64> listed(QNContactView* list) {
    QList<qint64> ids;
    for (const auto& item : list->showList()) ids << item->itemUserID;
    return ids;
}

}  // namespace

TEST_F(ParticipantsByThePointer, TheHostSeesTheBotsInOrderFindsOneByInitialsLowersEveryHandAndEjects) {
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("主持人"), nk::test::MeetingFixture::hostPassword()))
        << meeting.failure().toStdString();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    ASSERT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleOrganizer(); }, 15000));
    const qint64 me = center->myUserID();
    QNMeetingContactView2* panel = meeting.meetingView()->contactView();
    QNContactView* list = panel->contactView();

    nk::test::BotProcess& renamed = meeting.addBot(QStringLiteral("zoe"), {QStringLiteral("--rename"), QStringLiteral("Adam")});
    nk::test::BotProcess& hand = meeting.addBot(QStringLiteral("张三"), {QStringLiteral("--hand")});
    // Ids the restarted service hands out again go to passers-by first, so
    // that the bots come back under ids of their own.
    for (const QString& name : {QStringLiteral("过客一"), QStringLiteral("过客二"), QStringLiteral("过客三")}) {
        nk::test::BotProcess& passer = meeting.addBot(name, {QStringLiteral("--leave-after"), QStringLiteral("0.2")});
        ASSERT_NE(passer.joinedUserId(), 0);
        ASSERT_TRUE(passer.waitForExit(15000));
    }
    nk::test::BotProcess& camera = meeting.addBot(QStringLiteral("李四"), {QStringLiteral("--camera")});
    const qint64 adam = renamed.joinedUserId(), zhang = hand.joinedUserId(), li = camera.joinedUserId();
    ASSERT_TRUE(adam != 0 && zhang != 0 && li != 0);
    const QList<qint64> order{me, adam, li, zhang};  // host; then A, L, Z
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            const auto row = QNContactView::cellOfUser(li);
            return listed(list) == order && row && row->cameraButton()->selected() && QNContactView::cellOfUser(zhang) &&
                   !QNContactView::cellOfUser(zhang)->handUpButton()->isHidden();
        },
        20000))
        << "listed: " << listed(list).size();
    EXPECT_EQ(panel->contactLabel()->text(), QStringLiteral("参会人"));
    EXPECT_EQ(panel->contactCountLabel()->text(), QStringLiteral("(4)"));
    EXPECT_EQ(QNContactView::cellOfUser(me)->userRoleLabel()->text(), QStringLiteral("(主持人,我)"));
    EXPECT_TRUE(panel->buttonAllHandDown()->isEnabled());
    drainEvents();
    const QImage shot = panel->grab().toImage();
    EXPECT_TRUE(shot.save(QDir::current().filePath(QStringLiteral("participants_panel_host.png"))));

    activate(meeting);
    if (HasFatalFailure()) return;
    // The pointer over Adam's row brings up the host's hover bar there; off
    // the row, it goes.
    QNContactViewCell* adamRow = QNContactView::cellOfUser(adam);
    EXPECT_TRUE(person::hoverRow(adamRow));
    person::settle(100);
    EXPECT_TRUE(xs::readScreen(person::placeOf(panel))
                    .save(QDir::current().filePath(QStringLiteral("participants_panel_hover.png"))));
    person::glideTo(centreOf(panel->contactLabel()), 5);
    EXPECT_TRUE(nk::test::waitFor([&] { return !adamRow->isHoverSupperRunning(); }, 5000));

    person::pressOn(panel->searchField());
    ASSERT_TRUE(nk::test::waitFor([&] { return panel->searchField()->hasFocus(); })) << "the search field has the keyboard";
    person::type(QStringLiteral("ZS"));
    EXPECT_TRUE(nk::test::waitFor([&] { return listed(list) == QList<qint64>{zhang}; }));
    EXPECT_EQ(panel->contactCountLabel()->text(), QStringLiteral("(4)"));
    person::tap(0xff08);  // BackSpace
    person::tap(0xff08);
    EXPECT_TRUE(nk::test::waitFor([&] { return listed(list) == order; }));

    person::pressOn(panel->buttonAllHandDown());
    EXPECT_TRUE(hand.waitFor(QStringLiteral("OnRoomHanddown"), {{"id", zhang}}, 15000));
    EXPECT_TRUE(nk::test::waitFor([&] { return QNContactView::cellOfUser(zhang)->handUpButton()->isHidden(); }, 15000));

    person::chooseFromRowMenu(QNContactView::cellOfUser(adam), QNContactViewCell::kMenuEject);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(renamed.waitForExit(15000));
    EXPECT_EQ(renamed.exitCode(), 4);
    EXPECT_TRUE(nk::test::waitFor([&] { return listed(list) == QList<qint64>{me, li, zhang}; }, 15000));
}

TEST(ParticipantsEndToEnd, AnAttendeesHostRequestsAreRefusedAndReachNoBot) {
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("参会者"), nk::test::MeetingFixture::attendeePassword()))
        << meeting.failure().toStdString();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const qint64 me = center->myUserID();
    nk::test::BotProcess& bob = meeting.addBot(QStringLiteral("bob"));
    const qint64 bobId = bob.joinedUserId();
    ASSERT_NE(bobId, 0);
    ASSERT_TRUE(nk::test::waitFor([&] { return QNContactView::cellOfUser(bobId) != nullptr; }, 15000));
    QNMeetingContactView2* panel = meeting.meetingView()->contactView();
    EXPECT_LT(panel->toolsContainer()->frame().y(), 0) << "no tools strip for an attendee";

    QNMeetingManager* bridge = center->broadcastManager();
    ASSERT_NE(bridge, nullptr);
    bridge->ejectUser(bobId);
    bridge->setBroadcastInfo(QStringLiteral("mute.all"), 1);
    bridge->handUp(QString());
    // The service answers in order: my hand-up reaches bob after the refusals.
    ASSERT_TRUE(bob.waitFor(QStringLiteral("OnRoomHandup"), {{"id", me}}, 15000));
    EXPECT_EQ(bob.count(QStringLiteral("OnRoomData"), {{"key", "mute.all"}}), 0);
    EXPECT_EQ(bob.count(QStringLiteral("OnRoomLeave")), 0);
    EXPECT_NE(center->getUserSessionByID(bobId), nullptr);
}

namespace {

// Every banner shown over the meeting window while it lives, in order.
class BannerWatch {
public:
    BannerWatch() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::allWidgets())
                if (auto* banner = qobject_cast<QNDismissAlertView*>(widget); banner && !m_seen.contains(banner)) {
                    m_seen.insert(banner);
                    texts << banner->text();
                }
        });
        m_timer.start(10);
    }
    QStringList texts;

private:
    QTimer m_timer;
    QSet<QObject*> m_seen;
};

// The bot's user id in its latest join (a rejoin after a restart gets a new one).
qint64 latestId(nk::test::BotProcess& bot) {
    qint64 id = 0;
    for (const QString& line : bot.lines()) {
        if (!line.startsWith(QLatin1String("OnRoomJoin "))) continue;
        const QJsonObject args = QJsonDocument::fromJson(line.mid(11).toUtf8()).object();
        if (args.value(QLatin1String("result")).toInt() == 0) id = args.value(QLatin1String("me")).toInteger();
    }
    return id;
}

}  // namespace

TEST(ParticipantsEndToEnd, AfterAServiceRestartTheListHoldsEachParticipantOnceAndNoLockOrRecordingNews) {
    BannerWatch banners;
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("访客"), nk::test::MeetingFixture::attendeePassword()))
        << meeting.failure().toStdString();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    QNMeetingContactView2* panel = meeting.meetingView()->contactView();
    QNContactView* list = panel->contactView();
    // Ids the restarted service hands out again go to passers-by first, so
    // that the bots come back under ids of their own.
    for (const QString& name : {QStringLiteral("过客一"), QStringLiteral("过客二"), QStringLiteral("过客三")}) {
        nk::test::BotProcess& passer = meeting.addBot(name, {QStringLiteral("--leave-after"), QStringLiteral("0.2")});
        ASSERT_NE(passer.joinedUserId(), 0);
        ASSERT_TRUE(passer.waitForExit(15000));
    }
    nk::test::BotProcess& camera = meeting.addBot(QStringLiteral("李四"), {QStringLiteral("--camera")});
    nk::test::BotProcess& plain = meeting.addBot(QStringLiteral("张三"));
    const qint64 oldCamera = camera.joinedUserId(), oldPlain = plain.joinedUserId(), oldMe = center->myUserID();
    ASSERT_TRUE(oldCamera != 0 && oldPlain != 0);
    ASSERT_TRUE(nk::test::waitFor(
        [&] { return listed(list).size() == 3 && center->activeVideoUserList().contains(QString::number(oldCamera)); },
        20000))
        << "listed: " << listed(list).size();

    ASSERT_TRUE(meeting.service().restart()) << meeting.service().log().toStdString();
    // Everyone is back under a new id, each once.
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            const qint64 me = center->myUserID(), cam = latestId(camera), other = latestId(plain);
            const QList<qint64> now = listed(list);
            return cam != oldCamera && other != oldPlain && now.size() == 3 && now.contains(me) &&
                   now.contains(cam) && now.contains(other) && center->activeUserList().size() == 3 &&
                   center->activeUserSessions().size() == 3 && center->activeVideoUserList().size() == 1 &&
                   center->activeVideoUserList().contains(QString::number(cam));
        },
        40000))
        << "listed: " << listed(list).size() << ", sessions " << center->activeUserSessions().size()
        << ", camera " << oldCamera << " then " << latestId(camera) << ", me " << oldMe << " then " << center->myUserID()
        << ", videos " << center->activeVideoUserList().keys().join(',').toStdString()
        << ", presence " << center->activeUserList().size() << "\n"
        << meeting.failure().toStdString();
    EXPECT_EQ(panel->contactCountLabel()->text(), QStringLiteral("(3)"));
    // No tile of the meeting before: the camera shows once, under its new id
    // (the one video listed above), with its pictures.
    QNVideoRegionView* region = meeting.meetingView()->videoView();
    EXPECT_TRUE(nk::test::waitFor([&] { return !region->getVideoItemViewByItemID(oldCamera); }, 10000));
    EXPECT_TRUE(nk::test::waitFor(
        [&] {
            QNVideoItemView* tile = region->getVideoItemViewByItemID(latestId(camera));
            return tile && tile->videoView()->openGLView()->framesDrawn() >= 2;
        },
        15000));
    drainEvents();
    for (const QString& text : banners.texts) {
        EXPECT_FALSE(text.contains(QStringLiteral("会议锁定"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("会议录制"))) << text.toStdString();
    }
}

// The host's "打开视频" on a participant without a camera opens nothing: no
// client shows a camera there, so it takes no place among the videos.
TEST(ParticipantsEndToEnd, AHostOpeningACameraThatIsNotThereShowsNoCamera) {
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("主持人"), nk::test::MeetingFixture::hostPassword()))
        << meeting.failure().toStdString();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    ASSERT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleOrganizer(); }, 15000));
    nk::test::BotProcess& without = meeting.addBot(QStringLiteral("无摄像头"));
    nk::test::BotProcess& observer = meeting.addBot(QStringLiteral("旁观者"));
    const qint64 id = without.joinedUserId();
    ASSERT_TRUE(id != 0 && observer.joinedUserId() != 0);
    ASSERT_TRUE(nk::test::waitFor([&] { return QNContactView::cellOfUser(id) != nullptr; }, 15000));
    const auto session = center->getUserSessionByID(id);
    ASSERT_TRUE(session && session->userInfo());
    EXPECT_FALSE(session->userInfo()->hasCamera());

    center->openUserCamera(id);
    // A later request of mine marks the point by which the first was handled everywhere.
    ASSERT_TRUE(center->broadcastManager()->setBroadcastInfo(QStringLiteral("after.camera"), 1));
    for (nk::test::BotProcess* bot : {&without, &observer})
        ASSERT_TRUE(bot->waitFor(QStringLiteral("OnRoomData"), {{"key", "after.camera"}}, 15000));
    ASSERT_TRUE(nk::test::waitFor([&] { return center->broadcastKeyValues().contains(QStringLiteral("after.camera")); }, 15000));
    drainEvents();
    EXPECT_FALSE(center->getUserSessionByID(id)->userInfo()->isCameraOpen());
    EXPECT_FALSE(center->activeVideoUserList().contains(QString::number(id)));
    EXPECT_EQ(meeting.meetingView()->videoView()->getVideoItemViewByItemID(id), nullptr);
    EXPECT_EQ(observer.count(QStringLiteral("OnVideoJoin"), {{"id", id}}), 0) << observer.lines().join('\n').toStdString();
    EXPECT_EQ(without.count(QStringLiteral("OnVideoStartCaptureVideo")), 0);
}

TEST_F(ParticipantsByThePointer, AHostWhoJoinsAfterAHandWasRaisedCanLowerIt) {
    nk::test::MeetingFixture meeting;
    nk::test::BotProcess& early = meeting.addBot(QStringLiteral("王五"), {QStringLiteral("--hand")});
    const qint64 wang = early.joinedUserId();
    ASSERT_NE(wang, 0);
    ASSERT_TRUE(early.waitFor(QStringLiteral("OnRoomHandup"), {{"id", wang}}, 15000));

    ASSERT_TRUE(meeting.join(QStringLiteral("主持人"), nk::test::MeetingFixture::hostPassword()))
        << meeting.failure().toStdString();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    ASSERT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleOrganizer(); }, 15000));
    QNMeetingContactView2* panel = meeting.meetingView()->contactView();
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            const auto row = QNContactView::cellOfUser(wang);
            return row && !row->handUpButton()->isHidden();
        },
        20000));
    EXPECT_TRUE(nk::test::waitFor([&] { return panel->buttonAllHandDown()->isEnabled(); }, 15000))
        << "the hand raised before my join enables the lower-all button";

    activate(meeting);
    if (HasFatalFailure()) return;
    person::pressOn(panel->buttonAllHandDown());
    EXPECT_TRUE(early.waitFor(QStringLiteral("OnRoomHanddown"), {{"id", wang}}, 15000));
    EXPECT_TRUE(nk::test::waitFor([&] { return !panel->buttonAllHandDown()->isEnabled(); }, 15000));
}

// The host's pointer cases on an X server of their own, under openbox.
TEST(OwnScreen, ParticipantsByThePointer) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("ParticipantsByThePointer.*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}
