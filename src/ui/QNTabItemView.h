#pragma once
// A tab page: a panel inset from its bounds, a white to light-grey gradient
// inside 1-point rounded corners while its window is active, the window
// background otherwise. Main thread.

#include "ui/QNView.h"

class QNTabItemView : public QNView {
    Q_OBJECT

public:
    explicit QNTabItemView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    bool isWindowActive() const;
    QRectF panelRect() const;
    void drawRect(QPainter& painter, const QRectF& dirty) override;
};
