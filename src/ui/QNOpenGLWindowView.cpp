#include "ui/QNOpenGLWindowView.h"

#include "platform/Log.h"
#include "ui/GLQuadProgram.h"

#include <QBackingStore>
#include <QEvent>
#include <QGraphicsEffect>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QPaintEngine>
#include <QPainter>
#include <QWindow>
#include <cmath>

namespace {

// Nested renders of widgets into overlays (a widget inside another's).
int g_renderingOverlay = 0;

struct RenderingOverlay {
    RenderingOverlay() { ++g_renderingOverlay; }
    ~RenderingOverlay() { --g_renderingOverlay; }
    RenderingOverlay(const RenderingOverlay&) = delete;
    RenderingOverlay& operator=(const RenderingOverlay&) = delete;
};

}  // namespace

// The window on the screen: it asks the view for a frame when exposed and
// on its update requests.
class QNOpenGLWindowView::Window : public QWindow {
public:
    explicit Window(QNOpenGLWindowView* view) : m_view(view) {
        setSurfaceType(QWindow::OpenGLSurface);
        setFlag(Qt::WindowTransparentForInput);
    }

protected:
    void exposeEvent(QExposeEvent*) override {
        if (!isExposed()) return;
        m_view->m_exposePending = true;
        m_view->frame();
    }
    bool event(QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest) {
            m_view->frame();
            return true;
        }
        return QWindow::event(event);
    }

private:
    QNOpenGLWindowView* m_view;
};

// Stands in for a widget's paint to the window's backing store (hidden by
// the view's window there): the widget paints into the view's overlay
// instead. Anywhere else (a grab, a render) it paints as it would.
class QNOpenGLWindowView::Effect : public QGraphicsEffect {
public:
    Effect(QNOpenGLWindowView* view, QWidget* widget) : QGraphicsEffect(widget), m_view(view), m_widget(widget) {}

protected:
    void draw(QPainter* painter) override {
        if (!m_view || !m_widget || !m_view->hasWindow() || m_widget->window() != m_view->window() ||
            !paintsToBackingStore(painter, m_widget)) {
            drawSource(painter);
            return;
        }
        // The part being painted: the engine's clip, in the device's pixels.
        QRegion region = painter->paintEngine()->systemClip();
        const QTransform transform = painter->deviceTransform();
        if (!region.isEmpty() && transform.type() <= QTransform::TxTranslate)
            region.translate(-int(std::lround(transform.dx())), -int(std::lround(transform.dy())));
        else
            region = m_widget->rect();
        region &= m_widget->rect();
        // A widget reaching out of the view paints there as ever.
        if (!m_view->liesWithin(m_widget)) drawSource(painter);
        m_view->paintOverlaid(m_widget, region);
    }

private:
    QPointer<QNOpenGLWindowView> m_view;
    QPointer<QWidget> m_widget;
};

QNOpenGLWindowView::QNOpenGLWindowView(QWidget* parent) : QWidget(parent) {}

QNOpenGLWindowView::~QNOpenGLWindowView() { releaseAll(); }

bool QNOpenGLWindowView::isRenderingOverlay() { return g_renderingOverlay > 0; }

bool QNOpenGLWindowView::paintsToBackingStore(QPainter* painter, const QWidget* widget) {
    QBackingStore* store = widget->backingStore();
    QPaintEngine* engine = painter->paintEngine();
    return store && engine && engine->paintDevice() == store->paintDevice();
}

bool QNOpenGLWindowView::isOverlaid(const QWidget* widget) const {
    for (const Overlaid& entry : m_overlaid)
        if (entry.widget == widget) return true;
    return false;
}

void QNOpenGLWindowView::requestRender() {
    m_picturePending = true;
    if (!m_window && (!isVisible() || !hasSomethingToDraw() || !ensureWindow())) return;
    scheduleFrame();
}

void QNOpenGLWindowView::paintNow() {
    if (!makeCurrent()) return;
    if (prepareFramebuffer()) runPaintGL();
    doneCurrent();
    scheduleFrame();
}

QImage QNOpenGLWindowView::grabFramebuffer() {
    if (!makeCurrent()) return QImage();
    QImage image;
    if (prepareFramebuffer()) {
        runPaintGL();
        image = m_framebuffer->toImage();
        image.setDevicePixelRatio(devicePixelRatioF());
    }
    doneCurrent();
    scheduleFrame();
    return image;
}

bool QNOpenGLWindowView::makeCurrent() {
    if (!ensureContext()) return false;
    QSurface* surface = m_window && m_window->handle() ? static_cast<QSurface*>(m_window) : m_offscreen.get();
    return m_context->makeCurrent(surface);
}

void QNOpenGLWindowView::doneCurrent() {
    if (m_context) m_context->doneCurrent();
}

void QNOpenGLWindowView::setDrawnRegion(const QRegion& region) {
    if (!m_inPaintGL) return;
    m_drawn = region;
    m_drawnReported = true;
}

bool QNOpenGLWindowView::ensureContext() {
    if (m_context) return true;
    if (m_contextFailed) return false;
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(m_format);
    if (!context->create()) {
        m_contextFailed = true;
        nk::log::write(QStringLiteral("[gl] %1: no OpenGL context").arg(QString::fromLatin1(metaObject()->className())));
        return false;
    }
    m_offscreen = std::make_unique<QOffscreenSurface>();
    m_offscreen->setFormat(context->format());
    m_offscreen->create();
    m_context = std::move(context);
    return true;
}

bool QNOpenGLWindowView::ensureWindow() {
    if (m_window) return true;
    if (!ensureContext()) return false;
    m_window = new Window(this);
    m_window->setFormat(m_context->format());
    // Inside a scroll area the container makes itself a native widget, a
    // child X window of its own over the view; its ancestors stay what they
    // are (native ones would hide every widget above them that is not
    // theirs). The X server hands a press to the deepest window under the
    // pointer that takes input, and Qt passes it from there only up that
    // window's widget's ancestors, never to the widgets stacked above the
    // view: so the container's window takes no input either (an empty
    // input shape, as the view's own window has), and the pointer reaches
    // the window below, where Qt finds the widget under it.
    m_container = QWidget::createWindowContainer(m_window, this, Qt::WindowTransparentForInput);
    m_container->setAttribute(Qt::WA_DontCreateNativeAncestors);
    m_container->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_container->setFocusPolicy(Qt::NoFocus);
    m_shown = QRect();
    placeContainer();
    m_overlayStale = true;
    m_overlayDirty = rect();
    return true;
}

void QNOpenGLWindowView::placeContainer() {
    if (!m_container) return;
    const QRect shown = visibleRectOf(this);
    if (shown != m_shown || m_container->isVisible() != !shown.isEmpty()) {
        m_shown = shown;
        if (shown.isEmpty()) {
            m_container->hide();
            return;
        }
        m_container->setGeometry(shown);
        m_container->show();
        m_exposePending = true;
        scheduleFrame();
    }
    // A native container's window is placed in its native parent (the top
    // level) when the container itself is placed or shown, not when a widget
    // between them moves (the page recentred in its scroll area, the area
    // laid over the whole window): it is placed again where the container
    // lies now, or it stays behind, outside the view.
    QWindow* handle = m_container->windowHandle();
    QWidget* nativeParent = m_container->nativeParentWidget();
    if (!handle || !nativeParent || !m_container->isVisible()) return;
    const QRect placed(m_container->mapTo(nativeParent, QPoint(0, 0)), m_container->size());
    if (handle->geometry() != placed) handle->setGeometry(placed);
}

void QNOpenGLWindowView::dropOverlay() {
    for (Overlaid& entry : m_overlaid)
        if (entry.widget && entry.effect && entry.widget->graphicsEffect() == entry.effect)
            entry.widget->setGraphicsEffect(nullptr);
    m_overlaid.clear();
    for (const QPointer<QWidget>& watched : m_watched)
        if (watched) watched->removeEventFilter(this);
    m_watched.clear();
    m_overlayDirty = rect();
}

void QNOpenGLWindowView::releaseAll() {
    dropOverlay();
    if (m_context && makeCurrent()) {
        m_overlayProgram.reset();
        if (m_overlayTexture) m_context->functions()->glDeleteTextures(1, &m_overlayTexture);
        m_framebuffer.reset();
        doneCurrent();
    }
    m_overlayProgram.reset();
    m_overlayProgramFailed = false;
    m_overlayTexture = 0;
    m_overlayImage = QImage();
    m_overlayInk = QRegion();
    m_framebuffer.reset();
    delete m_container;  // and the window it holds
    m_container = nullptr;
    m_window = nullptr;
    m_context.reset();
    m_offscreen.reset();
    m_initialized = false;
}

void QNOpenGLWindowView::scheduleFrame() {
    if (!m_window || m_frameRequested || !isVisible()) return;
    m_frameRequested = true;
    m_window->requestUpdate();
}

QSize QNOpenGLWindowView::drawableSize() const {
    const qreal ratio = devicePixelRatioF();
    return QSize(int(std::lround(width() * ratio)), int(std::lround(height() * ratio)));
}

QRect QNOpenGLWindowView::toDrawable(const QRect& rect) const {
    const qreal ratio = devicePixelRatioF();
    const int x0 = int(std::lround(rect.x() * ratio));
    const int y0 = int(std::lround(rect.y() * ratio));
    const int x1 = int(std::lround((rect.x() + rect.width()) * ratio));
    const int y1 = int(std::lround((rect.y() + rect.height()) * ratio));
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

bool QNOpenGLWindowView::prepareFramebuffer() {
    const QSize pixels = drawableSize();
    if (pixels.isEmpty()) return false;
    if (m_framebuffer && m_framebuffer->size() == pixels) return true;
    QOpenGLFramebufferObjectFormat format;
    format.setInternalTextureFormat(GL_RGBA8);
    if (m_format.depthBufferSize() > 0 || m_format.stencilBufferSize() > 0)
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    m_framebuffer = std::make_unique<QOpenGLFramebufferObject>(pixels, format);
    m_framebuffer->bind();
    QOpenGLFunctions* gl = m_context->functions();
    gl->glViewport(0, 0, pixels.width(), pixels.height());
    gl->glClearColor(0, 0, 0, 0);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    if (!m_initialized) {
        m_initialized = true;
        initializeGL();
    }
    resizeGL(pixels.width(), pixels.height());
    // A new size draws everything again.
    m_picturePending = true;
    m_exposePending = true;
    m_overlayDirty = rect();
    return true;
}

void QNOpenGLWindowView::runPaintGL() {
    QOpenGLFunctions* gl = m_context->functions();
    m_framebuffer->bind();
    const QSize pixels = m_framebuffer->size();
    gl->glViewport(0, 0, pixels.width(), pixels.height());
    // A request from inside paintGL stands for the next frame.
    m_picturePending = false;
    m_inPaintGL = true;
    m_drawnReported = false;
    m_drawn = QRegion();
    paintGL();
    m_inPaintGL = false;
    if (!m_drawnReported) m_drawn = rect();
    m_everPainted = true;
    m_pictureChanged = m_pictureChanged || !m_drawn.isEmpty();
    gl->glDisable(GL_SCISSOR_TEST);
    gl->glDisable(GL_BLEND);
    gl->glDisable(GL_DEPTH_TEST);
    gl->glDisable(GL_STENCIL_TEST);
}

void QNOpenGLWindowView::frame() {
    m_frameRequested = false;
    if (!m_window || !m_window->isExposed() || !isVisible()) return;
    if (!m_context->makeCurrent(m_window) || !prepareFramebuffer()) return;
    const bool picture = m_picturePending;
    if (picture) runPaintGL();
    if (m_overlayStale) rebuildOverlay();
    const bool overlayChanged = composeOverlay();
    if (!m_pictureChanged && !overlayChanged && !m_exposePending) return;
    m_pictureChanged = false;
    m_exposePending = false;

    QOpenGLFunctions* gl = m_context->functions();
    const QSize pixels = m_framebuffer->size();
    // The window shows the part `m_shown` of the framebuffer (y up in GL).
    const QRect shown = toDrawable(m_shown) & QRect(QPoint(0, 0), pixels);
    if (shown.isEmpty()) return;
    const QRect target(QPoint(0, 0), shown.size());
    gl->glBindFramebuffer(GL_FRAMEBUFFER, m_context->defaultFramebufferObject());
    gl->glViewport(0, 0, target.width(), target.height());
    QOpenGLFramebufferObject::blitFramebuffer(
        nullptr, target, m_framebuffer.get(),
        QRect(shown.x(), pixels.height() - (shown.y() + shown.height()), shown.width(), shown.height()),
        GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (m_overlayTexture && !m_overlayInk.isEmpty()) blendOverlay(shown);
    m_context->swapBuffers(m_window);
    ++m_frames;
    if (!picture) ++m_overlayOnlyFrames;
}

bool QNOpenGLWindowView::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        if (m_picturePending || !m_everPainted) requestRender();
        m_exposePending = true;
        markOverlayStale();
        break;
    case QEvent::Resize:
        placeContainer();
        markOverlayStale();
        break;
    case QEvent::ParentChange:
        // Another place, maybe another window: the widgets above are found anew.
        dropOverlay();
        markOverlayStale();
        break;
    case QEvent::Move:
        placeContainer();
        markOverlayStale();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void QNOpenGLWindowView::paintEvent(QPaintEvent*) {
    // On the screen the window shows the picture; in an overlay, nothing
    // lies under the widgets above.
    if (isRenderingOverlay() || !m_initialized) return;
    QPainter painter(this);
    if (paintsToBackingStore(&painter, this)) return;
    const QImage picture = grabFramebuffer();
    if (!picture.isNull()) painter.drawImage(rect(), picture);
}

// ---- the widgets above ----

void QNOpenGLWindowView::watch(QWidget* widget) {
    for (const QPointer<QWidget>& watched : m_watched)
        if (watched == widget) return;
    widget->installEventFilter(this);
    m_watched << widget;
}

void QNOpenGLWindowView::markOverlayStale() {
    m_overlayStale = true;
    scheduleFrame();
}

QPoint QNOpenGLWindowView::originOf(const QWidget* widget) const {
    const QWidget* top = window();
    return widget->mapTo(top, QPoint(0, 0)) - mapTo(top, QPoint(0, 0));
}

QRect QNOpenGLWindowView::visibleRectOf(const QWidget* widget, bool clippedToView) const {
    QRect visible(originOf(widget), widget->size());
    const QWidget* top = window();
    for (const QWidget* w = widget->parentWidget(); w && w != top; w = w->parentWidget())
        visible &= QRect(originOf(w), w->size());
    return clippedToView ? visible & rect() : visible;
}

QNOpenGLWindowView::Overlaid* QNOpenGLWindowView::overlaidFor(const QWidget* widget) {
    for (Overlaid& entry : m_overlaid)
        if (entry.widget == widget) return &entry;
    return nullptr;
}

void QNOpenGLWindowView::rebuildOverlay() {
    m_overlayStale = false;
    std::vector<Overlaid> next;
    // From the view's parent up to the window, the siblings stacked above
    // the view or its ancestor at each level, lower levels first.
    const QWidget* child = this;
    for (QWidget* level = parentWidget(); level; child = level, level = level->parentWidget()) {
        watch(level);
        const QObjectList& kids = level->children();
        const qsizetype at = kids.indexOf(const_cast<QWidget*>(child));
        for (qsizetype i = 0; i < kids.size(); ++i) {
            if (!kids.at(i)->isWidgetType()) continue;
            auto* widget = static_cast<QWidget*>(kids.at(i));
            if (widget == child || widget->isWindow()) continue;
            watch(widget);
            if (i < at || !widget->isVisible()) continue;
            const QRect visible = visibleRectOf(widget);
            if (visible.isEmpty()) continue;
            Overlaid entry;
            if (Overlaid* old = overlaidFor(widget)) {
                entry = std::move(*old);
                old->widget = nullptr;
                old->effect = nullptr;
            }
            entry.widget = widget;
            entry.visible = visible;
            next.push_back(std::move(entry));
        }
        if (level->isWindow()) break;
    }
    for (Overlaid& gone : m_overlaid)
        if (gone.widget && gone.effect && gone.widget->graphicsEffect() == gone.effect)
            gone.widget->setGraphicsEffect(nullptr);
    m_overlaid = std::move(next);
    for (Overlaid& entry : m_overlaid) {
        QGraphicsEffect* current = entry.widget->graphicsEffect();
        if (entry.effect && current == entry.effect) continue;
        entry.effect = nullptr;
        // Rendered whole once: what it painted before is in the backing
        // store only, and an update of the widget alone may not reach its
        // children again.
        entry.renderAgain = true;
        if (!current) {
            entry.effect = new Effect(this, entry.widget);
            entry.widget->setGraphicsEffect(entry.effect);
        }
    }
    m_overlayDirty = rect();
}

bool QNOpenGLWindowView::liesWithin(const QWidget* widget) const {
    const QRect whole = visibleRectOf(widget, false);
    return rect().contains(whole);
}

void QNOpenGLWindowView::paintOverlaid(QWidget* widget, const QRegion& region) {
    Overlaid* entry = overlaidFor(widget);
    if (!entry || widget->window() != window()) return;
    // Only what lies over the view.
    renderOverlaid(*entry, region & entry->visible.translated(-originOf(widget)));
}

void QNOpenGLWindowView::renderOverlaid(Overlaid& entry, const QRegion& region) {
    QWidget* widget = entry.widget;
    if (!widget || region.isEmpty()) return;
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(int(std::lround(widget->width() * ratio)), int(std::lround(widget->height() * ratio)));
    if (pixels.isEmpty()) return;
    QRegion part = region;
    if (entry.image.size() != pixels) {
        entry.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        entry.image.setDevicePixelRatio(ratio);
        part = widget->rect();
    }
    {
        QPainter clear(&entry.image);
        clear.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : part) clear.fillRect(r, Qt::transparent);
    }
    {
        RenderingOverlay rendering;
        widget->render(&entry.image, part.boundingRect().topLeft(), part, QWidget::DrawChildren);
    }
    m_overlayDirty += part.translated(originOf(widget)) & entry.visible;
    scheduleFrame();
}

bool QNOpenGLWindowView::composeOverlay() {
    for (Overlaid& entry : m_overlaid)
        if (entry.renderAgain && entry.widget && entry.widget->window() == window()) {
            entry.renderAgain = false;
            renderOverlaid(entry, entry.visible.translated(-originOf(entry.widget)));
        }
    const QSize pixels = drawableSize();
    if (m_overlayImage.size() != pixels) {
        m_overlayImage = QImage(pixels, QImage::Format_RGBA8888_Premultiplied);
        m_overlayImage.setDevicePixelRatio(devicePixelRatioF());
        m_overlayImage.fill(Qt::transparent);
        m_overlayDirty = rect();
    }
    QRegion dirty = m_overlayDirty & rect();
    m_overlayDirty = QRegion();
    if (dirty.isEmpty()) return false;
    // Many small pieces cost more than their box.
    if (dirty.rectCount() > 16) dirty = dirty.boundingRect();
    {
        QPainter painter(&m_overlayImage);
        painter.setClipRegion(dirty);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(dirty.boundingRect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        for (const Overlaid& entry : m_overlaid) {
            if (!entry.widget || entry.image.isNull() || entry.widget->window() != window()) continue;
            painter.save();
            painter.setClipRect(entry.visible, Qt::IntersectClip);
            painter.drawImage(originOf(entry.widget), entry.image);
            painter.restore();
        }
    }
    const QRect area = toDrawable(dirty.boundingRect()) & QRect(QPoint(0, 0), pixels);
    markInk(area);
    uploadOverlay(area);
    return true;
}

void QNOpenGLWindowView::markInk(const QRect& area) {
    if (area.isEmpty()) return;
    const QRect image(QPoint(0, 0), m_overlayImage.size());
    // A premultiplied pixel that shows nothing is all zero.
    auto hasInk = [&](const QRect& cell) {
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(m_overlayImage.constScanLine(y));
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (line[x] != 0) return true;
        }
        return false;
    };
    // The whole cells the area touches are found again; each row's runs of
    // cells with ink join the region.
    const int col0 = area.left() / kInkCell, col1 = area.right() / kInkCell;
    const int row0 = area.top() / kInkCell, row1 = area.bottom() / kInkCell;
    auto cell = [&](int col, int row) { return QRect(col * kInkCell, row * kInkCell, kInkCell, kInkCell) & image; };
    m_overlayInk = (m_overlayInk - QRect(cell(col0, row0).topLeft(), cell(col1, row1).bottomRight())) & image;
    for (int row = row0; row <= row1; ++row)
        for (int col = col0; col <= col1;) {
            if (!hasInk(cell(col, row))) {
                ++col;
                continue;
            }
            const int first = col;
            while (col <= col1 && hasInk(cell(col, row))) ++col;
            m_overlayInk += QRect(cell(first, row).topLeft(), cell(col - 1, row).bottomRight());
        }
}

void QNOpenGLWindowView::blendOverlay(const QRect& shown) {
    if (!m_overlayProgram && !m_overlayProgramFailed) {
        m_overlayProgram = nk::ui::buildQuadProgram(R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform sampler2D overlay;
varying vec2 pos;
void main() {
    gl_FragColor = texture2D(overlay, pos);
}
)", QStringLiteral("OpenGL view's overlay"));
        m_overlayProgramFailed = !m_overlayProgram;
    }
    if (!m_overlayProgram) return;
    const QRegion ink = m_overlayInk & shown;
    if (ink.isEmpty()) return;
    // Two triangles a rectangle: the window's corners in clip space, the
    // overlay's in texture space (its first row at v 0).
    const float tw = float(m_overlayTextureSize.width()), th = float(m_overlayTextureSize.height());
    const float ww = float(shown.width()), wh = float(shown.height());
    std::vector<GLfloat> vertices, texels;
    vertices.reserve(size_t(ink.rectCount()) * 12);
    texels.reserve(size_t(ink.rectCount()) * 12);
    for (const QRect& r : ink) {
        const float x0 = float(r.left()), x1 = float(r.left() + r.width());
        const float y0 = float(r.top()), y1 = float(r.top() + r.height());
        const float cx0 = 2 * (x0 - float(shown.left())) / ww - 1, cx1 = 2 * (x1 - float(shown.left())) / ww - 1;
        const float cy0 = 1 - 2 * (y0 - float(shown.top())) / wh, cy1 = 1 - 2 * (y1 - float(shown.top())) / wh;
        const float u0 = x0 / tw, u1 = x1 / tw, v0 = y0 / th, v1 = y1 / th;
        vertices.insert(vertices.end(), {cx0, cy0, cx0, cy1, cx1, cy0, cx1, cy0, cx0, cy1, cx1, cy1});
        texels.insert(texels.end(), {u0, v0, u0, v1, u1, v0, u1, v0, u0, v1, u1, v1});
    }
    QOpenGLFunctions* gl = m_context->functions();
    gl->glViewport(0, 0, shown.width(), shown.height());
    gl->glDisable(GL_SCISSOR_TEST);
    gl->glEnable(GL_BLEND);
    gl->glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, m_overlayTexture);
    m_overlayProgram->bind();
    m_overlayProgram->setUniformValue("overlay", 0);
    m_overlayProgram->enableAttributeArray(nk::ui::kQuadVertexAttribute);
    m_overlayProgram->enableAttributeArray(nk::ui::kQuadTexelAttribute);
    m_overlayProgram->setAttributeArray(nk::ui::kQuadVertexAttribute, GL_FLOAT, vertices.data(), 2);
    m_overlayProgram->setAttributeArray(nk::ui::kQuadTexelAttribute, GL_FLOAT, texels.data(), 2);
    gl->glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size() / 2));
    m_overlayProgram->disableAttributeArray(nk::ui::kQuadVertexAttribute);
    m_overlayProgram->disableAttributeArray(nk::ui::kQuadTexelAttribute);
    m_overlayProgram->release();
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    gl->glDisable(GL_BLEND);
}

void QNOpenGLWindowView::uploadOverlay(const QRect& area) {
    QOpenGLFunctions* gl = m_context->functions();
    const QSize pixels = m_overlayImage.size();
    if (!m_overlayTexture || m_overlayTextureSize != pixels) {
        if (!m_overlayTexture) gl->glGenTextures(1, &m_overlayTexture);
        gl->glBindTexture(GL_TEXTURE_2D, m_overlayTexture);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixels.width(), pixels.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         m_overlayImage.constBits());
        m_overlayTextureSize = pixels;
        gl->glBindTexture(GL_TEXTURE_2D, 0);
        return;
    }
    if (area.isEmpty()) return;
    gl->glBindTexture(GL_TEXTURE_2D, m_overlayTexture);
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, int(m_overlayImage.bytesPerLine() / 4));
    gl->glTexSubImage2D(GL_TEXTURE_2D, 0, area.x(), area.y(), area.width(), area.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                        m_overlayImage.constScanLine(area.y()) + area.x() * 4);
    gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
}

bool QNOpenGLWindowView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Paint:
        // A widget with an effect of its own painted to the backing store:
        // its image is rendered again for the next frame.
        if (!isRenderingOverlay() && m_window && watched->isWidgetType())
            if (Overlaid* entry = overlaidFor(static_cast<QWidget*>(watched));
                entry && !entry->effect && static_cast<QWidget*>(watched)->window() == window()) {
                entry->renderAgain = true;
                markOverlayStale();
            }
        break;
    case QEvent::Resize:
        // A widget above that changed its size is rendered again whole.
        // Its image keeps the old size and its children's old places until
        // then, and the repaint Qt makes after a resize does not always
        // come through its effect: a layout that resizes widgets twice in a
        // row (video full screen as the window grows to the screen) left
        // the thumbnails' strip and name bars at their first size, at their
        // new places.
        if (m_window && watched->isWidgetType())
            if (Overlaid* entry = overlaidFor(static_cast<QWidget*>(watched))) entry->renderAgain = true;
        [[fallthrough]];
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
        // An ancestor's move or size changes what of the view shows.
        if (m_window && watched->isWidgetType() && static_cast<QWidget*>(watched)->isAncestorOf(this)) placeContainer();
        [[fallthrough]];
    case QEvent::ZOrderChange:
        if (m_window) markOverlayStale();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
