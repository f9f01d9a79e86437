#pragma once
// An image view by which the user drags its window: a press on it hands the
// move to the window manager. The image is drawn scaled proportionally
// into the view, centred. Main thread.

#include <QImage>
#include <QWidget>

class QNImageView : public QWidget {
    Q_OBJECT

public:
    explicit QNImageView(QWidget* parent = nullptr);

    static constexpr bool mouseDownCanMoveWindow() { return true; }
    QImage image() const { return m_image; }
    void setImage(const QImage& image);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage m_image;
};
