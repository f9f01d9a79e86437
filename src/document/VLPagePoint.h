#pragma once
// Points between a page's own coordinates (whole page pixels, origin top
// left, y down: how annotations are stored and exchanged) and those of the
// view showing the page at a zoom (origin bottom left, y up). Both directions
// round to the nearest whole unit, halves going up. Stateless; any thread.

#include <LqRoutine/LqAnnotation.h>

#include <QPointF>

// What the mapping reads of the view: the heights of its frame and of its
// bounds. The page views implement it.
class VLPagePointView {
public:
    virtual double frameHeight() const = 0;
    virtual double boundsHeight() const = 0;

protected:
    ~VLPagePointView() = default;
};

class VLPagePoint {
public:
    // `scale` is view units per page pixel; no view counts as height 0.
    // Results beyond the 32-bit range are held at its ends.
    static tagPOINT getPagePointFromCurrent(QPointF point, const VLPagePointView* view, float scale);
    static QPointF getCurrentPointFromPagePoint(const tagPOINT& point, const VLPagePointView* view, float scale);
};
