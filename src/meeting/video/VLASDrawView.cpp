/*
 * Copies each accepted frame into a buffer of its own and draws it in an OpenGL window.
 * setPixelBuffer checks and copies, updateView records address and size, update requests a render,
 * and paintGL uploads and draws. m_asData points into m_theBuffer on this path, so the two have to
 * change together; freeBuffer clears both and sets the flag that refuses later frames.
 */
#include "meeting/video/VLASDrawView.h"

#include "media/FrameBuffer.h"
#include "media/FrameGeometry.h"
#include "media/VLVideoFrame.h"

#include <QEvent>
#include <QMetaObject>
#include <QThread>
#include <cstring>

VLASDrawView::VLASDrawView(const QRectF& frame, const QSurfaceFormat& pixelFormat, QWidget* parent)
    : QNOpenGLWindowView(parent), m_geometry(frame) {
    setFormat(pixelFormat);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    m_geometry.apply(this);
}

VLASDrawView::~VLASDrawView() {
    freeBuffer();
    // The texture can be deleted only with its context current; a renderer that was never
    // initialized has nothing to release.
    if (m_renderer.isInitialized() && context()) {
        makeCurrent();
        m_renderer.release();
        doneCurrent();
    }
}

void VLASDrawView::setFrame(const QRectF& frame) {
    if (m_geometry.setFrame(frame)) m_geometry.apply(this);
}

void VLASDrawView::setFrameSize(const QSizeF& size) {
    if (m_geometry.setSize(size)) m_geometry.apply(this);
}

void VLASDrawView::setHostScale(double scale) {
    if (m_geometry.setHostScale(scale)) m_geometry.apply(this);
}

void VLASDrawView::reapplyFrame() { m_geometry.apply(this); }

bool VLASDrawView::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) m_geometry.apply(this);
    return QNOpenGLWindowView::event(event);
}

void VLASDrawView::setPixelBuffer(const std::shared_ptr<VLVideoFrame>& frame) { setPixelBuffer(frame.get()); }

void VLASDrawView::setPixelBuffer(const VLVideoFrame* frame) {
    if (!frame || m_freeBufferBit) return;
    const int64_t width = int64_t(frame->width());
    const int64_t height = int64_t(frame->height());
    const QByteArray& bytes = frame->yuvData();
    // In YUYV two neighbouring pixels share their colour samples, so a row must hold whole pairs.
    if (width <= 0 || height <= 0 || width % 2 != 0) return;
    if (!FrameGeometry::fits(width, height, 2, uint64_t(bytes.size()))) return;
    // Two bytes per pixel: 640 x 480 takes 614400.
    const qsizetype length = qsizetype(width * height * 2);
    if (m_theBuffer.size() < length) {
        QByteArray grown = nk::media::newFrameBuffer(length);
        if (grown.isEmpty()) return;
        // m_asData still has the old address here; updateView below replaces it before this thread
        // can paint.
        m_theBuffer = grown;
    }
    // The buffer is ours alone, so writing into it detaches nothing.
    std::memcpy(m_theBuffer.data(), bytes.constData(), size_t(length));
    updateView(reinterpret_cast<const uint8_t*>(m_theBuffer.constData()), QRectF(0, 0, double(width), double(height)),
               int32_t(length));
}

void VLASDrawView::updateView(const uint8_t* bytes, const QRectF& rect, int32_t length) {
    if (m_freeBufferBit || !bytes || length <= 0) return;
    // The texture is tied to the frame size, but dropping it needs the GL context, so this sets a
    // flag that paintGL acts on. The first frame sets it too, as m_asRect starts empty.
    if (rect.size() != m_asRect.size()) {
        m_needReset = true;
        m_asRect = rect;
    }
    m_asData = bytes;
    if (QThread::currentThread() == thread()) {
        update();
    } else {
        // Queued to the view's own thread; with the view as context object, the call is discarded
        // if the view is destroyed first.
        QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
    }
}

void VLASDrawView::update() {
    if (!m_asData) return;
    if (isHidden()) setHidden(false);
    requestRender();
}

void VLASDrawView::cleanPixelBuffer() { freeBuffer(); }

void VLASDrawView::freeBuffer() {
    m_freeBufferBit = true;
    m_asData = nullptr;
    m_asRect = QRectF();
    m_theBuffer = QByteArray();
    requestRender();
}

void VLASDrawView::initializeGL() { m_renderer.initialize(); }

void VLASDrawView::paintGL() {
    if (m_freeBufferBit) {
        m_renderer.clear(0, 0, 0, 0);
        return;
    }
    if (!m_asData) {
        m_renderer.clear(0, 0, 0, 0);
        return;
    }
    if (m_needReset) {
        m_needReset = false;
        m_renderer.dropTexture();
    }
    m_renderer.clear(0, 0, 0, 0);
    m_renderer.uploadYuyv(m_asData, int(m_asRect.width()), int(m_asRect.height()));
    const qreal ratio = devicePixelRatioF();
    m_renderer.draw(QRect(0, 0, int(width() * ratio), int(height() * ratio)));
    ++m_framesDrawn;
}
