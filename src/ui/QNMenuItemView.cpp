/*
 * Swaps the one content view of a menu item and fits it to the bounds at layout. A flag tells the
 * placeholder made here, deleted when replaced, from a caller's view, which is detached and left
 * alive.
 */
#include "QNMenuItemView.h"

#include "ui/QNViewGeometry.h"

QNMenuItemView::QNMenuItemView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {}

QNMenuItemView::~QNMenuItemView() {
    // A caller's view outlives the item; the empty view made here goes with it.
    if (m_contentView && m_contentView->parentWidget() == this && !m_ownsContentView) m_contentView->setParent(nullptr);
}

void QNMenuItemView::setContentView(QWidget* view) {
    if (view == m_contentView.data()) return;
    if (m_contentView && m_ownsContentView) {
        delete m_contentView.data();
    } else if (m_contentView && m_contentView->parentWidget()) {
        m_contentView->hide();
        m_contentView->setParent(nullptr);
    }
    // Set after the old view is dealt with, because the branches above need the old value.
    m_ownsContentView = !view;
    if (!view) {
        view = new QWidget();
        view->setGeometry(nk::ui::toPixelRect(QRectF(QPointF(0, 0), bounds().size())));
    }
    m_contentView = view;
    view->setParent(this);
    view->raise();
    // setParent() leaves a widget hidden, so it must be shown explicitly.
    view->show();
}

void QNMenuItemView::layoutAllSubviews() {
    QNView::layoutAllSubviews();
    if (m_contentView) m_contentView->setGeometry(nk::ui::toPixelRect(QRectF(QPointF(0, 0), bounds().size())));
}
