/*
 * Computes rounded outlines, image placement and gradients for controls that paint themselves.
 * controlPath chooses between roundedRectPath and the pair arcShape and arcPath, where the first
 * works out radii and centres and the second joins them into a closed path.
 */
#include "QNShapePath.h"

#include "util/QNScaleUtility.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Angles in y-up degrees; QPainterPath counts them the other way round.
void addArc(QPainterPath& path, const QPointF& c, double r, double from, double to) {
    path.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), -from, -(to - from));
}

}  // namespace

QNArcShape QNShapePath::arcShape(const QRectF& rect, double xRadius, double yRadius) {
    QNArcShape s;
    // For a 100 by 20 rectangle with radii 30 and 5, m is 10, so rx is 10, ry is 5 and the inner
    // rectangle is 80 by 10.
    const double m = std::min(rect.width(), rect.height()) * 0.5;
    s.rx = std::min(m, xRadius);
    s.ry = std::min(m, yRadius);
    s.inner = rect.adjusted(s.rx, s.ry, -s.rx, -s.ry);
    const QRectF& i = s.inner;
    // QRectF::bottom() is the larger y, which is the upper edge when y points up.
    s.centres[0] = QPointF(i.right(), i.bottom());
    s.centres[1] = QPointF(i.left(), i.bottom());
    s.centres[2] = QPointF(i.left(), i.top());
    s.centres[3] = QPointF(i.right(), i.top());
    return s;
}

QPainterPath QNShapePath::arcPath(const QNArcShape& s) {
    QPainterPath path;
    path.moveTo(s.centres[0] + QPointF(s.rx, 0));
    // arcTo draws a line from the current point to the start of its arc, which supplies the
    // straight sides; closeSubpath adds the last one.
    for (int k = 0; k < 4; ++k) addArc(path, s.centres[k], s.rx, 90.0 * k, 90.0 * (k + 1));
    path.closeSubpath();
    return path;
}

QPainterPath QNShapePath::roundedRectPath(const QRectF& rect, double xRadius, double yRadius) {
    QPainterPath path;
    const double rx = std::clamp(xRadius, 0.0, rect.width() / 2), ry = std::clamp(yRadius, 0.0, rect.height() / 2);
    path.addRoundedRect(rect, rx, ry);
    path.closeSubpath();
    return path;
}

QPainterPath QNShapePath::controlPath(const QRectF& b, double w, double xRadius, double yRadius) {
    if (b.width() < 2 || b.height() < 2 || (xRadius < 2 && yRadius < 2)) return roundedRectPath(b, xRadius, yRadius);
    const double inset = w > 1 ? w : 0.5;
    return arcPath(arcShape(b.adjusted(inset, inset, -inset, -inset), xRadius, yRadius));
}

QRectF QNShapePath::centredImageRect(const QSizeF& imageSize, const QRectF& r, bool scale, bool fixScaleMax) {
    double w = imageSize.width(), h = imageSize.height();
    if (scale) {
        float s = QNScaleUtility::NSScaleOfSize(w, h, r.width(), r.height());
        if (fixScaleMax) s = std::min(s, 1.0f);
        w *= s;
        h *= s;
    }
    // Adding 0.5 before floor rounds to the nearest point: a 16-point image in a 25-point region
    // at 0 starts at 5, not 4.5.
    return QRectF(std::floor(r.x() + r.width() * 0.5 - w * 0.5 + 0.5), std::floor(r.y() + r.height() * 0.5 - h * 0.5 + 0.5),
                  w, h);
}

void QNShapePath::drawGradient(QPainter& painter, const QPainterPath& path, const QColor& start, const QColor& stop,
                               double angleDegrees) {
    const QRectF b = path.boundingRect();
    if (b.isEmpty()) return;
    const double a = angleDegrees * M_PI / 180.0;
    const QPointF d(std::cos(a), std::sin(a));
    // Half the box's extent along the gradient direction, so the ramp just spans the corners. A
    // 100 by 20 box gives 50 at 0 degrees and 10 at 90.
    const double half = (std::abs(b.width() * d.x()) + std::abs(b.height() * d.y())) / 2;
    QLinearGradient gradient(b.center() - d * half, b.center() + d * half);
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, stop);
    painter.save();
    painter.setClipPath(path, Qt::IntersectClip);
    painter.fillRect(b, gradient);
    painter.restore();
}
