/*
 * Keeps the newest picture from each source and leaves the choice between them to the moment of
 * painting. The setters only store data under m_lock and ask for a repaint. paintGL then picks a
 * source, has the matching load method upload it to the renderer, and draws it. The load methods
 * report back through m_isDrawTexture and m_pixelSize, which paintGL reads after they return. Load
 * methods take the lock again inside paintGL's own lock, so the mutex has to stay recursive.
 */
#include "meeting/video/MyCameraGLView.h"

#include "media/FrameBuffer.h"
#include "media/VLCameraEngine.h"
#include "media/VLVideoFrameRGB.h"
#include "platform/Log.h"
#include "util/QNDispatchThreadHelp.h"

#include <QMutexLocker>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// Compares storage address and geometry, never the pixels, so the check stays cheap for large
// pictures. Two absent buffers count as the same.
bool sameBuffer(const std::optional<QNPixelBuffer>& a, const std::optional<QNPixelBuffer>& b) {
    if (!a || !b) return !a && !b;
    return a->bytes.constData() == b->bytes.constData() && a->width == b->width && a->height == b->height &&
           a->bytesPerRow == b->bytesPerRow;
}

// Grows `buffer` to `size` bytes when shorter; it never shrinks.
bool grow(QByteArray& buffer, qsizetype size) {
    if (buffer.size() >= size) return true;
    // The old bytes are not carried over, so a caller has to write its picture after growing. On a
    // failed allocation the buffer stays as it was.
    QByteArray grown = nk::media::newFrameBuffer(size);
    if (grown.isEmpty()) return false;
    buffer = grown;
    return true;
}

}  // namespace

// The capture queue calls previewOutput; the view detaches it, under its
// mutex, before it goes.
class MyCameraGLView::PreviewReceiver final : public QNCameraPreviewDelegate {
public:
    explicit PreviewReceiver(MyCameraGLView* view) : m_view(view) {}
    void previewOutput(VLCameraEngine*, const QNSampleBuffer& sample) override {
        // Held across the whole call, so detach() waits for a sample being delivered and the view
        // cannot go away halfway through it.
        std::lock_guard<std::mutex> locker(m_mutex);
        if (m_view) m_view->setPixelBuffer(sample.pixelBuffer);
    }
    void detach() {
        std::lock_guard<std::mutex> locker(m_mutex);
        m_view = nullptr;
    }

private:
    std::mutex m_mutex;
    MyCameraGLView* m_view;
};

std::shared_ptr<QNCameraPreviewDelegate> MyCameraGLView::previewDelegate() {
    // Created on first use and then shared. The engine's reference may outlive the view, which is
    // why the destructor detaches it.
    if (!m_preview) m_preview = std::make_shared<PreviewReceiver>(this);
    return m_preview;
}

MyCameraGLView::MyCameraGLView(const QRectF& frame, QWidget* parent) : QNOpenGLFrameView(frame, pixelFormat(), parent) {
    m_isDrawTexture = false;
    initVariable();
}

MyCameraGLView::~MyCameraGLView() {
    nk::log::write(QStringLiteral("MyCameraGLView delloc"));
    // Comes first, so that no capture thread can enter the view while its members are being torn
    // down.
    if (m_preview) m_preview->detach();
    {
        QMutexLocker locker(&m_lock);
        m_lastRGBBuffer.reset();
        m_lastPixelBuffer.reset();
        m_emptyWidth = m_emptyHeight = m_frameWidth = m_frameHeight = 0;
    }
    // Releasing the renderer needs the view's context to be current; a view that was never
    // initialized has nothing to release.
    if (m_renderer.isInitialized() && context()) {
        makeCurrent();
        m_renderer.release();
        doneCurrent();
    }
}

void MyCameraGLView::initVariable() {
    QMutexLocker locker(&m_lock);
    m_emptyWidth = m_emptyHeight = 0;
    m_lastBuffer.clear();
    m_frameWidth = m_frameHeight = 0;
    m_emptyBuffer.clear();
}

bool MyCameraGLView::hasPixelBuffer() const {
    QMutexLocker locker(&m_lock);
    return m_lastPixelBuffer.has_value();
}

void MyCameraGLView::redraw() {
    // The counter rises with each request, while update() only schedules a paint, so several
    // requests may end in a single paintGL.
    ++m_redrawsRequested;
    update();
}

void MyCameraGLView::setPixelBuffer(const std::optional<QNPixelBuffer>& buffer) {
    // An invalid buffer leaves the current picture in place; an absent one goes on and clears it.
    if (buffer && !buffer->isValid()) return;
    if (QThread::currentThread() == thread()) {
        realSetFrameBuffer(buffer);
        return;
    }
    // The view may be destroyed before the queued call runs, so the pointer is tested there and
    // not here.
    QPointer<MyCameraGLView> self(this);
    QNDispatchThreadHelp::callInMainThread([self, buffer] {
        if (self) self->realSetFrameBuffer(buffer);
    });
}

void MyCameraGLView::realSetFrameBuffer(const std::optional<QNPixelBuffer>& buffer) {
    {
        QMutexLocker locker(&m_lock);
        if (sameBuffer(buffer, m_lastPixelBuffer)) return;
        m_lastPixelBuffer = buffer;
    }
    redraw();
}

void MyCameraGLView::setFrameBuffer(const std::shared_ptr<VLVideoFrameRGB>& frame) {
    // Frames are compared by object: setting the held one again repaints without copying its bytes
    // a second time.
    if (frame && frame == m_lastRGBBuffer) {
        refreshPixelBuffer();
        return;
    }
    // Dropping the frame lets the next paint fall back to the pixel buffer or the placeholder. The
    // copied bytes stay allocated for the next frame.
    if (!frame) {
        QMutexLocker locker(&m_lock);
        m_lastRGBBuffer.reset();
        m_frameWidth = m_frameHeight = 0;
    } else {
        const int w = int(frame->width());
        const int h = int(frame->height());
        if (w <= 0 || h <= 0) return;
        QMutexLocker locker(&m_lock);
        // Four bytes per pixel: 1280 x 720 takes 3,686,400 bytes. Widening before multiplying
        // keeps the product out of int range limits.
        const qsizetype size = qsizetype(w) * h * 4;
        if (!grow(m_lastBuffer, size)) return;
        // Limits the copy to what the frame really holds, so a short frame is not read past its
        // end.
        const qsizetype n = std::min<qsizetype>(size, frame->data().size());
        std::memcpy(m_lastBuffer.data(), frame->data().constData(), size_t(n));
        // Frame and size are recorded only after the copy, so a failed grow keeps the previous
        // picture with its matching size.
        m_lastRGBBuffer = frame;
        m_frameWidth = w;
        m_frameHeight = h;
    }
    refreshPixelBuffer();
}

void MyCameraGLView::setEmptyImage(const QImage& image) {
    if (image.isNull()) {
        {
            // A zero size is enough to hide the placeholder; its bytes are kept for reuse, unlike
            // in cleanEmptyBuffer.
            QMutexLocker locker(&m_lock);
            m_emptyWidth = m_emptyHeight = 0;
        }
        refreshPixelBuffer();
        return;
    }
    // Premultiplied 32-bit pixels are B, G, R, A in memory.
    const QImage bitmap = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull()) return;
    const int w = bitmap.width(), h = bitmap.height();
    {
        QMutexLocker locker(&m_lock);
        if (!grow(m_emptyBuffer, qsizetype(w) * h * 4)) return;
        // Copied row by row because an image's scan lines may lie further apart than w * 4, while
        // loadEmptyBuffer uploads tightly packed rows.
        for (int row = 0; row < h; ++row)
            std::memcpy(m_emptyBuffer.data() + qsizetype(row) * w * 4, bitmap.constScanLine(row), size_t(w) * 4);
        m_emptyWidth = w;
        m_emptyHeight = h;
    }
    refreshPixelBuffer();
}

void MyCameraGLView::cleanEmptyBuffer() {
    QMutexLocker locker(&m_lock);
    m_emptyWidth = m_emptyHeight = 0;
    m_emptyBuffer.clear();
    update();
}

void MyCameraGLView::cleanFrameBuffer() {
    QMutexLocker locker(&m_lock);
    m_lastRGBBuffer.reset();
    m_frameWidth = m_frameHeight = 0;
    m_lastBuffer.clear();
    update();
}

void MyCameraGLView::cleanPixelBuffer() {
    // Off the main thread the call repeats itself there, where the thread test passes and the
    // buffer is dropped.
    if (QThread::currentThread() != thread()) {
        QPointer<MyCameraGLView> self(this);
        QNDispatchThreadHelp::callInMainThread([self] {
            if (self) self->cleanPixelBuffer();
        });
        return;
    }
    QMutexLocker locker(&m_lock);
    m_lastPixelBuffer.reset();
    update();
}

void MyCameraGLView::refreshPixelBuffer() { redraw(); }

QRectF MyCameraGLView::pictureRect(const QSizeF& pixelSize, const QSizeF& bounds) {
    if (pixelSize.isEmpty()) return QRectF(QPointF(0, 0), bounds);
    // The smaller ratio makes the whole picture fit: 640 x 480 in 1280 x 720 gives min(2, 1.5) =
    // 1.5, so 960 x 720 placed at x = 160, y = 0.
    const float s = std::min(float(bounds.width() / pixelSize.width()), float(bounds.height() / pixelSize.height()));
    const double w = pixelSize.width() * s, h = pixelSize.height() * s;
    return QRectF(bounds.width() / 2 - w / 2, bounds.height() / 2 - h / 2, w, h);
}

void MyCameraGLView::initializeGL() {
    m_renderer.initialize();
    m_prepared = true;
}

void MyCameraGLView::loadEmptyBuffer() {
    // Cleared first, so that each early return below leaves paintGL with nothing to draw.
    m_isDrawTexture = false;
    QMutexLocker locker(&m_lock);
    const int w = int(m_emptyWidth), h = int(m_emptyHeight);
    m_pixelSize = QSizeF(w, h);
    if (w <= 0 || h <= 0 || m_emptyBuffer.size() < qsizetype(w) * h * 4) return;
    m_renderer.uploadBgra(reinterpret_cast<const uint8_t*>(m_emptyBuffer.constData()), w, h, w * 4);
    m_isDrawTexture = true;
}

void MyCameraGLView::loadFrameBuffer() {
    QMutexLocker locker(&m_lock);
    if (!m_lastRGBBuffer) {
        loadEmptyBuffer();
        return;
    }
    m_isDrawTexture = false;
    const int w = int(m_frameWidth), h = int(m_frameHeight);
    m_pixelSize = QSizeF(w, h);
    // The store may be longer than the picture, since it never shrinks, but a shorter one would
    // make the upload read past its end.
    if (w <= 0 || h <= 0 || m_lastBuffer.size() < qsizetype(w) * h * 4) return;
    m_renderer.uploadBgra(reinterpret_cast<const uint8_t*>(m_lastBuffer.constData()), w, h, w * 4);
    m_isDrawTexture = true;
}

void MyCameraGLView::loadPixelBuffer() {
    QMutexLocker locker(&m_lock);
    if (!m_lastPixelBuffer) {
        loadEmptyBuffer();
        return;
    }
    m_isDrawTexture = false;
    const QNPixelBuffer& buffer = *m_lastPixelBuffer;
    m_pixelSize = QSizeF(buffer.width, buffer.height);
    if (!buffer.isValid() || !m_prepared) return;
    m_renderer.uploadBgra(buffer.constData(), buffer.width, buffer.height, buffer.bytesPerRow);
    m_isDrawTexture = true;
}

void MyCameraGLView::paintGL() {
    {
        // One lock spans choice and upload, so the chosen source cannot be swapped in between.
        QMutexLocker locker(&m_lock);
        if (m_lastRGBBuffer) loadFrameBuffer();
        else if (m_lastPixelBuffer) loadPixelBuffer();
        else loadEmptyBuffer();
    }
    const qreal ratio = devicePixelRatioF();
    // Widget sizes are logical: 400 x 300 at a ratio of 2 is a drawable of 800 x 600 device
    // pixels.
    const QSizeF drawable(width() * ratio, height() * ratio);
    // Clears before the early return, so that having no picture shows black and not the previous
    // one.
    m_renderer.clear(0, 0, 0, 1);
    if (!m_isDrawTexture) return;
    const QRectF picture = pictureRect(m_pixelSize, drawable);
    m_renderer.draw(QRect(int(std::lround(picture.x())), int(std::lround(picture.y())),
                          int(std::lround(picture.width())), int(std::lround(picture.height()))));
}
