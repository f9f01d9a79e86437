#pragma once
// A filled and/or outlined isosceles triangle pointing left (1), right (2),
// up (3) or down (4, and 0), inside the bounds less 1 point a side; any
// other direction draws nothing. Its looks (normal, hover, pressed, state 1)
// and its mouse handling are the drawable view's; it has no action and
// never takes the focus. The chat target selector's drop-down arrow.
// Unflipped (y up). Main thread.

#include "ui/QNBaseView.h"

class QNTriangleView : public QNBaseView {
    Q_OBJECT

public:
    explicit QNTriangleView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    // Stored only: the next redraw shows it.
    quint32 arrowDirection() const { return m_arrowDirection; }
    void setArrowDirection(quint32 direction) { m_arrowDirection = direction; }

    // The closed triangle in `rect` for the direction; empty for no direction.
    QPainterPath triangleBezierPathInRectangle(const QRectF& rect) const;
    QPainterPath stylePath() const override;

private:
    quint32 m_arrowDirection = 0;
};
