#include "QNTableView.h"

#include <QHeaderView>
#include <QMouseEvent>

#include <cmath>

QNTableView::QNTableView(QWidget* parent) : QTableView(parent) {
    setFocusPolicy(Qt::NoFocus);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->hide();
}

double QNTableView::rowHeight() const {
    if (m_viewDelegate) {
        if (const auto h = m_viewDelegate->rowHeightForTableView(const_cast<QNTableView*>(this)))
            return std::isnan(*h) || *h < 1.0 ? 1.0 : *h;
    }
    return verticalHeader()->defaultSectionSize();
}

void QNTableView::setRowHeight(double height) {
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(int(std::lround(height)));
    if (m_viewDelegate) m_viewDelegate->setRowHeight(this, height);
}

void QNTableView::mousePressEvent(QMouseEvent* event) {
    QTableView::mousePressEvent(event);
    if (!m_eventDelegate) return;
    if (event->button() == Qt::LeftButton) m_eventDelegate->mouseDown(this, event);
    else if (event->button() == Qt::RightButton) m_eventDelegate->rightMouseDown(this, event);
}

void QNTableView::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    if (!m_eventDelegate) return;
    if (event->button() == Qt::LeftButton) m_eventDelegate->mouseUp(this, event);
    else if (event->button() == Qt::RightButton) m_eventDelegate->rightMouseUp(this, event);
}
