#pragma once
// The progress bar of the live-on-demand media controls in the multi-view
// area's title bar: a thin track, the part already played and a knob
// image at the playing position. The title bar moves it with every
// progress update (setLiveodItemTotalTime) and switches dragging with
// setMouseEnabled. A drag started inside the slider sets the value from
// the pointer and posts it ("MyLodSliderBarValueChangedNotification", the
// object {"MyLodSliderBar": the slider, "MyLodSliderBarValue": "%lf"
// text}) at most once every 0.08 s, strictly; the release posts nothing.
// The post is queued to a later pass of the main loop.
//
// Drawing is y up from the bottom edge. Times come from nk::Clock. Main
// thread.

#include "ui/QNImageData.h"
#include "ui/QNView.h"

#include <QColor>
#include <optional>

class MyLodSliderView : public QNView {
    Q_OBJECT
public:
    explicit MyLodSliderView(const QRectF& frame, QWidget* parent = nullptr);

    void initVariable() override;
    void installAllSubviews() override;
    void layoutAllSubviews() override {}

    // Range 0..1, value current / total held within [0, 1] (0 for a total
    // of 0); applies also during a drag.
    void setLiveodItemTotalTime(quint64 total, quint64 current);
    double doubleValue() const { return m_value; }
    void setDoubleValue(double value);
    double minValue() const { return m_min; }
    void setMinValue(double value);
    double maxValue() const { return m_max; }
    void setMaxValue(double value);

    bool isMouseEnabled() const { return m_isSliderMouseEnabled; }
    void setMouseEnabled(bool flag) { m_isSliderMouseEnabled = flag; }
    bool isMouseDown() const { return m_isMouseDown; }

    double lineSize() const { return m_lineSize; }
    QColor rightColor() const { return m_rightColor; }
    QColor loadedColor() const { return m_loadedColor; }
    double knobTopFixSpace() const { return m_knobTopFixSpace; }
    double knobLeftFixSpace() const { return m_knobLeftFixSpace; }
    double knobRightFixSpace() const { return m_knobRightFixSpace; }
    double knobBottomFixSpace() const { return m_knobBottomFixSpace; }

    // The knob image, loaded again while it has no picture.
    QNImageDataPtr theKnobImage();
    // The value a drag at `x` (the slider's coordinates) gives.
    double valueForPosition(double x) const;
    // The track, played part and knob rectangles for the current value (y up).
    QRectF trackRect() const;
    QRectF playedRect() const;
    QRectF knobRect();

    // Mouse handling in the slider's coordinates (the events route here).
    void pressAt(const QPointF& point);
    void dragTo(const QPointF& point);
    void release();

    void myLodSliderBarValueChanged(double value);
    void drawRect(QPainter& painter, const QRectF& dirty) override;

protected:
    void handleMouse(MouseOp op, QEvent* event) override;

private:
    double m_min = 0;
    double m_max = 1;
    double m_value = 0;
    double m_lineSize = 2.0;
    QColor m_rightColor;
    QColor m_loadedColor;
    double m_knobTopFixSpace = 1.0;
    double m_knobLeftFixSpace = 4.0;
    double m_knobRightFixSpace = 4.0;
    double m_knobBottomFixSpace = 4.0;
    QNImageDataPtr m_imageKnob;
    bool m_isSliderMouseEnabled = true;
    bool m_isMouseDown = false;
    std::optional<qint64> m_lastPostDate;
};
