#pragma once
// A segmented control drawn by itself: a rounded outline split into
// segments of equal width, a hover fill and a press fill, each segment's
// image fitted and centred and brightened while a segment is held. A press
// selects its segment and sends the action at once; the release arrives
// through QNCoreEventMonitor wherever it happens. Unflipped (y up). Main
// thread.

#include "ui/QNFrameWidget.h"

#include <QColor>
#include <QImage>
#include <QPointer>

#include <functional>

class QNSegmentedControl : public QNFrameWidget {
    Q_OBJECT

public:
    using Action = std::function<void(QNSegmentedControl*)>;

    explicit QNSegmentedControl(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~QNSegmentedControl() override;

    int segmentCount() const { return int(m_segments.size()); }
    void setSegmentCount(int n);
    void setImage(int segment, const QImage& image);
    void setEnabled(int segment, bool on);
    bool isEnabled(int segment) const;
    int selectedSegment() const { return m_selected; }
    void setSelectedSegment(int segment) { m_selected = segment; update(); }
    bool isControlEnabled() const { return m_enabled; }
    void setControlEnabled(bool on) { m_enabled = on; update(); }
    void setTarget(QObject* target, Action action) { m_target = target; m_action = std::move(action); }

    double imageSpace = 4.0;
    double mRoundRadius = 5.0;
    QColor mouseEnterColor = QColor(240, 240, 240);
    QColor mouseDownColor = QColor(170, 170, 170);
    int indexOfMouseEnter() const { return m_enter; }
    int indexOfMouseDown() const { return m_down; }

    QRectF itemRectAtIndex(int k) const;
    int hitTestMousePosition(const QPointF& point) const;
    QPainterPath itemBezierPathAtIndex(int k) const;
    // Where segment k's image is drawn.
    QRectF imageRectAtIndex(int k) const;
    static double radioOfSize(const QSizeF& image, const QSizeF& target);
    QImage itemImageAtIndex(int k) const;

    void mouseDown(QMouseEvent* e) override;
    void mouseUp(QMouseEvent* e) override;
    void mouseMoved(QMouseEvent* e) override;
    void mouseEntered(QEvent* e) override;
    void mouseExited(QEvent* e) override;
    void drawRect(QPainter& painter, const QRectF& dirty) override;

private:
    struct Segment {
        QImage image;
        bool enabled = true;
    };
    QRectF inner() const { return bounds().adjusted(1, 1, -1, -1); }
    QPointF localPoint(const QEvent* e) const;

    QList<Segment> m_segments;
    int m_selected = -1;
    bool m_enabled = true;
    int m_enter = -1;
    int m_down = -1;
    QPointer<QObject> m_target;
    Action m_action;
};
