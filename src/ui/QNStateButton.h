#pragma once
// The image button of panes and toolbars: a QNBaseButton with a spinning
// indicator centred on it, which ignores presses while the spinner runs or
// while it is disabled. The indicator stays hidden until a caller shows it
// through progressIndicator(). Main thread.

#include "ui/QNBaseButton.h"

class QNProgressIndicator;

class QNStateButton : public QNBaseButton {
    Q_OBJECT

public:
    explicit QNStateButton(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    static QNProgressIndicator* indicatorView(const QRectF& frame);
    QNProgressIndicator* progressIndicator() const { return m_progressIndicator; }
    // The indicator's frame in the button's coordinates.
    QRectF indicatorFrame() const { return m_indicatorFrame; }
    bool progressIndicatorIsRunning() const { return m_running; }
    bool progressDisplayedWhenStopped() const { return false; }
    void setProgressDisplayedWhenStopped(bool on);

    void startAnimation();
    void stopAnimation();

    void layoutAllSubviews() override;
    void mouseDown(QMouseEvent* e) override;
    void drawRectInfo(QPainter& painter, const QRectF& dirty) override;

private:
    QNProgressIndicator* m_progressIndicator = nullptr;
    QRectF m_indicatorFrame;
    bool m_running = false;
};
