/*
 * Converts frames between the views' y-up space and Qt's y-down one. The parent decides the way:
 * none means screen space, a flipped container needs no change, and others are mirrored within
 * their height.
 */
#include "QNViewGeometry.h"

#include "platform/QNCheckFloat.h"
#include "platform/Geometry.h"
#include "ui/QNResponder.h"
#include "ui/QNFrameWidget.h"
#include "util/QNScreenAdditions.h"

#include <QWidget>
#include <cmath>

namespace nk::ui {

bool isFlippedContainer(const QWidget* parent) {
    if (!parent) return false;
    if (auto* view = dynamic_cast<const QNFrameWidget*>(parent)) return view->isFlipped();
    // Every other Qt widget measures from the top.
    return true;
}

QRectF qtRectForFrame(const QWidget* parent, const QRectF& frame) {
    if (!parent) return QNScreenAdditions::rectToQt(frame);
    if (isFlippedContainer(parent)) return frame;
    // The result depends on the parent's height at this moment. After that height changes, the
    // children's frames must be applied again, as reapplyChildFrames does.
    return nk::geometry::flipRect(frame, parent->height());
}

QRectF frameForQtRect(const QWidget* parent, const QRectF& qtRect) {
    if (!parent) return QNScreenAdditions::rectFromQt(qtRect);
    if (isFlippedContainer(parent)) return qtRect;
    return nk::geometry::flipRect(qtRect, parent->height());
}

QRect toPixelRect(const QRectF& r) {
    if (QNCheckFloat::errorRect(r)) return {};
    // Edges are rounded, not the size, so neighbours still meet: x 0.4 with width 10.2 covers 0 to
    // 11, and a rectangle starting at 10.6 starts at 11.
    const double x0 = std::round(r.left()), y0 = std::round(r.top());
    const double x1 = std::round(r.right()), y1 = std::round(r.bottom());
    const double limit = 1 << 24;
    // Values are held within 16777216 either way before the cast, since converting a double
    // outside int's range is undefined.
    auto held = [limit](double v) { return int(v < -limit ? -limit : (v > limit ? limit : v)); };
    // QRect's second corner is the last pixel inside, hence the minus one.
    return QRect(QPoint(held(x0), held(y0)), QPoint(held(x1) - 1, held(y1) - 1));
}

void reapplyChildFrames(QWidget* parent) {
    if (!parent) return;
    for (QObject* child : parent->children()) {
        if (QNResponder* r = QNResponder::responderOf(child)) r->reapplyFrame();
    }
}

}  // namespace nk::ui
