/*
 * Ties one dialog to the runner that shows it and forwards the begin and end of the show to that
 * runner. The two subclasses differ in the runner they pass in. The controllers and the view are
 * held by QPointer and not owned, while the runner is owned until the close.
 */
#include "QNMeetingModalController.h"

#include "ui/MyMeetingWindowController.h"
#include "ui/QNCoreViewController.h"
#include "ui/QNModelWindowController.h"
#include "ui/QNSheetWindowController.h"
#include "ui/QNView.h"

QNMeetingShowBinder::QNMeetingShowBinder(MyMeetingWindowController* windowController,
                                         QNCoreViewController* viewController, std::unique_ptr<QNDialogRunner> runner)
    : m_viewController(viewController), m_windowController(windowController), m_sheetController(std::move(runner)) {
    m_baseView = viewController ? viewController->view() : nullptr;
}

QNMeetingShowBinder::~QNMeetingShowBinder() = default;

bool QNMeetingShowBinder::modelSheetWindowController(QWidget* parent, QNDialogRunner::Completion completion) {
    // Gives false once the show was closed, as the runner is gone by then; completion is not moved
    // from in that case.
    return m_sheetController && m_sheetController->modelSheetWindowController(parent, std::move(completion));
}

void QNMeetingShowBinder::closeSheetWindowController(qint64 code) {
    // The runner may be ending its own begin call (the modal loop): keep it
    // alive until that call returned.
    if (m_sheetController) {
        m_sheetController->closeSheetWindowController(code);
        // release() empties the member, so the unique_ptr does not delete the runner;
        // deleteLater() leaves that to the event loop.
        m_sheetController.release()->deleteLater();
    }
    m_viewController = nullptr;
    m_windowController = nullptr;
}

QNMeetingModalController::QNMeetingModalController(MyMeetingWindowController* w, QNCoreViewController* v)
    : QNMeetingShowBinder(w, v, std::make_unique<QNModelWindowController>(w, v)) {}

QNMeetingSheetController::QNMeetingSheetController(MyMeetingWindowController* w, QNCoreViewController* v)
    : QNMeetingShowBinder(w, v, std::make_unique<QNSheetWindowController>(w, v)) {}
