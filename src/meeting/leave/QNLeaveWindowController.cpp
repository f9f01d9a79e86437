/*
 * Runs a leave dialog modally and answers with the code its pane recorded while closing, plus the
 * end-for-everyone choice for the host's dialog.
 */
#include "meeting/leave/QNLeaveWindowController.h"

#include <QAbstractButton>

qint64 QNLeaveDialogOutcome::runLeaveDialog(QWidget* parent) {
    // Cleared before each run: a dialog that closes without recording anything answers 0, which
    // callers read as cancelled.
    m_returnCode = 0;
    m_terminateAll = false;
    MyMeetingWindowController* controller = dialog();
    if (!controller) return 0;
    controller->doModal(parent);
    return m_returnCode;
}

void QNLeaveDialogOutcome::record(const QNMeetingBaseView* pane, bool terminateAll) {
    m_returnCode = pane ? pane->returnCode : 0;
    m_terminateAll = terminateAll;
}

void QNTerminateWindowController::paneWillClose() {
    QNMeetingTerminateView* pane = contentPane();
    // A missing pane or radio counts as leaving alone, never as ending the meeting.
    record(pane, pane && pane->radioTerminateAll() && pane->radioTerminateAll()->isChecked());
}

void QNLeaveWindowController::registerWindowControllers() {
    nk::meeting::registerDialog<QNLeaveWindowController>(&QNLeaveWindowController::createLeaveWindowController);
    nk::meeting::registerDialog<QNTerminateWindowController>(
        &QNTerminateWindowController::createTerminateWindowController);
}
