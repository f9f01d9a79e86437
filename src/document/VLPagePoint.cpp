/*
 * Flips y about the view's height and divides or multiplies by the scale; the page direction reads
 * the frame height, the view direction the bounds height.
 */
#include "VLPagePoint.h"

#include "document/VLAnnoConverter.h"

#include <cmath>

tagPOINT VLPagePoint::getPagePointFromCurrent(QPointF point, const VLPagePointView* view, float scale) {
    // With height 100 and scale 2, view point (11, 30) becomes page point (6, 35).
    const double h = view ? view->frameHeight() : 0.0;
    const double s = double(scale);
    // Floored values truncate to themselves.
    return VLAnnoConverter::convertFromNSPoint(
        QPointF(std::floor(point.x() / s + 0.5), std::floor((h - point.y()) / s + 0.5)));
}

QPointF VLPagePoint::getCurrentPointFromPagePoint(const tagPOINT& point, const VLPagePointView* view, float scale) {
    const double h = view ? view->boundsHeight() : 0.0;
    const float p = float(point.x) * scale;
    const float q = float(point.y) * scale;
    return QPointF(std::floor(double(p) + 0.5), std::floor(h - double(q) + 0.5));
}
