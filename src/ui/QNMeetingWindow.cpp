/*
 * Sets up a frameless window with a header view of fixed height across its top.
 * setBackgroundColor() gives window and header the same colour, and resizeEvent() fits the header
 * to the new width.
 */
#include "QNMeetingWindow.h"

#include "ui/QNMeetingHeaderView.h"

#include <QResizeEvent>

QNMeetingWindow::QNMeetingWindow(QWidget* parent) : QNEventWindow(parent) {
    setWindowFlag(Qt::FramelessWindowHint, true);
    installAllSubviews();
}

void QNMeetingWindow::installAllSubviews() {
    if (m_isInit) return;
    m_isInit = true;
    m_headerView = new QNMeetingHeaderView(QRectF(0, 0, width(), kTitleBarHeight), this);
    m_headerView->setGeometry(0, 0, width(), kTitleBarHeight);
    // Puts the header under its siblings, so content that overlaps the bar is drawn on top of it.
    m_headerView->lower();
    setBackgroundColor(Qt::white);
}

void QNMeetingWindow::setTitle(const QString& title) {
    setWindowTitle(title);
    // The header reads the window title while painting, so it needs a repaint to show the new one.
    if (m_headerView) m_headerView->update();
}

void QNMeetingWindow::setBackgroundColor(const QColor& color) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
    if (m_headerView) m_headerView->setBackgroundColor(color);
}

void QNMeetingWindow::layoutAllSubviews() {
    if (m_headerView) m_headerView->setFrame(QRectF(0, 0, width(), kTitleBarHeight));
}

void QNMeetingWindow::resizeEvent(QResizeEvent* event) {
    QNEventWindow::resizeEvent(event);
    layoutAllSubviews();
}
