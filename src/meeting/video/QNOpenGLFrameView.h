#pragma once
// The base of the OpenGL video views: a QOpenGLWidget that keeps its frame
// the way our views do (origin lower-left, y up inside a non-flipped
// parent, floating point), so that the panes place it like any other view.
//
// A host that lays its video view out at a larger scale than itself (to
// give it a drawable with more pixels) sets `hostScale`: the frame keeps
// the larger values, and on screen the view is shrunk by 1 / hostScale
// about the host's origin, so that it still covers the host.
//
// Mouse events pass through to the view below (the tile or pane handles
// clicks). Main thread.

#include "ui/QNResponder.h"

#include <QOpenGLWidget>
#include <QRectF>
#include <QSurfaceFormat>

class QNOpenGLFrameView : public QOpenGLWidget, public QNResponder {
    Q_OBJECT
public:
    QNOpenGLFrameView(const QRectF& frame, const QSurfaceFormat& format, QWidget* parent = nullptr);

    // RGBA 8888, double-buffered, swap interval 1, no depth or stencil.
    static QSurfaceFormat pixelFormat();

    QRectF frame() const override { return m_frame; }
    // Refused (unchanged) for NaN or infinite values.
    virtual void setFrame(const QRectF& frame);
    virtual void setFrameSize(const QSizeF& size);
    double hostScale() const { return m_hostScale; }
    // A scale of 0 or less, or not finite, is refused.
    void setHostScale(double scale);

    void reapplyFrame() override;
    QWidget* responderWidget() override { return this; }

protected:
    bool event(QEvent* event) override;

private:
    void applyGeometry();

    QRectF m_frame;
    double m_hostScale = 1.0;
};
