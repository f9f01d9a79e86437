#pragma once
// The application-window picker on the dialog frame
// (QNDialogWindowController.h): 720 x 605, registry key
// "MyShareAppWindowControllerKey", shown as an ordinary window. Closing it
// stops the pane's poll, so no poll outlives the dialog.

#include "meeting/shared/QNDialogWindowController.h"
#include "meeting/dialogs/QNMeetingShareAppView.h"
#include "dispatch/WindowRegistryKeys.h"

inline constexpr char kQNShareAppViewControllerName[] = "QNShareAppViewController";
using QNShareAppViewController = QNDialogViewControllerNamed<kQNShareAppViewControllerName>;

class QNShareAppWindowController final
    : public QNDialogWindowController<QNShareAppWindowController, QNMeetingShareAppView, QNShareAppViewController> {
public:
    static constexpr const char* kClassName = "QNShareAppWindowController";
    static constexpr const char* kRegistryKey = nk::registrykeys::kShareApp;
    static constexpr CloseRule kCloseRule = CloseRule::Release;
    static QRectF defualtRect() { return QRectF(0, 0, 720, 605); }
    static QNShareAppWindowController* createShareAppWindowController() { return create(); }

    explicit QNShareAppWindowController(const QRectF& frame) : QNDialogWindowController(frame) {}

protected:
    void paneWillClose() override {
        if (QNMeetingShareAppView* pane = contentPane()) pane->uninstallShowTestTimer(nullptr);
    }
};
