/*
 * Renders the shared page player's current page into an offscreen framebuffer and scales the
 * result onto the widget. The view registers itself with the player, which calls back to ask for
 * redraws, to start or stop the animation timer and to report a finished open. Timer ticks go back
 * to the player. The offscreen size comes from m_fFrame and the player's viewport from
 * changeDocScale, so the two have to be kept equal by whoever sets them.
 */
#include "docview/VLOpenGLDocView.h"

#include "docview/DocViewImages.h"
#include "document/QNDocCacheData.h"
#include "document/VLDocPage.h"
#include "pageplayer/SwfPlayerManager.h"
#include "platform/Log.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QPainter>
#include <QTimer>
#include <GL/gl.h>
#include <cmath>

namespace {

// What showing a page asks of its record: the cached page data and
// configuration (the blank page standing in for missing data).
void refreshForShowing(VLDocPage& page) {
    QNDocCacheData* cache = QNDocCacheData::shareDocumentCache();
    auto data = cache->pageDataWithDocID(page.docID(), page.pageID());
    if (!data || data->isEmpty()) data = nk::docview::documentResource(QStringLiteral("emptyPageData"));
    // Paths are filled in only when empty, so one set earlier is kept, while both lengths are
    // refreshed on each call.
    if (page.pageDataFilePath().isEmpty()) page.setPageDataFilePath(cache->pageFileWithDocID(page.docID(), page.pageID()));
    page.setPageDataFileLength(data ? quint64(data->size()) : 0);
    const auto config = cache->aniConfigWithDocID(page.docID(), page.pageID());
    if (page.aniCfgFilePath().isEmpty()) page.setAniCfgFilePath(cache->aniFileWithDocID(page.docID(), page.pageID()));
    page.setAniCfgFileLength(config ? quint64(config->size()) : 0);
}

}  // namespace

VLOpenGLDocView::VLOpenGLDocView(const QRectF& frame, QWidget* parent) : QNOpenGLWindowView(parent) {
    setFormat(pixelFormat());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFrame(frame);
    // From here on the player's timer, redraw and open callbacks can reach this object.
    SwfPlayerManager::shareSwfPlayerManager()->setSwfPlayerSink(this);
}

VLOpenGLDocView::~VLOpenGLDocView() {
    OnKillTimer();
    if (m_fbo) {
        // Freeing the framebuffer releases OpenGL objects, which requires this widget's context to
        // be current.
        makeCurrent();
        m_fbo.reset();
        doneCurrent();
    }
}

QSurfaceFormat VLOpenGLDocView::pixelFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    // paintGL uses glBegin, the matrix stack and other fixed-function calls, which a core profile
    // does not offer.
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(8);
    format.setStencilBufferSize(8);
    // One buffer, as the page view flushes each frame; Qt composes it.
    format.setSwapBehavior(QSurfaceFormat::SingleBuffer);
    return format;
}

// Only the rectangles are recorded, and the widget itself does not move. m_fFrame always gets the
// origin (0, 0) here, as it describes the drawing surface.
void VLOpenGLDocView::setFrame(const QRectF& frame) {
    m_frame = frame;
    m_fFrame = QRectF(QPointF(0, 0), frame.size());
}

void VLOpenGLDocView::setFrameSize(const QSizeF& size) { setFrame(QRectF(m_frame.topLeft(), size)); }

void VLOpenGLDocView::callTimer() { SwfPlayerManager::shareSwfPlayerManager()->callOnTimer(); }

bool VLOpenGLDocView::reOpenFile() {
    SwfPlayerManager* player = SwfPlayerManager::shareSwfPlayerManager();
    return player->isFileOpened() && player->ReOpenFile();
}

// Returns true only if the player accepted the data. A null page or one without data closes the
// player's file and gives false, yet the view is still shown and redrawn.
bool VLOpenGLDocView::openSwfFile(const std::shared_ptr<VLDocPage>& page, int32_t step) {
    // A page with id 0 is opened with its record as it stands, without a look in the cache.
    if (page && page->pageID() != 0) refreshForShowing(*page);
    SwfPlayerManager* player = SwfPlayerManager::shareSwfPlayerManager();
    const QByteArray data = page ? page->pageData() : QByteArray();
    bool opened = false;
    if (player && !data.isEmpty()) {
        const QByteArray config = page->aniCfg();
        opened = player->OpenFile(reinterpret_cast<const unsigned char*>(data.constData()), int32_t(data.size()),
                                  reinterpret_cast<const unsigned char*>(config.constData()), int32_t(config.size()),
                                  int32_t(page->pageID()));
    } else if (player) {
        player->CloseFile();
    }
    m_blankPage = false;
    setHidden(false);
    requestRender();
    // The jump comes after the open, so that it applies to the new page.
    if (step != 0 && player) player->GotoAnimation(step, false);
    return opened;
}

void VLOpenGLDocView::closeFile() {
    SwfPlayerManager* player = SwfPlayerManager::shareSwfPlayerManager();
    if (player->isFileOpened()) player->CloseFile();
}

int32_t VLOpenGLDocView::getCurrentDocAnnoStepCount() { return SwfPlayerManager::shareSwfPlayerManager()->GetFrameCount(); }

// Here the second argument is true, unlike the jump made while opening a page.
void VLOpenGLDocView::changeDocAnimation(int32_t step) {
    SwfPlayerManager::shareSwfPlayerManager()->GotoAnimation(step, true);
}

void VLOpenGLDocView::changeDocScale(const QRectF& rect) {
    // The viewport should have the size of m_fFrame, because paintGL sizes the surface from that;
    // the container sets both from one rectangle.
    SwfPlayerManager::shareSwfPlayerManager()->SetViewPort(0, 0, float(rect.width()), float(rect.height()));
    requestRender();
}

bool VLOpenGLDocView::drawsFrameLine(const QRectF& dirty) const {
    // Both sides must be strictly larger: for a frame of 1600 x 1200, a dirty area of 1600 x 300
    // draws no line, as the widths are equal.
    return m_fFrame.width() > dirty.width() && m_fFrame.height() > dirty.height() && !isHidden();
}

void VLOpenGLDocView::setShowsBlankPage(bool blank) {
    if (blank == m_blankPage) return;
    m_blankPage = blank;
    // Without a window of its own the view shows the blank page in paintEvent, so a widget repaint
    // is needed besides the render request.
    if (!hasWindow()) QWidget::update();
    requestRender();
}

void VLOpenGLDocView::paintEvent(QPaintEvent* event) {
    // The plain white fill replaces OpenGL only when there is neither a separate window nor an
    // overlay rendering in progress; otherwise the base class paints.
    if (m_blankPage && !hasWindow() && !isRenderingOverlay()) {
        QPainter(this).fillRect(rect(), Qt::white);
        return;
    }
    QNOpenGLWindowView::paintEvent(event);
}

void VLOpenGLDocView::OnBeginDraw() { nk::log::write(QStringLiteral("OnBeginDraw")); }

void VLOpenGLDocView::OnEndDraw() { nk::log::write(QStringLiteral("OnEndDraw")); }

void VLOpenGLDocView::NeedDraw() { requestRender(); }

void VLOpenGLDocView::OnSetTimer() {
    // Any running timer is removed first, so repeated requests never leave two of them driving the
    // player.
    OnKillTimer();
    // Qt timers also fire inside modal loops and menus, so the page keeps
    // animating while they run.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("VLOpenGLDocView.timer"));
    m_timer->setInterval(kTimerIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &VLOpenGLDocView::callTimer);
    m_timer->start();
}

void VLOpenGLDocView::OnKillTimer() {
    if (!m_timer) return;
    m_timer->stop();
    delete m_timer;
    // Clearing the pointer makes a second call harmless, such as the one from the destructor after
    // the player has already stopped the timer.
    m_timer = nullptr;
}

void VLOpenGLDocView::OnOpenComplete(int32_t pageId) {
    // The callback is optional and may be empty.
    if (m_openFinish) m_openFinish(pageId);
}

void VLOpenGLDocView::paintGL() {
    // Fractions are rounded up so that no edge is cut off: a width of 1500.5 needs 1501 pixels.
    const QSize surface(int(std::ceil(m_fFrame.width())), int(std::ceil(m_fFrame.height())));
    // A framebuffer cannot have an empty size, so the widget is simply cleared to white.
    if (surface.isEmpty()) {
        glClearColor(1, 1, 1, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    // The framebuffer is kept between frames and replaced only when the surface size changes. Its
    // depth and stencil attachments are cleared with the colour for each frame.
    if (!m_fbo || m_fbo->size() != surface)
        m_fbo = std::make_unique<QOpenGLFramebufferObject>(surface, QOpenGLFramebufferObject::CombinedDepthStencil);
    m_fbo->bind();
    glViewport(0, 0, surface.width(), surface.height());
    glClearColor(1, 1, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POINT_SMOOTH);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_POLYGON_SMOOTH);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    // Identity matrices make coordinates run from -1 to 1 across the surface. They are set before
    // the player draws and again afterwards, because the frame line's corners rely on them
    // whatever the player left behind.
    auto identity = [] {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    };
    identity();
    SwfPlayerManager* player = SwfPlayerManager::shareSwfPlayerManager();
    player->SetBkColor(255, 255, 255);
    player->Draw();
    identity();
    // The whole surface is drawn: the frame line of a partial redraw never shows.
    if (drawsFrameLine(m_fFrame)) {
        glColor4ub(235, 235, 235, 255);
        glLineWidth(2.0f);
        glBegin(GL_LINE_STRIP);
        glVertex2f(-1, 1);
        glVertex2f(-1, -1);
        glVertex2f(1, -1);
        glVertex2f(1, 1);
        glVertex2f(-1, 1);
        glEnd();
    }
    glFlush();
    // The smoothing modes are switched off again so that they do not carry over into later drawing
    // in this context.
    glDisable(GL_POLYGON_SMOOTH);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POINT_SMOOTH);
    m_fbo->release();
    // The hosted surface shown at the widget's own size.
    const qreal ratio = devicePixelRatioF();
    // The target is in device pixels, hence the ratio. A widget of 800 x 600 with a surface of
    // 1600 x 1200 is halved at ratio 1.0 and copied one to one at 2.0. Linear filtering is allowed
    // because only the colour buffer is copied; depth or stencil would require nearest.
    QOpenGLFramebufferObject::blitFramebuffer(framebuffer(), QRect(0, 0, int(width() * ratio), int(height() * ratio)),
                                              m_fbo.get(), QRect(QPoint(0, 0), surface), GL_COLOR_BUFFER_BIT,
                                              GL_LINEAR);
}
