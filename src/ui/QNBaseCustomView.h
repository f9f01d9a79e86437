#pragma once
// A view that can stroke a thin grey border (1 point, rounded by 1 point),
// nothing else. Main thread.

#include "ui/QNView.h"

class QNBaseCustomView : public QNView {
    Q_OBJECT

public:
    explicit QNBaseCustomView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    bool isDrawStroke() const { return m_isDrawStroke; }
    void setIsDrawStroke(bool on) { m_isDrawStroke = on; }
    void drawRect(QPainter& painter, const QRectF& dirty) override;

private:
    bool m_isDrawStroke = false;
};
