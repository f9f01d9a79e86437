/*
 * Treats m_geometry as the source of the frame and the widget's Qt geometry as derived from it.
 * Each accepted change is applied at once, while a refused one leaves the widget where it was.
 */
#include "meeting/video/QNOpenGLFrameView.h"

QNOpenGLFrameView::QNOpenGLFrameView(const QRectF& frame, const QSurfaceFormat& format, QWidget* parent)
    : QOpenGLWidget(parent), m_geometry(frame) {
    // QOpenGLWidget needs its format before it is first shown, when its context is created.
    setFormat(format);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    m_geometry.apply(this);
}

QSurfaceFormat QNOpenGLFrameView::pixelFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(8);
    format.setDepthBufferSize(0);
    format.setStencilBufferSize(0);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setSwapInterval(1);
    return format;
}

void QNOpenGLFrameView::setFrame(const QRectF& frame) {
    if (m_geometry.setFrame(frame)) m_geometry.apply(this);
}

void QNOpenGLFrameView::setFrameSize(const QSizeF& size) {
    if (m_geometry.setSize(size)) m_geometry.apply(this);
}

void QNOpenGLFrameView::setHostScale(double scale) {
    if (m_geometry.setHostScale(scale)) m_geometry.apply(this);
}

void QNOpenGLFrameView::reapplyFrame() { m_geometry.apply(this); }

bool QNOpenGLFrameView::event(QEvent* event) {
    // The pixel rectangle is worked out against the parent widget, so a new parent needs it
    // computed again from the same frame.
    if (event->type() == QEvent::ParentChange) m_geometry.apply(this);
    return QOpenGLWidget::event(event);
}
