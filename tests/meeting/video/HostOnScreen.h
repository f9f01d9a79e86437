#pragma once
// The host's meeting on an X server of the test's own, as the screen tests of
// the video panel and the participant rows meet it: a real meeting joined as
// host with the window filling the screen, what the X server shows of tiles,
// pictures and hover bars, and the person's steps to a row's menu. Each
// helper reads the X server's screen (not a widget grab). Main thread.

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
#include "meeting/toolbar/QNLeftToolBarView.h"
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
#include <QMenu>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

namespace nk::test::hostscreen {

namespace xs = nk::test::xscreen;
namespace person = nk::test::person;

// Where the X server shows `w` once its window holds still there, for a
// reading that a wait repeats; the middle to move the pointer to once `w`
// holds still in it too.
inline QRect onScreen(const QWidget* w) { return person::placeOf(w, person::Still::WindowOnly); }
inline QPoint centreOf(const QWidget* w) { return person::middleOf(w); }

inline void save(const QImage& image, const char* name) { image.save(QDir::current().filePath(QString::fromLatin1(name))); }

// My synthetic camera's seven bars, left to right.
inline int myBarsInOrder(const QImage& image) {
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

inline int barsOf(const QImage& image, bool mine) { return mine ? myBarsInOrder(image) : nk::test::botBarsInOrder(image); }

// The tile's picture as the X server shows it, upper half (the name bar
// covers the bottom).
inline QImage pictureOnScreen(const QNVideoItemView* tile) {
    const QRect r = onScreen(tile->videoView()->openGLView());
    return xs::readScreen(QRect(r.topLeft(), QSize(r.width(), r.height() / 2)));
}

// Pixels of `image` within 30 of any of `colours`.
inline int pixelsLike(const QImage& image, std::initializer_list<QColor> colours) {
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
inline bool barOnScreen(const QNContactViewCell* row) {
    const QWidget* more = row->hoverMoreInfoButton();
    const QImage shown = xs::readScreen(onScreen(more));
    return pixelsLike(shown, {QColor(33, 103, 168), QColor(55, 95, 151)}) * 5 >= shown.width() * shown.height() * 2;
}

// The share of pixels two same-sized images differ in (by more than 24 in a channel).
inline double differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) return 1.0;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (nk::test::colourDistance(a.pixelColor(x, y), b.pixelColor(x, y)) > 24) ++n;
    return double(n) / double(a.width() * a.height());
}

// The row's camera icon in its blue "open" look: blue pixels where it stands.
inline bool blueCameraOnScreen(const QNContactViewCell* row) {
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
inline int barPixels(const QImage& image) {
    return pixelsLike(image, {nk::test::botBarColour(235, 128, 128), nk::test::botBarColour(210, 16, 146),
                              nk::test::botBarColour(170, 166, 16), nk::test::botBarColour(145, 54, 34),
                              nk::test::botBarColour(106, 202, 222), nk::test::botBarColour(81, 90, 240),
                              nk::test::botBarColour(41, 240, 110)});
}

// The pointer somewhere no row, tile or button is: the logo's corner.
inline QPoint awayFromEverything(const QWidget* window) {
    const QRect shown = person::placeOf(window);
    return QPoint(shown.left() + 20, shown.bottom() + 1 - 20);
}

// 普通 on the full-size tile in video full screen. There the controls go 4 s
// after a movement that was followed by 2 s of rest, even when the pointer
// moved again in between, and a press held on a button as it goes is lost
// with it: so the pointer goes onto 普通 and rests until the controls have
// gone, then presses once where the button faded, which the tile takes as
// the button's press. True when the press was made.
inline bool pressNormalOnceTheControlsRest(QNVideoItemView* fullSize) {
    QNStateButton* normal = fullSize->fullScreenButton();
    if (!nk::test::waitFor([&] { return normal->title() == QStringLiteral("普通"); }, 5000)) {
        ADD_FAILURE() << "the full-size tile's button reads " << normal->title().toStdString() << ", not 普通";
        return false;
    }
    person::glideTo(centreOf(fullSize), 6);
    if (!nk::test::waitFor([&] { return !normal->isHidden(); }, 5000)) {
        ADD_FAILURE() << "no 普通 on hover";
        return false;
    }
    person::glideTo(centreOf(normal), 4);
    if (!nk::test::waitFor([&] { return normal->isHidden(); }, 15000)) {
        ADD_FAILURE() << "the controls stay with the pointer resting";
        return false;
    }
    person::press();
    person::release();
    return true;
}

struct Host {
    nk::test::MeetingFixture meeting;
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    QNMeetingWindowView2* view = nullptr;
    QNVideoRegionView* region = nullptr;
    qint64 me = 0;

    // `fill`: the window fills the screen, so that every row and tile is in
    // sight; otherwise it keeps the size it opens with.
    bool join(bool fill = true) {
        if (!meeting.join(QStringLiteral("主持人"), nk::test::MeetingFixture::hostPassword())) return false;
        view = meeting.meetingView();
        region = view ? view->videoView() : nullptr;
        QWidget* top = view ? view->window() : nullptr;
        if (!top || !nk::test::waitFor([&] { return top->windowHandle() && top->windowHandle()->isExposed(); })) return false;
        if (fill) top->setGeometry(top->screen()->availableGeometry().adjusted(0, 30, 0, 0));
        if (!nk::test::waitFor([&] { return center->isMyUserRoleOrganizer(); }, 15000)) return false;
        me = center->myUserID();
        drainEvents();
        return true;
    }

    // Once the meeting knows I have a camera (the synthetic one), a press on
    // 视频 of the left toolbar; false when the camera or the button never showed.
    bool pressMyCamera() {
        if (!nk::test::waitFor([&] {
                const auto mine = center->getUserSessionByID(me);
                return mine && mine->userInfo() && mine->userInfo()->hasCamera();
            }, 15000))
            return false;
        QWidget* camera = view->leftToolBarView()->videoItem()->leftBaseButton();
        if (!nk::test::waitFor([&] { return camera->isVisible(); })) return false;
        person::glideTo(centreOf(camera), 4);
        person::click(person::pointer());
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
        person::pressOn(row(user)->hoverMoreInfoButton());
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
            person::glideTo(person::pointOf(menu, menu->actionGeometry(action).center()), 4);
            person::click(person::pointer());
            if (nk::test::waitFor([&] { return !menu->isVisible(); })) return true;
            ADD_FAILURE() << "the menu stays";
            return false;
        }
        ADD_FAILURE() << "the menu offers " << offered.join(u'|').toStdString();
        return false;
    }
};


}  // namespace nk::test::hostscreen
