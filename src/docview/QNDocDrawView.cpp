/*
 * Hosts one OpenGL page view that renders at a multiple of the container's size and is displayed
 * at the container's own size. Two sizes are therefore kept apart: the widget geometry, set by
 * placeHostedView, and the larger drawing size, set by changeDocScale. Page and animation requests
 * pass straight through to the hosted view, and each of them tolerates its absence.
 */
#include "docview/QNDocDrawView.h"

QNDocDrawView::QNDocDrawView(const QRectF& frame, QWidget* parent) : QNFrameWidget(frame, parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    installDocumentOpenGLView();
    m_scaleSubviews = 2.0;
    // This runs last because it needs both the hosted view and the factor.
    changeDocScale(bounds());
}

// The hosted view's first callback writes to a member of this object, so the view is deleted here,
// while the members still exist, instead of later by the QWidget base.
QNDocDrawView::~QNDocDrawView() { delete m_docOpenGLView; }

void QNDocDrawView::installDocumentOpenGLView() {
    auto* hosted = new VLOpenGLDocView(QRectF(QPointF(0, 0), bounds().size()), this);
    hosted->setHidden(true);
    hosted->setFFrame(bounds());
    hosted->setDocOpenFinishCallBack([this](int32_t id) { m_openCompleteId = id; });
    m_docOpenGLView = hosted;
    placeHostedView();
}

void QNDocDrawView::placeHostedView() {
    // The hosted view's setFrame only records a rectangle, so the real widget has to be positioned
    // through setGeometry.
    if (m_docOpenGLView) m_docOpenGLView->setGeometry(0, 0, width(), height());
}

void QNDocDrawView::setScaleSubviews(double factor) {
    m_scaleSubviews = factor;
    changeDocScale(bounds());
}

// QWidget::setHidden is not virtual, so a call through a QWidget pointer, or show() and hide(),
// bypasses this. The hosted view was hidden explicitly and would stay hidden if only the container
// were shown.
void QNDocDrawView::setHidden(bool hidden) {
    QWidget::setHidden(hidden);
    if (m_docOpenGLView) m_docOpenGLView->setHidden(hidden);
}

void QNDocDrawView::setFrameSize(const QSizeF& size) {
    QNFrameWidget::setFrameSize(size);
    placeHostedView();
    changeDocScale(bounds());
}

// A resize by Qt itself changes just the geometry here; the drawing size follows in setFrameSize.
void QNDocDrawView::resizeEvent(QResizeEvent* event) {
    QNFrameWidget::resizeEvent(event);
    placeHostedView();
}

void QNDocDrawView::changeDocScale(const QRectF& rect) {
    if (!m_docOpenGLView) return;
    // The origin of rect is dropped and its size multiplied: 800 x 600 at factor 2.0 becomes (0,
    // 0, 1600, 1200).
    const QRectF hosted(0, 0, rect.width() * m_scaleSubviews, rect.height() * m_scaleSubviews);
    m_docOpenGLView->setFrame(hosted);
    m_docOpenGLView->setFFrame(hosted);
    m_docOpenGLView->changeDocScale(hosted);
}

void QNDocDrawView::setShowsBlankPage(bool blank) {
    if (m_docOpenGLView) m_docOpenGLView->setShowsBlankPage(blank);
}

bool QNDocDrawView::reOpenFile() { return m_docOpenGLView && m_docOpenGLView->reOpenFile(); }

bool QNDocDrawView::openSwfFile(const std::shared_ptr<VLDocPage>& page, int32_t step) {
    return m_docOpenGLView && m_docOpenGLView->openSwfFile(page, step);
}

void QNDocDrawView::closeFile() {
    if (m_docOpenGLView) m_docOpenGLView->closeFile();
}

int32_t QNDocDrawView::getCurrentDocAnnoStepCount() {
    return m_docOpenGLView ? m_docOpenGLView->getCurrentDocAnnoStepCount() : 0;
}

void QNDocDrawView::changeDocAnimation(int32_t step) {
    if (m_docOpenGLView) m_docOpenGLView->changeDocAnimation(step);
}

VLOpenGLDocView::OpenFinish QNDocDrawView::docOpenFinishCallBack() const {
    return m_docOpenGLView ? m_docOpenGLView->docOpenFinishCallBack() : VLOpenGLDocView::OpenFinish();
}

void QNDocDrawView::setDocOpenFinishCallBack(VLOpenGLDocView::OpenFinish callback) {
    if (m_docOpenGLView) m_docOpenGLView->setDocOpenFinishCallBack(std::move(callback));
}

QRectF QNDocDrawView::fFrame() const {
    if (!m_docOpenGLView) return QRectF();
    const QRectF f = m_docOpenGLView->fFrame();
    // This undoes the multiplication in setFFrame, so callers see container units: 1600 x 1200 is
    // returned as 800 x 600.
    return QRectF(f.topLeft(), QSizeF(f.width() / m_scaleSubviews, f.height() / m_scaleSubviews));
}

void QNDocDrawView::setFFrame(const QRectF& frame) {
    if (m_docOpenGLView)
        m_docOpenGLView->setFFrame(QRectF(0, 0, frame.width() * m_scaleSubviews, frame.height() * m_scaleSubviews));
}
