/*
 * Fits a window controller's window around a view controller's view and keeps the state of one
 * show. The constructor does the fitting; modelSheetWindowController stores the parent and the
 * completion and hands over to the subclass's begin, and closeSheetWindowController leads to its
 * end. The completion runs from sheetWidnowDidEnd, which is there for subclasses to call.
 */
#include "QNDialogRunner.h"

#include "platform/Log.h"
#include "ui/MyMeetingWindowController.h"
#include "ui/QNEventWindow.h"
#include "ui/QNCoreViewController.h"
#include "ui/QNView.h"

QNDialogRunner::QNDialogRunner(MyMeetingWindowController* windowController, QNCoreViewController* viewController)
    : m_windowController(windowController), m_viewController(viewController) {
    installPair();
}

QNDialogRunner::~QNDialogRunner() {
    LQSDK_LOG(QStringLiteral("%1 is dealloc").arg(QLatin1String(metaObject()->className())));
}

QWidget* QNDialogRunner::window() const { return m_windowController ? m_windowController->window() : nullptr; }

void QNDialogRunner::installPair() {
    QWidget* w = window();
    QNView* view = m_viewController ? m_viewController->view() : nullptr;
    if (!w || !view) return;
    // With a content origin of (0, 20), a 300 x 200 view gives a 300 x 220 window and sits at (0,
    // 20) in it; other windows use (0, 0).
    const QPoint origin = qobject_cast<QNEventWindow*>(w) ? qobject_cast<QNEventWindow*>(w)->contentOrigin() : QPoint();
    w->resize(view->size() + QSize(origin.x(), origin.y()));
    if (view->window() != w) {
        view->setParent(w);
        view->move(origin);
        view->show();
    }
}

bool QNDialogRunner::modelSheetWindowController(QWidget* parent, Completion completion) {
    if (!window() || !parent) return false;
    if (m_isModelState) return true;
    // Set before begin, so that a close made while begin is still running is accepted and a nested
    // start leaves the stored completion alone.
    m_isModelState = true;
    m_modelForWindow = parent;
    m_completionHandler = std::move(completion);
    begin(parent);
    return true;
}

void QNDialogRunner::closeSheetWindowController(qint64 code) {
    if (!m_isModelState) return;
    // Cleared before end, so that a second close, even one made from inside end, stops at the test
    // above.
    m_isModelState = false;
    end(code);
}

void QNDialogRunner::sheetWidnowDidEnd(qint64 code) {
    if (m_completionHandler) m_completionHandler(code);
}
