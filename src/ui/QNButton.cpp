/*
 * Routes a button's mouse events: an enabled button sends them to its set next responder when
 * forwards() holds and otherwise passes them up with toNextResponder, as a disabled one does with
 * non-null events. Hover events reach the base class only while tracking is on.
 */
#include "QNButton.h"

QNButton::QNButton(const QRectF& frame, QWidget* parent) : QNFrameWidget(frame, parent) {
    setIsMouseEnabled(true);
    setIsCallNextResponder(false);
    setCallNextResponder(nullptr);
    m_enableTrackingAreas = true;
}

void QNButton::gate(MouseOp op, QEvent* event) {
    if (isMouseEnabled()) {
        if (forwards()) QNResponder::sendMouse(callNextResponder(), op, event);
        else toNextResponder(op, event);
        return;
    }
    if (event) toNextResponder(op, event);
}

// Hover reaches the button only through its tracking area.
void QNButton::enterEvent(QEnterEvent* event) {
    if (m_enableTrackingAreas) QNFrameWidget::enterEvent(event);
}

void QNButton::leaveEvent(QEvent* event) {
    if (m_enableTrackingAreas) QNFrameWidget::leaveEvent(event);
}
