// The host role claim as a person makes it, on an X server of the test's own
// under openbox, in a meeting of a meeting service of the test's own with a
// bot that watches: every press and key goes through the X server (XTEST),
// and what the dialog and the participants list show is read from the X
// server's screen. An attendee who renamed itself through 修改姓名 claims the
// host role with the host password through 更多 → 获取主持人身份; another
// types a wrong password first, is told so under the dialog's title, and
// finds the field empty when the dialog opens again.

#include "MeetingFixture.h"
#include "SettingsOnScreen.h"
#include "EventRecord.h"
#include "TestSupport.h"
#include "XPerson.h"
#include "XScreen.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "dispatch/QNNotificationNames.h"
#include "meeting/participants/QNContactView.h"
#include "meeting/participants/QNContactViewCell.h"
#include "meeting/settings/QNMeetingRoomHostView.h"
#include "meeting/settings/QNMeetingSetNameView.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "meeting/window/QNMeetingWindowController.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "platform/NotificationCenter.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseTextField.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

namespace xs = nk::test::xscreen;
namespace person = nk::test::person;
using nk::test::settings::centreOf;
using nk::test::settings::chooseInMoreMenu;
using nk::test::settings::dialogPane;
using nk::test::settings::released;

constexpr double kAlike = 0.8;
constexpr uint32_t kReturn = 0xff0d;
constexpr uint32_t kEscape = 0xff1b;

// Clicks into `field` and types `text` there, then Return.
void typeInto(QNBaseTextField* field, const QString& text) {
    person::pressOn(field);
    EXPECT_TRUE(nk::test::waitFor([&] { return field->hasFocus(); }, 5000)) << "the field did not take the keyboard";
    person::type(text);
    person::tap(kReturn);
}

void saveShot(const QImage& image, const QString& name) {
    QDir().mkpath(QStringLiteral("screenshots"));
    image.save(QStringLiteral("screenshots/%1.png").arg(name));
}

// My row in the participants list shows `text` after my name, on screen.
bool myRowShows(qint64 me, const QString& text) {
    double score = 0;
    QImage shot;
    const bool shown = nk::test::waitFor(
        [&] {
            QNContactViewCell* row = QNContactView::cellOfUser(me);
            if (!row || !row->isVisible() || row->userRoleLabel()->text() != text) return false;
            QNBaseLabel* label = row->userRoleLabel();
            xs::sync();
            shot = xs::readScreen(person::placeOf(label, person::Still::WindowOnly).adjusted(-4, -4, 4, 4));
            score = xs::findText(shot, text, label->font()).score;
            return score >= kAlike;
        },
        15000);
    saveShot(shot, QStringLiteral("host-claim-row"));
    EXPECT_TRUE(shown) << "my row does not show " << text.toStdString() << " (score " << score << ")";
    return shown;
}

// 更多 → 设置 → 修改姓名, the new name typed over the old and Return; the
// bot hears of the name and the dialog goes.
void renameMyself(QNMeetingWindowView2* view, nk::test::BotProcess& bot, qint64 me, const QString& name) {
    ASSERT_TRUE(chooseInMoreMenu(view, {QStringLiteral("设置"), QStringLiteral("修改姓名")}));
    auto* rename = dialogPane<QNMeetingSetNameView>("MySetNameWindowControllerKey");
    ASSERT_NE(rename, nullptr);
    person::pressOn(rename->userName());
    person::tap('a', Qt::ControlModifier);
    person::type(name);
    person::tap(kReturn);
    ASSERT_TRUE(bot.waitFor(QStringLiteral("OnRoomUserUpdate"), QJsonObject{{"id", me}, {"name", name}}, 15000));
    ASSERT_TRUE(released("MySetNameWindowControllerKey"));
}

}  // namespace

// Run by HostClaimOnScreen.UnderAWindowManager.
TEST(HostClaimOnScreen, ARenamedAttendeeClaimsTheHostRoleThroughTheDialog) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by HostClaimOnScreen.UnderAWindowManager";
    ASSERT_TRUE(person::available());
    nk::test::MeetingFixture meeting;
    nk::test::BotProcess& bot = meeting.addBot(QStringLiteral("观察者"));
    ASSERT_NE(bot.joinedUserId(), 0);
    ASSERT_TRUE(meeting.join(QStringLiteral("林一"), nk::test::MeetingFixture::attendeePassword()))
        << meeting.failure().toStdString();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const qint64 me = center->myUserID();
    ASSERT_TRUE(bot.waitFor(QStringLiteral("OnRoomUserJoin"), QJsonObject{{"id", me}}, 15000));
    QNMeetingWindowView2* view = meeting.meetingView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    ASSERT_TRUE(myRowShows(me, QStringLiteral("(我)")));

    // 更多 → 设置 → 修改姓名: the name becomes 林二.
    renameMyself(view, bot, me, QStringLiteral("林二"));
    if (HasFatalFailure()) return;

    // 更多 → 获取主持人身份, the host password and Return.
    ASSERT_TRUE(chooseInMoreMenu(view, {QStringLiteral("获取主持人身份")}));
    auto* claim = dialogPane<QNMeetingRoomHostView>("MyRoomHostWindowControllerKey");
    ASSERT_NE(claim, nullptr);
    EXPECT_TRUE(claim->hostPassword()->text().isEmpty());
    typeInto(claim->hostPassword(), nk::test::MeetingFixture::hostPassword());
    EXPECT_TRUE(bot.waitFor(QStringLiteral("OnRoomUserUpdate"), QJsonObject{{"id", me}, {"role", 1}}, 20000))
        << meeting.client().log.lines().filter(QStringLiteral("refused")).join('\n').toStdString();
    EXPECT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleOrganizer(); }, 15000));
    EXPECT_TRUE(released("MyRoomHostWindowControllerKey"));
    EXPECT_TRUE(myRowShows(me, QStringLiteral("(主持人,我)")));
    // The service refused nothing on the way.
    EXPECT_FALSE(meeting.client().log.lines().join('\n').contains(QStringLiteral("refused host.grant")));
}

TEST(HostClaimOnScreen, AWrongPasswordIsToldBelowTheTitleAndTheNextOpeningStartsEmpty) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by HostClaimOnScreen.UnderAWindowManager";
    ASSERT_TRUE(person::available());
    nk::test::MeetingFixture meeting;
    nk::test::BotProcess& bot = meeting.addBot(QStringLiteral("观察者"));
    ASSERT_NE(bot.joinedUserId(), 0);
    ASSERT_TRUE(meeting.join(QStringLiteral("王五"), nk::test::MeetingFixture::attendeePassword()))
        << meeting.failure().toStdString();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const qint64 me = center->myUserID();
    QNMeetingWindowView2* view = meeting.meetingView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));

    ASSERT_TRUE(chooseInMoreMenu(view, {QStringLiteral("获取主持人身份")}));
    auto* claim = dialogPane<QNMeetingRoomHostView>("MyRoomHostWindowControllerKey");
    ASSERT_NE(claim, nullptr);
    typeInto(claim->hostPassword(), QStringLiteral("111111"));
    // The message and the title both show, each whole, on the screen.
    const QString message = QStringLiteral("主持人密码输入错误，请重新输入主持人密码");
    QFont bannerFont;
    bannerFont.setPointSizeF(13);
    const QFont titleFont = claim->labelTitle()->font();
    const xs::Window dialogId = xs::Window(claim->window()->winId());
    double messageScore = 0, titleScore = 0;
    QImage shot;
    EXPECT_TRUE(nk::test::waitFor(
        [&] {
            xs::sync();
            shot = xs::readWindow(dialogId);
            messageScore = xs::findText(shot, message, bannerFont).score;
            titleScore = xs::findText(shot, QStringLiteral("获取主持人"), titleFont).score;
            return messageScore >= kAlike && titleScore >= kAlike;
        },
        10000))
        << "message " << messageScore << ", title " << titleScore;
    saveShot(shot, QStringLiteral("host-claim-wrong-password"));
    EXPECT_FALSE(claim->isClaiming());
    EXPECT_FALSE(center->isMyUserRoleOrganizer());

    // Escape closes it; the next opening is a new pane with an empty field.
    person::tap(kEscape);
    ASSERT_TRUE(released("MyRoomHostWindowControllerKey"));
    ASSERT_TRUE(chooseInMoreMenu(view, {QStringLiteral("获取主持人身份")}));
    claim = dialogPane<QNMeetingRoomHostView>("MyRoomHostWindowControllerKey");
    ASSERT_NE(claim, nullptr);
    EXPECT_TRUE(claim->hostPassword()->text().isEmpty()) << claim->hostPassword()->text().size() << " characters";
    typeInto(claim->hostPassword(), nk::test::MeetingFixture::hostPassword());
    EXPECT_TRUE(bot.waitFor(QStringLiteral("OnRoomUserUpdate"), QJsonObject{{"id", me}, {"role", 1}}, 20000));
    EXPECT_TRUE(released("MyRoomHostWindowControllerKey"));
    EXPECT_TRUE(myRowShows(me, QStringLiteral("(主持人,我)")));
}

// A name I took through 修改姓名 is the one I come back under when the
// meeting service restarts (a new meeting, a new place): the others and my
// own list see it, not the name I logged in with.
TEST(HostClaimOnScreen, ARenameOutlivesARestartOfTheService) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by HostClaimOnScreen.UnderAWindowManager";
    ASSERT_TRUE(person::available());
    nk::test::MeetingFixture meeting;
    nk::test::BotProcess& bot = meeting.addBot(QStringLiteral("观察者"), {QStringLiteral("--leave-after"), QStringLiteral("300")});
    ASSERT_NE(bot.joinedUserId(), 0);
    ASSERT_TRUE(meeting.join(QStringLiteral("林一"), nk::test::MeetingFixture::attendeePassword()))
        << meeting.failure().toStdString();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const qint64 before = center->myUserID();
    QNMeetingWindowView2* view = meeting.meetingView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    ASSERT_TRUE(myRowShows(before, QStringLiteral("(我)")));

    renameMyself(view, bot, before, QStringLiteral("林二"));
    if (HasFatalFailure()) return;

    int joins = 0;
    QObject context;
    nk::NotificationCenter::defaultCenter().addObserver(QString::fromLatin1(QNNotificationName::joinSuccessBroadcastReceive),
                                                        &context, [&](const nk::Notification&) { ++joins; });
    const int from = bot.lines().size();
    ASSERT_TRUE(meeting.service().restart()) << meeting.service().log().toStdString();
    ASSERT_TRUE(nk::test::waitFor([&] { return joins > 0; }, 60000)) << "no rejoin after the restart";
    const qint64 after = center->myUserID();
    // The observer, back too, is told of me (in its join or mine): under my name.
    ASSERT_TRUE(nk::test::waitFor(
        [&] { return nk::test::EventRecord::count(bot.lines().mid(from), QStringLiteral("OnRoomUserJoin"), QJsonObject{{"id", after}}) > 0; },
        30000))
        << bot.lines().mid(from).join('\n').toStdString();
    EXPECT_EQ(nk::test::EventRecord::count(bot.lines().mid(from), QStringLiteral("OnRoomUserJoin"),
                                           QJsonObject{{"id", after}, {"name", QStringLiteral("林二")}}),
              1)
        << bot.lines().mid(from).join('\n').toStdString();
    EXPECT_TRUE(nk::test::waitFor(
        [&] {
            const auto mine = center->getUserSessionByID(after);
            return mine && mine->userInfo() && mine->userInfo()->userName() == QStringLiteral("林二");
        },
        15000));
}

TEST(HostClaimOnScreen, UnderAWindowManager) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("HostClaimOnScreen.A*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}
