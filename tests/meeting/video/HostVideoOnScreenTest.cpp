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
//   colours, and 普通 answering a press with no move before it.

#include "BotCameraBars.h"
#include "MeetingFixture.h"
#include "TestSupport.h"
#include "XPerson.h"
#include "XScreen.h"
#include "../window/WindowTestSupport.h"
#include "center/QNMeetingCenter.h"
#include "meeting/participants/QNContactView.h"
#include "meeting/participants/QNContactViewCell.h"
#include "meeting/participants/QNMeetingContactView2.h"
#include "meeting/video/QNMeetingVideoView2.h"
#include "meeting/video/QNShowVideoView.h"
#include "meeting/video/QNVideoItemView.h"
#include "meeting/video/QNVideoRegionView.h"
#include "meeting/video/VLShowVideoView.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNStateButton.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QScreen>
#include <QWindow>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

namespace xs = nk::test::xscreen;
namespace person = nk::test::person;

QRect onScreen(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }
QPoint centreOf(const QWidget* w) { return onScreen(w).center(); }

void save(const QImage& image, const char* name) { image.save(QDir::current().filePath(QString::fromLatin1(name))); }

// My synthetic camera's seven bars, left to right.
int myBarsInOrder(const QImage& image) {
    static const QColor bars[] = {QColor(255, 255, 255), QColor(255, 255, 0), QColor(0, 255, 255), QColor(0, 255, 0),
                                  QColor(255, 0, 255),   QColor(255, 0, 0),   QColor(0, 0, 255)};
    int best = 0;
    for (int y = 0; y < image.height(); y += 3) {
        int next = 0, found = 0;
        for (int x = 0; x < image.width() && next < 7; ++x)
            for (int bar = next; bar < 7; ++bar)
                if (nk::test::colourDistance(image.pixelColor(x, y), bars[bar]) <= 48) {
                    next = bar + 1;
                    ++found;
                    break;
                }
        best = std::max(best, found);
    }
    return best;
}

int barsOf(const QImage& image, bool mine) { return mine ? myBarsInOrder(image) : nk::test::botBarsInOrder(image); }

// The tile's picture as the X server shows it, upper half (the name bar
// covers the bottom).
QImage pictureOnScreen(const QNVideoItemView* tile) {
    const QRect r = onScreen(tile->videoView()->openGLView());
    return xs::readScreen(QRect(r.topLeft(), QSize(r.width(), r.height() / 2)));
}

// Pixels of `image` within 30 of any of `colours`.
int pixelsLike(const QImage& image, std::initializer_list<QColor> colours) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            for (const QColor& c : colours)
                if (nk::test::colourDistance(image.pixelColor(x, y), c) <= 30) {
                    ++n;
                    break;
                }
    return n;
}

// Whether the row's hover bar shows on screen: its 更多 pill's blue fills
// most of the pill's place.
bool barOnScreen(const QNContactViewCell* row) {
    const QWidget* more = row->hoverMoreInfoButton();
    const QImage shown = xs::readScreen(onScreen(more));
    return pixelsLike(shown, {QColor(33, 103, 168), QColor(55, 95, 151)}) * 5 >= shown.width() * shown.height() * 2;
}

// The share of pixels two same-sized images differ in (by more than 24 in a channel).
double differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) return 1.0;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (nk::test::colourDistance(a.pixelColor(x, y), b.pixelColor(x, y)) > 24) ++n;
    return double(n) / double(a.width() * a.height());
}

// The row's camera icon in its blue "open" look: blue pixels where it stands.
bool blueCameraOnScreen(const QNContactViewCell* row) {
    const QImage shown = xs::readScreen(onScreen(row->cameraButton()));
    int blue = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            if (c.blue() > 150 && c.red() < 120 && c.blue() - c.red() > 80) ++blue;
        }
    return blue >= 12;
}

// Pixels of `image` in the full colour of one of the bots' bars.
int barPixels(const QImage& image) {
    return pixelsLike(image, {nk::test::botBarColour(235, 128, 128), nk::test::botBarColour(210, 16, 146),
                              nk::test::botBarColour(170, 166, 16), nk::test::botBarColour(145, 54, 34),
                              nk::test::botBarColour(106, 202, 222), nk::test::botBarColour(81, 90, 240),
                              nk::test::botBarColour(41, 240, 110)});
}

// The pointer somewhere no row, tile or button is: the logo's corner.
QPoint awayFromEverything(const QWidget* window) { return window->mapToGlobal(QPoint(20, window->height() - 20)); }

struct Host {
    nk::test::MeetingFixture meeting;
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    QNMeetingWindowView2* view = nullptr;
    QNVideoRegionView* region = nullptr;
    qint64 me = 0;

    bool join() {
        if (!meeting.join(QStringLiteral("主持人"), nk::test::MeetingFixture::hostPassword())) return false;
        view = meeting.meetingView();
        region = view ? view->videoView() : nullptr;
        QWidget* top = view ? view->window() : nullptr;
        if (!top || !nk::test::waitFor([&] { return top->windowHandle() && top->windowHandle()->isExposed(); })) return false;
        // The window fills the screen, so that every row and tile is in sight.
        top->setGeometry(top->screen()->availableGeometry().adjusted(0, 30, 0, 0));
        if (!nk::test::waitFor([&] { return center->isMyUserRoleOrganizer(); }, 15000)) return false;
        me = center->myUserID();
        drainEvents();
        return true;
    }

    QStringList ids() const {
        QStringList shown;
        for (const QString& id : region->videoItemIDs()) shown << id;
        return shown;
    }

    // What the screen shows of the video panel: its title's dark ink on the
    // panel's light fill where its label stands, inside the meeting window.
    bool panelOnScreen(QString* why) const {
        const QNBaseLabel* title = view->videoContainer()->labelVideo();
        const QRect where = onScreen(title);
        const QRect window = xs::rootRect(xs::Window(view->window()->winId()));
        int ink = 0, fill = 0;
        if (window.contains(where)) {
            const QImage shown = xs::readScreen(where);
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) {
                    const QColor c = shown.pixelColor(x, y);
                    if (nk::test::colourDistance(c, title->textColor()) <= 40) ++ink;
                    else if (nk::test::colourDistance(c, QColor(246, 246, 246)) <= 8) ++fill;
                }
        }
        if (ink >= 30 && fill > ink) return true;
        *why = QStringLiteral("the panel's title is not on screen (%1 pixels of ink, %2 of fill; panel %3)")
                   .arg(ink)
                   .arg(fill)
                   .arg(view->isHideVideoContainer() ? QStringLiteral("hidden") : QStringLiteral("shown"));
        return false;
    }

    // The panel is on screen with a tile for every user of `users`, inside
    // the window, and no one else has a record; with `bars`, each tile draws
    // its camera's bars where it stands.
    bool tilesShow(const QList<qint64>& users, bool bars, QString* why) {
        if (region->videoItemInfos().size() != users.size()) {
            *why = QStringLiteral("records: %1").arg(region->videoItemInfos().keys().join(u','));
            return false;
        }
        if (!panelOnScreen(why)) return false;
        const QRect window = xs::rootRect(xs::Window(view->window()->winId()));
        for (qint64 user : users) {
            QNVideoItemView* tile = region->getVideoItemViewByItemID(user);
            if (!tile || tile->isHidden() || !window.contains(onScreen(tile))) {
                *why = QStringLiteral("no tile for %1 in the window").arg(user);
                return false;
            }
            if (!bars) continue;
            const int found = barsOf(pictureOnScreen(tile), user == me);
            if (found < 5) {
                *why = QStringLiteral("%1 bars of %2 on screen at its tile").arg(found).arg(user);
                return false;
            }
        }
        return true;
    }

    void expectTiles(const QList<qint64>& users, bool bars, const char* step, const char* png) {
        QString why;
        bool shown = nk::test::waitFor([&] { return tilesShow(users, bars, &why); }, 20000);
        // And they stay: what the last events queued has run by then.
        if (shown) shown = !nk::test::waitFor([&] { return !tilesShow(users, bars, &why); }, 2000);
        save(xs::readWindow(xs::Window(view->window()->winId())), png);
        EXPECT_TRUE(shown) << step << ": " << why.toStdString();
    }

    QNContactViewCell* row(qint64 user) const { return QNContactView::cellOfUser(user); }

    // The pointer onto the row until its hover bar shows.
    bool hover(qint64 user) {
        QNContactViewCell* cell = row(user);
        if (!cell) return false;
        person::glideTo(centreOf(cell) - QPoint(cell->width() / 4, 0), 6);
        return nk::test::waitFor([&] { return cell->isHoverSupperRunning(); }, 5000);
    }

    // 更多 on the row's bar, then the menu's item `text`.
    bool choose(qint64 user, const QString& text) {
        if (!hover(user)) {
            save(xs::readWindow(xs::Window(view->window()->winId())), "host_video_no_bar.png");
            ADD_FAILURE() << "no hover bar on the row of " << user << " at " << person::pointer().x() << ","
                          << person::pointer().y() << " row " << (row(user) ? onScreen(row(user)).x() : -1) << ","
                          << (row(user) ? onScreen(row(user)).y() : -1);
            return false;
        }
        person::click(centreOf(row(user)->hoverMoreInfoButton()));
        QMenu* menu = nullptr;
        if (!nk::test::waitFor([&] {
                menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                return menu && menu->isVisible();
            }))
        {
            ADD_FAILURE() << "no menu";
            return false;
        }
        QStringList offered;
        for (QAction* action : menu->actions()) {
            offered << action->text();
            if (action->text().trimmed() != text) continue;
            person::glideTo(menu->mapToGlobal(menu->actionGeometry(action).center()), 4);
            person::click(person::pointer());
            if (nk::test::waitFor([&] { return !menu->isVisible(); })) return true;
            ADD_FAILURE() << "the menu stays";
            return false;
        }
        ADD_FAILURE() << "the menu offers " << offered.join(u'|').toStdString();
        return false;
    }
};

}  // namespace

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

    // 普通 on the full-size tile: the pointer goes there and rests until the
    // controls have gone, then one press.
    QNStateButton* normal = bigTile->fullScreenButton();
    ASSERT_TRUE(nk::test::waitFor([&] { return normal->title() == QStringLiteral("普通"); }, 5000));
    person::glideTo(centreOf(bigTile), 6);
    ASSERT_TRUE(nk::test::waitFor([&] { return !normal->isHidden(); }, 5000));
    person::glideTo(centreOf(normal), 4);
    ASSERT_TRUE(nk::test::waitFor([&] { return normal->isHidden(); }, 15000)) << "the controls stay with the pointer resting";
    person::press();
    person::release();
    EXPECT_TRUE(nk::test::waitFor([&] { return !host.region->isVideoShowModeFullScreen() && host.view->theFullScreenState() != 2; }, 10000))
        << "one press on 普通 left full screen on";
}

TEST(HostVideoOnScreen, UnderAWindowManager) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("HostVideoScreen.*"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}
