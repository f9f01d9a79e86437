#include "QNModelWindowController.h"

#include "platform/ModalDepth.h"
#include "ui/QNCoreViewController.h"
#include "ui/QNEventWindow.h"
#include "ui/QNView.h"

#include <QPointer>

QNModelWindowController::QNModelWindowController(MyMeetingWindowController* windowController,
                                                 QNCoreViewController* viewController)
    : QNDialogRunner(windowController, viewController) {
    if (QWidget* w = window()) {
        // The run ends through the dialog's own buttons and keys: no title-bar
        // button (the window manager honours the hints only on a customised
        // frame), and the window manager's close is refused.
        w->setWindowFlags((w->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                          ~(Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint | Qt::WindowFullscreenButtonHint |
                            Qt::WindowContextHelpButtonHint));
        if (auto* ew = qobject_cast<QNEventWindow*>(w)) ew->setUserClosable(false);
    }
}

void QNModelWindowController::begin(QWidget* parent) {
    QPointer<QNModelWindowController> self(this);
    QWidget* w = window();
    w->setWindowModality(Qt::ApplicationModal);
    if (auto* ew = qobject_cast<QNEventWindow*>(w)) ew->centreOn(parent);
    w->show();
    w->raise();
    w->activateWindow();
    if (m_viewController && m_viewController->view()) m_viewController->view()->setFocus(Qt::OtherFocusReason);
    nk::ModalDepth::Scope modal;
    QEventLoop loop;
    m_loop = &loop;
    loop.exec();
}

void QNModelWindowController::end(qint64 code) {
    if (m_loop) m_loop->exit(int(code));
    if (QWidget* w = window()) w->hide();
    sheetWidnowDidEnd(code);
}
