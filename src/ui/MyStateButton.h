#pragma once
// The dialog button: a QNBaseButton with a stepped look (a thin ring in the
// state's stroke colour, a near-white spacing ring, then the face) which the
// dialog factories turn off, giving exactly the base look. Main thread.

#include "ui/QNBaseButton.h"

class MyStateButton : public QNBaseButton {
    Q_OBJECT

public:
    explicit MyStateButton(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    bool isDrawStepSpace() const { return m_isDrawStepSpace; }
    void setIsDrawStepSpace(bool on) { m_isDrawStepSpace = on; }
    bool isDrawDefualtStyle() const { return m_isDrawDefualtStyle; }
    void setIsDrawDefualtStyle(bool on) { m_isDrawDefualtStyle = on; }

    // The stepped look's outline of `rect`.
    QPainterPath bezierPathArcWithRect(const QRectF& rect) const;
    void drawRectStyle(QPainter& painter, const QRectF& dirty) override;

private:
    bool m_isDrawStepSpace = true;
    bool m_isDrawDefualtStyle = false;
};
