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

protected:
    void gate(MouseOp op, QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void viewDidMoveToWindow() override { update(); }

private:
    bool m_isMouseDown = false;
    bool m_isMouseEnter = false;
    bool m_enableTrackingAreas = true;
};
