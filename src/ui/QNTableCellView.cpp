/*
 * Routes mouse events for a list cell and shows its background and messages. Events enter at gate,
 * which passes them up the chain, to a forwarding target, or up the chain and then to the event
 * delegate. The three message methods differ only in colour and meet in showKind, which uses the
 * highlight view made by installAllSubviews.
 */
#include "QNTableCellView.h"

#include "ui/MyFlashLightView.h"

#include <QPainter>

QNTableCellView::QNTableCellView(const QRectF& frame, QWidget* parent) : QNFrameWidget(frame, parent) {
    setIsMouseEnabled(true);
}

QNTableCellView::~QNTableCellView() = default;

void QNTableCellView::installAllSubviews() {
    if (m_isInit) return;
    // Set before the view is made, so a repeated call cannot make a second highlight view.
    m_isInit = true;
    m_flashlightView = QNPopoverMessageHost::makeFlashlight(this);
}

void QNTableCellView::layoutAllSubviews() {
    if (bounds().isEmpty() || !m_flashlightView) return;
    // The highlight covers the whole cell in the cell's own coordinates, hence the origin at zero
    // and not at the frame's position.
    m_flashlightView->setFrame(QRectF(QPointF(0, 0), bounds().size()));
}

void QNTableCellView::setBackgroundColor(const QColor& color) {
    m_backgroundColor = color;
    // An invalid colour selects defualtBackColor. If that is invalid too, drawRect fills nothing.
    // backgroundColor() still returns the colour as it was given.
    m_layerBackground = color.isValid() ? color : defualtBackColor;
    update();
}

void QNTableCellView::drawRect(QPainter& painter, const QRectF&) {
    if (m_layerBackground.isValid()) painter.fillRect(bounds(), m_layerBackground);
}

void QNTableCellView::gate(MouseOp op, QEvent* event) {
    if (!isMouseEnabled()) {
        // With the mouse off, neither the forwarding target nor the event delegate hears of the
        // event.
        if (event) toNextResponder(op, event);
        return;
    }
    // Forwarding replaces the cell's own handling: the return below keeps the event from the
    // delegate.
    if (forwards()) {
        QNResponder::sendMouse(callNextResponder(), op, event);
        return;
    }
    // The cell's own handling: the platform's (up the chain), then the delegate.
    toNextResponder(op, event);
    if (!m_eventDelegate) return;
    // The cast gives null for a null event or one that is not a mouse event, and the delegate is
    // still called, so its methods must accept a null event.
    auto* me = dynamic_cast<QMouseEvent*>(event);
    switch (op) {
    case MouseOp::Down: m_eventDelegate->mouseDown(this, me); break;
    case MouseOp::RightDown: m_eventDelegate->rightMouseDown(this, me); break;
    case MouseOp::Up: m_eventDelegate->mouseUp(this, me); break;
    case MouseOp::RightUp: m_eventDelegate->rightMouseUp(this, me); break;
    default: break;
    }
}

void QNTableCellView::closePopoverIfNeeded(QObject*) { m_messages.close(); }

void QNTableCellView::showKind(const QString& text, const QColor& colour, quint32 direction) {
    if (!isCanShowDismissPopoverMessage()) return;
    // The callback goes through the virtual closePopoverIfNeeded, so a subclass that overrides it
    // also takes part in this close.
    m_messages.show(this, m_flashlightView, text, colour, direction, [this]() { closePopoverIfNeeded(); });
}

void QNTableCellView::showDismissPopoverNormalMessage(const QString& t, quint32 d) {
    showKind(t, QNPopoverMessageHost::normalColor(), d);
}
void QNTableCellView::showDismissPopoverErrorsMessage(const QString& t, quint32 d) {
    showKind(t, QNPopoverMessageHost::errorsColor(), d);
}
void QNTableCellView::showDismissPopoverForciblyMessage(const QString& t, quint32 d) {
    showKind(t, QNPopoverMessageHost::forciblyColor(), d);
}
