#pragma once
// The root of our buttons: the root view's mouse gate and geometry guard
// without the window test, the pressed and hover flags its subclasses draw
// from, and the switch for hover tracking. Draws nothing itself. Main thread.

#include "ui/QNFrameWidget.h"

class QNButton : public QNFrameWidget {
    Q_OBJECT

public:
    explicit QNButton(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    bool isMouseDown() const { return m_isMouseDown; }
    void setIsMouseDown(bool on) { m_isMouseDown = on; }
    bool isMouseEnter() const { return m_isMouseEnter; }
    void setIsMouseEnter(bool on) { m_isMouseEnter = on; }
    bool enableTrackingAreas() const { return m_enableTrackingAreas; }
    virtual void setEnableTrackingAreas(bool on) { m_enableTrackingAreas = on; }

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
    void gate(MouseOp op, QEvent* event);
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void viewDidMoveToWindow() override { update(); }

private:
    bool m_isMouseDown = false;
    bool m_isMouseEnter = false;
    bool m_enableTrackingAreas = true;
};
