/*
 * Refuses rectangles that fail QNCheckFloat::errorRect, logging their text form, and mirrors
 * rectangles and points vertically in a space of known height.
 */
#include "Geometry.h"

#include "Log.h"
#include "QNCheckFloat.h"

namespace nk::geometry {

QString stringFromRect(const QRectF& r) {
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(QString::number(r.x(), 'g', 16), QString::number(r.y(), 'g', 16), QString::number(r.width(), 'g', 16),
             QString::number(r.height(), 'g', 16));
}

bool acceptFrame(const QRectF& frame) {
    if (!QNCheckFloat::errorRect(frame)) return true;
    nk::log::write(QStringLiteral("the real test frame is error: ") + stringFromRect(frame));
    return false;
}

bool acceptBounds(const QRectF& bounds) {
    if (!QNCheckFloat::errorRect(bounds)) return true;
    nk::log::write(QStringLiteral("the real test bounds is error: ") + stringFromRect(bounds));
    return false;
}

// The edge at y + height becomes the new y: in a space 100 high, y 10 with height 20 gives 70, and
// flipping again gives 10.
QRectF flipRect(const QRectF& r, double spaceHeight) {
    return QRectF(r.x(), spaceHeight - r.y() - r.height(), r.width(), r.height());
}

QPointF flipPoint(const QPointF& p, double spaceHeight) { return QPointF(p.x(), spaceHeight - p.y()); }

}  // namespace nk::geometry
