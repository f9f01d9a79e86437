// The host's video limit as a person meets it, on an X server of the test's
// own under openbox, in a meeting of a meeting service of the test's own
// with four camera bots, every pointer move and press through the X server
// (XTEST). With four tiles shown, one of them B's, the host hovers B's row,
// opens its 更多 menu and chooses 设为主讲人: B's camera is already among
// the four, so no warning shows and B becomes presenter.

#include "MeetingFixture.h"
#include "TestSupport.h"
#include "XPerson.h"
#include "XScreen.h"
#include "center/QNMeetingCenter.h"
#include "meeting/participants/QNContactView.h"
#include "meeting/participants/QNContactViewCell.h"
#include "meeting/video/QNVideoRegionView.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "ui/MyStateButton.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

namespace xs = nk::test::xscreen;
namespace person = nk::test::person;

QPoint centreOf(const QWidget* w) { return person::middleOf(w); }

}  // namespace

TEST(VideoLimitOnScreen, WithFourTilesOneOfThemBsMakingBPresenterWarnsNothingAndSends) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by VideoLimitOnScreen.UnderAWindowManager";
    ASSERT_TRUE(person::available());
    nk::test::MeetingFixture meeting;
    std::vector<nk::test::BotProcess*> cameras;
    for (const QString& name : {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁")}) {
        cameras.push_back(&meeting.addBot(name, {QStringLiteral("--camera")}));
        ASSERT_NE(cameras.back()->joinedUserId(), 0);
    }
    nk::test::BotProcess& b = *cameras[1];
    const qint64 bId = b.joinedUserId();
    ASSERT_TRUE(meeting.join(QStringLiteral("主持人"), nk::test::MeetingFixture::hostPassword()))
        << meeting.failure().toStdString();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    ASSERT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleOrganizer(); }, 15000));
    QNMeetingWindowView2* view = meeting.meetingView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    QNVideoRegionView* region = view->videoView();
    ASSERT_TRUE(nk::test::waitFor(
        [&] { return region->videoItemInfos().size() == 4 && region->getVideoItemInfoByItemID(bId); }, 30000))
        << region->videoItemInfos().size() << " tiles";

    // The pointer over B's row shows its hover bar; its 更多 opens the menu.
    QNContactViewCell* row = nullptr;
    ASSERT_TRUE(nk::test::waitFor([&] { return (row = QNContactView::cellOfUser(bId)) && row->isVisible(); }, 15000));
    person::glideTo(centreOf(row), 8);
    ASSERT_TRUE(nk::test::waitFor([&] { return row->hoverMoreInfoButton() && row->hoverMoreInfoButton()->isVisible(); }, 5000))
        << "no hover bar on B's row";
    person::pressOn(row->hoverMoreInfoButton());
    QMenu* menu = nullptr;
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu && menu->isVisible();
        },
        5000))
        << "no menu";
    QAction* presenter = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().trimmed() == QStringLiteral("设为主讲人")) presenter = action;
    ASSERT_NE(presenter, nullptr);
    person::click(person::pointOf(menu, menu->actionGeometry(presenter).center()));

    EXPECT_TRUE(b.waitFor(QStringLiteral("OnRoomUserUpdate"), QJsonObject{{"id", bId}, {"role", 2}}, 15000))
        << "B did not become presenter; the row says: " << row->popoverText().toStdString();
    EXPECT_TRUE(nk::test::waitFor([&] { return center->isUserRoleLecturerByID(bId); }, 10000));
    EXPECT_EQ(row->popoverText().toStdString(), "");
}

TEST(VideoLimitOnScreen, UnderAWindowManager) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("VideoLimitOnScreen.With*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}
