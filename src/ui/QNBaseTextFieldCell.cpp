/*
 * Computes where the text, the border and the end views of a text field go, and paints the
 * background and border. The owner sets the public values, which repaint nothing by themselves,
 * then calls drawWithFrame when painting and updateSubviewsWithFrame when the layout changes. An
 * end view narrows the text rectangle according to its mode and the editing flag.
 */
#include "QNBaseTextFieldCell.h"

#include "platform/Geometry.h"
#include "ui/QNCellGeometry.h"
#include "ui/QNShapePath.h"
#include "ui/QNViewGeometry.h"
#include "util/NSContorlUtility.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace {

QColor controlColour() { return QColor(236, 236, 236); }

}  // namespace

QNBaseTextFieldCell::QNBaseTextFieldCell() {
    rectStroke = QColor::fromRgbF(0.666f, 0.666f, 0.666f, 1.0f);
    font = NSContorlUtility::systemFont(12);
    m_defaultLeft = new QWidget();
    m_defaultRight = new QWidget();
    for (QWidget* v : {m_defaultLeft.data(), m_defaultRight.data()}) {
        v->setGeometry(0, 0, 4, 4);
        // Clicks on these empty end strips go through to the line edit beneath.
        v->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_leftView = m_defaultLeft;
    m_rightView = m_defaultRight;
}

QNBaseTextFieldCell::~QNBaseTextFieldCell() {
    // A view that has a parent is deleted by it as a child, so the cell deletes just the ones
    // without a parent.
    for (const QPointer<QWidget>& v : {m_defaultLeft, m_defaultRight})
        if (v && !v->parentWidget()) delete v.data();
}

bool QNBaseTextFieldCell::isVisibleIn(const QPointer<QWidget>& view, qint64 mode) const {
    // The QPointer turns null when the view is destroyed elsewhere, so a dead view takes no room.
    if (!view) return false;
    return mode == Always || (mode == WhileEditing && editing) || (mode == UnlessEditing && !editing);
}

QRectF QNBaseTextFieldCell::leftViewRectForBounds(const QRectF& b) const {
    if (!m_leftView) return QRectF();
    const QSizeF s = m_leftView->size();
    // A 4 x 4 view in a field 24 high sits at y = 10; the right one, in a field 200 wide, at x =
    // 196.
    return QRectF(0, b.height() / 2 - s.height() / 2, s.width(), s.height());
}

QRectF QNBaseTextFieldCell::rightViewRectForBounds(const QRectF& b) const {
    if (!m_rightView) return QRectF();
    const QSizeF s = m_rightView->size();
    return QRectF(b.width() - s.width(), b.height() / 2 - s.height() / 2, s.width(), s.height());
}

double QNBaseTextFieldCell::measuredTextHeight() const {
    const QString sample = !text.isEmpty() ? text : (!placeholder.isEmpty() ? placeholder : QStringLiteral("空"));
    const int lines = int(sample.count(QLatin1Char('\n'))) + 1;
    // Apart from the font only the number of line breaks matters: text with two breaks gives one
    // height plus two line spacings.
    return QFontMetricsF(font).height() + (lines - 1) * QFontMetricsF(font).lineSpacing();
}

QRectF QNBaseTextFieldCell::textDrawingRectForBounds(const QRectF& b) const {
    const QRectF L = isLeftViewVisible() ? leftViewRectForBounds(b) : QRectF();
    const QRectF R = isRightViewVisible() ? rightViewRectForBounds(b) : QRectF();
    QRectF r = nk::ui::cellContentRect(borderStyle != 0 ? borderRectForBounds(b) : b, topSpace, leftSpace, rightSpace,
                                       bottomSpace, &L, &R);
    const double h = measuredTextHeight();
    if (h > 0) {
        // The move must come before the new height, as it reads the full one: content 24 high and
        // text 16 high put the top at 4. Text 30 high gives -3 and sticks out equally at both
        // ends.
        r.moveTop((r.height() - h) / 2);
        r.setHeight(h);
    }
    return r;
}

QPainterPath QNBaseTextFieldCell::borderPath(const QRectF& b) const {
    return QNShapePath::roundedRectPath(b.adjusted(1, 1, -1, -1), xRadius, yRadius);
}

QPainterPath QNBaseTextFieldCell::bezierPathArcWithRect(const QRectF& r) {
    const double radius = std::min(r.width(), r.height()) * 0.5;
    if (r.width() > 2.0 && r.height() > 2.0 && radius > 1.0) {
        const QRectF r0 = r.adjusted(0.5, 0.5, -0.5, -0.5);
        QNArcShape s;
        s.rx = s.ry = radius;
        const double x = r0.x() + radius, y = r0.y() + radius;
        const double w = r0.width() - 2 * radius, h = r0.height() - 2 * radius;
        s.centres[0] = QPointF(x + w, y + h);
        s.centres[1] = QPointF(x, y + h);
        s.centres[2] = QPointF(x, y);
        s.centres[3] = QPointF(x + w, y);
        return QNShapePath::arcPath(s);
    }
    return QNShapePath::roundedRectPath(r, radius, radius);
}

QColor QNBaseTextFieldCell::strokeColour(bool active) const {
    if (!(isDrawStroke || bordered)) return QColor();
    // The focus colour needs all three conditions; when none is set, the platform's highlight
    // colour is used.
    if (isCellFocus && drawFocusRingMask && active)
        return focusRingColor.isValid() ? focusRingColor : QGuiApplication::palette().color(QPalette::Highlight);
    return rectStroke;
}

void QNBaseTextFieldCell::drawWithFrame(QPainter& painter, const QRectF& b, bool retina, bool active) const {
    const QPainterPath p = borderPath(b);
    painter.save();
    painter.setClipPath(p);
    if (isDrawFill || drawsBackground) {
        // Disabled wins over backgroundColor; an invalid backgroundColor leaves an enabled field
        // unfilled.
        if (!parentEnabled) painter.fillPath(p, controlColour());
        else if (backgroundColor.isValid()) painter.fillPath(p, backgroundColor);
    }
    const QColor stroke = strokeColour(active);
    if (stroke.isValid()) painter.strokePath(p, QPen(stroke, lineWidth(retina)));
    painter.restore();
}

void QNBaseTextFieldCell::updateSubviewsWithFrame(const QRectF& b, QWidget* field) {
    const QRectF bounds(0, 0, b.width(), b.height());
    const std::pair<QWidget*, QRectF> ends[] = {{m_leftView.data(), leftViewRectForBounds(bounds)},
                                                {m_rightView.data(), rightViewRectForBounds(bounds)}};
    for (const auto& [view, rect] : ends) {
        if (!view) continue;
        // setParent hides a widget, so it is shown again, but just when newly attached: a view
        // hidden later stays hidden.
        if (view->parentWidget() != field) {
            view->setParent(field);
            view->show();
        }
        if (!rect.isEmpty()) view->setGeometry(nk::ui::toPixelRect(nk::geometry::flipRect(rect, bounds.height())));
    }
}

// The new view is attached and placed by the next updateSubviewsWithFrame, which QNBaseTextField
// reaches through applyMargins.
void QNBaseTextFieldCell::setLeftView(QWidget* view) { nk::ui::replaceEndView(m_leftView, view); }

void QNBaseTextFieldCell::setRightView(QWidget* view) { nk::ui::replaceEndView(m_rightView, view); }
