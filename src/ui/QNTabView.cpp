/*
 * Draws border lines over a tab widget. The flags choose the lines, lineSegments turns them into
 * y-up coordinates from the current size, and paintEvent flips the painter to match before drawing
 * them. The flags are plain fields, so a change to one shows only at the next paint.
 */
#include "QNTabView.h"

#include "platform/Geometry.h"
#include "ui/QNViewGeometry.h"
#include "util/QNWindowAdditions.h"

#include <QPainter>

QNTabView::QNTabView() : QTabWidget(nullptr) {
    isDrawLineTop = false;
    isDrawLineLeft = isDrawLineRight = isDrawLineBottom = true;
}

QNTabView::QNTabView(const QRectF& frame, QWidget* parent) : QTabWidget(parent) {
    setGeometry(nk::ui::toPixelRect(frame));
}

bool QNTabView::isWindowActive() const {
    return window() && window() != this ? QNWindowAdditions::isWindowActive(window()->windowHandle()) : false;
}

QList<QLineF> QNTabView::lineSegments() const {
    const double x = 0, y = 0, w = width(), h = height();
    QList<QLineF> out;
    // Y is up here: with a height of 100 this line lies at 99.5, which the flip in paintEvent
    // turns into 0.5 from the widget's top. The half-point offsets centre the one-point pen on a
    // pixel row.
    if (isDrawLineTop) out << QLineF(x - 0.5, y + h - 0.5, x + w + 0.5, y + h - 0.5);
    if (isDrawLineLeft) out << QLineF(x + 0.5, y + h + 0.5, x + 0.5, y + 0.5);
    if (isDrawLineRight) out << QLineF(x + w - 0.5, y + h + 0.5, x + w - 0.5, y + 0.5);
    if (isDrawLineBottom) out << QLineF(x - 0.5, y + 0.5, x + w + 0.5, y + 0.5);
    return out;
}

void QNTabView::paintEvent(QPaintEvent* event) {
    QTabWidget::paintEvent(event);
    if (rect().isEmpty()) return;
    const QList<QLineF> lines = lineSegments();
    if (lines.isEmpty()) return;
    QPainter painter(this);
    // Moving the origin to the bottom edge and then negating y maps y to height - y. Without both
    // steps the top and bottom lines would change places.
    painter.translate(0, height());
    painter.scale(1, -1);
    painter.setPen(QPen(QColor::fromRgbF(0.666f, 0.666f, 0.666f, 1.0f), 1.0));
    painter.drawLines(lines);
}
