#pragma once
// An indeterminate spinning indicator (twelve fading spokes), the
// platform's spinning progress indicator on Qt. Hidden until its owner
// shows it; spins only between startAnimation and stopAnimation. Main thread.

#include <QColor>
#include <QTimer>
#include <QWidget>

class QNProgressIndicator : public QWidget {
    Q_OBJECT

public:
    explicit QNProgressIndicator(QWidget* parent = nullptr);

    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return m_timer.isActive(); }
    bool displayedWhenStopped() const { return m_displayedWhenStopped; }
    void setDisplayedWhenStopped(bool on) { m_displayedWhenStopped = on; update(); }
    void setColor(const QColor& color) { m_color = color; update(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer m_timer;
    int m_step = 0;
    bool m_displayedWhenStopped = false;
    QColor m_color = QColor(80, 80, 80);
};
