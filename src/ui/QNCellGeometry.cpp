/*
 * Works out a cell's content area by trimming it step by step, and swaps the views at its ends.
 */
#include "QNCellGeometry.h"

#include <QWidget>

namespace nk::ui {

QRectF cellContentRect(const QRectF& b, double top, double left, double right, double bottom, const QRectF* leftView,
                       const QRectF* rightView) {
    QRectF r = b;
    if (top != 0) r.setHeight(r.height() - top);
    if (left != 0) {
        r.moveLeft(r.x() + left);
        r.setWidth(r.width() - left);
    }
    if (right != 0) r.setWidth(r.width() - right);
    if (bottom != 0) {
        r.moveTop(r.y() + bottom);
        r.setHeight(r.height() - bottom);
    }
    if (leftView && !leftView->isEmpty()) {
        const double w = r.width() - leftView->width();
        // The left view's own edge replaces the x set by the left space, but the width keeps both
        // cuts: from 0 to 100, space 4 and a view at 2 of width 20 give x 22 and width 76.
        r.moveLeft(leftView->x() + leftView->width());
        r.setWidth(w);
    }
    if (rightView && !rightView->isEmpty()) r.setWidth(r.width() - rightView->width());
    return r;
}

void replaceEndView(QPointer<QWidget>& current, QWidget* next) {
    if (current == next) return;
    if (current && current->parentWidget()) {
        current->hide();
        current->setParent(nullptr);
    }
    current = next;
}

}  // namespace nk::ui
