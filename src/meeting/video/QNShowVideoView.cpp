/*
 * Forwards pictures and clearing calls to one hosted view and keeps that view's frame at the
 * host's bounds times the scale. The same factor is given to the hosted view as its host scale,
 * and the two must change together for the picture to fit the host. Size changes and scale changes
 * both end in changeDocScale.
 */
#include "meeting/video/QNShowVideoView.h"

#include "meeting/video/VLShowVideoView.h"
#include "platform/QNCheckFloat.h"

#include <cmath>

QNShowVideoView::QNShowVideoView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    setWantsLayer(true);
    // Clicks belong to the tile or pane around the picture.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The view has to exist before the scale is set, or it would never receive its host scale.
    installVideoOpenGLView();
    setScaleSubviews(2.0);
}

QNShowVideoView::~QNShowVideoView() = default;

void QNShowVideoView::installVideoOpenGLView() {
    if (m_openGLView) return;
    m_openGLView = new VLShowVideoView(QRectF(QPointF(0, 0), bounds().size()), this);
}

void QNShowVideoView::setScaleSubviews(double scale) {
    if (!std::isfinite(scale) || scale <= 0) return;
    m_scaleSubviews = scale;
    if (m_openGLView) m_openGLView->setHostScale(scale);
    changeDocScale(bounds());
}

void QNShowVideoView::changeDocScale(const QRectF& rect) {
    if (!m_openGLView || QNCheckFloat::errorSize(rect.size())) return;
    // A 320 x 180 host at scale 2 gives a frame of 640 x 360, which the host scale brings back to
    // 320 x 180 on screen.
    m_openGLView->setFrame(QRectF(0, 0, rect.width() * m_scaleSubviews, rect.height() * m_scaleSubviews));
}

void QNShowVideoView::setFrameSize(const QSizeF& size) {
    // The base class goes first so that bounds() below already has the new size.
    QNView::setFrameSize(size);
    changeDocScale(bounds());
}

void QNShowVideoView::setHidden(bool hidden) {
    QNView::setHidden(hidden);
    if (m_openGLView) m_openGLView->setHidden(hidden);
}

void QNShowVideoView::setPixelBuffer(const std::shared_ptr<VLVideoFrame>& frame) {
    if (m_openGLView) m_openGLView->setPixelBuffer(frame);
}

void QNShowVideoView::cleanPixelBuffer() {
    if (m_openGLView) m_openGLView->cleanPixelBuffer();
}

void QNShowVideoView::updateView(const QByteArray& data, int32_t length, const QRectF& rect) {
    if (m_openGLView) m_openGLView->updateView(data, length, rect);
}

void QNShowVideoView::freeBuffer() {
    if (m_openGLView) m_openGLView->freeBuffer();
}

void QNShowVideoView::setFrameBuffer(const std::shared_ptr<VLVideoFrameRGB>& frame) {
    if (m_openGLView) m_openGLView->setFrameBuffer(frame);
}

void QNShowVideoView::cleanFrameBuffer() {
    if (m_openGLView) m_openGLView->cleanFrameBuffer();
}

void QNShowVideoView::setEmptyImage(const QImage& image) {
    if (m_openGLView) m_openGLView->setEmptyImage(image);
}

void QNShowVideoView::cleanEmptyBuffer() {
    if (m_openGLView) m_openGLView->cleanEmptyBuffer();
}
