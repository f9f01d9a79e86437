/*
 * Takes a frame in two steps: updateView keeps its bytes and queues one refresh, and the surface
 * later calls drawInto, which loads the texture and draws it. Three flags link the steps:
 * m_uploadPending means the kept bytes still have to be loaded, m_needReset that the texture must
 * be made anew, and m_needsRedraw that the surface has this rectangle to draw again.
 * resolveSurface decides which surface draws the view, so it runs before a redraw is scheduled.
 * paintEvent draws no frame of its own: it fills the rectangle or copies pixels grabbed from the
 * surface.
 */
#include "meeting/video/VLShowVideoView.h"

#include "media/FrameGeometry.h"
#include "media/VLVideoFrame.h"
#include "meeting/video/QNVideoSurface.h"

#include <QMetaObject>
#include <QPaintEngine>
#include <QPainter>
#include <QThread>

VLShowVideoView::VLShowVideoView(const QRectF& frame, QWidget* parent) : QWidget(parent), m_geometry(frame) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    m_geometry.apply(this);
    resolveSurface();
}

VLShowVideoView::~VLShowVideoView() {
    // Detached first, so that the surface no longer knows the view when its bytes and renderer go.
    if (m_surface) m_surface->detach(this);
    m_surface = nullptr;
    dropVideoData();
}

void VLShowVideoView::setFrame(const QRectF& frame) {
    if (m_geometry.setFrame(frame)) m_geometry.apply(this);
}

void VLShowVideoView::setFrameSize(const QSizeF& size) {
    if (m_geometry.setSize(size)) m_geometry.apply(this);
}

void VLShowVideoView::setHostScale(double scale) {
    if (m_geometry.setHostScale(scale)) m_geometry.apply(this);
}

void VLShowVideoView::reapplyFrame() { m_geometry.apply(this); }

void VLShowVideoView::resolveSurface() {
    QNVideoSurface* shared = QNVideoSurface::sharedSurfaceFor(this);
    // This runs on every refresh, so an unchanged surface must return here and not be detached and
    // attached again.
    if (shared && shared == m_surface) return;
    if (!shared && m_ownSurface && m_surface == m_ownSurface) return;
    if (m_surface) m_surface->detach(this);
    if (shared) {
        delete m_ownSurface;
        m_ownSurface = nullptr;
        m_surface = shared;
    } else {
        m_ownSurface = QNVideoSurface::makeOwn(this);
        m_surface = m_ownSurface;
    }
    m_surface->attach(this);
    // Bytes still held are loaded again for the new surface. If a shared surface has already drawn
    // them they are gone, and the new surface waits for the next frame.
    if (!m_videoData.isEmpty()) {
        m_uploadPending = true;
        m_needsRedraw = true;
    }
}

void VLShowVideoView::scheduleRedraw() {
    m_needsRedraw = true;
    if (m_surface) m_surface->scheduleView(this);
}

void VLShowVideoView::setPixelBuffer(const std::shared_ptr<VLVideoFrame>& frame) { setPixelBuffer(frame.get()); }

void VLShowVideoView::setPixelBuffer(const VLVideoFrame* frame) {
    if (!frame) {
        cleanPixelBuffer();
        return;
    }
    const int64_t width = int64_t(frame->width());
    const int64_t height = int64_t(frame->height());
    // Packed 4:2:2 stores pixels in pairs that share their colour values, hence the even width. A
    // 640 x 360 frame needs 640 x 360 x 2 = 460800 bytes.
    if (width <= 0 || height <= 0 || width % 2 != 0) return;
    const QByteArray& bytes = frame->yuvData();
    if (!FrameGeometry::fits(width, height, 2, uint64_t(bytes.size()))) return;
    // updateView lets go of the earlier picture, so the new one can be held only after it. It is
    // held only if the view's bytes are the frame's own; a shortened copy or a refused frame has
    // another address.
    updateView(bytes, int32_t(width * height * 2), QRectF(0, 0, double(width), double(height)));
    // A pool's buffer: held until its bytes are in the texture.
    if (m_videoData.constData() == bytes.constData()) holdPicture(frame->picture());
}

// Notes the buffer's generation at the moment of holding, as the value pictureUnchanged compares
// with later.
void VLShowVideoView::holdPicture(std::shared_ptr<const VideoPicture> picture) {
    m_picture = std::move(picture);
    m_pictureGeneration = m_picture ? m_picture->generation.load(std::memory_order_acquire) : 0;
}

bool VLShowVideoView::pictureUnchanged() {
    if (!m_picture || m_picture->generation.load(std::memory_order_acquire) == m_pictureGeneration) return true;
    ++m_pictureRewrites;
    Q_ASSERT_X(false, "VLShowVideoView", "a held picture buffer was written again");
    return false;
}

// The two go together: the bytes may lie in the picture's buffer and must not be read once that is
// let go.
void VLShowVideoView::dropVideoData() {
    m_videoData = QByteArray();
    m_picture.reset();
}

void VLShowVideoView::updateView(const QByteArray& data, int32_t length, const QRectF& rect) {
    if (length <= 0 || data.size() < length) return;
    // Only the size counts, not the origin: 640 x 360 after 640 x 360 keeps its texture, 1280 x
    // 720 gets a new one. After freeBuffer the same size starts over too.
    if (rect.size() != m_videoRect.size() || !m_hasFrame) {
        m_needReset = true;
        m_videoRect = rect;
    }
    // Shared, not copied: the sender's record may be emptied, the bytes stay.
    m_picture.reset();
    m_videoData = data.size() == length ? data : data.left(length);
    m_hasFrame = true;
    m_uploadPending = true;
    m_needsRedraw = true;
    ++m_framesReceived;
    // Frames arriving before the refresh runs share it: three frames raise m_framesReceived by 3
    // but queue one refresh, which finds the third frame's bytes.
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

// Takes the place of QWidget::update for callers of this class. The frame may have been cleaned
// while the refresh was queued; then the view stays as it is, hidden or not.
void VLShowVideoView::update() {
    if (!hasFrame()) return;
    if (isHidden()) setHidden(false);
    resolveSurface();
    scheduleRedraw();
}

void VLShowVideoView::cleanPixelBuffer() {
    if (QThread::currentThread() == thread()) {
        freeBuffer();
        return;
    }
    // From another thread the release is queued, so the members are changed in the view's own
    // thread.
    QMetaObject::invokeMethod(this, [this] { freeBuffer(); }, Qt::QueuedConnection);
}

void VLShowVideoView::freeBuffer() {
    const bool had = hasFrame();
    m_hasFrame = false;
    dropVideoData();
    m_videoRect = QRectF();
    m_uploadPending = false;
    // The redraw removes the old picture from the surface; a view that had no frame has nothing to
    // remove.
    if (had) scheduleRedraw();
}

QImage VLShowVideoView::grabFramebuffer() {
    resolveSurface();
    return m_surface ? m_surface->grabView(this) : QImage();
}

void VLShowVideoView::drawInto(const std::shared_ptr<QNVideoGLRenderer::Programs>& programs, const QRect& viewport) {
    if (!hasFrame()) return;
    if (!m_renderer.isInitialized() && !m_renderer.initialize(programs)) return;
    // A new size, or the first frame after a clean, gets a new texture.
    if (m_needReset) {
        m_renderer.dropTexture();
        m_uploadPending = true;
    }
    m_needReset = false;
    if (m_uploadPending && !m_videoData.isEmpty()) {
        m_uploadPending = false;
        const bool whole = pictureUnchanged();
        m_renderer.uploadYuyv(reinterpret_cast<const uint8_t*>(m_videoData.constData()), int(m_videoRect.width()),
                              int(m_videoRect.height()));
        // The buffer is checked on both sides of the upload, as it could be written during it. The
        // second check is skipped if the first failed, so one upload counts at most one rewrite.
        if (whole) pictureUnchanged();
        ++m_framesDrawn;
        // In the texture now: a shared surface's views (up to sixteen tiles)
        // do not hold every frame twice, and the pool has its buffer back.
        if (m_surface != m_ownSurface) dropVideoData();
    }
    // Without a new frame this draws the texture loaded earlier, so a redraw needs no bytes.
    m_renderer.draw(viewport);
}

void VLShowVideoView::releaseRenderer() {
    m_renderer.release();
    if (!m_videoData.isEmpty()) {
        m_uploadPending = true;
        m_needsRedraw = true;
    }
}

void VLShowVideoView::surfaceGone() {
    // The comparison needs m_surface as it was, so it comes before the reset; the plain pointer to
    // the view's own surface would otherwise dangle.
    if (m_surface == m_ownSurface) m_ownSurface = nullptr;
    m_surface = nullptr;
}

bool VLShowVideoView::event(QEvent* event) {
    switch (event->type()) {
    // The frame is kept in the host's terms, so a new parent means placing the widget again before
    // looking for a surface.
    case QEvent::ParentChange:
        m_geometry.apply(this);
        resolveSurface();
        break;
    case QEvent::Show:
        resolveSurface();
        if (m_surface) m_surface->invalidate();
        break;
    // The surface draws by the view's rectangle, so it must learn when that moves, changes size or
    // disappears.
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
        if (m_surface) m_surface->invalidate();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void VLShowVideoView::paintEvent(QPaintEvent*) {
    // The view's own surface covers it.
    if (m_ownSurface && m_surface == m_ownSurface) return;
    QPainter painter(this);
    if (QNOpenGLWindowView::isRenderingOverlay()) {
        // A hole in the widgets the surface draws over the pictures.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), Qt::transparent);
        return;
    }
    // On the screen the surface's window lies over the view; before the
    // surface has one, the view has no picture yet.
    if (QNOpenGLWindowView::paintsToBackingStore(&painter, this)) {
        if (!m_surface || !m_surface->hasWindow()) painter.fillRect(rect(), Qt::black);
        return;
    }
    // Rendered elsewhere (a grab of the window): the surface's pixels.
    const QImage picture = m_surface ? m_surface->grabView(this) : QImage();
    if (picture.isNull()) painter.fillRect(rect(), Qt::black);
    else painter.drawImage(rect(), picture);
}
