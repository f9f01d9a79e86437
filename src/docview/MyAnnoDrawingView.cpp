/*
 * Shows a page's annotations by keeping finished ones in an off-screen image and painting the
 * active tools over it. A tool is committed by making it m_currentTool and calling
 * updateDrawCacheImage, which draws it into the image and lets go of it. The full rebuild blanks
 * the image, forgets the stored tools and passes each annotation to drawWithAnno; the lighter one
 * redraws stored tools where it finds them.
 */
#include "docview/MyAnnoDrawingView.h"

#include "docview/DrawingTools.h"
#include "docview/VLAnnoPointView.h"
#include "document/VLAnnoBase.h"
#include "document/VLDocPage.h"
#include "document/VLHitAnnoDelegate.h"
#include "platform/DefaultModeTimer.h"
#include "ui/MyTextView.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

MyAnnoDrawingView::MyAnnoDrawingView(const QRectF& frame, QWidget* parent) : QNFrameWidget(frame, parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    m_cacheImage = QImage();
    newBlankCacheImage();
    m_hitDelegate = makeHitDelegate(this);
    installNotification();
}

MyAnnoDrawingView::~MyAnnoDrawingView() {
    uninstallNotification();
    m_cacheImage = QImage();
}

void MyAnnoDrawingView::setDocPage(const Page& page) {
    // changeDocPage runs even when the page is the same one.
    if (page != m_docPage) m_docPage = page;
    changeDocPage();
}

void MyAnnoDrawingView::viewDidEndLiveResize() {
    // The view is the timer's context, so the rebuild is dropped if the view dies first. Until it
    // runs, the old cache is shown stretched.
    nk::DefaultModeTimer::singleShot(kLiveResizeRebuildDelayMs, this, [this] { resetDrawDocPageAnnotions(); });
    update();
}

// ---- Repaint and cache ---------------------------------------------------------------

void MyAnnoDrawingView::drawRect(QPainter& painter, const QRectF&) {
    const QRectF b = bounds();
    if (isHidden() || b.isNull() || b.isEmpty()) return;
    // The overlay has no background of its own: Qt paints it over what lies
    // below (the page image, or the page view's background), which a clear
    // fill in copy mode would wipe from a grab of the window.
    if (!m_cacheImage.isNull()) {
        // A cache made before a size change shows stretched until the rebuild.
        drawImageUpright(painter, QRectF(0, 0, b.width(), b.height()), m_cacheImage);
    }
    // Tools go over the cached annotations, and the border is drawn last, above everything.
    if (m_currentTool) m_currentTool->draw(&painter);
    if (m_initiativeTool) m_initiativeTool->draw(&painter);
    painter.save();
    QPen border(QColor(208, 208, 208));
    border.setWidthF(2.0);
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(b, 1.0, 1.0);
    painter.restore();
}

void MyAnnoDrawingView::newBlankCacheImage() {
    const double width = std::max(0.0, bounds().width()), height = std::max(0.0, bounds().height());
    // A page shown very large (a big page at a high zoom) gets a cache of at
    // most kMaxCachePixels, drawn at a lower resolution and shown stretched,
    // rather than an image of gigabytes.
    m_cacheScale = 1.0;
    // The factor applies to both sides, hence the square root: an area four times the limit gives
    // 0.5, and so a quarter of the pixels.
    if (width * height > kMaxCachePixels) m_cacheScale = std::sqrt(kMaxCachePixels / (width * height));
    const QSize size(qRound(width * m_cacheScale), qRound(height * m_cacheScale));
    m_cacheImage = QImage(size, QImage::Format_ARGB32_Premultiplied);
    // An empty view or a failed allocation leaves a null image, which painting and committing both
    // skip.
    if (!m_cacheImage.isNull()) m_cacheImage.fill(Qt::transparent);
}

void MyAnnoDrawingView::resetDrawCacheImage() {
    m_cacheImage = QImage();
    // A tool still in progress is dropped here without being committed.
    m_currentTool.reset();
    newBlankCacheImage();
}

void MyAnnoDrawingView::updateDrawCacheImage() {
    if (m_currentTool && m_cacheImage.width() > 1 && m_cacheImage.height() > 1) {
        QPainter painter(&m_cacheImage);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The overlay's own coordinates: y up.
        painter.translate(0, m_cacheImage.height());
        painter.scale(1, -1);
        // Tools keep drawing in view points whatever the cache's resolution. With a cache 100 high
        // at factor 0.5, y = 30 lands on row 100 - 15 = 85.
        if (m_cacheScale != 1.0) painter.scale(m_cacheScale, m_cacheScale);
        m_currentTool->draw(&painter);
    }
    // Released even when the cache was too small to draw into.
    m_currentTool.reset();
}

// ---- Resets ------------------------------------------------------------------------------

void MyAnnoDrawingView::resetDrawDocPageAnnotions() {
    removePointerView();
    resetDrawCacheImage();
    // Cleared before the page check, so without a page no stored tool remains either.
    m_toolsMap.clear();
    if (!m_docPage) return;
    // A copy: drawing never changes the page, but the list is the page's.
    const auto annos = m_docPage->annos();
    for (const Anno& anno : annos) drawWithAnno(anno);
    update();
}

void MyAnnoDrawingView::resetDrawToolsAllAnnotation() {
    removePointerView();
    resetDrawCacheImage();
    if (!(m_cacheImage.width() > 1 && m_cacheImage.height() > 1)) return;
    if (!m_docPage) return;
    const auto annos = m_docPage->annos();
    // Follows the page's list order, so later annotations cover earlier ones.
    for (const Anno& anno : annos) {
        if (!anno) continue;
        // Points go straight to drawWithAnno, without a lookup in the tool map.
        if (anno->type() == VLAnnoBase::kTypePoint || anno->type() == VLAnnoBase::kTypePointEx) {
            drawWithAnno(anno);
            continue;
        }
        const Tool tool = m_toolsMap.value(VLDocPage::annotationKey(anno->annoID()));
        if (!tool) {
            drawWithAnno(anno);
            // A tool left current would be painted again over the cache by drawRect.
            m_currentTool.reset();
        } else {
            // The map keeps its entry, so the tool is there for the next redraw after the commit
            // releases m_currentTool.
            m_currentTool = tool;
            updateDrawCacheImage();
        }
    }
    update();
}

void MyAnnoDrawingView::resetDrawRemoveAllAnnotation() {
    removePointerView();
    removeFreePenView();
    m_toolsMap.clear();
    resetDrawCacheImage();
    update();
}

// ---- Child views -----------------------------------------------------------------------

QWidget* MyAnnoDrawingView::viewWithIdentifier(const QString& identifier) const {
    if (identifier.isEmpty()) return nullptr;
    // Looks at direct children alone and returns the first whose object name matches.
    for (QObject* child : children()) {
        auto* view = qobject_cast<QWidget*>(child);
        if (view && view->objectName() == identifier) return view;
    }
    return nullptr;
}

void MyAnnoDrawingView::removePointerView() {
    m_hasPointerImage = false;
    if (m_pointerView) {
        VLAnnoPointView* view = m_pointerView;
        // Cleared before the delete, so code reached during destruction finds null and not a dying
        // view.
        m_pointerView = nullptr;
        delete view;
    }
}

void MyAnnoDrawingView::removeFreePenView() {
    if (!m_docPage) return;
    // A tip view carries its annotation's map key as object name. Tips are found through the
    // page's map, so this must run while the map still lists their annotations.
    const auto map = m_docPage->annosMap();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!it.value()) continue;
        const qint64 type = it.value()->type();
        if (type != VLAnnoBase::kTypeFreePen && type != VLAnnoBase::kTypeFreePenEx) continue;
        if (QWidget* tip = viewWithIdentifier(it.key())) {
            delete tip;
        }
    }
}

// ---- Page entry points ----------------------------------------------------------------

void MyAnnoDrawingView::drawPage(const Page& page, int32_t) {
    setDocPage(page);
    removePointerView();
    if (page) {
        const auto annos = page->annos();
        // drawAnno sets the page again each time, so three annotations mean four changeDocPage
        // calls. Qt merges the repeated update() requests into one later paint.
        for (const Anno& anno : annos) drawAnno(anno, page);
    }
    update();
}

void MyAnnoDrawingView::drawAnno(const Anno& anno, const Page& page) {
    setDocPage(page);
    drawWithAnno(anno);
    update();
}

void MyAnnoDrawingView::drawSomeSpecialAnnos(const Anno& anno) {
    // Unlike drawAnno, this leaves the current page as it is.
    drawWithAnno(anno);
    update();
}
