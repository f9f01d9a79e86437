// The host's video and participant rows as a person meets them: a real
// meeting (the local service, camera bots, the client on its synthetic
// camera), every press and move through the X server (XPerson) on an X
// server of the test's own with openbox, and what each step did read from
// that server's screen.
//
// - Presenter hand-overs: each one leaves the video panel with a tile for
//   every camera still open, drawing that camera's bars where the tile is.
// - A camera closed and opened again while the client is busy keeps the
//   panel (the two changes handled in one pass of its loop).
// - The host's 停止视频 on a row: the row shows the closed camera, and the
//   next press opens it again.
// - A re-sort under a resting pointer leaves one hover bar at most, and none
//   once the pointer has gone.
// - Video full screen: the small tile's picture inside its frame in its own
//   colours, and 普通 answering a press with no move before it; with two
//   cameras and mine, both ways round, every small picture in its frame.

#include "HostOnScreen.h"

#include <QElapsedTimer>
#include <chrono>
#include <thread>

using namespace nk::test::hostscreen;

// Run by HostVideoOnScreen.UnderAWindowManager on an X server of its own.
TEST(HostVideoScreen, PresenterHandOversKeepATileForEveryOpenCamera) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by HostVideoOnScreen.UnderAWindowManager";
    ASSERT_TRUE(person::available());
    Host host;
    ASSERT_TRUE(host.join()) << host.meeting.failure().toStdString();
    // A presenter showing a document with its camera, and an attendee's camera.
    nk::test::BotProcess& presenterBot =
        host.meeting.addBot(QStringLiteral("乙"),
                            {QStringLiteral("--camera"), QStringLiteral("--open-document"), QStringLiteral("notes.txt")},
                            nk::test::MeetingFixture::Standing::Presenter);
    const qint64 presenter = presenterBot.joinedUserId();
    const qint64 attendee = host.meeting.addBot(QStringLiteral("甲"), {QStringLiteral("--camera")}).joinedUserId();
    ASSERT_TRUE(presenter != 0 && attendee != 0);
    host.expectTiles({presenter, attendee}, true, "two cameras", "host_video_start.png");

    // My hand-over takes the camera from the presenter before.
    ASSERT_TRUE(host.choose(attendee, QStringLiteral("设为主讲人")));
    ASSERT_TRUE(nk::test::waitFor([&] { return host.center->isUserRoleLecturerByID(attendee); }, 10000));
    host.expectTiles({attendee}, true, "the attendee made presenter", "host_video_attendee_presenter.png");

    // Back to the first presenter: its camera opens again as the other's closes.
    ASSERT_TRUE(host.choose(presenter, QStringLiteral("设为主讲人")));
    ASSERT_TRUE(nk::test::waitFor([&] { return host.center->isUserRoleLecturerByID(presenter); }, 10000));
    // The panel keeps the tile in its place.
    host.expectTiles({presenter}, false, "the first presenter again", "host_video_presenter_again.png");

    // Myself: my camera waits for my consent.
    ASSERT_TRUE(host.choose(host.me, QStringLiteral("设为主讲人")));
    QNBaseButton* agree = nullptr;
    QStringList seen;
    const bool asked = nk::test::waitFor(
        [&] {
            seen.clear();
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible())
                    for (QNBaseButton* button : top->findChildren<QNBaseButton*>()) {
                        if (!button->isVisible()) continue;
                        seen << button->title();
                        if (button->title() == QStringLiteral("同意")) agree = button;
                    }
            return agree != nullptr;
        },
        15000);
    ASSERT_TRUE(asked) << "buttons: " << seen.join(u'|').toStdString() << " tiles " << host.ids().join(u',').toStdString();
    drainEvents();
    person::glideTo(centreOf(agree), 6);
    person::click(person::pointer());
    host.expectTiles({host.me}, true, "myself made presenter", "host_video_me_presenter.png");
    EXPECT_TRUE(host.center->isUserRoleLecturerByID(host.me));
}

// A camera that closes and opens again half a second later, while my machine
// is busy: the panel stays with its tile.
TEST(HostVideoScreen, ACameraClosedAndOpenedAgainAtOnceKeepsThePanel) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by HostVideoOnScreen.UnderAWindowManager";
    Host host;
    ASSERT_TRUE(host.join()) << host.meeting.failure().toStdString();
    constexpr int kReopenAfterMs = 10000;
    QElapsedTimer sinceJoined;
    nk::test::BotProcess& blinkBot = host.meeting.addBot(
        QStringLiteral("闪"), {QStringLiteral("--camera"), QStringLiteral("--reopen-camera-after"), QString::number(kReopenAfterMs / 1000)});
    const qint64 blinker = blinkBot.joinedUserId();
    sinceJoined.start();
    ASSERT_NE(blinker, 0);
    host.expectTiles({blinker}, true, "the camera", "host_video_blink_before.png");
    ASSERT_LT(sinceJoined.elapsed(), kReopenAfterMs - 1000) << "too slow to see the camera before it closes";
    // My machine is busy while the camera closes and opens again: the two
    // changes reach the client in one pass of its loop.
    std::this_thread::sleep_for(std::chrono::milliseconds(kReopenAfterMs + 3000 - sinceJoined.elapsed()));
    host.expectTiles({blinker}, false, "the camera closed and opened again", "host_video_blink_after.png");
    EXPECT_EQ(blinkBot.count(QStringLiteral("OnVideoCameraClosed")), 1);
    EXPECT_EQ(blinkBot.count(QStringLiteral("OnVideoCameraOpened")), 2);
}

// The host's 停止视频 on a row: the owner's camera closes, the row then shows
// it closed (its icon and its bar's title), and the next press opens it.
TEST(HostVideoScreen, AHostsStopVideoOnARowShowsTheClosedCameraAndTheNextPressOpensIt) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by HostVideoOnScreen.UnderAWindowManager";
    Host host;
    ASSERT_TRUE(host.join()) << host.meeting.failure().toStdString();
    nk::test::BotProcess& bot = host.meeting.addBot(QStringLiteral("甲"), {QStringLiteral("--camera")});
    const qint64 owner = bot.joinedUserId();
    ASSERT_NE(owner, 0);
    ASSERT_TRUE(nk::test::waitFor([&] { return host.row(owner) && host.row(owner)->cameraButton()->selected(); }, 20000));
    person::glideTo(awayFromEverything(host.view->window()), 4);
    ASSERT_TRUE(nk::test::waitFor([&] { return blueCameraOnScreen(host.row(owner)); }, 10000)) << "the open camera's icon";

    ASSERT_TRUE(host.hover(owner));
    QNContactViewCell* row = host.row(owner);
    // The bar's camera pill as it shows an open camera ("停止视频").
    ASSERT_TRUE(row->hoverCareamButton()->selected());
    drainEvents();
    const QImage openLook = xs::readScreen(onScreen(row->hoverCareamButton()));
    person::glideTo(centreOf(row->hoverCareamButton()), 4);
    person::click(person::pointer());
    ASSERT_TRUE(bot.waitFor(QStringLiteral("OnVideoCameraClosed"), {}, 15000));
    // The row follows the owner's record: its pill now reads otherwise.
    person::glideTo(centreOf(row) - QPoint(row->width() / 4, 0), 4);
    double changed = 0;
    EXPECT_TRUE(nk::test::waitFor(
        [&] { return (changed = differing(xs::readScreen(onScreen(row->hoverCareamButton())), openLook)) > 0.04; }, 15000))
        << "the bar still shows the open camera's pill (" << changed * 100 << "% of its pixels changed)";
    EXPECT_FALSE(row->hoverCareamButton()->selected());
    save(xs::readWindow(xs::Window(host.view->window()->winId())), "host_row_camera_closed.png");
    person::glideTo(awayFromEverything(host.view->window()), 4);
    EXPECT_TRUE(nk::test::waitFor([&] { return !blueCameraOnScreen(row); }, 15000)) << "the row keeps the blue camera";
    EXPECT_FALSE(row->cameraButton()->selected());

    // The next press asks the owner to open it again.
    ASSERT_TRUE(host.hover(owner));
    person::glideTo(centreOf(row->hoverCareamButton()), 4);
    person::click(person::pointer());
    EXPECT_TRUE(nk::test::waitFor([&] { return bot.count(QStringLiteral("OnVideoCameraOpened")) == 2; }, 15000))
        << "no open reached the owner";
    person::glideTo(awayFromEverything(host.view->window()), 4);
    EXPECT_TRUE(nk::test::waitFor([&] { return blueCameraOnScreen(row); }, 15000));
}

// The list re-sorts under a resting pointer (the participant I make presenter
// moves up): one hover bar shows at most, where the pointer is, and none once
// the pointer has gone.
TEST(HostVideoScreen, AReSortUnderARestingPointerLeavesOneHoverBarAtMost) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by HostVideoOnScreen.UnderAWindowManager";
    Host host;
    ASSERT_TRUE(host.join()) << host.meeting.failure().toStdString();
    QList<qint64> bots;
    for (const QString& name : {QStringLiteral("丙"), QStringLiteral("甲"), QStringLiteral("乙")})
        bots << host.meeting.addBot(name, {QStringLiteral("--camera")}).joinedUserId();
    ASSERT_TRUE(nk::test::waitFor([&] {
        for (qint64 id : bots)
            if (!host.row(id) || !host.row(id)->isVisible()) return false;
        return true;
    }, 20000));
    // The last row (乙) moves up, under the host, when it becomes presenter.
    const qint64 last = bots.back();
    const int before = host.row(last)->y();
    ASSERT_TRUE(host.choose(last, QStringLiteral("设为主讲人")));
    ASSERT_TRUE(nk::test::waitFor([&] { return host.row(last)->y() < before; }, 15000)) << "no re-sort";
    const QList<qint64> everyone{host.me, bots[0], bots[1], bots[2]};
    const auto barsShown = [&] {
        QList<qint64> shown;
        for (qint64 id : everyone)
            if (barOnScreen(host.row(id))) shown << id;
        return shown;
    };
    // The pointer rests where the menu's item was.
    QList<qint64> shown;
    const bool settled = !nk::test::waitFor([&] { return (shown = barsShown()).size() > 1; }, 3000);
    save(xs::readWindow(xs::Window(host.view->window()->winId())), "host_rows_resorted.png");
    EXPECT_TRUE(settled) << shown.size() << " bars at once";
    for (qint64 id : shown) EXPECT_TRUE(host.row(id)->hitMouseInView()) << "a bar where the pointer is not: " << id;

    person::glideTo(awayFromEverything(host.view->window()), 6);
    EXPECT_TRUE(nk::test::waitFor([&] { return barsShown().isEmpty(); }, 5000))
        << barsShown().size() << " bars with the pointer away";
}

// Video full screen: the other camera's small tile draws its picture inside
// its frame, at the tile's proportions, and the full-size tile's 普通 answers
// one press made after the pointer rested (no move just before it).
TEST(HostVideoScreen, FullScreenKeepsTheSmallPictureInItsFrameAndItsButtonAnswersTheFirstPress) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by HostVideoOnScreen.UnderAWindowManager";
    Host host;
    ASSERT_TRUE(host.join()) << host.meeting.failure().toStdString();
    const qint64 big = host.meeting.addBot(QStringLiteral("甲"), {QStringLiteral("--camera")}).joinedUserId();
    const qint64 small = host.meeting.addBot(QStringLiteral("乙"), {QStringLiteral("--camera")}).joinedUserId();
    ASSERT_TRUE(big != 0 && small != 0);
    host.expectTiles({big, small}, true, "two cameras", "host_full_before.png");

    QNVideoItemView* bigTile = host.region->getVideoItemViewByItemID(big);
    person::glideTo(centreOf(bigTile), 6);
    ASSERT_TRUE(nk::test::waitFor([&] { return !bigTile->fullScreenButton()->isHidden(); }, 5000)) << "no 全屏 on hover";
    person::glideTo(centreOf(bigTile->fullScreenButton()), 4);
    person::click(person::pointer());
    ASSERT_TRUE(nk::test::waitFor(
        [&] { return host.region->isVideoShowModeFullScreen() && host.view->theFullScreenState() == 2; }, 10000));
    QNVideoItemView* smallTile = host.region->getVideoItemViewByItemID(small);
    ASSERT_TRUE(nk::test::waitFor([&] {
        return bigTile->frame().size() == host.region->bounds().size() && !smallTile->isHidden() &&
               host.region->fullScreenBackSubs()->frame().contains(smallTile->frame());
    }, 10000));
    drainEvents();

    // The small frame's edges on screen, and the picture inside them.
    const QRect frame = onScreen(smallTile);
    const QRect picture = onScreen(smallTile->videoView()->openGLView());
    EXPECT_TRUE(frame.contains(picture)) << "picture " << picture.width() << "x" << picture.height() << " at "
                                         << picture.x() - frame.x() << "," << picture.y() - frame.y() << " in a frame of "
                                         << frame.width() << "x" << frame.height();
    // Fitted: the camera's 4:3 touching two of the frame's edges, centred.
    EXPECT_NEAR(double(picture.width()) / picture.height(), 640.0 / 480.0, 0.03);
    EXPECT_TRUE(std::abs(picture.width() - frame.width()) <= 1 || std::abs(picture.height() - frame.height()) <= 1)
        << picture.width() << "x" << picture.height() << " in " << frame.width() << "x" << frame.height();
    QImage inside;
    EXPECT_TRUE(nk::test::waitFor([&] { return nk::test::botBarsInOrder(inside = xs::readScreen(frame)) >= 5; }, 10000))
        << "the small tile shows " << nk::test::botBarsInOrder(inside) << " bars in its frame";
    // Beyond its right and bottom edges lies the strip: no bar of its picture
    // in full colour there.
    const QImage right = xs::readScreen(QRect(frame.right() + 2, frame.top(), 5, frame.height()));
    const QImage below = xs::readScreen(QRect(frame.left(), frame.bottom() + 2, frame.width(), 5));
    EXPECT_LE(barPixels(right) * 20, right.width() * right.height()) << "the picture spills past its right edge";
    EXPECT_LE(barPixels(below) * 20, below.width() * below.height()) << "the picture spills below its frame";
    save(xs::readWindow(xs::Window(host.view->window()->winId())), "host_full_screen.png");

    ASSERT_TRUE(pressNormalOnceTheControlsRest(bigTile));
    EXPECT_TRUE(nk::test::waitFor([&] { return !host.region->isVideoShowModeFullScreen() && host.view->theFullScreenState() != 2; }, 10000))
        << "one press on 普通 left full screen on";
}

// Video full screen with two cameras and mine, both ways round (a bot's
// camera full size with mine small, then mine full size): every small tile
// draws its camera's bars inside its frame and none beyond its edges.
TEST(HostVideoScreen, FullScreenKeepsEverySmallPictureInItsFrameMineIncluded) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by HostVideoOnScreen.UnderAWindowManager";
    Host host;
    // The window at the size it opens with: full screen then lays the
    // region out twice, in the window's size and in the screen's.
    ASSERT_TRUE(host.join(false)) << host.meeting.failure().toStdString();
    const qint64 a = host.meeting.addBot(QStringLiteral("甲"), {QStringLiteral("--camera")}).joinedUserId();
    const qint64 b = host.meeting.addBot(QStringLiteral("乙"), {QStringLiteral("--camera")}).joinedUserId();
    ASSERT_TRUE(a != 0 && b != 0);
    ASSERT_TRUE(host.pressMyCamera()) << "my camera or its button did not show";
    const QList<qint64> all{host.me, a, b};
    host.expectTiles(all, true, "two cameras and mine", "host_full_three_before.png");

    const auto bandBars = [](const QRect& band, bool mine) {
        const QImage shown = xs::readScreen(band);
        const int n = mine ? pixelsLike(shown, {QColor(255, 255, 0), QColor(0, 255, 255), QColor(0, 255, 0),
                                                QColor(255, 0, 255), QColor(255, 0, 0), QColor(0, 0, 255)})
                           : barPixels(shown);
        return double(n) / double(shown.width() * shown.height());
    };
    for (const qint64 full : {a, host.me}) {
        SCOPED_TRACE(full == host.me ? "mine full size" : "a bot's camera full size");
        QNVideoItemView* bigTile = host.region->getVideoItemViewByItemID(full);
        ASSERT_TRUE(bigTile);
        person::glideTo(centreOf(bigTile), 6);
        ASSERT_TRUE(nk::test::waitFor([&] { return !bigTile->fullScreenButton()->isHidden(); }, 5000)) << "no 全屏 on hover";
        person::glideTo(centreOf(bigTile->fullScreenButton()), 4);
        person::click(person::pointer());
        ASSERT_TRUE(nk::test::waitFor(
            [&] { return host.region->isVideoShowModeFullScreen() && host.view->theFullScreenState() == 2; }, 10000));
        ASSERT_TRUE(nk::test::waitFor([&] { return bigTile->frame().size() == host.region->bounds().size(); }, 10000));
        // Away from the small tiles, so that their buttons stay hidden.
        person::glideTo(centreOf(bigTile) - QPoint(0, bigTile->height() / 4), 4);
        drainEvents();
        for (const qint64 small : all) {
            if (small == full) continue;
            SCOPED_TRACE(small == host.me ? "my small tile" : "a bot's small tile");
            const bool mine = small == host.me;
            QNVideoItemView* tile = host.region->getVideoItemViewByItemID(small);
            ASSERT_TRUE(tile && !tile->isHidden());
            const QRect frame = onScreen(tile);
            QImage inside;
            EXPECT_TRUE(nk::test::waitFor([&] { return barsOf(inside = xs::readScreen(frame), mine) >= 5; }, 10000))
                << "the small tile shows " << barsOf(inside, mine) << " bars in its frame";
            // Around it lies the strip's dark back: no bar in full colour
            // there (neither its own nor the full-size picture's).
            const QRect bands[] = {QRect(frame.right() + 2, frame.top(), 5, frame.height()),
                                   QRect(frame.left(), frame.bottom() + 2, frame.width(), 5),
                                   QRect(frame.left() - 7, frame.top(), 5, frame.height()),
                                   QRect(frame.left(), frame.top() - 7, frame.width(), 5)};
            const char* sides[] = {"right", "bottom", "left", "top"};
            for (int i = 0; i < 4; ++i)
                EXPECT_LE(bandBars(bands[i], mine), 0.05)
                    << "past its " << sides[i] << " edge the screen shows bars in full colour, not the strip's dark back";
        }
        save(xs::readWindow(xs::Window(host.view->window()->winId())),
             full == host.me ? "host_full_screen_mine.png" : "host_full_screen_with_mine_small.png");
        ASSERT_TRUE(pressNormalOnceTheControlsRest(bigTile));
        ASSERT_TRUE(nk::test::waitFor(
            [&] { return !host.region->isVideoShowModeFullScreen() && host.view->theFullScreenState() != 2; }, 10000));
        host.expectTiles(all, true, "full screen left", "host_full_three_after.png");
    }
}

TEST(HostVideoOnScreen, UnderAWindowManager) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("HostVideoScreen.*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}
