/*
 * Stops the camera preview both when the window closes and when the view controller is destroyed.
 */
#include "meeting/dialogs/QNCameraWindowController.h"

#include "ui/MyStateButton.h"

QNCameraViewController::~QNCameraViewController() {
    if (auto* pane = qobject_cast<QNMeetingCameraView*>(view())) pane->closeCameraPreviewLayer();
}

void QNCameraWindowController::paneWillClose() {
    QNMeetingCameraView* pane = contentPane();
    if (!pane) return;
    pane->closeCameraPreviewLayer();
    if (pane->isCallWindowClose) return;
    // Raised before Cancel runs, so a close that re-enters this method during that call returns
    // above.
    pane->isCallWindowClose = true;
    // The close button discards the pending choices, exactly once.
    pane->cancelButtonDidPressed(pane->cancelButton());
}
