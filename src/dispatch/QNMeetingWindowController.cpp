/*
 * Builds the process's one meeting window on first use, from the outside in: window, content view,
 * view controller, then close button. The default rectangle sizes both the window and its content
 * view. A click on the button reaches windowCloseButtonDidPress, which asks the window to close
 * and deletes nothing itself.
 */
#include "dispatch/QNMeetingWindowController.h"

#include "ui/QNEventWindow.h"

#include <QPushButton>
#include <QResizeEvent>

QNMeetingWindowView2::QNMeetingWindowView2(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    installAllSubviews();
}

void QNMeetingWindowView2::installAllSubviews() {
    // Without this guard a second call would add another pane over the first.
    if (isInit()) return;
    QNView::installAllSubviews();
    m_multiContainer = new QNView(QRectF(QPointF(0, 0), size()), this);
}

void QNMeetingWindowView2::resizeEvent(QResizeEvent* event) {
    QNView::resizeEvent(event);
    // The pane stays null when installAllSubviews returns early, hence the check.
    if (m_multiContainer) m_multiContainer->setGeometry(QRect(QPoint(0, 0), event->size()));
}

QNMeetingWindowController* QNMeetingWindowController::shareMeetingWindowController() {
    // Lives for the process; the registry never drops it.
    static QNMeetingWindowController* controller = new QNMeetingWindowController();
    return controller;
}

QNMeetingWindowController::QNMeetingWindowController() {
    const QRectF frame = defualtRect();
    m_window = new QNEventWindow();
    m_window->resize(frame.size().toSize());
    m_contentView = new QNMeetingWindowView2(frame, m_window);
    m_contentView->setGeometry(QRect(QPoint(0, 0), frame.size().toSize()));
    m_viewController = std::make_unique<QNMeetingViewController>(m_contentView);
    m_viewController->setWindowController(this);
    m_windowCloseButton = new QPushButton(m_contentView);
    m_windowCloseButton->setGeometry(8, 8, 14, 14);
    connect(m_windowCloseButton, &QPushButton::clicked, this, [this] { windowCloseButtonDidPress(); });
}

QNMeetingWindowController::~QNMeetingWindowController() { delete m_window.data(); }

void QNMeetingWindowController::windowCloseButtonDidPress() {
    // The QPointer reads null once the window is destroyed, so a later call does nothing.
    if (m_window) m_window->close();
}
