/*
 * Builds the participants list as the pane's one child during construction, loads it once and
 * stretches it over the bounds at each layout; the null test lets a layout come before the list
 * exists.
 */
#include "meeting/participants/QNMeetingContactView.h"

#include "meeting/participants/QNContactView.h"

QNMeetingContactView::QNMeetingContactView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    initVariable();
    installAllSubviews();
}

void QNMeetingContactView::installAllSubviews() {
    if (isInit()) return;
    QNView::installAllSubviews();
    m_contactView = new QNContactView(bounds(), this);
    m_contactView->setIsShowStatusTableView(false);
    m_contactView->reloadContactUserListIfNeeded(true);
    layoutAllSubviews();
}

void QNMeetingContactView::layoutAllSubviews() {
    QNView::layoutAllSubviews();
    if (m_contactView) m_contactView->setFrame(bounds());
}
