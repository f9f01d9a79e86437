#include "MyStateButton.h"

#include "ui/QNShapePath.h"

#include <QPainter>

#include <algorithm>

namespace {

QColor nearWhite() { return QColor::fromRgbF(254.0f / 255.0f, 254.0f / 255.0f, 254.0f / 255.0f, 1.0f); }

}  // namespace

MyStateButton::MyStateButton(const QRectF& frame, QWidget* parent) : QNBaseButton(frame, parent) {}

QPainterPath MyStateButton::bezierPathArcWithRect(const QRectF& q) const {
    const double w = currentStrokeWidth();
    const QRectF q0 = q.adjusted(0.5, 0.5, -0.5, -0.5);
    if (q0.width() <= 2.0 || q0.height() <= 2.0) {
        const double r0 = std::min(q0.width(), q0.height()) / 2;
        return QNShapePath::roundedRectPath(q0, r0, r0);
    }
    const double inset = w > 1.0 ? w : 0.5;
    return QNShapePath::arcPath(QNShapePath::arcShape(q.adjusted(inset, inset, -inset, -inset), xRadius(), yRadius()));
}

void MyStateButton::drawRectStyle(QPainter& painter, const QRectF& dirty) {
    if (!canDraw()) return;
    if (!m_isDrawStepSpace) {
        QNBaseButton::drawRectStyle(painter, dirty);
        return;
    }
    const double w = currentStrokeWidth();
    const QRectF b = bounds();
    const auto stroke = currentStrokeColor();
    const QRectF r2 = b.adjusted(w, w, -w, -w);
    if (isDrawStroke() && stroke) {
        painter.strokePath(bezierPathArcWithRect(b), QPen(*stroke, w));
        painter.strokePath(bezierPathArcWithRect(r2), QPen(nearWhite(), w));
    }
    const QPainterPath face = bezierPathArcWithRect(r2.adjusted(w / 2, w / 2, -w / 2, -w / 2));
    const bool gradient = gradientStartColor().isValid() && gradientStopColor().isValid();
    if (isDrawFill()) {
        if (const auto fill = currentFillColor()) {
            painter.fillPath(face, *fill);
            if (gradient) QNShapePath::drawGradient(painter, face, gradientStartColor(), gradientStopColor(), gradientAngle());
        }
    } else {
        painter.fillPath(face, nearWhite());
        if (gradient) QNShapePath::drawGradient(painter, face, gradientStartColor(), gradientStopColor(), gradientAngle());
    }
    drawRectInfo(painter, dirty);
}
