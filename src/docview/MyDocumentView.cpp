/*
 * Keeps one scrolled page inside a fixed viewport and passes drawing requests on to the page view.
 * A draw request first makes sure that the page is the one laid out, then draws, so drawing
 * happens at the scale of the current layout. Frame changes, resizes and scroll requests end in
 * placeContent, which sets the scroll ranges, clamps the origin and moves the content widget. The
 * scroll origin is stored from the content's bottom left, while the bars count from its top, so
 * the two are converted in both directions. The flags m_applyingFrame and m_placing tell the
 * view's own changes from outside ones.
 */
#include "docview/MyDocumentView.h"

#include "docview/MyAnnoDrawingView.h"
#include "docview/MyPageDrawingView.h"
#include "document/VLDocManager.h"
#include "document/VLDocPage.h"
#include "platform/Clock.h"
#include "platform/Geometry.h"
#include "platform/Log.h"
#include "platform/QNCheckFloat.h"
#include "ui/QNScrollStep.h"
#include "ui/QNViewGeometry.h"

#include <QCursor>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

// ---- MyContentView ---------------------------------------------------------------------

MyContentView::MyContentView(const QRectF& frame, QWidget* parent) : QNFrameWidget(frame, parent) {}

MyContentView::~MyContentView() { m_sizeDelegate = nullptr; }

// The owner's hook runs after the base class has taken the frame, because placeContent reads the
// new frame size and then positions the widget at its scroll offset. It does so with setGeometry,
// not setFrame, so the stored frame keeps its fractions.
void MyContentView::setFrame(const QRectF& frame) {
    if (QNCheckFloat::errorRect(frame)) return;
    QNFrameWidget::setFrame(frame);
    if (placed) placed();
}

void MyContentView::setFrameSize(const QSizeF& size) {
    if (!QNCheckFloat::errorSize(size)) {
        QNFrameWidget::setFrameSize(size);
        if (placed) placed();
        return;
    }
    // Reached just for a rejected size; an accepted one has left at the return above.
    layoutAllSubviews();
}

void MyContentView::setFrameOrigin(const QPointF& origin) {
    if (QNCheckFloat::errorPoint(origin)) return;
    QNFrameWidget::setFrameOrigin(origin);
    if (placed) placed();
}

void MyContentView::setBounds(const QRectF& bounds) {
    if (QNCheckFloat::errorRect(bounds)) return;
    QNFrameWidget::setBounds(bounds);
}

void MyContentView::setBoundsSize(const QSizeF& size) {
    if (QNCheckFloat::errorSize(size)) return;
    QNFrameWidget::setBoundsSize(size);
}

void MyContentView::setBoundsOrigin(const QPointF& origin) {
    if (QNCheckFloat::errorPoint(origin)) return;
    QNFrameWidget::setBoundsOrigin(origin);
}

void MyContentView::setBoundsRotation(double angle) {
    // No view of ours is drawn rotated; a valid angle changes nothing either.
    (void)QNCheckFloat::errorFloat(angle);
}

void MyContentView::layoutAllSubviews() {
    // With MyDocumentView as the delegate this changes nothing, as its override is empty.
    if (m_sizeDelegate) m_sizeDelegate->contentViewLayoutAllSubviews(this, bounds());
}

void MyContentView::reapplyFrame() {
    QNFrameWidget::reapplyFrame();
    if (placed) placed();
}

// ---- MyDocumentView ----------------------------------------------------------------------

MyDocumentView::MyDocumentView(const QRectF& frame, QWidget* parent) : QAbstractScrollArea(parent) {
    m_lastScale = 1.0;
    m_beforeScale = 1.0;
    m_broderSpace = 10.0;
    m_frameRect = frame;
    setFrameShape(QFrame::NoFrame);
    // The viewport is the whole view; the visible scroll bars lie over its edges.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette grey = viewport()->palette();
    grey.setColor(QPalette::Window, QColor(220, 220, 220));
    grey.setColor(QPalette::Base, QColor(220, 220, 220));  // the scroll area's viewport role
    viewport()->setPalette(grey);
    viewport()->setAutoFillBackground(true);
    m_horizontalBar = new QScrollBar(Qt::Horizontal, this);
    m_verticalBar = new QScrollBar(Qt::Vertical, this);
    // The inner bars are hidden by policy but still drive scrollContentsBy; the overlaid pair is
    // what the user drags. The two-way connection does not loop, because QScrollBar emits
    // valueChanged just when the value really changes. Both bars must exist before the view is
    // resized, since resizeEvent leads to placeScrollBars, which uses them unchecked.
    for (auto [mine, inner] : {std::pair{m_horizontalBar, horizontalScrollBar()}, std::pair{m_verticalBar, verticalScrollBar()}}) {
        mine->hide();
        connect(mine, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
        connect(inner, &QScrollBar::valueChanged, mine, &QScrollBar::setValue);
    }
    if (!QNCheckFloat::errorRect(frame)) applyFrame();

    m_pageContentView = new MyContentView(QRectF(0, 0, width(), height()), viewport());
    m_pageContentView->setSizeDelegate(this);
    m_pageContentView->placed = [this] { placeContent(); };
    setupDrawingView();
    installNotification();
    resetContentViewBySavedScaleMode(true);
    // Registered last, so that whatever the manager draws finds the content view and the page view
    // in place.
    VLDocManager::shareDocumentManager()->setDocumentView(this);
}

MyDocumentView::~MyDocumentView() {
    VLDocManager* manager = VLDocManager::shareDocumentManager();
    // Another view may have registered itself since; in that case its registration is left alone.
    if (manager->documentView() == this) manager->setDocumentView(nullptr);
    uninstallNotification();
    cleanDrawingView();
    m_lastScale = 1.0;
    m_beforeScale = 1.0;
    // The content view is a child of the viewport and is deleted by the base class after this body
    // has run, so it must not keep a delegate pointer to this object.
    if (m_pageContentView) m_pageContentView->setSizeDelegate(nullptr);
}

// ---- Manager entry points ---------------------------------------------------------------

void MyDocumentView::drawPage(const std::shared_ptr<VLDocPage>& page, bool reset) {
    checkDrawingViewPage(page);
    if (m_pageDrawingView) m_pageDrawingView->drawPage(page, reset);
}

void MyDocumentView::drawPageStep(const std::shared_ptr<VLDocPage>& page, int32_t step) {
    checkDrawingViewPage(page);
    if (m_pageDrawingView) m_pageDrawingView->drawPage(page, step);
}

void MyDocumentView::drawAnno(const std::shared_ptr<VLAnnoBase>& anno, const std::shared_ptr<VLDocPage>& page) {
    if (!m_pageDrawingView) return;
    // The shown page's size came with its data since its layout: the new
    // layout redraws every record of the page, this one among them, at the
    // scale of the page's real size.
    if (relayoutForPageSize(page)) {
        if (MyAnnoDrawingView* overlay = annoDrawingView()) {
            overlay->setDocPage(page);
            overlay->resetDrawDocPageAnnotions();
        }
        return;
    }
    m_pageDrawingView->drawAnno(anno, page);
}

void MyDocumentView::goToAnimationStep(int32_t step) {
    if (m_pageDrawingView) m_pageDrawingView->goToAnimationStep(step);
}

void MyDocumentView::clearLastPageAndAnno() {
    if (m_pageDrawingView) m_pageDrawingView->clearLastPageAndAnno();
    resetContentViewByScale();
}

void MyDocumentView::setMemoryWarning(bool warning) {
    m_memoryWarning = warning;
    if (m_pageDrawingView) m_pageDrawingView->setMemoryWarning(warning);
}

std::shared_ptr<VLDocPage> MyDocumentView::page() const {
    return m_pageDrawingView ? m_pageDrawingView->docPage() : nullptr;
}

// ---- Page view -------------------------------------------------------------------------------

void MyDocumentView::checkDrawingViewPage(const std::shared_ptr<VLDocPage>& page) {
    if (!m_pageDrawingView) return;
    // Compares object identity, not content. The same page can still have gained a new size with
    // its data, hence the size check. Two null pointers also count as equal and end here, where
    // relayoutForPageSize refuses null.
    if (m_pageDrawingView->docPage() == page) {
        relayoutForPageSize(page);
        return;
    }
    m_pageDrawingView->setDocPage(page);
    resetContentViewBySavedScaleMode(false, true);
}

bool MyDocumentView::relayoutForPageSize(const std::shared_ptr<VLDocPage>& page) {
    if (!page || !m_pageDrawingView || m_pageDrawingView->docPage() != page) return false;
    const QSizeF size(double(page->pageWidth()), double(page->pageHeight()));
    // Written as !(x > 0) so that NaN is refused along with zero and negative sizes. QSizeF
    // compares fuzzily, so rounding noise does not cause a new layout.
    if (size == m_laidOutPageSize || !(size.width() > 0) || !(size.height() > 0)) return false;
    resetContentViewBySavedScaleMode(false);
    // Checked again after the layout: true means that the layout really recorded this size. With
    // 800 by 600 laid out and a page now 1024 by 768, the result is true once m_laidOutPageSize
    // reads 1024 by 768. On false, drawAnno draws the single annotation itself.
    return size == m_laidOutPageSize;
}

void MyDocumentView::setupDrawingView() {
    if (m_pageDrawingView || !m_pageContentView) return;
    m_pageDrawingView = new MyPageDrawingView(bounds(), m_pageContentView);
    m_pageDrawingView->show();
    m_pageDrawingView->clearLastPageAndAnno();
}

void MyDocumentView::cleanDrawingView() {
    if (!m_pageDrawingView) return;
    MyPageDrawingView* view = m_pageDrawingView;
    // Cleared before the teardown, so that a call coming back into this view meanwhile finds no
    // page view and does nothing.
    m_pageDrawingView = nullptr;
    view->clearLastPageAndAnno();
    delete view;
}

void MyDocumentView::resetContentViewByScale() { resetContentViewBySavedScaleMode(false); }

MyAnnoDrawingView* MyDocumentView::annoDrawingView() const {
    return m_pageDrawingView ? m_pageDrawingView->drawingView() : nullptr;
}

qint64 MyDocumentView::selectTag() const {
    const MyAnnoDrawingView* overlay = annoDrawingView();
    return overlay ? overlay->selectTag() : -1;
}

// ---- Geometry ------------------------------------------------------------------------------

void MyDocumentView::applyFrame() {
    const QRect placed = nk::ui::toPixelRect(nk::ui::qtRectForFrame(parentWidget(), m_frameRect));
    // Known before the widget hears of it: the resize event of our own
    // placement is told from one that comes from outside by this size.
    m_placedSize = placed.size();
    // On a visible widget setGeometry delivers the resize event before it returns. The flag makes
    // resizeEvent stop after placing the bars, leaving the layout to the caller.
    m_applyingFrame = true;
    setGeometry(placed);
    m_applyingFrame = false;
}

void MyDocumentView::setFrame(const QRectF& frame) {
    if (!nk::geometry::acceptFrame(frame)) return;
    // Must be compared before m_frameRect is overwritten. A pure move skips the layout and just
    // places the content again; setFrameSize, by contrast, lays out even for an unchanged size.
    const bool sized = frame.size() != m_frameRect.size();
    m_frameRect = frame;
    applyFrame();
    if (sized) resetContentViewBySavedScaleMode(false);
    placeContent();
}

void MyDocumentView::setFrameSize(const QSizeF& size) {
    if (QNCheckFloat::errorSize(size)) return;
    m_frameRect.setSize(size);
    applyFrame();
    resetContentViewBySavedScaleMode(false);
    placeContent();
}

void MyDocumentView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    placeScrollBars();
    // Our own placement lays out in setFrame, with the frame's fractions.
    if (m_applyingFrame) return;
    // A resize from outside (a layout, the window manager): the widget's
    // new size is the frame's. Either lays out without scrolling, leaving
    // the scroll position to the scroll bars.
    if (size() != m_placedSize) {
        // Skipped when the size is the one placed here, as when Qt holds back a hidden widget's
        // resize event until it is shown. The frame then keeps its fractions instead of taking
        // whole pixels.
        m_frameRect.setSize(QSizeF(size()));
        m_placedSize = size();
    }
    resetContentViewBySavedScaleMode(false);
    placeContent();
}

void MyDocumentView::viewWillStartLiveResize() {
    resetContentViewByScale();
    viewport()->update();
}

void MyDocumentView::viewDidEndLiveResize() {
    nk::Clock::current().after(kLiveResizeLayoutDelayMs, this, [this] { resetContentViewByScale(); });
}

void MyDocumentView::scrollPoint(QPointF point) {
    if (!m_pageContentView || QNCheckFloat::errorPoint(point)) return;
    // Stored as given; placeContent rounds it, clamps it to the scroll range and writes the result
    // back.
    m_visibleOrigin = point;
    placeContent();
    nk::log::write(QStringLiteral("scrollPoint: {%1, %2}").arg(point.x()).arg(point.y()));
}

bool MyDocumentView::scrollRectToVisible(const QRectF& rect) {
    nk::log::write(QStringLiteral("scrollRectToVisible: %1").arg(nk::geometry::stringFromRect(rect)));
    if (!m_pageContentView || QNCheckFloat::errorRect(rect)) return false;
    const QPointF origin = visibleOrigin();
    const QSizeF view = layoutBounds().size();
    // Moves by the least distance that brings the rectangle in. With the origin at x 100 and a
    // view 400 wide, a rectangle from 450 to 600 passes the right edge at 500, so the target is
    // 600 - 400 = 200. A true result means a scroll was requested; clamping may still shorten it.
    QPointF target = origin;
    if (rect.left() < origin.x()) target.setX(rect.left());
    else if (rect.right() > origin.x() + view.width()) target.setX(rect.right() - view.width());
    // In unflipped content QRectF's top() is the smaller y, so this is the rectangle's lower edge
    // on screen.
    if (rect.top() < origin.y()) target.setY(rect.top());
    else if (rect.bottom() > origin.y() + view.height()) target.setY(rect.bottom() - view.height());
    if (target == origin) return false;
    scrollPoint(target);
    return true;
}

void MyDocumentView::scrollContentsBy(int, int) {
    // placeContent sets the bars one after the other. Without this guard the first change would
    // rebuild the origin from the new horizontal and the old vertical value.
    if (m_placing || !m_pageContentView) return;
    // Scrolled by the bars or the wheel: the origin follows them.
    const double contentHeight = m_pageContentView->frame().height();
    // With content 1000 high, a view of 400 and the bar at 150 from the top, the origin's y is
    // 1000 - 400 - 150 = 450.
    m_visibleOrigin =
        QPointF(horizontalScrollBar()->value(), contentHeight - layoutBounds().height() - verticalScrollBar()->value());
    placeContent();
}

void MyDocumentView::updateScrollRanges() {
    if (!m_pageContentView) return;
    // The content measured against the bounds it was laid out in, fractions
    // and all: a content as wide as the view needs no scrolling, whatever
    // whole pixels the widget took.
    const QSizeF content = m_pageContentView->frame().size();
    const QSizeF view = layoutBounds().size();
    // Rounds up so that the last fraction of a pixel can be reached: an excess of 40.3 gives 41.
    // The small tolerance keeps floating-point noise from turning an exact fit into a range of 1,
    // and smaller content gives 0.
    auto beyond = [](double content, double view) { return std::max(0, int(std::ceil(content - view - 1e-9))); };
    const int horizontal = beyond(content.width(), view.width());
    const int vertical = beyond(content.height(), view.height());
    horizontalScrollBar()->setRange(0, horizontal);
    horizontalScrollBar()->setPageStep(width());
    verticalScrollBar()->setRange(0, vertical);
    verticalScrollBar()->setPageStep(height());
    // The same ranges as the inner bars, because values pass between the pairs unconverted and a
    // narrower range would clamp them.
    m_horizontalBar->setRange(0, horizontal);
    m_horizontalBar->setPageStep(width());
    m_verticalBar->setRange(0, vertical);
    m_verticalBar->setPageStep(height());
    // A wheel notch moves a share of the view, whatever the page's zoom.
    for (QScrollBar* bar : {horizontalScrollBar(), m_horizontalBar}) bar->setSingleStep(nk::ui::scrollLineStep(width()));
    for (QScrollBar* bar : {verticalScrollBar(), m_verticalBar}) bar->setSingleStep(nk::ui::scrollLineStep(height()));
    m_horizontalBar->setVisible(horizontal > 0);
    m_verticalBar->setVisible(vertical > 0);
    placeScrollBars();
}

void MyDocumentView::placeScrollBars() {
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // isVisibleTo gives the right answer even while the view itself is not shown yet. With both
    // bars out, each gives up the shared corner: at 600 by 400 and an extent of 16, the horizontal
    // one is 584 wide and the vertical one 384 high.
    const bool both = m_horizontalBar->isVisibleTo(this) && m_verticalBar->isVisibleTo(this);
    m_horizontalBar->setGeometry(0, height() - extent, width() - (both ? extent : 0), extent);
    m_verticalBar->setGeometry(width() - extent, 0, extent, height() - (both ? extent : 0));
    m_horizontalBar->raise();
    m_verticalBar->raise();
}

void MyDocumentView::placeContent() {
    if (!m_pageContentView) return;
    updateScrollRanges();
    const QSizeF content = m_pageContentView->frame().size();
    // The origin is kept from the bottom left, as the content is unflipped:
    // a size change keeps what lies at the visible area's bottom left.
    const double x = std::clamp(std::round(m_visibleOrigin.x()), 0.0, double(horizontalScrollBar()->maximum()));
    const double viewHeight = layoutBounds().height();
    // Turns the bottom-left origin into the bar's distance from the top: content 1000, view 400
    // and origin 450 give 150, within 0 to 600.
    const double fromTop = std::clamp(std::round(content.height() - viewHeight - m_visibleOrigin.y()), 0.0,
                                      double(verticalScrollBar()->maximum()));
    m_placing = true;
    horizontalScrollBar()->setValue(int(x));
    verticalScrollBar()->setValue(int(fromTop));
    m_placing = false;
    // Written back from the rounded, clamped values, so the stored origin matches what is shown.
    // With content 1000.4 high, a view of 400 and a requested y of 0, the bar takes 600 and the
    // origin becomes 0.4.
    m_visibleOrigin = QPointF(x, content.height() - viewHeight - fromTop);
    m_pageContentView->setGeometry(-horizontalScrollBar()->value(), -verticalScrollBar()->value(),
                                   qRound(content.width()), qRound(content.height()));
}

// ---- Mouse tracking ---------------------------------------------------------------------------

void MyDocumentView::changeAnnotionStatusSelectTag() {
    // Dropped first, so that a tag outside the listed ones, including the -1 for no overlay,
    // leaves no area. The rectangle is a snapshot: after a resize it stays as it was until this is
    // called again.
    m_trackingArea.reset();
    switch (selectTag()) {
    case 1: case 2: case 3: case 4: case 5: case 7: m_trackingArea = bounds(); break;
    default: break;
    }
}

bool MyDocumentView::hitMouseInView() const {
    if (!window() || isHidden() || !isVisible()) return false;
    return visibleRegion().contains(mapFromGlobal(QCursor::pos()));
}
