#pragma once
// The frame of a video view kept the way our views keep theirs (origin
// lower-left, y up inside a non-flipped parent, floating point), so that
// the panes place it like any other view.
//
// A host that lays its video view out at a larger scale than itself (to
// give it a drawable with more pixels) sets `hostScale`: the frame keeps
// the larger values, and on screen the view is shrunk by 1 / hostScale
// about the host's origin, so that it still covers the host. Main thread.

#include <QRectF>
#include <QSizeF>

class QWidget;

class QNHostedFrame {
public:
    explicit QNHostedFrame(const QRectF& frame);

    QRectF frame() const { return m_frame; }
    double hostScale() const { return m_hostScale; }
    // Each refuses (false, unchanged) NaN or infinite values; a scale of 0
    // or less too.
    bool setFrame(const QRectF& frame);
    bool setSize(const QSizeF& size);
    bool setHostScale(double scale);
    // Places `widget` inside its parent from the frame and scale.
    void apply(QWidget* widget) const;

private:
    QRectF m_frame;
    double m_hostScale = 1.0;
};
