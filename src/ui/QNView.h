#pragma once
// The root of our views: a frame guarded against NaN and infinite values,
// the life-cycle hooks every pane is written on, and one mouse gate. The
// gate: entered, moved and scroll-wheel events are dropped when the window
// test fails; with the mouse on, an event goes to callNextResponder when
// forwarding is on and it is alive, else to the view's own handling (the
// base's passes it up the chain); with the mouse off, a present event goes
// to the next responder (the parent widget). The enabled flag of the
// controls is their own; Qt's stays on so that events keep flowing.
// Main thread.

#include "ui/QNFrameWidget.h"

class QNView : public QNFrameWidget {
    Q_OBJECT

public:
    explicit QNView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    bool isInit() const { return m_isInit; }
    // Defaults of the class's properties; empty here.
    virtual void initVariable() {}
    // Creates the subviews once: sets isInit on the first call, and does
    // nothing on later ones.
    virtual void installAllSubviews();
    virtual void installNotification() {}
    virtual void uninstallNotification() {}

    // Also sets the layer-backing flag (kept for the views that read it).
    void setIsMouseEnabled(bool on) override;
    bool wantsLayer() const { return m_wantsLayer; }
    void setWantsLayer(bool on) { m_wantsLayer = on; }

    void mouseDown(QMouseEvent* e) override { gate(MouseOp::Down, e); }
    void rightMouseDown(QMouseEvent* e) override { gate(MouseOp::RightDown, e); }
    void otherMouseDown(QMouseEvent* e) override { gate(MouseOp::OtherDown, e); }
    void mouseUp(QMouseEvent* e) override { gate(MouseOp::Up, e); }
    void rightMouseUp(QMouseEvent* e) override { gate(MouseOp::RightUp, e); }
    void otherMouseUp(QMouseEvent* e) override { gate(MouseOp::OtherUp, e); }
    void mouseDragged(QMouseEvent* e) override { gate(MouseOp::Dragged, e); }
    void rightMouseDragged(QMouseEvent* e) override { gate(MouseOp::RightDragged, e); }
    void otherMouseDragged(QMouseEvent* e) override { gate(MouseOp::OtherDragged, e); }
    void mouseMoved(QMouseEvent* e) override { gate(MouseOp::Moved, e); }
    void scrollWheel(QWheelEvent* e) override { gate(MouseOp::ScrollWheel, e); }
    void mouseEntered(QEvent* e) override { gate(MouseOp::Entered, e); }
    void mouseExited(QEvent* e) override { gate(MouseOp::Exited, e); }

protected:
    // The gate of every handler above.
    void gate(MouseOp op, QEvent* event);
    // The view's own handling behind the gate: up the responder chain.
    virtual void handleMouse(MouseOp op, QEvent* event) { toNextResponder(op, event); }

private:
    bool m_isInit = false;
    bool m_wantsLayer = true;
};
