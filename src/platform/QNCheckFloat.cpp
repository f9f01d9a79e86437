/*
 * Geometry checks that all come down to errorFloat, run on the separate coordinates of a point, a
 * size or a rectangle's corners.
 */
#include "QNCheckFloat.h"

#include <cmath>

bool QNCheckFloat::isNan(double v) { return std::isnan(v); }

bool QNCheckFloat::isFinite(double v) { return !std::isfinite(v); }

bool QNCheckFloat::errorFloat(double v) { return isNan(v) || isFinite(v); }

bool QNCheckFloat::errorPoint(const QPointF& p) { return errorFloat(p.x()) || errorFloat(p.y()); }

bool QNCheckFloat::errorSize(const QSizeF& s) { return errorFloat(s.width()) || errorFloat(s.height()); }

// x = 10 with w = -4 becomes x = 6, w = 4, so the edges tested are 6 and 10.
bool QNCheckFloat::errorRect(const QRectF& r) {
    double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    return errorFloat(x) || errorFloat(y) || errorFloat(x + w) || errorFloat(y + h);
}
