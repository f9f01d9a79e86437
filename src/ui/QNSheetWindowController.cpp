/*
 * Shows the window modal to its parent's window and, on ending, hides it before reporting the
 * code.
 */
#include "QNSheetWindowController.h"

#include "ui/QNCoreViewController.h"
#include "ui/QNEventWindow.h"
#include "ui/QNView.h"

#include <QWindow>

void QNSheetWindowController::begin(QWidget* parent) {
    QWidget* w = window();
    w->setWindowModality(Qt::WindowModal);
    // Forces the native window into being; until then windowHandle() can be null and the transient
    // parent would not be set.
    w->winId();
    if (parent->window() && parent->window()->windowHandle() && w->windowHandle())
        w->windowHandle()->setTransientParent(parent->window()->windowHandle());
    if (auto* ew = qobject_cast<QNEventWindow*>(w)) ew->centreOn(parent);
    w->show();
    w->raise();
    w->activateWindow();
    if (m_viewController && m_viewController->view()) m_viewController->view()->setFocus(Qt::OtherFocusReason);
}

void QNSheetWindowController::end(qint64 code) {
    if (QWidget* w = window()) w->hide();
    sheetWidnowDidEnd(code);
}
