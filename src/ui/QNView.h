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

protected:
    // The gate of every mouse operation.
    void gate(MouseOp op, QEvent* event) override;
    // The view's own handling behind the gate: up the responder chain.
    virtual void handleMouse(MouseOp op, QEvent* event) { toNextResponder(op, event); }

private:
    bool m_isInit = false;
    bool m_wantsLayer = true;
};
