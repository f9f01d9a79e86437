// Hover bars and tile buttons follow the pointer, as a person's pointer
// moves through the X server (XPerson) on an X server of the test's own
// under openbox, in a real meeting as host with camera bots; what shows is
// read from that server's screen after the pointer went:
// - a participant row's hover bar after a press on its camera button (停止视频
//   or 打开视频), the pointer leaving by a jump or in 40 px steps, after the
//   row's menu and after the camera consent alert took the pointer: at most
//   one row shows a bar, and none once the pointer is outside the list;
// - a video tile's 全屏 and 关闭 after video full screen, after the grid was
//   laid out anew under a resting pointer and with the pointer jumping on and
//   off faster than the buttons fade: a tile shows them only while the
//   pointer is over it.

#include "HostOnScreen.h"

#include "meeting/toolbar/QNLeftToolBarView.h"
#include "meeting/multiview/QNMeetingMultiMediaView.h"
#include "ui/QNBaseButton.h"

#include <QPointer>

using namespace nk::test::hostscreen;

namespace {

// The rows whose hover bar shows on the screen.
QList<qint64> barsShown(Host& host, const QList<qint64>& users) {
    QList<qint64> shown;
    for (qint64 id : users)
        if (QNContactViewCell* row = host.row(id); row && row->isVisible() && barOnScreen(row)) shown << id;
    return shown;
}

QString names(const QList<qint64>& users) {
    QStringList out;
    for (qint64 id : users) out << QString::number(id);
    return out.join(u',');
}

// Whether a tile's 全屏 (or 关闭) shows on the screen: the button's fill
// covers most of its place.
bool buttonOnScreen(const QNStateButton* button) {
    const QImage shown = xs::readScreen(onScreen(button));
    // Its resting blue (the pressed one's 85 %), its hover and its pressed blue.
    const int like = pixelsLike(shown, {QColor(3, 85, 161), QColor(3, 100, 189), QColor(17, 87, 152)});
    return like * 5 >= shown.width() * shown.height() * 2;
}

bool tileButtonsOnScreen(const QNVideoItemView* tile) {
    return buttonOnScreen(tile->fullScreenButton()) || buttonOnScreen(tile->closeVideoButton());
}

// The users of the region's tiles in slot order.
QString ids(const QNVideoRegionView* region) {
    QStringList out;
    for (const QNVideoItemView* tile : region->videoSubviews()) out << QString::number(tile->userID());
    return out.join(u',');
}

bool pointerOver(const QWidget* widget) { return onScreen(widget).contains(person::pointer()); }

// Every shown tile with a participant shows its buttons just when the
// pointer is over it; `why` names the first that does not.
bool tilesFollowThePointer(const QNVideoRegionView* region, QString* why) {
    for (const QNVideoItemView* tile : region->videoSubviews()) {
        if (tile->userID() == 0 || !tile->isVisible()) continue;
        const bool over = pointerOver(tile);
        if (tileButtonsOnScreen(tile) != over) {
            *why = QStringLiteral("the tile of %1 %2 its buttons with the pointer %3 it")
                       .arg(tile->userID())
                       .arg(over ? QStringLiteral("lacks") : QStringLiteral("shows"))
                       .arg(over ? QStringLiteral("over") : QStringLiteral("away from"));
            return false;
        }
    }
    return true;
}

// Holds for `ms` once it held (what the last events queued has run by then).
bool holdsAndStays(const std::function<bool()>& condition, int timeoutMs, int ms = 2000) {
    if (!nk::test::waitFor(condition, timeoutMs)) return false;
    return !nk::test::waitFor([&] { return !condition(); }, ms);
}

// The pointer from where it is to `to`, in steps of about `step` pixels.
void stepTo(const QPoint& to, int step) {
    const QPoint from = person::pointer();
    const int steps = std::max(1, int(std::hypot(to.x() - from.x(), to.y() - from.y()) / step));
    person::glideTo(to, steps);
}

}  // namespace

// A press on a row's camera button, then the pointer leaves the row: by a
// jump out of the list, in 40 px steps, and onto the next row.
TEST(PointerFollowScreen, ARowsBarGoesWithThePointerAfterAPressOnItsCameraButton) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by PointerFollowOnScreen.UnderAWindowManager";
    ASSERT_TRUE(person::available());
    Host host;
    ASSERT_TRUE(host.join(false)) << host.meeting.failure().toStdString();
    nk::test::BotProcess& first = host.meeting.addBot(QStringLiteral("甲"), {QStringLiteral("--camera")});
    nk::test::BotProcess& second = host.meeting.addBot(QStringLiteral("乙"), {QStringLiteral("--camera")});
    const qint64 a = first.joinedUserId(), b = second.joinedUserId();
    ASSERT_TRUE(a != 0 && b != 0);
    const QList<qint64> everyone{host.me, a, b};
    ASSERT_TRUE(nk::test::waitFor([&] {
        for (qint64 id : everyone)
            if (!host.row(id) || !host.row(id)->isVisible()) return false;
        return host.row(a)->cameraButton()->selected() && host.row(b)->cameraButton()->selected();
    }, 20000));
    // The list and the panel settled: no row moves under the pointer.
    host.expectTiles({a, b}, true, "two cameras", "pointer_follow_rows_start.png");
    const QWidget* list = host.view->contactView();
    ASSERT_TRUE(list);

    enum class Leave { Jump, OutOfWindow, Steps, NextRow };
    struct Try {
        Leave leave;
        const char* name;
    };
    const Try tries[] = {{Leave::Jump, "a jump out of the list"},
                         {Leave::OutOfWindow, "a jump out of the window"},
                         {Leave::Steps, "40 px steps out of the list"},
                         {Leave::NextRow, "onto the next row, then out"}};
    for (const Try& t : tries) {
        SCOPED_TRACE(t.name);
        ASSERT_TRUE(host.hover(a)) << "no bar on the row";
        QNContactViewCell* row = host.row(a);
        const bool wasOpen = row->hoverCareamButton()->selected();
        const QString event = wasOpen ? QStringLiteral("OnVideoCameraClosed") : QStringLiteral("OnVideoCameraOpened");
        const int before = first.count(event);
        person::glideTo(centreOf(row->hoverCareamButton()), 4);
        person::click(person::pointer());
        // The pointer leaves at once, while the request waits.
        switch (t.leave) {
        case Leave::Jump: person::moveTo(awayFromEverything(host.view->window())); break;
        case Leave::OutOfWindow: {
            // A corner of the screen the window (at the size it opens with)
            // leaves free.
            const QRect window = person::frameOf(host.view->window());
            const QRect screen = host.view->window()->screen()->geometry();
            QPoint out = screen.topLeft() + QPoint(2, 2);
            for (const QPoint corner : {screen.bottomRight() - QPoint(2, 2), screen.topRight() + QPoint(-2, 2),
                                        screen.bottomLeft() + QPoint(2, -2)})
                if (window.contains(out)) out = corner;
            ASSERT_FALSE(window.contains(out)) << "the window covers the screen";
            person::moveTo(out);
            break;
        }
        case Leave::Steps: stepTo(awayFromEverything(host.view->window()), 40); break;
        case Leave::NextRow: {
            QNContactViewCell* next = host.row(b);
            stepTo(centreOf(next) - QPoint(next->width() / 4, 0), 40);
            QList<qint64> shown;
            EXPECT_TRUE(holdsAndStays([&] { return (shown = barsShown(host, everyone)) == QList<qint64>{b}; }, 10000))
                << "bars on the rows " << names(shown).toStdString() << " with the pointer on the row of " << b;
            save(xs::readWindow(xs::Window(host.view->window()->winId())), "pointer_follow_next_row.png");
            stepTo(awayFromEverything(host.view->window()), 40);
            break;
        }
        }
        ASSERT_TRUE(nk::test::waitFor([&] { return first.count(event) > before; }, 15000))
            << "the press on the camera button reached no camera (" << event.toStdString() << ")";
        ASSERT_FALSE(onScreen(list).contains(person::pointer()));
        QList<qint64> shown;
        const bool none = holdsAndStays([&] { return (shown = barsShown(host, everyone)).isEmpty(); }, 10000);
        save(xs::readWindow(xs::Window(host.view->window()->winId())), "pointer_follow_row_left.png");
        EXPECT_TRUE(none) << "bars on the rows " << names(shown).toStdString() << " with the pointer outside the list";
        // The bot's camera settles before the next press.
        ASSERT_TRUE(nk::test::waitFor([&] { return host.row(a)->cameraButton()->selected() != wasOpen; }, 15000));
    }
}

// The row's menu and the consent alert take the pointer; once they closed
// and the pointer went elsewhere no bar stays.
TEST(PointerFollowScreen, ARowsBarGoesWithThePointerAfterAMenuAndAnAlert) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by PointerFollowOnScreen.UnderAWindowManager";
    Host host;
    ASSERT_TRUE(host.join(false)) << host.meeting.failure().toStdString();
    const qint64 a = host.meeting.addBot(QStringLiteral("甲")).joinedUserId();
    ASSERT_NE(a, 0);
    const QList<qint64> everyone{host.me, a};
    ASSERT_TRUE(nk::test::waitFor([&] { return host.row(a) && host.row(a)->isVisible() && host.row(host.me); }, 20000));
    const QWidget* page = host.view->multiMediaView();

    {
        SCOPED_TRACE("the menu, closed by a press elsewhere");
        ASSERT_TRUE(host.hover(a));
        person::pressOn(host.row(a)->hoverMoreInfoButton());
        QPointer<QMenu> menu;
        ASSERT_TRUE(nk::test::waitFor([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu && menu->isVisible();
        })) << "the participant menu";
        person::glideTo(person::middleOf(menu), 5);
        person::moveTo(centreOf(page));
        person::pressOn(page);
        ASSERT_TRUE(nk::test::waitFor([&] { return !menu || !menu->isVisible(); })) << "the menu closes";
        person::moveTo(centreOf(page) + QPoint(30, 30));
        QList<qint64> shown;
        EXPECT_TRUE(holdsAndStays([&] { return (shown = barsShown(host, everyone)).isEmpty(); }, 10000))
            << "bars on the rows " << names(shown).toStdString() << " after the menu";
    }
    {
        SCOPED_TRACE("the consent alert");
        ASSERT_TRUE(host.choose(host.me, QStringLiteral("设为主讲人")));
        QPointer<QWidget> alert;
        QNBaseButton* agree = nullptr;
        ASSERT_TRUE(nk::test::waitFor(
            [&] {
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    if (!top->isVisible() || top == host.view->window()) continue;
                    for (QNBaseButton* button : top->findChildren<QNBaseButton*>())
                        if (button->isVisible() && button->title() == QStringLiteral("同意")) {
                            alert = top;
                            agree = button;
                        }
                }
                return agree != nullptr;
            },
            15000))
            << "the consent alert";
        drainEvents();
        person::glideTo(centreOf(agree), 5);
        person::click(person::pointer());
        ASSERT_TRUE(nk::test::waitFor([&] { return !alert || !alert->isVisible(); }, 10000)) << "the alert closes";
        person::moveTo(centreOf(page));
        QList<qint64> shown;
        EXPECT_TRUE(holdsAndStays([&] { return (shown = barsShown(host, everyone)).isEmpty(); }, 10000))
            << "bars on the rows " << names(shown).toStdString() << " after the alert";
        save(xs::readWindow(xs::Window(host.view->window()->winId())), "pointer_follow_alert.png");
    }
}

// Video full screen left by 普通, then the pointer away; and the grid laid
// out anew (a camera more) under a pointer resting on a tile.
TEST(PointerFollowScreen, ATilesButtonsShowOnlyWhileThePointerIsOverIt) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by PointerFollowOnScreen.UnderAWindowManager";
    Host host;
    ASSERT_TRUE(host.join(false)) << host.meeting.failure().toStdString();
    const qint64 a = host.meeting.addBot(QStringLiteral("甲"), {QStringLiteral("--camera")}).joinedUserId();
    ASSERT_NE(a, 0);
    host.expectTiles({a}, true, "one camera", "pointer_follow_tiles_start.png");
    QString why;

    {
        SCOPED_TRACE("after video full screen");
        QNVideoItemView* tile = host.region->getVideoItemViewByItemID(a);
        person::glideTo(centreOf(tile), 6);
        ASSERT_TRUE(nk::test::waitFor([&] { return buttonOnScreen(tile->fullScreenButton()); }, 5000)) << "no 全屏 on hover";
        person::glideTo(centreOf(tile->fullScreenButton()), 4);
        person::click(person::pointer());
        ASSERT_TRUE(nk::test::waitFor(
            [&] { return host.region->isVideoShowModeFullScreen() && host.view->theFullScreenState() == 2; }, 10000));
        ASSERT_TRUE(pressNormalOnceTheControlsRest(tile));
        ASSERT_TRUE(nk::test::waitFor(
            [&] { return !host.region->isVideoShowModeFullScreen() && host.view->theFullScreenState() != 2; }, 10000));
        person::moveTo(awayFromEverything(host.view->window()));
        const bool follows = holdsAndStays([&] { return tilesFollowThePointer(host.region, &why); }, 10000);
        save(xs::readWindow(xs::Window(host.view->window()->winId())), "pointer_follow_after_full_screen.png");
        EXPECT_TRUE(follows) << why.toStdString();
    }
    {
        SCOPED_TRACE("after the grid was laid out anew under a resting pointer");
        // A presenter's camera takes the first slot and the others move on
        // by one: no tile shows or hides under the pointer, which rests on
        // the first slot throughout.
        const qint64 b = host.meeting.addBot(QStringLiteral("乙"), {QStringLiteral("--camera")}).joinedUserId();
        ASSERT_NE(b, 0);
        host.expectTiles({a, b}, true, "two cameras", "pointer_follow_two_tiles.png");
        QNVideoItemView* first = host.region->videoSubviews().first();
        const qint64 resting = first->userID();
        person::glideTo(centreOf(first), 6);
        ASSERT_TRUE(nk::test::waitFor([&] { return buttonOnScreen(first->fullScreenButton()); }, 5000)) << "no 全屏 on hover";
        const qint64 c = host.meeting
                             .addBot(QStringLiteral("丙"), {QStringLiteral("--camera")},
                                     nk::test::MeetingFixture::Standing::Presenter)
                             .joinedUserId();
        ASSERT_NE(c, 0);
        host.expectTiles({a, b, c}, true, "three cameras", "pointer_follow_three_tiles.png");
        // Another camera's tile lies under the pointer now.
        ASSERT_TRUE(pointerOver(host.region->videoSubviews().first()));
        ASSERT_NE(host.region->videoSubviews().first()->userID(), resting)
            << "the first slot kept its camera: " << ids(host.region).toStdString();
        const bool follows = holdsAndStays([&] { return tilesFollowThePointer(host.region, &why); }, 10000);
        save(xs::readWindow(xs::Window(host.view->window()->winId())), "pointer_follow_after_layout.png");
        EXPECT_TRUE(follows) << why.toStdString();
    }
}

// The pointer jumps onto a tile and off again before its buttons' fade in
// ended, and off and back on before their fade out ended.
TEST(PointerFollowScreen, ATilesButtonsFollowAPointerThatJumps) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by PointerFollowOnScreen.UnderAWindowManager";
    Host host;
    ASSERT_TRUE(host.join(false)) << host.meeting.failure().toStdString();
    const qint64 a = host.meeting.addBot(QStringLiteral("甲"), {QStringLiteral("--camera")}).joinedUserId();
    ASSERT_NE(a, 0);
    host.expectTiles({a}, true, "one camera", "pointer_follow_jumps_start.png");
    QNVideoItemView* tile = host.region->getVideoItemViewByItemID(a);
    const QPoint away = awayFromEverything(host.view->window());
    QString why;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        person::moveTo(away);
        ASSERT_TRUE(nk::test::waitFor([&] { return !tileButtonsOnScreen(tile); }, 5000));
        // On and off at once: the fade in (0.1 s) is still running.
        person::moveTo(centreOf(tile));
        person::moveTo(away);
        EXPECT_TRUE(holdsAndStays([&] { return tilesFollowThePointer(host.region, &why); }, 5000))
            << "on and off: " << why.toStdString();
        // Resting on it, then off and on at once: the fade out (0.3 s) runs.
        person::moveTo(centreOf(tile));
        ASSERT_TRUE(nk::test::waitFor([&] { return buttonOnScreen(tile->fullScreenButton()); }, 5000));
        person::moveTo(away);
        person::moveTo(centreOf(tile));
        EXPECT_TRUE(holdsAndStays([&] { return tilesFollowThePointer(host.region, &why); }, 5000))
            << "off and on: " << why.toStdString();
    }
    save(xs::readWindow(xs::Window(host.view->window()->winId())), "pointer_follow_jumps.png");
}

TEST(PointerFollowOnScreen, UnderAWindowManager) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("PointerFollowScreen.*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}
