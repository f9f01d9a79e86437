/*
 * Each paint fits the image to the current widget size, so a resize needs no extra work here.
 */
#include "QNImageView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

QNImageView::QNImageView(QWidget* parent) : QWidget(parent) {}

void QNImageView::setImage(const QImage& image) {
    m_image = image;
    update();
}

void QNImageView::paintEvent(QPaintEvent*) {
    if (m_image.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 200 by 100 image in a 100 by 100 view becomes 100 by 50, drawn from y 25.
    const QSizeF size = m_image.deviceIndependentSize().scaled(QSizeF(this->size()), Qt::KeepAspectRatio);
    p.drawImage(QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size), m_image);
}

void QNImageView::mousePressEvent(QMouseEvent* event) {
    // windowHandle is null until a native window exists; such a press gets the default handling.
    if (event->button() == Qt::LeftButton && window()->windowHandle()) {
        window()->windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}
