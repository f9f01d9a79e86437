#pragma once
// The base of the OpenGL views that own their drawable (the desktop-share
// view, the camera preview): a QOpenGLWidget that keeps its frame the way
// our views do (QNHostedFrame: origin lower-left, y up, floating point, an
// optional host scale), so that the panes place it like any other view.
// The received video of the tiles and the media view draws through
// VLShowVideoView and a QNVideoSurface instead.
//
// Mouse events pass through to the view below (the tile or pane handles
// clicks). Main thread.

#include "meeting/video/QNHostedFrame.h"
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

    QRectF frame() const override { return m_geometry.frame(); }
    // Refused (unchanged) for NaN or infinite values.
    virtual void setFrame(const QRectF& frame);
    virtual void setFrameSize(const QSizeF& size);
    double hostScale() const { return m_geometry.hostScale(); }
    // A scale of 0 or less, or not finite, is refused.
    void setHostScale(double scale);

    void reapplyFrame() override;
    QWidget* responderWidget() override { return this; }

protected:
    bool event(QEvent* event) override;

private:
    QNHostedFrame m_geometry;
};
