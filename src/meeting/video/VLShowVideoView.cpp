#include "meeting/video/VLShowVideoView.h"

#include "media/FrameGeometry.h"
#include "media/VLVideoFrame.h"

#include <QMetaObject>
#include <QOpenGLContext>
#include <QThread>

VLShowVideoView::VLShowVideoView(const QRectF& frame, QWidget* parent)
    : QNOpenGLFrameView(frame, pixelFormat(), parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

VLShowVideoView::~VLShowVideoView() {
    freeBuffer();
    releaseGL();
}

void VLShowVideoView::releaseGL() {
    if (!m_renderer.isInitialized() || !context()) return;
    makeCurrent();
    m_renderer.release();
    doneCurrent();
}

void VLShowVideoView::setPixelBuffer(const std::shared_ptr<VLVideoFrame>& frame) { setPixelBuffer(frame.get()); }

void VLShowVideoView::setPixelBuffer(const VLVideoFrame* frame) {
    if (!frame) {
        cleanPixelBuffer();
        return;
    }
    const int64_t width = int64_t(frame->width());
    const int64_t height = int64_t(frame->height());
    if (width <= 0 || height <= 0 || width % 2 != 0) return;
    const QByteArray& bytes = frame->yuvData();
    if (!FrameGeometry::fits(width, height, 2, uint64_t(bytes.size()))) return;
    updateView(bytes, int32_t(width * height * 2), QRectF(0, 0, double(width), double(height)));
}

void VLShowVideoView::updateView(const QByteArray& data, int32_t length, const QRectF& rect) {
    if (length <= 0 || data.size() < length) return;
    if (rect.size() != m_videoRect.size() || m_videoData.isEmpty()) {
        m_needReset = true;
        m_videoRect = rect;
    }
    // Shared, not copied: the sender's record may be emptied, the bytes stay.
    m_videoData = data.size() == length ? data : data.left(length);
    ++m_framesReceived;
    if (m_updateQueued) return;
    m_updateQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_updateQueued = false;
            update();
        },
        Qt::QueuedConnection);
}

void VLShowVideoView::update() {
    if (!hasFrame()) return;
    if (isHidden()) setHidden(false);
    QOpenGLWidget::update();
}

void VLShowVideoView::cleanPixelBuffer() {
    if (QThread::currentThread() == thread()) {
        freeBuffer();
        return;
    }
    QMetaObject::invokeMethod(this, [this] { freeBuffer(); }, Qt::QueuedConnection);
}

void VLShowVideoView::freeBuffer() {
    m_videoData = QByteArray();
    m_videoRect = QRectF();
}

void VLShowVideoView::initializeGL() { m_renderer.initialize(); }

void VLShowVideoView::paintGL() {
    m_renderer.clear(0, 0, 0, 1);
    if (!hasFrame()) return;
    const int width = int(m_videoRect.width());
    const int height = int(m_videoRect.height());
    // A new size, or the first frame after a clean, gets a new texture.
    if (m_needReset) m_renderer.dropTexture();
    m_needReset = false;
    m_renderer.uploadYuyv(reinterpret_cast<const uint8_t*>(m_videoData.constData()), width, height);
    const qreal ratio = devicePixelRatioF();
    m_renderer.draw(QRect(0, 0, int(this->width() * ratio), int(this->height() * ratio)));
    ++m_framesDrawn;
}
