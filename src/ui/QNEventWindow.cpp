#include "QNEventWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

QNEventWindow::QNEventWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void QNEventWindow::centreOn(const QWidget* parent) {
    QRect area;
    if (parent && parent->window()) area = parent->window()->frameGeometry();
    if (area.isEmpty()) {
        QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
        if (screen) area = screen->availableGeometry();
    }
    if (area.isEmpty()) return;
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void QNEventWindow::closeEvent(QCloseEvent* event) {
    if (windowShouldClose && !windowShouldClose()) {
        event->ignore();
        return;
    }
    if (windowWillClose) windowWillClose();
    QWidget::closeEvent(event);
}
