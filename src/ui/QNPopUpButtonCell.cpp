/*
 * Lays out and paints the face of a pop-up button and places its two end widgets as real children
 * of the control. drawWithFrame is the entry: it fills and strokes the frame over the full bounds,
 * narrows them to interiorFrame, draws title and image, then moves the widgets. Title and image
 * rectangles both start from theDrawingRectForBounds, which takes the end views into account. The
 * public fields are read at each drawing, so they must be set before it. Rectangles are y-up;
 * text, image and widgets are turned to y-down where they are used.
 */
#include "QNPopUpButtonCell.h"

#include "platform/Geometry.h"
#include "ui/MyCommonView.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "ui/QNCellGeometry.h"
#include "ui/QNShapePath.h"
#include "ui/QNViewGeometry.h"
#include "util/NSContorlUtility.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <cmath>

namespace {

// The smallest integral rectangle holding `r`.
QRectF integral(const QRectF& r) {
    // An empty input gives a null rectangle instead of being rounded up to a point. Otherwise the
    // edges move outwards, not the size: left 2.5 and width 150 give 2 to 153, a width of 151.
    if (r.isEmpty()) return QRectF();
    const double x0 = std::floor(r.left()), y0 = std::floor(r.top());
    return QRectF(x0, y0, std::ceil(r.right()) - x0, std::ceil(r.bottom()) - y0);
}

}  // namespace

QNPopUpButtonCell::QNPopUpButtonCell() {
    rectStroke = QColor::fromRgbF(0.666f, 0.666f, 0.666f, 1.0f);
    baseFont = NSContorlUtility::systemFont(13);
    // Both default views start without a parent; updateSubviewsWithFrame gives them one. Mouse
    // events pass through them, so a click on the triangle reaches the button.
    m_defaultLeft = new QWidget();
    m_defaultLeft->resize(8, 14);
    m_defaultLeft->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* triangle = new QNBaseView(QRectF(0, 0, 9, 14));
    const QNImageSourcePtr source = MyCommonView::sourceWithName(QStringLiteral("Document-popup-Triangle@2x"));
    if (source) triangle->setImageNormal(source->imageDataWithIndex(0));
    triangle->setIsMouseEnabled(false);
    triangle->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_defaultRight = triangle;
    m_leftView = m_defaultLeft;
    m_rightView = m_defaultRight;
}

// A default view placed in a control is that control's child and is deleted with it; only one
// without a parent is deleted here. The pointers are weak, so a view that died earlier is skipped.
QNPopUpButtonCell::~QNPopUpButtonCell() {
    for (const QPointer<QWidget>& v : {m_defaultLeft, m_defaultRight})
        if (v && !v->parentWidget()) delete v.data();
}

void QNPopUpButtonCell::setLeftView(QWidget* view) { nk::ui::replaceEndView(m_leftView, view); }
void QNPopUpButtonCell::setRightView(QWidget* view) { nk::ui::replaceEndView(m_rightView, view); }

QRectF QNPopUpButtonCell::leftViewRectForBounds(const QRectF& b) const {
    if (!m_leftView) return QRectF();
    const QSizeF s = m_leftView->size();
    return integral(QRectF(0, b.height() / 2 - s.height() / 2, s.width(), s.height()));
}

QRectF QNPopUpButtonCell::rightViewRectForBounds(const QRectF& b) const {
    if (!m_rightView) return QRectF();
    const QSizeF s = m_rightView->size();
    // The 0.5 decides the rounding: a view 14 high in bounds 25 high starts at 5.5 + 0.5 = 6 and
    // keeps its height of 14, while the left rectangle, without it, runs from 5 to 20.
    return integral(QRectF(b.width() - s.width(), b.height() / 2 - s.height() / 2 + 0.5, s.width(), s.height()));
}

QRectF QNPopUpButtonCell::theDrawingRectForBounds(const QRectF& b) const {
    const QRectF L = isLeftViewVisible() ? leftViewRectForBounds(b) : QRectF();
    const QRectF Q = isRightViewVisible() ? rightViewRectForBounds(b) : QRectF();
    const QRectF r = nk::ui::cellContentRect(b, topSpace, leftSpace, rightSpace, bottomSpace, &L, &Q);
    return integral(r);
}

QRectF QNPopUpButtonCell::titleRectForBounds(const QRectF& b) const {
    QRectF r = theDrawingRectForBounds(b);
    if (!image.isNull()) {
        const double iw = image.deviceIndependentSize().width();
        // setLeft keeps the right edge, so an image 16 wide makes the title 20 narrower: its width
        // and a gap of 4.
        r.setLeft(r.left() + iw + 4);
    }
    return r;
}

QRectF QNPopUpButtonCell::imageRectForBounds(const QRectF& b) const {
    const QRectF r = theDrawingRectForBounds(b);
    if (image.isNull()) return QRectF(r.topLeft(), QSizeF(0, 0));
    return QRectF(r.x(), r.y(), image.deviceIndependentSize().width(), r.height());
}

// The full width is kept so that drawWithFrame can align the text in it; only the height is
// measured. A text 16 high in a rectangle 23 high is offset by 3.5, rounded to 4.
QRectF QNPopUpButtonCell::textRectInRect(const QRectF& t, const QString& title) const {
    QSizeF max = t.size();
    if (numberOfLines > 0) max.setHeight(QNBaseLabel::lineHeight(baseFont) * double(numberOfLines));
    const QSizeF text = QNBaseLabel::measure(title, baseFont, max, lineBreakMode);
    return QRectF(t.x(), t.y() + std::round((t.height() - text.height()) / 2), t.width(), text.height());
}

void QNPopUpButtonCell::updateSubviewsWithFrame(const QRectF& interior, QWidget* control) const {
    const QRectF local(0, 0, interior.width(), interior.height());
    const std::pair<QWidget*, QRectF> ends[] = {{m_leftView.data(), leftViewRectForBounds(local)},
                                                {m_rightView.data(), rightViewRectForBounds(local)}};
    for (const auto& [view, rect] : ends) {
        if (!view) continue;
        // setParent hides a widget, so show() must follow; the test keeps both from running at
        // every drawing.
        if (view->parentWidget() != control) {
            view->setParent(control);
            view->show();
        }
        // The view goes to the rectangle's whole-point origin at its own
        // size: on a fractional width the rectangle is a point wider than the
        // view, and taking its size would widen the view at every drawing.
        if (!rect.isEmpty())
            view->setGeometry(nk::ui::toPixelRect(nk::geometry::flipRect(QRectF(rect.topLeft(), view->size()), control->height())));
    }
}

void QNPopUpButtonCell::drawWithFrame(QPainter& painter, QWidget* control, const QRectF& b, const QString& title,
                                      bool highlighted) const {
    painter.save();
    const QPainterPath path = QNShapePath::roundedRectPath(b.adjusted(0.5, 0.5, -0.5, -0.5), xRadius, yRadius);
    painter.setClipPath(path);
    if (isDrawFill) {
        if (!parentEnabled) painter.fillPath(path, QColor(236, 236, 236));
        else if (backgroundColor.isValid()) painter.fillPath(path, backgroundColor);
    }
    if (isDrawStroke || bordered) {
        if (isCellFocus && drawFocusRingMask)
            painter.strokePath(path, QPen(QGuiApplication::palette().color(QPalette::Highlight), 2));
        else if (rectStroke.isValid())
            painter.strokePath(path, QPen(rectStroke, 1));
    }
    painter.restore();

    const QRectF interior = interiorFrame(b);
    if (!title.isEmpty()) {
        const QRectF rect = textRectInRect(titleRectForBounds(interior), title);
        const QColor ink = highlighted && highlightedTextColor.isValid() ? highlightedTextColor : textColor;
        const Qt::Alignment align = textAlignment == 1 ? Qt::AlignRight : (textAlignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
        painter.save();
        // The title upright inside the y-up rectangle.
        painter.translate(rect.x(), rect.y() + rect.height());
        painter.scale(1, -1);
        painter.setFont(baseFont);
        const QString shown = QFontMetricsF(baseFont).elidedText(title, Qt::ElideRight, rect.width());
        if (shadowColor.isValid()) {
            painter.setPen(shadowColor);
            // The offset is y-up but the painter is y-down here, hence the minus: the default
            // height of -1 puts the shadow one point below the text.
            painter.drawText(QRectF(shadowOffset.width(), -shadowOffset.height(), rect.width(), rect.height()),
                             int(align | Qt::AlignVCenter), shown);
        }
        painter.setPen(ink);
        painter.drawText(QRectF(0, 0, rect.width(), rect.height()), int(align | Qt::AlignVCenter), shown);
        painter.restore();
    }
    if (!image.isNull()) {
        const QRectF m = imageRectForBounds(interior);
        const QSizeF s = image.deviceIndependentSize();
        painter.save();
        // The origin goes to the image's top left corner, in y-up terms half a height above the
        // centre; the flip then draws it upright at its own size.
        painter.translate(m.center().x() - s.width() / 2, m.center().y() + s.height() / 2);
        painter.scale(1, -1);
        painter.drawImage(QRectF(QPointF(0, 0), s), image);
        painter.restore();
    }
    updateSubviewsWithFrame(interior, control);
}
