#include "docview/VLAnnoPointView.h"

#include "docview/DocViewImages.h"

#include <QPainter>

VLAnnoImageView::VLAnnoImageView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VLAnnoImageView::setImage(const QImage& image) {
    m_image = image;
    update();
}

void VLAnnoImageView::paintEvent(QPaintEvent*) {
    if (m_image.isNull() || width() <= 0 || height() <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(),
                        fitted.height());
    painter.drawImage(target, m_image);
}

namespace {

void fillWithImageView(QNFrameWidget* view, VLAnnoImageView* imageView) {
    imageView->setGeometry(0, 0, view->width(), view->height());
}

// A missing image keeps the one shown.
void showImage(VLAnnoImageView* view, const QImage& image) {
    if (!image.isNull()) view->setImage(image);
}

}  // namespace

// ---- VLAnnoPointView ----------------------------------------------------------------

VLAnnoPointView::VLAnnoPointView(const QRectF& frame, QWidget* parent)
    : QNFrameWidget(frame, parent), m_imageView(new VLAnnoImageView(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    fillWithImageView(this, m_imageView);
    showImage(m_imageView, nk::docview::applicationImage(QStringLiteral("userCursor")));
}

void VLAnnoPointView::setFrame(const QRectF& frame) {
    QNFrameWidget::setFrame(frame);
    fillWithImageView(this, m_imageView);
}

void VLAnnoPointView::setFrameSize(const QSizeF& size) {
    QNFrameWidget::setFrameSize(size);
    fillWithImageView(this, m_imageView);
}

void VLAnnoPointView::setAnnoPointType(quint8 type) {
    if (type == m_pointType) return;
    m_pointType = type;
    if (type == kCross) {
        showImage(m_imageView, nk::docview::sdkBundleImage(QStringLiteral("cross"), QStringLiteral("png")));
    } else if (type == kArrow) {
        showImage(m_imageView, nk::docview::sdkBundleImage(QStringLiteral("arrow"), QStringLiteral("png")));
    }
}

void VLAnnoPointView::movePoint(QPointF point) {
    const QSizeF size = frame().size();
    setFrame(QRectF(point.x() - size.width() / 2, point.y() - size.height() / 2, size.width(), size.height()));
}

// ---- VLFreePenView ---------------------------------------------------------------------

VLFreePenView::VLFreePenView(const QRectF& frame, QWidget* parent)
    : QNFrameWidget(frame, parent), m_imageView(new VLAnnoImageView(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    fillWithImageView(this, m_imageView);
    showImage(m_imageView, nk::docview::applicationImage(QStringLiteral("anno_pen_solid")));
}

void VLFreePenView::setFrame(const QRectF& frame) {
    QNFrameWidget::setFrame(frame);
    fillWithImageView(this, m_imageView);
}

void VLFreePenView::setFrameSize(const QSizeF& size) {
    QNFrameWidget::setFrameSize(size);
    fillWithImageView(this, m_imageView);
}

void VLFreePenView::setAnnoIsHighlight(bool highlight) {
    if (highlight == m_isHighlight) return;
    m_isHighlight = highlight;
    showImage(m_imageView, nk::docview::applicationImage(highlight ? QStringLiteral("lightCurSor")
                                                                   : QStringLiteral("anno_pen_solid")));
}

void VLFreePenView::endPoint(QPointF point) {
    const QSizeF size = frame().size();
    setFrame(QRectF(point.x() - 4 * size.width() / 32, point.y() - 4 * size.height() / 32, size.width(),
                    size.height()));
}
