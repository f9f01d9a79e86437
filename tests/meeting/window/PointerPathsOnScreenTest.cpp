// The meeting window's pointer paths by a person's pointer, as the X server
// delivers it (XPerson, on an X server of the test's own under openbox), in
// a real meeting as host with a camera bot:
// - a video tile (an OpenGL view with its buttons above it): the pointer over
//   it fades in the close and full-screen buttons; a press on close stops the
//   bot's camera for everyone, a press on full screen puts the video pane in
//   view full screen;
// - a participant row: the pointer over it fades in the hover bar; its camera
//   button opens the bot's camera again, its "更多" opens the participant menu;
//   left by a press elsewhere, the bar goes with the pointer; a press on
//   "置顶" pins the bot for everyone;
// - my own row: "更多" → "设为主讲人" brings the camera consent alert up
//   under the pointer; after "同意" the pointer goes elsewhere in the window
//   and the row's hover bar goes with it.

#include "MeetingFixture.h"
#include "TestSupport.h"
#include "XPerson.h"
#include "XScreen.h"

#include "center/QNMeetingCenter.h"
#include "meeting/multiview/QNMeetingMultiMediaView.h"
#include "meeting/participants/QNContactView.h"
#include "meeting/participants/QNContactViewCell.h"
#include "meeting/participants/QNMeetingContactView2.h"
#include "ui/QNBaseLabel.h"
#include "meeting/toolbar/MyMenuHelper.h"
#include "meeting/video/QNVideoItemView.h"
#include "meeting/video/QNVideoRegionView.h"
#include "meeting/window/QNMeetingWindowController.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseButton.h"
#include "ui/QNMenu.h"
#include "ui/QNStateButton.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

namespace person = nk::test::person;
namespace xs = nk::test::xscreen;
using nk::test::BotProcess;
using nk::test::MeetingFixture;

QPoint centreOf(const QWidget* widget) { return person::middleOf(widget); }

// Shown as a person sees it: mapped and fully faded in.
bool showing(const QNFrameWidget* view) { return view && view->isVisible() && view->alphaValue() > 0.99; }

class PointerPaths : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.PointerPaths";
        ASSERT_TRUE(person::available()) << "the X server's test extension";
    }

    // Joins as host with a camera bot whose tile shows.
    void enterMeeting() {
        ASSERT_TRUE(m_meeting.join(QStringLiteral("主持人"), MeetingFixture::hostPassword()))
            << m_meeting.failure().toStdString();
        QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
        ASSERT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleOrganizer(); }, 15000));
        m_me = center->myUserID();
        m_window = m_meeting.windowController()->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
        m_bot = &m_meeting.addBot(QStringLiteral("李四"), {QStringLiteral("--camera"), QStringLiteral("--leave-after"),
                                                          QStringLiteral("200")});
        m_botId = m_bot->joinedUserId();
        ASSERT_NE(m_botId, 0) << m_bot->errors().toStdString();
        m_region = m_meeting.meetingView()->videoView();
        ASSERT_TRUE(nk::test::waitFor(
            [&] {
                const auto row = QNContactView::cellOfUser(m_botId);
                return m_region->getVideoItemViewByItemID(m_botId) && row && row->isVisible() &&
                       QNContactView::cellOfUser(m_me) && QNContactView::cellOfUser(m_me)->isVisible();
            },
            20000))
            << "the bot's tile and both rows";
        // Active, as after a person's first click on it.
        person::pressOn(m_meeting.meetingView()->contactView()->contactLabel());
        const bool active = QTest::qWaitForWindowActive(m_window);
        if (!active) {
            xs::readScreen(QRect(0, 0, 1920, 1080)).save(QStringLiteral("pointer-paths-inactive.png"));
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible()) ADD_FAILURE() << "shown: " << top->metaObject()->className() << " " << top->windowTitle().toStdString();
        }
        ASSERT_TRUE(active) << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
        person::settle(300);
    }

    // Presses the row `tag` of the menu the press `open` brings up; a press
    // that brings up no menu fails the test.
    void chooseInMenu(const std::function<void()>& open, qint64 tag) {
        QPointer<QNMenu> menu;
        open();
        ASSERT_TRUE(nk::test::waitFor([&] {
            menu = qobject_cast<QNMenu*>(QApplication::activePopupWidget());
            return menu && menu->isVisible();
        }, 10000))
            << "the menu opens at the first press";
        person::settle(150);
        QAction* row = nullptr;
        for (QAction* action : menu->actions())
            if (MyMenuHelper::tagOfAction(action) == tag) row = action;
        ASSERT_TRUE(row) << "no row " << tag;
        person::click(person::pointOf(menu, menu->actionGeometry(row).center()));
        EXPECT_TRUE(nk::test::waitFor([&] { return !menu || !menu->isVisible(); })) << "the menu closes";
    }

    // The pointer onto the row, until its hover bar shows.
    bool hoverRow(QNContactViewCell* row) {
        const QRect shown = person::placeOf(row);
        person::moveTo(QPoint(shown.left() + 20, shown.center().y()));
        person::glideTo(shown.center(), 5);
        return nk::test::waitFor([&] { return row->isHoverSupperRunning() && showing(row->hoverMoreInfoButton()); });
    }

    MeetingFixture m_meeting;
    qint64 m_me = 0;
    qint64 m_botId = 0;
    BotProcess* m_bot = nullptr;
    QWidget* m_window = nullptr;
    QNVideoRegionView* m_region = nullptr;
};

TEST_F(PointerPaths, TilesRowsAndTheConsentAlert) {
    enterMeeting();
    if (HasFatalFailure()) return;
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    QNVideoItemView* tile = m_region->getVideoItemViewByItemID(m_botId);

    {
        SCOPED_TRACE("the tile's hover buttons");
        person::moveTo(person::pointOf(tile, QPoint(10, 10)));
        person::glideTo(centreOf(tile), 5);
        ASSERT_TRUE(nk::test::waitFor([&] {
            return tile->closeVideoButton() && tile->fullScreenButton() && tile->closeVideoButton()->isVisible() &&
                   tile->fullScreenButton()->isVisible();
        })) << "the pointer over the tile shows its buttons";
        person::settle(300);
        person::pressOn(tile->fullScreenButton());
        ASSERT_TRUE(nk::test::waitFor([&] {
            return m_meeting.meetingView()->isFullScreenViewMode() && m_meeting.meetingView()->theFullScreenState() == 2;
        }, 10000)) << "full screen by the tile's button";
        // Esc leaves it again.
        person::settle(500);
        person::tap(0xff1b);
        ASSERT_TRUE(nk::test::waitFor([&] { return !m_meeting.meetingView()->isFullScreenViewMode(); }, 10000))
            << "Esc leaves view full screen";
        person::settle(500);
        tile = m_region->getVideoItemViewByItemID(m_botId);
        ASSERT_TRUE(tile);
        person::moveTo(person::pointOf(tile, QPoint(10, 10)));
        person::glideTo(centreOf(tile), 5);
        ASSERT_TRUE(nk::test::waitFor([&] { return tile->closeVideoButton() && tile->closeVideoButton()->isVisible(); }));
        person::settle(300);
        person::pressOn(tile->closeVideoButton());
        EXPECT_TRUE(m_bot->waitFor(QStringLiteral("OnVideoStopCaptureVideo"), {}, 15000)) << m_bot->lines().join('\n').toStdString();
        EXPECT_TRUE(nk::test::waitFor([&] { return !m_region->getVideoItemViewByItemID(m_botId); }, 15000)) << "the tile goes";
    }

    QNContactViewCell* row = QNContactView::cellOfUser(m_botId);
    {
        SCOPED_TRACE("the bot's row");
        ASSERT_TRUE(nk::test::waitFor([&] {
            const auto s = center->getUserSessionByID(m_botId);
            return s && s->userInfo() && !s->userInfo()->isCameraOpen();
        }, 15000));
        ASSERT_TRUE(hoverRow(row)) << "the pointer over the row shows its hover bar";
        const int opened = m_bot->count(QStringLiteral("OnVideoStartCaptureVideo"));
        person::pressOn(row->hoverCareamButton());
        EXPECT_TRUE(nk::test::waitFor([&] { return m_bot->count(QStringLiteral("OnVideoStartCaptureVideo")) > opened; }, 15000))
            << "the camera button opens the bot's camera\n" << m_bot->lines().join('\n').toStdString();
        EXPECT_TRUE(nk::test::waitFor([&] { return m_region->getVideoItemViewByItemID(m_botId) != nullptr; }, 15000));
        row = QNContactView::cellOfUser(m_botId);
        // The menu opened and left by a press elsewhere in the window: no
        // choice, nothing reloads the list, and the bar goes with the pointer.
        {
            ASSERT_TRUE(hoverRow(row));
            person::pressOn(row->hoverMoreInfoButton());
            QPointer<QNMenu> menu;
            ASSERT_TRUE(nk::test::waitFor([&] {
                menu = qobject_cast<QNMenu*>(QApplication::activePopupWidget());
                return menu && menu->isVisible();
            })) << "the participant menu";
            person::settle(150);
            person::glideTo(person::middleOf(menu), 5);
            const QWidget* page = m_meeting.meetingView()->multiMediaView();
            person::glideTo(centreOf(page), 10);
            person::pressOn(page);
            ASSERT_TRUE(nk::test::waitFor([&] { return !menu || !menu->isVisible(); })) << "the menu closes";
            person::glideTo(centreOf(page) + QPoint(20, 20), 5);
            EXPECT_TRUE(nk::test::waitFor([&] { return !row->isHoverSupperRunning() && row->hoverMoreInfoButton()->alphaValue() < 0.01; }))
                << "the bot row's hover bar stays after the pointer left it through its menu";
        }
        chooseInMenu(
            [&] {
                if (hoverRow(row)) person::pressOn(row->hoverMoreInfoButton());
            },
            QNContactViewCell::kMenuTop);
        if (HasFatalFailure()) return;
        EXPECT_TRUE(m_bot->waitFor(QStringLiteral("OnRoomData"), {{"key", "KEY_TOP_"}}, 15000))
            << m_bot->lines().join('\n').toStdString();
    }

    {
        SCOPED_TRACE("my own row and the consent alert");
        QNContactViewCell* mine = QNContactView::cellOfUser(m_me);
        chooseInMenu(
            [&] {
                if (hoverRow(mine)) person::pressOn(mine->hoverMoreInfoButton());
            },
            QNContactViewCell::kMenuSetLecturer);
        if (HasFatalFailure()) return;
        // The consent alert, a window of its own above the meeting window.
        // The alert deletes itself once it closed: it is held by a guard.
        QPointer<QWidget> alert;
        QNBaseButton* agree = nullptr;
        ASSERT_TRUE(nk::test::waitFor(
            [&] {
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    if (!top->isVisible() || top == m_window) continue;
                    for (QNBaseButton* b : top->findChildren<QNBaseButton*>())
                        if (b->isVisible() && b->title() == QStringLiteral("同意")) {
                            alert = top;
                            agree = b;
                        }
                }
                return agree != nullptr;
            },
            15000))
            << "the consent alert";
        person::settle(500);
        person::glideTo(centreOf(agree), 5);
        person::pressOn(agree);
        ASSERT_TRUE(nk::test::waitFor([&] { return !alert || !alert->isVisible(); }, 10000)) << "the alert closes";
        EXPECT_TRUE(nk::test::waitFor([&] { return center->isMyUserRoleLecturer(); }, 15000)) << "I am presenter";
        // Elsewhere in the meeting window, away from every row.
        mine = QNContactView::cellOfUser(m_me);
        person::glideTo(person::middleOf(m_window), 10);
        person::settle(500);
        EXPECT_TRUE(nk::test::waitFor([&] { return !mine->isHoverSupperRunning() && mine->hoverMoreInfoButton()->alphaValue() < 0.01; }))
            << "my row's hover bar stays after the pointer left";
        EXPECT_FALSE(row->isHoverSupperRunning());
    }
    m_meeting.saveGrab(QStringLiteral("pointer-paths.png"));
}

TEST(OwnScreen, PointerPaths) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("PointerPaths.*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

}  // namespace
