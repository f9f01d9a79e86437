/*
 * Gates mouse events for the views. The window test comes first and can drop an event; the enabled
 * flag then decides between forwarding or handleMouse on one side and the next responder on the
 * other.
 */
#include "QNView.h"

QNView::QNView(const QRectF& frame, QWidget* parent) : QNFrameWidget(frame, parent) {
    setIsTestWindowActive(false);
    setWantsLayer(true);
    setIsMouseEnabled(true);
}

void QNView::installAllSubviews() {
    if (!m_isInit) m_isInit = true;
}

void QNView::setIsMouseEnabled(bool on) {
    QNFrameWidget::setIsMouseEnabled(on);
    // This overwrites an earlier setWantsLayer, so a caller that wants the two to differ must call
    // setWantsLayer last.
    m_wantsLayer = on;
}

void QNView::gate(MouseOp op, QEvent* event) {
    // Presses, releases and the other operations skip the window test, so they pass even where
    // canActionMouseEvents is false.
    const bool windowTested = op == MouseOp::Entered || op == MouseOp::Moved || op == MouseOp::ScrollWheel;
    if (windowTested && !canActionMouseEvents()) return;
    if (isMouseEnabled()) {
        if (forwards()) {
            QNResponder::sendMouse(callNextResponder(), op, event);
            return;
        }
        handleMouse(op, event);
        return;
    }
    if (event) toNextResponder(op, event);
}
