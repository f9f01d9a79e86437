/*
 * Draws the latest frames of a list of attached views into one OpenGL window laid over their host.
 * New frames arrive through scheduleView, which spaces the paints out, while changes to the list,
 * the backdrop or the host's size go through invalidate. Both end in a render request, and paintGL
 * then compares the current placement with that of the last paint to choose between a whole redraw
 * and the clips of the changed views. GL objects of the views are released with this context
 * current, in detach, in the destructor and just before the context dies.
 */
#include "meeting/video/QNVideoSurface.h"

#include "meeting/video/QNOpenGLFrameView.h"
#include "meeting/video/VLShowVideoView.h"

#include <QEvent>
#include <QOpenGLContext>
#include <QRegion>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

// The indexes of `view` and its ancestors among their siblings, from the
// child of `host` down: comparing two of these compares stacking order.
QList<int> stackingPath(const QWidget* view, const QWidget* host) {
    QList<int> path;
    // Lists compare element by element, so the host's child has to come first, hence the prepend:
    // {2, 0} sorts before {2, 3}, and both before {5}. A widget nested in another has the longer
    // path with the same start, so it sorts after it and is drawn on top.
    for (const QWidget* w = view; w && w != host; w = w->parentWidget())
        if (const QWidget* parent = w->parentWidget()) path.prepend(int(parent->children().indexOf(w)));
    return path;
}

}  // namespace

QNVideoSurface::QNVideoSurface(QWidget* host, bool shared) : QNOpenGLWindowView(host), m_shared(shared) {
    setFormat(QNOpenGLFrameView::pixelFormat());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(QRect(QPoint(0, 0), host->size()));
    host->installEventFilter(this);
}

QNVideoSurface* QNVideoSurface::installShared(QWidget* host) {
    if (!host) return nullptr;
    for (QObject* child : host->children())
        if (auto* surface = qobject_cast<QNVideoSurface*>(child); surface && surface->isShared()) return surface;
    auto* surface = new QNVideoSurface(host, true);
    surface->lower();
    // A child added to a visible parent stays hidden until it is shown; a hidden host shows it
    // along with itself later.
    if (host->isVisible()) surface->show();
    return surface;
}

QNVideoSurface* QNVideoSurface::sharedSurfaceFor(const QWidget* view) {
    // The search begins at the parent, so a surface that is the view's own child is not
    // considered.
    for (const QWidget* w = view ? view->parentWidget() : nullptr; w; w = w->parentWidget())
        for (QObject* child : w->children())
            if (auto* surface = qobject_cast<QNVideoSurface*>(child); surface && surface->isShared()) return surface;
    return nullptr;
}

QNVideoSurface* QNVideoSurface::makeOwn(VLShowVideoView* view) {
    auto* surface = new QNVideoSurface(view, false);
    surface->show();
    return surface;
}

QNVideoSurface::~QNVideoSurface() {
    // Without this, a context that dies while the base class is being destroyed would run the
    // lambda of initializeGL on members that are already gone.
    if (QOpenGLContext* gl = context()) disconnect(gl, nullptr, this, nullptr);
    if (isValid()) {
        makeCurrent();
        releaseViews();
        doneCurrent();
    }
    // The list is emptied before the views are told, so a detach made from surfaceGone would find
    // nothing to do, and the loop runs over a copy that cannot change under it.
    const QList<VLShowVideoView*> views = m_views;
    m_views.clear();
    for (VLShowVideoView* view : views) view->surfaceGone();
}

void QNVideoSurface::setBackdrop(const QColor& colour) {
    if (colour == m_backdrop) return;
    m_backdrop = colour;
    invalidate();
}

void QNVideoSurface::attach(VLShowVideoView* view) {
    if (!view || m_views.contains(view)) return;
    m_views << view;
    invalidate();
}

void QNVideoSurface::detach(VLShowVideoView* view) {
    if (!m_views.contains(view)) return;
    // The view's texture belongs to this context, which must be current while it is deleted.
    if (isValid()) {
        makeCurrent();
        view->releaseRenderer();
        doneCurrent();
    }
    m_views.removeAll(view);
    invalidate();
}

void QNVideoSurface::scheduleView(VLShowVideoView*) {
    // The argument is not needed: the paint asks the attached views themselves which need drawing,
    // so one waiting timer serves them together.
    if (m_paced && m_paced->isActive()) return;
    // Before the first paint the full pace counts as elapsed, so the first picture is not delayed.
    // Later, a frame 10 ms after a paint starts a 15 ms timer, and one 40 ms after it is requested
    // at once.
    const qint64 since = m_lastPaint.isValid() ? m_lastPaint.elapsed() : qint64(kPaceMs);
    if (since >= kPaceMs) {
        requestRender();
        return;
    }
    if (!m_paced) {
        m_paced = new QTimer(this);
        m_paced->setSingleShot(true);
        m_paced->setTimerType(Qt::PreciseTimer);
        connect(m_paced, &QTimer::timeout, this, [this] { requestRender(); });
    }
    m_paced->start(int(kPaceMs - since));
}

void QNVideoSurface::invalidate() {
    m_fullRedraw = true;
    requestRender();
}

bool QNVideoSurface::hasSomethingToDraw() const {
    for (const VLShowVideoView* view : m_views)
        if (view->hasFrame()) return true;
    return false;
}

// The caller must have made the context current. The full redraw is set because the next context
// starts with no textures and an empty framebuffer.
void QNVideoSurface::releaseViews() {
    for (VLShowVideoView* view : m_views) view->releaseRenderer();
    m_programs.reset();
    m_fullRedraw = true;
}

void QNVideoSurface::initializeGL() {
    // The GL entry points have to be resolved for this context before any gl call is made through
    // this class.
    initializeOpenGLFunctions();
    m_programs = QNVideoGLRenderer::buildPrograms();
    m_fullRedraw = true;
    // A new window (reparenting) or the end of the widget takes the context:
    // the views' textures go first, and are loaded again into the next one.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
        makeCurrent();
        releaseViews();
        doneCurrent();
    });
}

void QNVideoSurface::resizeGL(int, int) { m_fullRedraw = true; }

QList<QNVideoSurface::Placed> QNVideoSurface::placedViews() const {
    const QWidget* host = parentWidget();
    QList<std::pair<QList<int>, Placed>> stacked;
    for (VLShowVideoView* view : m_views) {
        if (!host || !view->isVisibleTo(host) || view->size().isEmpty()) continue;
        // The view's rectangle and what its ancestors leave of it, in the host.
        QRect clip(QPoint(0, 0), view->size());
        QPoint origin(0, 0);
        // Each pass moves the clip into the parent's coordinates and cuts it there. In a 640 x 360
        // host, a 100 x 80 view at (-10, 5) in a 60 x 60 tile at (200, 0) ends with origin (190,
        // 5) and clip (200, 5) of size 60 x 55.
        for (const QWidget* w = view; w != host && w->parentWidget(); w = w->parentWidget()) {
            origin += w->pos();
            clip.translate(w->pos());
            clip &= w->parentWidget()->rect();
        }
        const QRect rect = QRect(origin, view->size()).translated(-pos());
        clip = clip.translated(-pos()) & this->rect();
        if (clip.isEmpty()) continue;
        stacked.append({stackingPath(view, host), Placed{view, rect, clip}});
    }
    std::stable_sort(stacked.begin(), stacked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<Placed> placed;
    placed.reserve(stacked.size());
    for (const auto& entry : stacked) placed << entry.second;
    return placed;
}

QRect QNVideoSurface::drawableRect(const QRect& rect) const {
    const double ratio = devicePixelRatioF();
    const int drawableHeight = int(std::lround(height() * ratio));
    // Edges are rounded, not widths, so that neighbours share an edge without gap or overlap: at
    // ratio 1.5, x 1 to 2 becomes 2 to 3 and x 2 to 3 becomes 3 to 5.
    const int x0 = int(std::lround(rect.x() * ratio));
    const int x1 = int(std::lround((rect.x() + rect.width()) * ratio));
    const int y0 = int(std::lround(rect.y() * ratio));
    const int y1 = int(std::lround((rect.y() + rect.height()) * ratio));
    // OpenGL counts y from the bottom: in a drawable 100 high at ratio 1, a rectangle at y 10 and
    // 20 high starts at 70.
    return QRect(x0, drawableHeight - y1, x1 - x0, y1 - y0);
}

void QNVideoSurface::paintGL() {
    ++m_paints;
    m_lastPaint.start();
    // This paint draws what the paced one was to draw.
    if (m_paced) m_paced->stop();
    const QList<Placed> placed = placedViews();
    // Comparing placements catches a view that was moved, hidden, clipped or restacked without a
    // call to invalidate().
    const bool full = m_fullRedraw || placed != m_lastPlaced;
    // Cleared before drawing, so an invalidate() made during this paint still counts for the next
    // one.
    m_fullRedraw = false;
    m_lastPlaced = placed;
    QRegion dirty;
    if (full) {
        dirty = rect();
        ++m_fullRedraws;
    } else {
        for (const Placed& p : placed)
            if (p.view->needsRedraw()) dirty += p.clip;
    }
    setDrawnRegion(dirty);
    if (dirty.isEmpty()) return;
    // Many small pieces cost more than their box.
    if (dirty.rectCount() > 16) dirty = dirty.boundingRect();
    glEnable(GL_SCISSOR_TEST);
    // An area is wiped to the backdrop first, so the placed views reaching into it are drawn again
    // even without a new frame. Otherwise the widened box above would erase their pictures.
    for (const QRect& area : dirty) {
        const QRect box = drawableRect(area);
        glScissor(box.x(), box.y(), box.width(), box.height());
        glClearColor(float(m_backdrop.redF()), float(m_backdrop.greenF()), float(m_backdrop.blueF()), 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        for (const Placed& p : placed) {
            const QRect part = area & p.clip;
            if (part.isEmpty()) continue;
            // The scissor holds just the visible part while drawInto gets the whole rectangle, so
            // a partly covered picture is cut off, not squeezed.
            const QRect scissor = drawableRect(part);
            glScissor(scissor.x(), scissor.y(), scissor.width(), scissor.height());
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            p.view->drawInto(m_programs, drawableRect(p.rect));
        }
    }
    glDisable(GL_SCISSOR_TEST);
    // Told after the last area, because one view may span several areas of the region.
    for (const Placed& p : placed) p.view->redrawn();
}

QImage QNVideoSurface::grabView(const VLShowVideoView* view) {
    const QImage whole = grabFramebuffer();
    if (whole.isNull() || !view) return QImage();
    QPoint origin(0, 0);
    for (const QWidget* w = view; w && w != parentWidget(); w = w->parentWidget()) origin += w->pos();
    const QRect rect = QRect(origin, view->size()).translated(-pos());
    const double ratio = devicePixelRatioF();
    // The grabbed image has its first row at the top, so y is not flipped here as it is in
    // drawableRect.
    const QRect pixels(int(std::lround(rect.x() * ratio)), int(std::lround(rect.y() * ratio)),
                       int(std::lround(rect.width() * ratio)), int(std::lround(rect.height() * ratio)));
    if (pixels == whole.rect()) return whole;
    return whole.copy(pixels);
}

void QNVideoSurface::drawNow() {
    paintNow();
    if (!makeCurrent()) return;
    glFinish();
    doneCurrent();
}

bool QNVideoSurface::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(QRect(QPoint(0, 0), parentWidget()->size()));
        invalidate();
    }
    return QNOpenGLWindowView::eventFilter(watched, event);
}
