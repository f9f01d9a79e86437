#include "QNMenuItemView.h"

#include "ui/QNViewGeometry.h"

QNMenuItemView::QNMenuItemView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {}

QNMenuItemView::~QNMenuItemView() {
    if (m_contentView && m_contentView->parentWidget() == this) m_contentView->setParent(nullptr);
}

void QNMenuItemView::setContentView(QWidget* view) {
    if (view == m_contentView.data()) return;
    if (m_contentView && m_contentView->parentWidget()) {
        m_contentView->hide();
        m_contentView->setParent(nullptr);
    }
    if (!view) {
        view = new QWidget();
        view->setGeometry(nk::ui::toPixelRect(QRectF(QPointF(0, 0), bounds().size())));
    }
    m_contentView = view;
    view->setParent(this);
    view->raise();
    view->show();
}

void QNMenuItemView::layoutAllSubviews() {
    QNView::layoutAllSubviews();
    if (m_contentView) m_contentView->setGeometry(nk::ui::toPixelRect(QRectF(QPointF(0, 0), bounds().size())));
}
