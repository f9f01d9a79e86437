#pragma once
// The bottom strip of a tabbed window: it keeps itself the only bottom bar
// among its siblings, one pass of the event loop after it was made (when
// its creator has added it), and records the bottom border thickness (24
// for a negative or NaN value). Linux windows have no content border of
// their own: the thickness is kept for the layout that reads it. Main thread.

#include "ui/QNView.h"

class QNBottomBar : public QNView {
    Q_OBJECT

public:
    QNBottomBar(const QRectF& frame, double thickness, QWidget* parent = nullptr);

    double thickness() const { return m_thickness; }
    void setThickness(double t) { m_thickness = t; }
    void removeOtherBottomBarViews();

private:
    double m_thickness = 0;
};
