#pragma once
// The window and view controllers of the camera settings dialog, on the
// dialog frame (QNDialogWindowController.h): 460 x 638, registry key
// "MyCameraWindowControllerKey". Closing the window stops the preview and,
// unless OK or Cancel began the close, runs the pane's Cancel once, so the
// close button puts the saved video settings back.

#include "meeting/shared/QNDialogWindowController.h"
#include "meeting/dialogs/QNMeetingCameraView.h"
#include "dispatch/WindowRegistryKeys.h"

// Closes its view's camera preview when it goes.
class QNCameraViewController final : public QNDialogViewController {
    Q_OBJECT
public:
    QNCameraViewController() : QNDialogViewController("QNCameraViewController") {}
    ~QNCameraViewController() override;
};

class QNCameraWindowController final
    : public QNDialogWindowController<QNCameraWindowController, QNMeetingCameraView, QNCameraViewController> {
public:
    static constexpr const char* kClassName = "QNCameraWindowController";
    static constexpr const char* kRegistryKey = nk::registrykeys::kCamera;
    static constexpr CloseRule kCloseRule = CloseRule::Release;
    static QRectF defualtRect() { return QRectF(0, 0, 460, 638); }
    static QNCameraWindowController* createCameraWindowController() { return create(); }

    explicit QNCameraWindowController(const QRectF& frame) : QNDialogWindowController(frame) {}

protected:
    void paneWillClose() override;
};
