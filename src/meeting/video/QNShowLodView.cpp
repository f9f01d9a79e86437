#include "meeting/video/QNShowLodView.h"

#include "meeting/video/VLShowVideoView.h"
#include "platform/QNCheckFloat.h"

#include <cmath>

QNShowLodView::QNShowLodView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    setWantsLayer(true);
    installVideoOpenGLView();
    setScaleSubviews(2.0);
}

QNShowLodView::~QNShowLodView() = default;

void QNShowLodView::installVideoOpenGLView() {
    if (m_openGLView) return;
    m_openGLView = new VLShowVideoView(QRectF(QPointF(0, 0), bounds().size()), this);
}

void QNShowLodView::setScaleSubviews(double scale) {
    if (!std::isfinite(scale) || scale <= 0) return;
    m_scaleSubviews = scale;
    if (m_openGLView) m_openGLView->setHostScale(scale);
    changeDocScale(bounds());
}

void QNShowLodView::changeDocScale(const QRectF& rect) {
    if (!m_openGLView || QNCheckFloat::errorSize(rect.size())) return;
    m_openGLView->setFrame(QRectF(0, 0, rect.width() * m_scaleSubviews, rect.height() * m_scaleSubviews));
}

void QNShowLodView::setFrameSize(const QSizeF& size) {
    QNView::setFrameSize(size);
    changeDocScale(bounds());
}

void QNShowLodView::setHidden(bool hidden) {
    QNView::setHidden(hidden);
    if (m_openGLView) m_openGLView->setHidden(hidden);
}

void QNShowLodView::setPixelBuffer(const std::shared_ptr<VLVideoFrame>& frame) {
    if (m_openGLView) m_openGLView->setPixelBuffer(frame);
}

void QNShowLodView::cleanPixelBuffer() {
    if (m_openGLView) m_openGLView->cleanPixelBuffer();
}
