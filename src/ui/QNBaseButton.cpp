/*
 * Mouse handlers change the hover and pressed flags and ask for a repaint; painting then looks up
 * the title, colours, width and image of the moment, so no look is cached. The two regions are
 * stored instead: the methods here work them out again when the size, title or image position is
 * set, and painting only reads them. Events the button does not take go to toNextResponder(),
 * while those it takes can also be sent to callNextResponder() when forwards() allows it.
 */
#include "QNBaseButton.h"

#include "ui/QNCoreEventMonitor.h"
#include "ui/QNShapePath.h"
#include "util/NSContorlUtility.h"
#include "util/QNScaleUtility.h"
#include "util/QNStringSize.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// An invalid colour stands for unset. It becomes nullopt here, and the drawing code then skips
// that fill or stroke.
std::optional<QColor> present(const QColor& c) {
    if (c.isValid()) return c;
    return std::nullopt;
}

// v when positive, else 0 (NaN included).
double clampPositive(double v) { return v > 0 ? v : 0; }

QColor either(const QColor& chosen, const QColor& fallback) { return chosen.isValid() ? chosen : fallback; }

}  // namespace

QColor QNBaseButton::controlColor() { return QColor(255, 255, 255); }
QColor QNBaseButton::disabledControlTextColor() { return QColor(0, 0, 0, 64); }

QNBaseButton::QNBaseButton(const QRectF& frame, QWidget* parent) : QNButton(frame, parent) {
    // This has to come first: it clears both regions and sets m_isInvokeUp to 0, which the lines
    // below replace.
    QNBaseButton::initVariable();
    // Image only at first; the regions cover the bounds until the first layout.
    m_imagePosition = NSImageOnly;
    m_isInvokeUp = 1;
    m_state = 0;
    m_autoImageRegion = true;
    m_autoTitleRegion = true;
    m_imageRegion = bounds();
    m_titleRegion = bounds();
}

// mouseDown() hands this pointer to the monitor, so a button destroyed while pressed has to be
// taken off it.
QNBaseButton::~QNBaseButton() { QNCoreEventMonitor::sharedInstance()->removeMonitorObject(this); }

// Leaves the titles, target, action, enabled flag, image position and auto-region flags as they
// are. After a later call on a live button the regions are empty until set again, and m_isInvokeUp
// is 0, so the action runs on the press.
void QNBaseButton::initVariable() {
    m_state = 0;
    m_insetImageX = m_insetImageY = 0;
    m_isHitMouse = true;
    m_xRadius = m_yRadius = 4;
    m_isDrawFill = m_isDrawStroke = m_isImageScale = false;
    setIsMouseDown(false);
    setIsMouseEnter(false);
    setIsMouseEnabled(true);
    m_isDrawEnter = m_isDrawDown = true;
    m_rectFill = m_overFill = m_downFill = m_checkFill = QColor();
    m_rectStroke = m_overStroke = m_downStroke = m_checkStroke = QColor();
    m_rectStrokeWidth = m_overStrokeWidth = m_downStrokeWidth = m_checkStrokeWidth = 1;
    m_disableFill = controlColor();
    m_disableStroke = disabledControlTextColor();
    m_textFont.reset();
    m_fontSize = 12;
    m_fontColor = QColor(Qt::black);
    m_overColor = m_downColor = m_checkColor = QColor();
    m_disableColor = disabledControlTextColor();
    m_gradientAngle = 0;
    m_gradientStart = m_gradientStop = QColor();
    m_imageRegion = m_titleRegion = QRectF();
    m_isInvokeUp = 0;
    m_isActionCheck = false;
    setCallNextResponder(nullptr);
    setIsCallNextResponder(false);
    setIsTestWindowActive(true);
    m_isFixImageScaleMax = false;
    m_imageNormal = m_imageEnter = m_imagePress = m_imageStateOn = m_imageDisable = nullptr;
}

// Does not look at m_enabled; mouseDown() and mouseUp() test that before they call.
void QNBaseButton::callInvokeAction(QMouseEvent*) {
    if (!isMouseEnabled() || !hasTargetAndAction()) return;
    m_action(this);
}

void QNBaseButton::setEnabled(bool on) {
    m_enabled = on;
    update();
}

// State on wins over pressed, and pressed over hover; the colour, width and image lookups use the
// same order after their disabled case. Only a null title falls back to the base one, so an empty
// but non-null hover title shows no text on hover.
QString QNBaseButton::currentShowTitle() const {
    QString t;
    if (m_state == 1) t = m_checkTitle;
    else if (isMouseDown()) t = m_downTitle;
    else if (isMouseEnter()) t = m_overTitle;
    return t.isNull() ? m_baseTitle : t;
}

// A disabled button uses m_disableColor alone: unset gives nullopt, not m_fontColor. The other
// looks fall back to m_fontColor. Fill and stroke below resolve the same way.
std::optional<QColor> QNBaseButton::currentTitleColor() const {
    if (!m_enabled) return present(m_disableColor);
    if (m_state == 1) return present(either(m_checkColor, m_fontColor));
    if (isMouseDown()) return present(either(m_downColor, m_fontColor));
    if (isMouseEnter()) return present(either(m_overColor, m_fontColor));
    return present(m_fontColor);
}

std::optional<QColor> QNBaseButton::currentFillColor() const {
    if (!m_enabled) return present(m_disableFill);
    if (m_state == 1) return present(either(m_checkFill, m_rectFill));
    if (isMouseDown()) return present(either(m_downFill, m_rectFill));
    if (isMouseEnter()) return present(either(m_overFill, m_rectFill));
    return present(m_rectFill);
}

std::optional<QColor> QNBaseButton::currentStrokeColor() const {
    if (!m_enabled) return present(m_disableStroke);
    if (m_state == 1) return present(either(m_checkStroke, m_rectStroke));
    if (isMouseDown()) return present(either(m_downStroke, m_rectStroke));
    if (isMouseEnter()) return present(either(m_overStroke, m_rectStroke));
    return present(m_rectStroke);
}

double QNBaseButton::currentStrokeWidth() const {
    double w = m_rectStrokeWidth;
    if (!m_enabled) return m_rectStrokeWidth;
    if (m_state == 1) w = m_checkStrokeWidth;
    else if (isMouseDown()) w = m_downStrokeWidth;
    else if (isMouseEnter()) w = m_overStrokeWidth;
    // A width of 0 means the normal one: normal 2 and hover 0 give 2 on hover.
    return w == 0.0 ? m_rectStrokeWidth : w;
}

QNImageDataPtr QNBaseButton::currentDrawImage() const {
    if (imagePosition() == NSNoImage) return nullptr;
    QNImageDataPtr image;
    if (!m_enabled) image = m_imageDisable;
    else if (m_state == 1) image = m_imageStateOn;
    else if (isMouseDown()) image = m_imagePress;
    else if (isMouseEnter()) image = m_imageEnter;
    return image ? image : m_imageNormal;
}

bool QNBaseButton::hasAnyImage() const {
    return m_imageNormal || m_imageEnter || m_imagePress || m_imageStateOn || m_imageDisable;
}

quint32 QNBaseButton::imagePosition() const {
    // All five images are asked about, not just the current one, so hovering or pressing cannot
    // change the position.
    if (m_imagePosition == NSImageOnly && !hasAnyImage() && !m_baseTitle.isEmpty()) return NSNoImage;
    return m_imagePosition;
}

void QNBaseButton::setImagePosition(quint32 position) {
    m_imagePosition = position;
    updateDrawRegionWhenSetImagePosition();
    update();
}

void QNBaseButton::setTitle(const QString& title) {
    m_baseTitle = title;
    // The title's size feeds the layout, and a first title on an image-only button without images
    // turns imagePosition() into NSNoImage.
    if (m_autoImageRegion || m_autoTitleRegion) updateDrawRegionWhenSetImagePosition();
    update();
}

void QNBaseButton::setImageEnter(QNImageDataPtr image) {
    m_imageEnter = std::move(image);
    if (isMouseEnter()) update();
}

void QNBaseButton::setImagePress(QNImageDataPtr image) {
    m_imagePress = std::move(image);
    if (isMouseDown()) update();
}

void QNBaseButton::setImageStateOn(QNImageDataPtr image) {
    m_imageStateOn = std::move(image);
    if (m_state == 1) update();
}

void QNBaseButton::setImageDisable(QNImageDataPtr image) {
    m_imageDisable = std::move(image);
    if (!m_enabled) update();
}

void QNBaseButton::setAllImages(const QNImageDataPtr& image) {
    m_imageNormal = m_imageEnter = m_imagePress = m_imageStateOn = m_imageDisable = image;
    update();
}

void QNBaseButton::updateImageRegionByEvent(const QRectF& rect) {
    // Insets come off both sides: with 2 and 2, a 100 by 30 rect becomes (2, 2, 96, 26). An empty
    // rect turns negative in size, which isEmpty() still reports as empty, so no image is drawn
    // there.
    if (m_autoImageRegion) m_imageRegion = rect.adjusted(m_insetImageX, m_insetImageY, -m_insetImageX, -m_insetImageY);
}

void QNBaseButton::updateTitleRegionByEvent(const QRectF& rect) {
    if (m_autoTitleRegion) m_titleRegion = rect;
}

QRectF QNBaseButton::getShowImageRectangle() const {
    const QNImageDataPtr image = currentDrawImage();
    return image ? QRectF(0, 0, image->scaleWidth, image->scaleHeight) : QRectF();
}

QRectF QNBaseButton::getShowTitleRectangle() const {
    const QString t = currentShowTitle();
    if (t.isEmpty()) return QRectF();
    const QSizeF size = m_textFont ? NSContorlUtility::sizeForText(t, *m_textFont)
                                   : QNStringSize::sizeWithFontSize(t, m_fontSize);
    return QRectF(QPointF(0, 0), size);
}

QNTextAttributes QNBaseButton::attributeStringInfo() const {
    QColor k = currentTitleColor().value_or(QColor());
    if (!m_enabled && !k.isValid()) k = disabledControlTextColor();
    if (!m_textFont) return NSContorlUtility::attributeStringInfo(k, m_fontSize);
    return NSContorlUtility::attributeStringInfo(k, &*m_textFont);
}

void QNBaseButton::updateDrawRegionWhenSetImagePosition() {
    const QRectF b = bounds();
    if (b.isEmpty()) return;
    const double W = b.width(), H = b.height();
    // Both sizes belong to the look of this moment; a hover or press repaints but does not run the
    // layout again.
    const QSizeF t = getShowTitleRectangle().size(), i = getShowImageRectangle().size();
    const double tw = t.width(), th = t.height(), iw = i.width(), ih = i.height();
    switch (imagePosition()) {
    case NSNoImage:
        updateImageRegionByEvent(QRectF());
        updateTitleRegionByEvent(b);
        break;
    case NSImageOnly:
        updateImageRegionByEvent(b);
        updateTitleRegionByEvent(QRectF());
        break;
    case NSImageLeft: {
        // Five points stay free at each side. In a 100 by 30 button a 16 wide image gets (5, 4,
        // 16, 22) and the title (21, 4, 74, 22); an image wider than 90 is held to 90 and leaves
        // the title no width.
        const double iw2 = clampPositive(std::min(iw, W - 10));
        updateImageRegionByEvent(QRectF(5, 4, iw2, clampPositive(H - 8)));
        updateTitleRegionByEvent(QRectF(5 + iw2, 4, clampPositive(W - (5 + iw2) - 5), clampPositive(H - 8)));
        break;
    }
    case NSImageRight: {
        // The margin shrinks from 4 to 0 as title and image fill the width, and only caps the
        // image's width. With W 100, tw 40 and iw 16 it is 4, the image starts at 79 and the title
        // runs from 5 to 79.
        const double m = clampPositive(std::min(4.0, (W - tw - iw - 5) / 2));
        const double iw3 = clampPositive(std::min(iw, W - 2 * m));
        const double xi = clampPositive(W - iw3 - 5);
        updateImageRegionByEvent(QRectF(xi, 4, iw3, clampPositive(H - 8)));
        updateTitleRegionByEvent(QRectF(5, 4, clampPositive(xi - 5), clampPositive(H - 8)));
        break;
    }
    case NSImageBelow: {
        // y grows upwards, so the image takes the lower band. With H 60, th 14 and ih 32, M is 5:
        // image from 5 to 37, title from 37 to 51.
        const double M = clampPositive((H - th - ih - 4) / 2);
        updateImageRegionByEvent(QRectF(4, M, clampPositive(W - 8), clampPositive(ih)));
        updateTitleRegionByEvent(QRectF(4, M + clampPositive(ih), clampPositive(W - 8), clampPositive(th)));
        break;
    }
    case NSImageAbove: {
        const double M = clampPositive((H - th - ih - 4) / 2);
        updateImageRegionByEvent(QRectF(4, M + clampPositive(th), clampPositive(W - 8), clampPositive(ih)));
        updateTitleRegionByEvent(QRectF(4, M, clampPositive(W - 8), clampPositive(th)));
        break;
    }
    case NSImageOverlaps:
        updateImageRegionByEvent(b);
        updateTitleRegionByEvent(b);
        break;
    default: break;
    }
}

void QNBaseButton::setFrameSize(const QSizeF& size) {
    // The whole new area is a provisional region, which stays if the new size is empty and the
    // layout returns early. The layout reads bounds(), so it follows the base call that applies
    // the size.
    updateImageRegionByEvent(QRectF(QPointF(0, 0), size));
    updateTitleRegionByEvent(QRectF(QPointF(0, 0), size));
    QNButton::setFrameSize(size);
    if (m_autoImageRegion || m_autoTitleRegion) updateDrawRegionWhenSetImagePosition();
    update();
}

void QNBaseButton::setEnableTrackingAreas(bool on) {
    QNButton::setEnableTrackingAreas(on);
    // Without tracking a hover in progress is not followed any more.
    if (!on && isMouseEnter()) {
        setIsMouseEnter(false);
        update();
    }
}

QRectF QNBaseButton::showImageRectInRectangle(const QRectF& region) const {
    return QNShapePath::centredImageRect(getShowImageRectangle().size(), region, m_isImageScale, m_isFixImageScaleMax);
}

// Centres the title and holds it to the region: 40 by 14 text in (21, 4, 74, 22) goes to (38, 8,
// 40, 14).
QRectF QNBaseButton::showTitleRectInRectangle(const QRectF& r) const {
    const QSizeF t = getShowTitleRectangle().size();
    const double w = std::min(t.width(), r.width()), h = std::min(t.height(), r.height());
    return QRectF(r.x() + r.width() / 2 - w / 2, r.y() + r.height() / 2 - h / 2, w, h);
}

void QNBaseButton::drawRect(QPainter& painter, const QRectF& dirty) {
    if (!canDraw()) return;
    drawRectStyle(painter, dirty);
}

void QNBaseButton::drawRectStyle(QPainter& painter, const QRectF& dirty) {
    if (!canDraw()) return;
    const double w = currentStrokeWidth();
    const QPainterPath path = QNShapePath::controlPath(bounds(), w, m_xRadius, m_yRadius);
    if (m_isDrawFill) {
        if (const auto fill = currentFillColor()) {
            painter.fillPath(path, *fill);
            // The gradient goes over the flat fill, so it is also skipped when the current look
            // has no valid fill colour.
            if (m_gradientStart.isValid() && m_gradientStop.isValid())
                QNShapePath::drawGradient(painter, path, m_gradientStart, m_gradientStop, m_gradientAngle);
        }
    }
    // m_bordered alone is enough, so setIsDrawStroke(false) does not remove the border of a
    // bordered button.
    if (m_bordered || m_isDrawStroke) {
        if (const auto stroke = currentStrokeColor()) painter.strokePath(path, QPen(*stroke, w));
    }
    drawRectInfo(painter, dirty);
}

void QNBaseButton::drawRectInfo(QPainter& painter, const QRectF&) {
    if (currentDrawImage() && !m_imageRegion.isEmpty()) drawShowImageInRectangle(painter, m_imageRegion);
    if (!m_titleRegion.isEmpty()) drawShowTitleInRectangle(painter, m_titleRegion);
}

void QNBaseButton::drawShowImageInRectangle(QPainter& painter, const QRectF& r) {
    const QNImageDataPtr image = currentDrawImage();
    if (r.isEmpty() || !image) return;
    drawImageUpright(painter, showImageRectInRectangle(r), image->imageData);
}

void QNBaseButton::drawShowTitleInRectangle(QPainter& painter, const QRectF& r) {
    const QString t = currentShowTitle();
    if (r.isEmpty() || t.isEmpty()) return;
    const QNTextAttributes a = attributeStringInfo();
    // The rect is as wide as the measured title, so the half point added below absorbs rounding: a
    // title measured at 39.8 that the metrics put at 40.1 is not cut.
    const QRectF rect = showTitleRectInRectangle(r);
    // Cut to the region, the last visible line truncated.
    const QString shown = QFontMetricsF(a.font).elidedText(t, Qt::ElideRight, rect.width() + 0.5);
    drawTextUpright(painter, rect, shown, a.font, a.foregroundColor, int(a.alignment | Qt::AlignVCenter));
}

void QNBaseButton::mouseDown(QMouseEvent* e) {
    if (!isMouseEnabled()) {
        if (e) toNextResponder(MouseOp::Down, e);
        return;
    }
    if (!m_enabled) return;
    if (!isMouseEnter()) mouseEntered(e);
    // With m_isActionCheck on, a button without a live target and an action shows no pressed look
    // and is not monitored.
    const bool press = !m_isActionCheck || hasTargetAndAction();
    if (press) {
        if (m_isDrawDown) {
            // mouseUp() runs the release action only if this flag is set, so m_isDrawDown decides
            // more than the look.
            setIsMouseDown(true);
            update();
        }
        QNCoreEventMonitor::sharedInstance()->addMonitorObject(this);
        if (hasTargetAndAction() && m_isInvokeUp == 0) callInvokeAction(e);
    }
    if (m_enabled && forwards()) QNResponder::sendMouse(callNextResponder(), MouseOp::Down, e);
}

void QNBaseButton::mouseUp(QMouseEvent* e) {
    if (!isMouseEnabled()) {
        if (e) toNextResponder(MouseOp::Up, e);
        if (isMouseDown()) {
            setIsMouseDown(false);
            update();
        }
        return;
    }
    QNCoreEventMonitor::sharedInstance()->removeMonitorObject(this);
    // A null event counts as outside: the pressed look ends and no action runs.
    const bool inside = e && hitMouseInView(e);
    if (isMouseDown()) {
        // Cleared before the action runs, so the action sees a released button and a nested
        // release cannot fire it twice.
        setIsMouseDown(false);
        update();
        if (inside && m_enabled && hasTargetAndAction() && m_isInvokeUp != 0) callInvokeAction(e);
    }
    if (m_enabled && forwards()) QNResponder::sendMouse(callNextResponder(), MouseOp::Up, e);
}

void QNBaseButton::mouseEntered(QEvent* e) {
    if (!canActionMouseEvents()) return;
    if (!isMouseEnabled()) {
        if (e) toNextResponder(MouseOp::Entered, e);
        return;
    }
    if (!m_enabled) return;
    if (m_isDrawEnter) {
        setIsMouseEnter(true);
        update();
    }
    if (forwards()) QNResponder::sendMouse(callNextResponder(), MouseOp::Entered, e);
}

// Unlike mouseEntered(), this clears the hover without asking canActionMouseEvents() or m_enabled,
// so a button disabled while hovered does not stay lit once the pointer leaves.
void QNBaseButton::mouseExited(QEvent* e) {
    if (!isMouseEnabled() && e) toNextResponder(MouseOp::Exited, e);
    if (isMouseEnter()) {
        setIsMouseEnter(false);
        update();
    }
    if (m_enabled && forwards()) QNResponder::sendMouse(callNextResponder(), MouseOp::Exited, e);
}

void QNBaseButton::rightMouseDown(QMouseEvent* e) {
    if (!isMouseEnabled()) {
        if (e) toNextResponder(MouseOp::RightDown, e);
        return;
    }
    if (!isMouseEnter()) mouseEntered(e);
    // m_enabled is not tested, so a disabled button still sends right presses on.
    if (forwards()) QNResponder::sendMouse(callNextResponder(), MouseOp::RightDown, e);
}

void QNBaseButton::rightMouseUp(QMouseEvent* e) {
    if (isMouseEnabled() && forwards()) {
        QNResponder::sendMouse(callNextResponder(), MouseOp::RightUp, e);
        return;
    }
    if (e) toNextResponder(MouseOp::RightUp, e);
}

// The null event ends the hover without passing anything to toNextResponder().
void QNBaseButton::viewDidHide() { mouseExited(nullptr); }

void QNBaseButton::viewDidUnhide() {
    // The view can appear under a resting pointer, so the pointer's place is tested instead of
    // waiting for it to move.
    if (m_isHitMouse && hitMouseInView()) mouseEntered(nullptr);
}

void QNBaseButton::viewDidMoveToWindow() {
    QNButton::viewDidMoveToWindow();
    if (!m_isHitMouse) return;
    if (window() && hitMouseInView()) mouseEntered(nullptr);
    else mouseExited(nullptr);
}
