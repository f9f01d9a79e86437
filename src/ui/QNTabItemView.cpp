/*
 * Paints one tab page. Each paint runs the base drawing, asks panelRect for the panel and
 * isWindowActive for its fill, so no window state is kept here.
 */
#include "QNTabItemView.h"

#include "ui/QNShapePath.h"
#include "util/QNWindowAdditions.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

QNTabItemView::QNTabItemView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {}

bool QNTabItemView::isWindowActive() const {
    const QWidget* top = window();
    // A tab item that is itself the top-level widget counts as inactive, whatever its window's
    // state.
    return top && top != this && QNWindowAdditions::isWindowActive(top->windowHandle());
}

QRectF QNTabItemView::panelRect() const {
    const QRectF b = bounds();
    // Bounds of 100 by 50 at the origin give a panel at (0.5, 1) of 99 by 48. Bounds at most 1
    // wide or 2 high leave it empty, and drawRect then paints no panel.
    return QRectF(b.x() + 0.5, b.y() + 1, b.width() - 1, b.height() - 2);
}

void QNTabItemView::drawRect(QPainter& painter, const QRectF& dirty) {
    QNView::drawRect(painter, dirty);
    if (bounds().isEmpty()) return;
    const QRectF panel = panelRect();
    if (panel.isEmpty()) return;
    if (isWindowActive()) {
        QNShapePath::drawGradient(painter, QNShapePath::roundedRectPath(panel, 1, 1), Qt::white,
                                  QColor::fromRgbF(0.929f, 0.929f, 0.929f, 1.0f), 90);
    } else {
        painter.fillRect(panel, QGuiApplication::palette().color(QPalette::Window));
    }
}
