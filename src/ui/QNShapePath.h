#pragma once
// The rounded outline our drawable controls share, in y-up coordinates: four
// counter-clockwise circular arcs of radius rx joined by straight lines,
// their centres at the corners of the rectangle inset by (rx, ry); ry only
// places the centres. Plus the plain rounded rectangle and the angled
// gradient drawn inside a path. Stateless; main thread (painting).

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

struct QNArcShape {
    double rx = 0;
    double ry = 0;
    QRectF inner;
    // Upper right, upper left, lower left, lower right (y up).
    QPointF centres[4];
};

class QNShapePath {
public:
    // The arcs inside `rect`: m = half its smaller side, rx = min(m, xRadius),
    // ry = min(m, yRadius).
    static QNArcShape arcShape(const QRectF& rect, double xRadius, double yRadius);
    static QPainterPath arcPath(const QNArcShape& shape);
    static QPainterPath roundedRectPath(const QRectF& rect, double xRadius, double yRadius);
    // The outline of the drawable view and the state button: the plain
    // rounded rectangle of the bounds when a side or both radii are below 2,
    // else the arcs inside the bounds inset by the line width (0.5 for a
    // width of 1 or less).
    static QPainterPath controlPath(const QRectF& bounds, double lineWidth, double xRadius, double yRadius);
    // An image of `imageSize` centred in `region`, its origin rounded to
    // whole points; with `scale` fitted into the region (never enlarged with
    // `fixScaleMax`), in single precision.
    static QRectF centredImageRect(const QSizeF& imageSize, const QRectF& region, bool scale, bool fixScaleMax);
    // A linear gradient at `angleDegrees` (y up, 0 pointing right) over the
    // path's bounding box, clipped to the path.
    static void drawGradient(QPainter& painter, const QPainterPath& path, const QColor& start, const QColor& stop,
                             double angleDegrees);
};
