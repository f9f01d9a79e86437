#pragma once
// The window and view controllers of the call-my-phone dialog, on the dialog
// frame (QNDialogWindowController.h): 460 x 215, registry key
// "MyCallPhoneWindowControllerKey", one instance per run that only hides
// when closed, so that a call survives the closing of its window.

#include "meeting/shared/QNDialogWindowController.h"
#include "meeting/shared/QNKeptDialog.h"
#include "meeting/settings/QNMeetingCallPhoneView.h"
#include "dispatch/WindowRegistryKeys.h"

inline constexpr char kQNCallPhoneViewControllerName[] = "QNCallPhoneViewController";
using QNCallPhoneViewController = QNDialogViewControllerNamed<kQNCallPhoneViewControllerName>;

class QNCallPhoneWindowController final
    : public QNDialogWindowController<QNCallPhoneWindowController, QNMeetingCallPhoneView, QNCallPhoneViewController> {
public:
    static constexpr const char* kClassName = "QNCallPhoneWindowController";
    static constexpr const char* kRegistryKey = nk::registrykeys::kCallPhone;
    static constexpr CloseRule kCloseRule = CloseRule::Keep;
    static QRectF defualtRect() { return QRectF(0, 0, 460, 215); }
    // The one instance, built on the first call.
    static QNCallPhoneWindowController* shareCallPhoneWindowController() {
        return nk::meeting::keptDialog<QNCallPhoneWindowController>();
    }

    explicit QNCallPhoneWindowController(const QRectF& frame) : QNDialogWindowController(frame) {}
};
