/*
 * Paints a view whose look follows its state and the pointer. The mouse and visibility handlers
 * only change the hover and pressed flags and ask for an update; the look resolvers read those
 * flags when painting comes. drawRect leads to drawRectStyle, which lays down the shape and ends
 * with drawRectInfo, so images lie over it. A press that is drawn registers the view with the
 * shared event monitor, and release or destruction withdraws it.
 */
#include "QNBaseView.h"

#include "ui/QNCoreEventMonitor.h"
#include "ui/QNShapePath.h"
#include "util/QNScaleUtility.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Turns an invalid colour into an empty optional, so the drawing code can skip a layer with a
// plain test.
std::optional<QColor> present(const QColor& c) {
    if (c.isValid()) return c;
    return std::nullopt;
}

}  // namespace

QNBaseView::QNBaseView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    // A virtual call made during construction would not reach a subclass override, so a subclass
    // with its own variables must set them up itself.
    QNBaseView::initVariable();
    setWantsLayer(true);
}

// A view destroyed between press and release does not get the withdrawal in mouseUp, so it is done
// here as well.
QNBaseView::~QNBaseView() { QNCoreEventMonitor::sharedInstance()->removeMonitorObject(this); }

void QNBaseView::initVariable() {
    QNView::initVariable();
    setIsMouseEnabled(true);
    setIsCallNextResponder(false);
    setCallNextResponder(nullptr);
}

void QNBaseView::installAllSubviews() {
    if (isInit()) return;
    QNView::installAllSubviews();
}

std::optional<QColor> QNBaseView::currentFillColor() const {
    QColor c;
    if (m_state == 1) c = m_checkFill;
    else if (m_isMouseDown) c = m_downFill;
    else if (m_isMouseEnter) c = m_overFill;
    // The fallback goes straight to the normal fill, not to the next state down: a pressed,
    // hovered view without m_downFill shows m_rectFill even when m_overFill is set.
    return present(c.isValid() ? c : m_rectFill);
}

std::optional<QColor> QNBaseView::currentStrokeColor() const {
    QColor c;
    if (m_state == 1) c = m_checkStroke;
    else if (m_isMouseDown) c = m_downStroke;
    else if (m_isMouseEnter) c = m_overStroke;
    return present(c.isValid() ? c : m_rectStroke);
}

double QNBaseView::currentStrokeWidth() const {
    double w = m_rectStrokeWidth;
    if (m_state == 1) w = m_checkStrokeWidth;
    else if (m_isMouseDown) w = m_downStrokeWidth;
    else if (m_isMouseEnter) w = m_overStrokeWidth;
    // Only 0 takes the normal width, and the widths all start at 1: with just m_rectStrokeWidth
    // set to 3, a hovered view still gets 1.
    return w == 0 ? m_rectStrokeWidth : w;
}

QNImageDataPtr QNBaseView::currentDrawImage() const {
    QNImageDataPtr image;
    // Disabled outranks state 1 here. Without a disabled image the normal one is used, even when
    // state 1 has its own.
    if (!m_enabled) image = m_imageDisable;
    else if (m_state == 1) image = m_imageStateOn;
    else if (m_isMouseDown) image = m_imagePress;
    else if (m_isMouseEnter) image = m_imageEnter;
    return image ? image : m_imageNormal;
}

void QNBaseView::setImageEnter(QNImageDataPtr image) {
    m_imageEnter = std::move(image);
    if (m_isMouseEnter) update();
}

void QNBaseView::setImagePress(QNImageDataPtr image) {
    m_imagePress = std::move(image);
    if (m_isMouseDown) update();
}

void QNBaseView::setImageStateOn(QNImageDataPtr image) {
    m_imageStateOn = std::move(image);
    if (m_state == 1) update();
}

QRectF QNBaseView::getShowImageRectangle() const {
    const QNImageDataPtr image = currentDrawImage();
    if (!image) return QRectF();
    return QRectF(0, 0, image->scaleWidth, image->scaleHeight);
}

QRectF QNBaseView::showImageRectInRectangle(const QRectF& region) const {
    return QNShapePath::centredImageRect(getShowImageRectangle().size(), region, m_isImageScale, m_isFixImageScaleMax);
}

QRectF QNBaseView::backgroundImageRectInRectangle(const QRectF& a) const {
    if (a.isEmpty() || !m_backgroundImage || !m_backgroundImage->hasImage()) return QRectF();
    const double bw = m_backgroundImage->width, bh = m_backgroundImage->height;
    // An image that already has the region's exact size takes the region itself, so scaling mode
    // and alignment play no part.
    if (m_isBackgroundScaleToFit && QSizeF(bw, bh) == a.size()) return a;
    float s = QNScaleUtility::NSScaleOfSize(bw, bh, a.width(), a.height());
    // If the fit scale comes out as 2 for a 50 by 50 image, modes 0 and 2 keep it at 50 by 50 and
    // the others draw it 100 by 100.
    if (m_backgroundScaling == 2) s = 1;
    else if (m_backgroundScaling == 0) s = std::min(s, 1.0f);
    const double dw = bw * s, dh = bh * s;
    const double cx = a.x() + a.width() * 0.5 - dw * 0.5, cy = a.y() + a.height() * 0.5 - dh * 0.5;
    // With y growing upwards, the top position is the high edge less the drawn height: a region
    // from 0 to 100 and an image 30 high give 70.
    const double top = a.y() + a.height() - dh, right = a.x() + a.width() - dw;
    QPointF o(0, 0);
    switch (m_backgroundAlignment) {
    case 0: o = {cx, cy}; break;
    case 1: o = {cx, top}; break;
    case 2: o = {a.x(), top}; break;
    case 3: o = {right, top}; break;
    case 4: o = {a.x(), cy}; break;
    case 5: o = {cx, a.y()}; break;
    case 6: o = {a.x(), a.y()}; break;
    case 7: o = {right, a.y()}; break;
    case 8: o = {right, cy}; break;
    default: break;
    }
    return QRectF(o, QSizeF(dw, dh));
}

QPainterPath QNBaseView::stylePath() const {
    return QNShapePath::controlPath(bounds(), currentStrokeWidth(), m_xRadius, m_yRadius);
}

bool QNBaseView::canDraw() const { return parentWidget() && !bounds().isEmpty(); }

void QNBaseView::drawRect(QPainter& painter, const QRectF& dirty) {
    QNView::drawRect(painter, dirty);
    if (!canDraw()) return;
    drawRectStyle(painter, dirty);
}

void QNBaseView::drawRectStyle(QPainter& painter, const QRectF& dirty) {
    // Tested again because this method is public and can be called without drawRect.
    if (!canDraw()) return;
    const double w = currentStrokeWidth();
    const QPainterPath path = stylePath();
    if (m_isDrawFill) {
        // The gradient goes over the fill and depends on it: without a resolved fill colour it is
        // not drawn, even when both of its ends are valid.
        if (const auto fill = currentFillColor()) {
            painter.fillPath(path, *fill);
            if (m_gradientStart.isValid() && m_gradientStop.isValid())
                QNShapePath::drawGradient(painter, path, m_gradientStart, m_gradientStop, m_gradientAngle);
        }
    }
    // Edge lines are an alternative to the outline. With stroking on but no stroke colour, neither
    // appears.
    if (m_isDrawStroke) {
        if (const auto stroke = currentStrokeColor()) painter.strokePath(path, QPen(*stroke, w));
    } else if (m_lineTop || m_lineLeft || m_lineRight || m_lineBottom) {
        drawRectLine(painter, dirty);
    }
    drawRectInfo(painter, dirty);
}

void QNBaseView::drawRectLine(QPainter& painter, const QRectF&) {
    const QRectF b = bounds();
    if (b.isEmpty()) return;
    // The state's stroke colour wins, then m_lineStroke, then this grey, so m_lineStroke counts
    // only when no stroke colour resolves.
    QColor colour = QColor::fromRgbF(0.666f, 0.666f, 0.666f, 1.0f);
    if (const auto stroke = currentStrokeColor()) colour = *stroke;
    else if (m_lineStroke.isValid()) colour = m_lineStroke;
    QPainterPath path;
    const double minX = b.left(), maxX = b.right(), minY = b.top(), maxY = b.bottom();
    auto segment = [&path](double x0, double y0, double x1, double y1) {
        path.moveTo(x0, y0);
        path.lineTo(x1, y1);
    };
    // Lines run half a point inside their edge so that the one-point pen covers whole points: with
    // maxY at 20 the top line sits at 19.5 and fills 19 to 20.
    if (m_lineTop) segment(minX - 0.5, maxY - 0.5, maxX + 0.5, maxY - 0.5);
    if (m_lineLeft) segment(minX + 0.5, maxY + 0.5, minX + 0.5, minY + 0.5);
    if (m_lineRight) segment(maxX - 0.5, maxY + 0.5, maxX - 0.5, minY + 0.5);
    if (m_lineBottom) segment(minX - 0.5, minY + 0.5, maxX + 0.5, minY + 0.5);
    // The saved state keeps the switched-off antialiasing from reaching the images painted
    // afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.strokePath(path, QPen(colour, 1.0));
    painter.restore();
}

void QNBaseView::drawRectInfo(QPainter& painter, const QRectF&) {
    // Insets apply to both sides, so too large a value empties the area and no image is drawn: a
    // width of 20 with an inset of 12 leaves -4.
    const QRectF a = bounds().adjusted(m_insetImageX, m_insetImageY, -m_insetImageX, -m_insetImageY);
    if (m_isDrawBackgroundImage) drawBackgroundImageInRectangle(painter, a);
    if (currentDrawImage()) drawShowImageInRectangle(painter, a);
}

void QNBaseView::drawShowImageInRectangle(QPainter& painter, const QRectF& a) {
    const QNImageDataPtr image = currentDrawImage();
    if (a.isEmpty() || !image) return;
    drawImageUpright(painter, showImageRectInRectangle(a), image->imageData);
}

void QNBaseView::drawBackgroundImageInRectangle(QPainter& painter, const QRectF& a) {
    if (!parentWidget()) return;
    const QRectF target = backgroundImageRectInRectangle(a);
    // A missing background image gives a null rectangle, so passing this test also means the
    // pointer below can be used.
    if (target.isNull()) return;
    drawImageUpright(painter, target, m_backgroundImage->imageData);
}

void QNBaseView::mouseEntered(QEvent* e) {
    // Only entering asks this. Leaving does not, so an enabled view can still drop its hover look
    // after the answer has turned false.
    if (!canActionMouseEvents()) return;
    if (!isMouseEnabled()) {
        // The visibility handlers call this with no event, and then there is nothing to hand on.
        if (e) toNextResponder(MouseOp::Entered, e);
        return;
    }
    if (forwards()) QNResponder::sendMouse(callNextResponder(), MouseOp::Entered, e);
    if (m_isDrawEnter) {
        m_isMouseEnter = true;
        update();
    }
}

void QNBaseView::mouseExited(QEvent* e) {
    if (!isMouseEnabled()) {
        if (e) toNextResponder(MouseOp::Exited, e);
        return;
    }
    if (forwards()) QNResponder::sendMouse(callNextResponder(), MouseOp::Exited, e);
    if (m_isMouseEnter) {
        m_isMouseEnter = false;
        update();
    }
}

void QNBaseView::mouseDown(QMouseEvent* e) {
    if (!isMouseEnabled()) {
        if (e) toNextResponder(MouseOp::Down, e);
        return;
    }
    // A press may come before any hover was noted, so entering is run first. With m_isDrawEnter
    // off the flag stays false and this happens at each press.
    if (!m_isMouseEnter) mouseEntered(e);
    if (forwards()) QNResponder::sendMouse(callNextResponder(), MouseOp::Down, e);
    if (m_isDrawDown) {
        m_isMouseDown = true;
        update();
        QNCoreEventMonitor::sharedInstance()->addMonitorObject(this);
    }
}

void QNBaseView::mouseUp(QMouseEvent* e) {
    if (isMouseEnabled()) {
        if (forwards()) QNResponder::sendMouse(callNextResponder(), MouseOp::Up, e);
        QNCoreEventMonitor::sharedInstance()->removeMonitorObject(this);
    } else if (e) {
        toNextResponder(MouseOp::Up, e);
    }
    // Kept outside the mouse test, so a view whose mouse handling was switched off during a press
    // still loses its pressed look.
    if (m_isMouseDown) {
        m_isMouseDown = false;
        update();
    }
}

void QNBaseView::rightMouseDown(QMouseEvent* e) {
    if (!isMouseEnabled()) {
        if (e) toNextResponder(MouseOp::RightDown, e);
        return;
    }
    // The right button brings hover but leaves the pressed flag alone. The base handler runs only
    // when the event is not forwarded.
    if (!m_isMouseEnter) mouseEntered(e);
    if (forwards()) QNResponder::sendMouse(callNextResponder(), MouseOp::RightDown, e);
    else QNView::rightMouseDown(e);
}

void QNBaseView::rightMouseUp(QMouseEvent* e) {
    if (!isMouseEnabled()) {
        if (e) toNextResponder(MouseOp::RightUp, e);
        return;
    }
    if (forwards()) QNResponder::sendMouse(callNextResponder(), MouseOp::RightUp, e);
    else QNView::rightMouseUp(e);
}

// Clears the hover look so that it does not outlast the view's time on screen.
void QNBaseView::viewDidHide() { mouseExited(nullptr); }

void QNBaseView::viewDidUnhide() {
    // The pointer may already be over the view, or have left while it was hidden, so hover is
    // worked out from the pointer's position.
    if (hitMouseInView()) mouseEntered(nullptr);
    else mouseExited(nullptr);
}

void QNBaseView::viewDidMoveToWindow() {
    if (window()) viewDidUnhide();
    else mouseExited(nullptr);
}
