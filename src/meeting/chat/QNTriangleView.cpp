/*
 * Builds a closed triangle from two base corners and a tip chosen by the direction, within bounds
 * inset by one point.
 */
#include "QNTriangleView.h"

#include <QPainterPath>

QNTriangleView::QNTriangleView(const QRectF& frame, QWidget* parent) : QNBaseView(frame, parent) {
    setFocusPolicy(Qt::NoFocus);
}

QPainterPath QNTriangleView::triangleBezierPathInRectangle(const QRectF& r) const {
    const double minX = r.left(), maxX = r.right(), minY = r.top(), maxY = r.bottom();
    const double midX = minX + 0.5 * r.width(), midY = minY + 0.5 * r.height();
    QPointF a, b, tip;
    // In the rectangle (1, 1, 8, 6), direction 1 has its base from (9, 7) to (9, 1) and its tip at
    // (1, 4). As y grows upwards, the up arrow has its tip at maxY.
    switch (m_arrowDirection) {
    case 1: a = {maxX, maxY}; b = {maxX, minY}; tip = {minX, midY}; break;
    case 2: a = {minX, maxY}; b = {minX, minY}; tip = {maxX, midY}; break;
    case 3: a = {minX, minY}; b = {maxX, minY}; tip = {midX, maxY}; break;
    case 0:
    case 4: a = {minX, maxY}; b = {maxX, maxY}; tip = {midX, minY}; break;
    default: return {};
    }
    QPainterPath path(a);
    path.lineTo(b);
    path.lineTo(tip);
    path.closeSubpath();
    return path;
}

QPainterPath QNTriangleView::stylePath() const {
    return triangleBezierPathInRectangle(bounds().adjusted(1, 1, -1, -1));
}
