/*
 * Describes the screens in a y-up space whose origin is the primary screen's lower left corner,
 * and answers questions about them. describe takes a snapshot of one QScreen, and the methods that
 * receive a list or a description work on such snapshots alone. The forms without a list take a
 * fresh snapshot at each call. The order of the list matters: it supplies the display numbers, its
 * first entry counts as the menu bar's screen, and the first match wins in a search.
 */
#include "QNScreenAdditions.h"

#include "platform/Geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {

// The primary screen's lower edge in Qt's y-down space, and its left edge:
// the y-up space has its origin there.
QPointF spaceOrigin() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Without a primary screen the origin stays at zero, so the conversions still return a value.
    if (!primary) return QPointF(0, 0);
    const QRectF g = primary->geometry();
    return QPointF(g.x(), g.y() + g.height());
}

// The lower bounds belong to the frame and the upper ones do not, so a point on the edge shared by
// two neighbours is in one of them only: x = 1920 is on the right-hand screen. QRectF::contains
// would accept it for both.
bool holds(const QRectF& frame, const QPointF& p) {
    return frame.x() <= p.x() && p.x() < frame.x() + frame.width() && frame.y() <= p.y() &&
           p.y() < frame.y() + frame.height();
}

}  // namespace

QRectF QNScreenAdditions::rectFromQt(const QRectF& qtRect) {
    const QPointF o = spaceOrigin();
    return nk::geometry::flipRect(qtRect.translated(-o.x(), 0), o.y());
}

QRectF QNScreenAdditions::rectToQt(const QRectF& rect) {
    const QPointF o = spaceOrigin();
    // Undoes rectFromQt in reverse order: flip first, then shift back by the primary screen's left
    // edge.
    return nk::geometry::flipRect(rect, o.y()).translated(o.x(), 0);
}

QNScreenDescription QNScreenAdditions::describe(QScreen* screen) {
    QNScreenDescription d;
    if (!screen) return d;
    d.screen = screen;
    // A position in Qt's current list, counted from 1, so the number may change when screens come
    // or go. A screen that is not in the list gets 0, because indexOf answers -1.
    d.displayID = static_cast<quint32>(QGuiApplication::screens().indexOf(screen) + 1);
    d.frame = rectFromQt(QRectF(screen->geometry()));
    d.visibleFrame = rectFromQt(QRectF(screen->availableGeometry()));
    // 72 dots per inch stand for a pixel ratio of 1, so a ratio of 2 gives 144.
    const double dpi = 72.0 * screen->devicePixelRatio();
    d.deviceResolution = QSizeF(dpi, dpi);
    d.deviceSize = d.frame.size();
    return d;
}

QList<QNScreenDescription> QNScreenAdditions::screens() {
    QList<QNScreenDescription> list;
    for (QScreen* s : QGuiApplication::screens()) list.append(describe(s));
    return list;
}

int QNScreenAdditions::screenFromPoint(const QPointF& point, const QList<QNScreenDescription>& list) {
    for (int i = 0; i < list.size(); ++i)
        if (holds(list.at(i).frame, point)) return i;
    return -1;
}

int QNScreenAdditions::screenFromRect(const QRectF& rect, const QList<QNScreenDescription>& list) {
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    // The centre is tried first, so a window lying across two screens goes to the one that holds
    // its middle. The points at y + h follow, which is the upper edge in this space. Only these
    // nine points are tested, so -1 does not prove that nothing overlaps.
    const QPointF points[] = {{x + w / 2, y + h / 2}, {x, y + h},     {x + w / 2, y + h},
                              {x + w, y + h},         {x, y + h / 2}, {x, y},
                              {x + w / 2, y},         {x + w, y + h / 2}, {x + w, y}};
    for (const QPointF& p : points) {
        const int found = screenFromPoint(p, list);
        if (found >= 0) return found;
    }
    return -1;
}

QScreen* QNScreenAdditions::screenFromPoint(const QPointF& point) {
    const QList<QNScreenDescription> list = screens();
    const int i = screenFromPoint(point, list);
    return i < 0 ? nullptr : list.at(i).screen;
}

QScreen* QNScreenAdditions::screenFromRect(const QRectF& rect) {
    const QList<QNScreenDescription> list = screens();
    const int i = screenFromRect(rect, list);
    return i < 0 ? nullptr : list.at(i).screen;
}

quint32 QNScreenAdditions::displayID(const QNScreenDescription& screen) { return screen.displayID; }

bool QNScreenAdditions::hasMenuBar(const QNScreenDescription& screen, const QList<QNScreenDescription>& list) {
    return !list.isEmpty() && displayID(screen) == displayID(list.first());
}

bool QNScreenAdditions::hasDockBar(const QNScreenDescription& screen, const QList<QNScreenDescription>& list,
                                   double menuBarThickness) {
    // A visible area narrower than the screen means that something is docked at the left or right.
    if (screen.visibleFrame.width() < screen.frame.width()) return true;
    const double menuBar = hasMenuBar(screen, list) ? menuBarThickness : 0.0;
    // Height lost beyond the menu bar counts as a dock. With a frame of 1080 and a menu bar of 25,
    // a visible height of 1055 gives false and one of 985 gives true.
    return screen.frame.height() > screen.visibleFrame.height() + menuBar;
}

// Three answers: 1 for a high resolution, 0 for a normal one, -1 when the screen or its resolution
// is unknown. One side reaching the limit is enough for 1.
int QNScreenAdditions::isRetinaDisplayOfScreen(const QNScreenDescription* screen) {
    if (!screen) return -1;
    const QSizeF dpi = deviceResolutionOfScreen(screen);
    if (dpi.width() == 0 && dpi.height() == 0) return -1;
    return dpi.width() >= kRetinaResolution || dpi.height() >= kRetinaResolution ? 1 : 0;
}

int QNScreenAdditions::isRetinaDisplayOfScreen(QScreen* screen) {
    if (!screen) return -1;
    const QNScreenDescription d = describe(screen);
    return isRetinaDisplayOfScreen(&d);
}

bool QNScreenAdditions::isRetinaDisplay(const QNScreenDescription& screen) {
    // The comparison is with 0, so an unknown resolution (-1) answers true as well.
    return isRetinaDisplayOfScreen(&screen) != 0;
}

bool QNScreenAdditions::isRetinaDisplay(QScreen* screen) { return isRetinaDisplayOfScreen(screen) != 0; }

QSizeF QNScreenAdditions::deviceResolutionOfScreen(const QNScreenDescription* screen) {
    return screen ? screen->deviceResolution : QSizeF(0, 0);
}

QSizeF QNScreenAdditions::deviceSizeOfScreen(const QNScreenDescription* screen) {
    return screen ? screen->deviceSize : QSizeF(0, 0);
}

QRectF QNScreenAdditions::unionAllScreensFrame(const QList<QNScreenDescription>& list) {
    if (list.isEmpty()) return QRectF(0, 0, 0, 0);
    QRectF all = list.first().frame;
    // A single frame is returned exactly as stored, without being normalised.
    if (list.size() == 1) return all;
    for (const QNScreenDescription& s : list) {
        const QRectF f = s.frame.normalized();
        // An empty frame covers nothing and must not stretch the union towards its position.
        if (f.width() == 0 || f.height() == 0) continue;
        const double left = std::min(all.left(), f.left()), top = std::min(all.top(), f.top());
        const double right = std::max(all.right(), f.right()), bottom = std::max(all.bottom(), f.bottom());
        // Screens of 1920 by 1080 at (0, 0) and 1280 by 1024 at (1920, 0) give 3200 by 1080. Gaps
        // between screens of different sizes are part of the result.
        all = QRectF(left, top, right - left, bottom - top);
    }
    return all;
}

QRectF QNScreenAdditions::unionAllScreensFrame() { return unionAllScreensFrame(screens()); }

QPointF QNScreenAdditions::convertFromPoint(const QPointF& point, const QNScreenDescription* screen) {
    if (!screen) return QPointF(0, 0);
    const QRectF f = screen->frame;
    // Rounds down and then pulls the point into the frame: on a screen from 0 to 1920, x = 1925.7
    // becomes 1925 and then 1920. The far edge itself is allowed, although holds does not count it
    // as inside. The result stays in the shared space and is not relative to the screen.
    double x = std::floor(point.x()), y = std::floor(point.y());
    const double minX = f.x(), maxX = f.x() + f.width(), minY = f.y(), maxY = f.y() + f.height();
    if (x <= minX) x = minX;
    else if (x >= maxX) x = maxX;
    if (y <= minY) y = minY;
    else if (y >= maxY) y = maxY;
    return QPointF(x, y);
}
