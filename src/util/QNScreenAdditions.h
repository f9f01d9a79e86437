#pragma once
// Screen queries in the global y-up space of QNScreenDescription (Qt's own
// global space is y down; only this class converts). Each query comes in a
// form over an explicit list of descriptions and one over the live screens.
// Main thread (QGuiApplication's screens).

#include "util/QNScreenDescription.h"

#include <QList>
#include <QPointF>
#include <QRectF>

class QNScreenAdditions {
public:
    // The system's menu-bar thickness: Linux desktops have no global menu bar.
    static constexpr double kMenuBarThickness = 0.0;
    // 144 dots per inch, twice the base resolution of 72, makes a Retina screen.
    static constexpr double kRetinaResolution = 144.0;

    // Every screen, the primary first.
    static QList<QNScreenDescription> screens();
    static QNScreenDescription describe(QScreen* screen);

    // Between Qt's y-down global geometry and the y-up space.
    static QRectF rectFromQt(const QRectF& qtRect);
    static QRectF rectToQt(const QRectF& rect);

    // Index in `list`, or -1. A frame holds a point when min <= p < max on
    // both axes; the earliest screen wins where frames overlap.
    static int screenFromPoint(const QPointF& point, const QList<QNScreenDescription>& list);
    // The screen of the first of nine points of the rectangle that lies on a
    // screen: the centre, the upper edge left to right, the middle of the left
    // edge, the lower edge left to right, the middle of the right edge.
    static int screenFromRect(const QRectF& rect, const QList<QNScreenDescription>& list);
    static QScreen* screenFromPoint(const QPointF& point);
    static QScreen* screenFromRect(const QRectF& rect);

    static quint32 displayID(const QNScreenDescription& screen);
    static bool hasMenuBar(const QNScreenDescription& screen, const QList<QNScreenDescription>& list);
    static bool hasDockBar(const QNScreenDescription& screen, const QList<QNScreenDescription>& list,
                           double menuBarThickness = kMenuBarThickness);

    // -1 without a screen or with a resolution of (0, 0); 1 when either axis
    // reaches 144 dpi; else 0.
    static int isRetinaDisplayOfScreen(const QNScreenDescription* screen);
    static int isRetinaDisplayOfScreen(QScreen* screen);
    // Any answer but 0 counts, so "unknown" counts as Retina.
    static bool isRetinaDisplay(const QNScreenDescription& screen);
    static bool isRetinaDisplay(QScreen* screen);
    static QSizeF deviceResolutionOfScreen(const QNScreenDescription* screen);
    static QSizeF deviceSizeOfScreen(const QNScreenDescription* screen);

    // The smallest rectangle holding every frame; the zero rectangle for none.
    static QRectF unionAllScreensFrame(const QList<QNScreenDescription>& list);
    static QRectF unionAllScreensFrame();

    // Each coordinate rounded down, then held inside the screen's frame (the
    // right and upper edges included); the zero point without a screen.
    static QPointF convertFromPoint(const QPointF& point, const QNScreenDescription* screen);
};
