/*
 * Draws small pictures that follow a point and let mouse events through. The shared base class
 * keeps an image widget stretched over itself and moves its own frame so that a chosen fraction of
 * its size lands on the point. The pointer and pen classes add only the choice of picture and that
 * fraction. Both remember their last state and load a picture only when it changes.
 */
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
    // The image keeps its proportions and is centred in what is left: 64 x 32 in a widget of 32 x
    // 32 is drawn as 32 x 16, starting at y = 8.
    const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(),
                        fitted.height());
    painter.drawImage(target, m_image);
}

// ---- VLAnnoFloatingView -------------------------------------------------------------

VLAnnoFloatingView::VLAnnoFloatingView(const QRectF& frame, QWidget* parent, const QImage& image)
    : QNFrameWidget(frame, parent), m_imageView(new VLAnnoImageView(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_imageView->setGeometry(0, 0, width(), height());
    showImage(image);
}

// No layout manages the image view, so both ways of changing the frame have to resize it by hand.
void VLAnnoFloatingView::setFrame(const QRectF& frame) {
    QNFrameWidget::setFrame(frame);
    m_imageView->setGeometry(0, 0, width(), height());
}

void VLAnnoFloatingView::setFrameSize(const QSizeF& size) {
    QNFrameWidget::setFrameSize(size);
    m_imageView->setGeometry(0, 0, width(), height());
}

void VLAnnoFloatingView::showImage(const QImage& image) {
    // A picture that could not be loaded comes in as a null image, and the old one then stays
    // visible.
    if (!image.isNull()) m_imageView->setImage(image);
}

void VLAnnoFloatingView::placeAt(QPointF point, double fraction) {
    const QSizeF size = frame().size();
    // The size stays the same and only the origin moves. For a 32 x 32 view and the point (100,
    // 60), fraction 0.5 gives the origin (84, 44) and 4/32 gives (96, 56).
    setFrame(QRectF(point.x() - fraction * size.width(), point.y() - fraction * size.height(), size.width(),
                    size.height()));
}

// ---- VLAnnoPointView ----------------------------------------------------------------

VLAnnoPointView::VLAnnoPointView(const QRectF& frame, QWidget* parent)
    : VLAnnoFloatingView(frame, parent, nk::docview::applicationImage(QStringLiteral("userCursor"))) {}

void VLAnnoPointView::setAnnoPointType(quint8 type) {
    // The initial type is 255, so a first request for type 0 is not mistaken for a repeat.
    if (type == m_pointType) return;
    m_pointType = type;
    if (type == kCross) {
        showImage(nk::docview::sdkBundleImage(QStringLiteral("cross"), QStringLiteral("png")));
    } else if (type == kArrow) {
        showImage(nk::docview::sdkBundleImage(QStringLiteral("arrow"), QStringLiteral("png")));
    }
}

void VLAnnoPointView::movePoint(QPointF point) { placeAt(point, 0.5); }

// ---- VLFreePenView ---------------------------------------------------------------------

VLFreePenView::VLFreePenView(const QRectF& frame, QWidget* parent)
    : VLAnnoFloatingView(frame, parent, nk::docview::applicationImage(QStringLiteral("anno_pen_solid"))) {}

void VLFreePenView::setAnnoIsHighlight(bool highlight) {
    // The constructor already loaded the picture for false, which matches the flag's initial
    // value, so skipping a repeat is correct from the start.
    if (highlight == m_isHighlight) return;
    m_isHighlight = highlight;
    showImage(nk::docview::applicationImage(highlight ? QStringLiteral("lightCurSor") : QStringLiteral("anno_pen_solid")));
}

// The pen image has its tip at (4, 4) of 32 from the bottom left.
void VLFreePenView::endPoint(QPointF point) { placeAt(point, 4.0 / 32.0); }
