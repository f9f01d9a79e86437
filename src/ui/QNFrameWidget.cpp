/*
 * Gives a widget a fractional frame and, unless isFlipped(), a coordinate system with y growing
 * upwards, and translates both to Qt's whole pixels with y growing downwards. The setters change
 * m_frame and applyGeometry hands it to Qt; resizeEvent takes the opposite way for sizes imposed
 * from outside, and m_applying keeps the two apart. paintEvent prepares the painter for drawRect
 * in bounds coordinates, and Qt's mouse, show and hide events are passed on to hooks such as
 * mouseDown and viewDidHide.
 */
#include "QNFrameWidget.h"

#include "platform/Geometry.h"
#include "platform/QNCheckFloat.h"
#include "ui/QNPointerFollow.h"
#include "ui/QNViewGeometry.h"
#include "util/QNWindowAdditions.h"

#include <QCursor>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

QNFrameWidget::QNFrameWidget(const QRectF& frame, QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt reports moves only while a button is held, and mouseMoved would not be
    // called.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, false);
    if (!QNCheckFloat::errorRect(frame)) m_frame = frame;
    applyGeometry();
}

void QNFrameWidget::applyGeometry() {
    // setGeometry may call resizeEvent before it returns. The flag stops that call from taking the
    // pixel size back as the frame and laying out a second time.
    m_applying = true;
    const QRect px = nk::ui::toPixelRect(nk::ui::qtRectForFrame(parentWidget(), m_frame));
    setGeometry(px);
    m_applying = false;
}

void QNFrameWidget::setFrame(const QRectF& frame) {
    if (!nk::geometry::acceptFrame(frame)) return;
    const bool sized = frame.size() != m_frame.size();
    // The origin is stored first, so the one applyGeometry inside setFrameSize places the view
    // with both new values. A pure move skips the layout.
    m_frame.moveTo(frame.topLeft());
    if (sized) {
        setFrameSize(frame.size());
    } else {
        applyGeometry();
    }
}

void QNFrameWidget::setFrameSize(const QSizeF& size) {
    if (!QNCheckFloat::errorSize(size)) {
        m_frame.setSize(size);
        applyGeometry();
        // With y growing upwards, a child's Qt position depends on this height: a child at y 10,
        // 20 high, lies at Qt y 70 in a height of 100 and at 120 in a height of 150, though its
        // own frame is unchanged.
        if (!isFlipped()) nk::ui::reapplyChildFrames(this);
    }
    // Also runs after a refused size, then with the old frame.
    layoutAllSubviews();
}

void QNFrameWidget::setFrameOrigin(const QPointF& origin) {
    if (QNCheckFloat::errorPoint(origin)) return;
    m_frame.moveTo(origin);
    applyGeometry();
}

void QNFrameWidget::setBounds(const QRectF& bounds) {
    if (!nk::geometry::acceptBounds(bounds)) return;
    // The origin alone is kept and shifts the content: with origin (0, 40), what lies at y 40 is
    // drawn on the view's zero line.
    m_boundsOrigin = bounds.topLeft();
    if (bounds.size() != m_frame.size()) setBoundsSize(bounds.size());
    update();
}

void QNFrameWidget::setBoundsSize(const QSizeF& size) {
    // The bounds size follows the frame: a different one would scale the drawing,
    // which no view of ours asks for.
    if (QNCheckFloat::errorSize(size)) return;
    update();
}

void QNFrameWidget::setBoundsOrigin(const QPointF& origin) {
    if (QNCheckFloat::errorPoint(origin)) return;
    m_boundsOrigin = origin;
    update();
}

void QNFrameWidget::reapplyFrame() { applyGeometry(); }

bool QNFrameWidget::canActionMouseEvents() const {
    if (!m_isTestWindowActive) return true;
    if (!parentWidget() && !isWindow()) return false;
    const QWidget* top = window();
    // With the test switched on, a view that is itself the top-level widget gets false; the answer
    // comes from the window around it.
    if (!top || top == this) return false;
    return QNWindowAdditions::isWindowActive(top->windowHandle());
}

void QNFrameWidget::setAlphaValue(double alpha) {
    m_alpha = alpha;
    // Window opacity works on top-level widgets alone; a child needs a graphics effect to become
    // translucent.
    if (isWindow()) {
        setWindowOpacity(alpha);
        return;
    }
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    if (alpha >= 1.0) {
        // Removing the effect deletes it and spares the detour through an offscreen image that an
        // opaque view doesn't need.
        if (effect) setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(this);
        // The widget owns its effect and has room for one, so an effect of another kind is deleted
        // here.
        setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
}

QRectF QNFrameWidget::flippedSubviewRectWithFrameRect(const QRectF& rect) const {
    // In bounds 100 high, a rectangle at y 10 with height 20 comes out at y 70; applied twice, it
    // returns the original.
    return QRectF(rect.x(), bounds().height() - (rect.y() + rect.height()), rect.width(), rect.height());
}

QRectF QNFrameWidget::toQt(const QRectF& rect) const {
    // The bounds origin comes off before the flip, and fromQt undoes the steps in reverse. With
    // origin (0, 40) and height 100, a rectangle at y 50, 20 high, moves to y 10 and flips to Qt y
    // 70; fromQt turns the point y 70 into 30, then 70, its upper edge.
    const QRectF r = rect.translated(-m_boundsOrigin);
    return isFlipped() ? r : nk::geometry::flipRect(r, m_frame.height());
}

QPointF QNFrameWidget::fromQt(const QPointF& point) const {
    const QPointF p = isFlipped() ? point : nk::geometry::flipPoint(point, m_frame.height());
    return p + m_boundsOrigin;
}

bool QNFrameWidget::hitPointerInView(const QEvent* event) const {
    if (!window() || !isVisible()) return false;
    QPointF global;
    // Mouse events carry their own position. Others, and a null event, fail the cast and use the
    // current pointer position.
    if (auto* me = dynamic_cast<const QSinglePointEvent*>(event)) global = me->globalPosition();
    else global = QNPointerFollow::instance().pointerPosition();
    const QPoint local = mapFromGlobal(global.toPoint());
    // The visible region is clipped by the ancestors, so a part scrolled out of sight doesn't
    // count as hit.
    return visibleRegion().contains(local);
}

void QNFrameWidget::drawRect(QPainter&, const QRectF&) {}

void QNFrameWidget::drawImageUpright(QPainter& painter, const QRectF& rect, const QImage& image) const {
    if (image.isNull() || QNCheckFloat::errorRect(rect)) return;
    painter.save();
    if (!isFlipped()) {
        // paintEvent has turned y upwards, which would mirror the image. A second flip at the
        // upper edge cancels that: for y 10 and height 20 the origin moves to 30, and local y from
        // 0 to 20 runs down to 10.
        painter.translate(rect.x(), rect.y() + rect.height());
        painter.scale(1, -1);
        painter.drawImage(QRectF(0, 0, rect.width(), rect.height()), image);
    } else {
        painter.drawImage(rect, image);
    }
    painter.restore();
}

void QNFrameWidget::drawTextUpright(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                                    const QColor& color, int flags) const {
    if (text.isEmpty() || QNCheckFloat::errorRect(rect)) return;
    painter.save();
    QRectF target = rect;
    if (!isFlipped()) {
        painter.translate(rect.x(), rect.y() + rect.height());
        painter.scale(1, -1);
        // After the move the rectangle starts at zero, so alignment flags work as in plain Qt.
        target = QRectF(0, 0, rect.width(), rect.height());
    }
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(target, flags, text);
    painter.restore();
}

void QNFrameWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!isFlipped()) {
        painter.translate(0, height());
        painter.scale(1, -1);
    }
    // Has to follow the flip, so that the origin is counted in the view's own y direction.
    painter.translate(-m_boundsOrigin);
    QRectF dirty = QRectF(event->rect());
    // The dirty area takes the same route back: at height 100 and origin y 40, the top 20 pixels
    // become y 80 and then 120.
    dirty = isFlipped() ? dirty : nk::geometry::flipRect(dirty, height());
    drawRect(painter, dirty.translated(m_boundsOrigin));
}

void QNFrameWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_applying) return;
    // Resized from outside (the window manager, a Qt layout): take the new size.
    const QSizeF size(width(), height());
    // Smaller differences are pixel rounding: a frame 100.4 wide shown in 100 pixels keeps its
    // fraction, also when Qt delivers the resize late, after m_applying was cleared.
    if (std::abs(size.width() - m_frame.width()) >= 1.0 || std::abs(size.height() - m_frame.height()) >= 1.0) {
        m_frame.setSize(size);
        if (!isFlipped()) nk::ui::reapplyChildFrames(this);
        layoutAllSubviews();
    }
}

bool QNFrameWidget::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        // The pixel position depends on the parent, so the kept frame is converted again for the
        // new one before the hook runs.
        applyGeometry();
        viewDidMoveToWindow();
    }
    return QWidget::event(event);
}

void QNFrameWidget::mousePressEvent(QMouseEvent* e) {
    // Accepted before the handler runs, so the press stays with this view unless the handler calls
    // ignore() to let the parent have it.
    e->accept();
    switch (e->button()) {
    case Qt::LeftButton: mouseDown(e); break;
    case Qt::RightButton: rightMouseDown(e); break;
    default: otherMouseDown(e); break;
    }
}

void QNFrameWidget::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    switch (e->button()) {
    case Qt::LeftButton: mouseUp(e); break;
    case Qt::RightButton: rightMouseUp(e); break;
    default: otherMouseUp(e); break;
    }
}

void QNFrameWidget::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
    // One handler is chosen per move, left before right before the others.
    if (e->buttons() & Qt::LeftButton) mouseDragged(e);
    else if (e->buttons() & Qt::RightButton) rightMouseDragged(e);
    else if (e->buttons() != Qt::NoButton) otherMouseDragged(e);
    else mouseMoved(e);
}

void QNFrameWidget::wheelEvent(QWheelEvent* e) {
    e->accept();
    scrollWheel(e);
}

// A view that follows the pointer hears of its entries and exits from
// QNPointerFollow, which Qt's event only asks to look again.
void QNFrameWidget::enterEvent(QEnterEvent* e) {
    if (QNPointerFollow::instance().isFollowed(this)) QNPointerFollow::instance().recheckSoon();
    else mouseEntered(e);
}

void QNFrameWidget::leaveEvent(QEvent* e) {
    if (QNPointerFollow::instance().isFollowed(this)) QNPointerFollow::instance().recheckSoon();
    else mouseExited(e);
}

void QNFrameWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt sends this to children when an ancestor appears too, so the hook isn't limited to the
    // view's own show().
    viewDidUnhide();
}

void QNFrameWidget::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    viewDidHide();
}
