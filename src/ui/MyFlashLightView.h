#pragma once
// The blinking highlight frame laid over a control that shows a message:
// a rounded frame that blinks by fading and hiding itself (or, out of
// fade-out mode, by drawing or not), ten ticks of a third of a second, then
// rests hidden. Mouse events pass through it. The tick's work is queued to
// the main thread with a weak reference. Main thread.

#include "ui/QNView.h"

#include <QColor>
#include <QPointer>
#include <QTimer>

class MyFlashLightView : public QNView {
    Q_OBJECT

public:
    explicit MyFlashLightView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    void initVariable() override;

    void startAnimation();
    void stopAnimation();
    void showFlashLightView();
    void hideFlashLightView();
    void installLightTestTimer();
    void uninstallLightTestTimer();
    // One tick, as the timer runs it (queued to the main thread).
    void testLightTestTimerFunc();

    bool isBlinking() const { return m_timer != nullptr; }
    bool isLightState() const { return m_isLightState; }
    qint64 lightTestTimerCount() const { return m_count; }
    qint64 lightMaxCount() const { return m_lightMaxCount; }
    void setLightMaxCount(qint64 n) { m_lightMaxCount = n; }
    double timeInterval() const { return m_timeInterval; }
    void setTimeInterval(double seconds) { m_timeInterval = seconds; }
    bool isFadeOutMode() const { return m_isFadeOutMode; }
    void setIsFadeOutMode(bool on) { m_isFadeOutMode = on; }
    QColor strokeLight() const { return m_strokeLight; }
    void setStrokeLight(const QColor& c) { m_strokeLight = c; }
    void setStrokeLightWidth(double w) { m_strokeLightWidth = w; }
    void setRectLight(const QColor& c) { m_rectLight = c; }
    void setIsDrawStroke(bool on) { m_isDrawStroke = on; }
    void setIsDrawFill(bool on) { m_isDrawFill = on; }
    void setXRadius(double r) { m_xRadius = r; }
    void setYRadius(double r) { m_yRadius = r; }
    void setXInsetValue(double v) { m_xInset = v; }
    void setYInsetValue(double v) { m_yInset = v; }

    // The frame path over the current bounds.
    QPainterPath framePath() const;

    void drawRect(QPainter& painter, const QRectF& dirty) override;
    void drawRectStyle(QPainter& painter);

private:
    QColor m_strokeLight;
    double m_strokeLightWidth = 3.0;
    QColor m_rectLight;
    bool m_isDrawStroke = true;
    bool m_isDrawFill = false;
    double m_xRadius = 1.0, m_yRadius = 1.0, m_xInset = 0, m_yInset = 0;
    bool m_isFadeOutMode = true;
    bool m_isLightState = false;
    qint64 m_lightMaxCount = 9;
    double m_timeInterval = 1.0 / 3.0;
    QTimer* m_timer = nullptr;
    qint64 m_count = 0;
};
