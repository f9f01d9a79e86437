/*
 * Lets QNView paint first, then strokes its outline on top, so the base drawing cannot cover the
 * border; an empty view gets no border.
 */
#include "QNBaseCustomView.h"

#include "ui/QNShapePath.h"

#include <QPainter>

QNBaseCustomView::QNBaseCustomView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {}

void QNBaseCustomView::drawRect(QPainter& painter, const QRectF& dirty) {
    QNView::drawRect(painter, dirty);
    if (bounds().isEmpty() || !m_isDrawStroke) return;
    painter.setPen(QPen(QColor::fromRgbF(0.666f, 0.666f, 0.666f, 1.0f), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(QNShapePath::roundedRectPath(bounds(), 1.0, 1.0));
}
