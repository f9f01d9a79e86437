#include "meeting/video/QNOpenGLFrameView.h"

#include "platform/Geometry.h"
#include "platform/QNCheckFloat.h"
#include "ui/QNViewGeometry.h"

#include <cmath>

QNOpenGLFrameView::QNOpenGLFrameView(const QRectF& frame, const QSurfaceFormat& format, QWidget* parent)
    : QOpenGLWidget(parent) {
    setFormat(format);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    if (nk::geometry::acceptFrame(frame)) m_frame = frame;
    applyGeometry();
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
    if (!nk::geometry::acceptFrame(frame)) return;
    m_frame = frame;
    applyGeometry();
}

void QNOpenGLFrameView::setFrameSize(const QSizeF& size) {
    if (QNCheckFloat::errorSize(size)) return;
    m_frame.setSize(size);
    applyGeometry();
}

void QNOpenGLFrameView::setHostScale(double scale) {
    if (!std::isfinite(scale) || scale <= 0) return;
    m_hostScale = scale;
    applyGeometry();
}

void QNOpenGLFrameView::reapplyFrame() { applyGeometry(); }

void QNOpenGLFrameView::applyGeometry() {
    const double s = m_hostScale;
    const QRectF shown(m_frame.x() / s, m_frame.y() / s, m_frame.width() / s, m_frame.height() / s);
    setGeometry(nk::ui::toPixelRect(nk::ui::qtRectForFrame(parentWidget(), shown)));
}

bool QNOpenGLFrameView::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) applyGeometry();
    return QOpenGLWidget::event(event);
}
