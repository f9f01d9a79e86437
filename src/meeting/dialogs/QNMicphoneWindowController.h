/*
 * Binds the audio settings pane to the shared dialog frame through template arguments and static
 * constants, with no behaviour of its own.
 */
#pragma once
// The window and view controllers of the audio settings dialog, on the
// dialog frame (QNDialogWindowController.h): 460 x 450, registry key
// "MyMicphoneWindowControllerKey".

#include "meeting/shared/QNDialogWindowController.h"
#include "meeting/dialogs/QNMeetingMicphoneView.h"
#include "dispatch/WindowRegistryKeys.h"

// A named array, because a string literal cannot be a template argument; inline gives every
// includer the same array and so the same controller type.
inline constexpr char kQNMicphoneViewControllerName[] = "QNMicphoneViewController";
using QNMicphoneViewController = QNDialogViewControllerNamed<kQNMicphoneViewControllerName>;

// Passes itself to its base as the first template argument.
class QNMicphoneWindowController final
    : public QNDialogWindowController<QNMicphoneWindowController, QNMeetingMicphoneView, QNMicphoneViewController> {
public:
    static constexpr const char* kClassName = "QNMicphoneWindowController";
    static constexpr const char* kRegistryKey = nk::registrykeys::kMicphone;
    static constexpr CloseRule kCloseRule = CloseRule::Release;
    static QRectF defualtRect() { return QRectF(0, 0, 460, 450); }
    static QNMicphoneWindowController* createMicphoneWindowController() { return create(); }

    explicit QNMicphoneWindowController(const QRectF& frame) : QNDialogWindowController(frame) {}
};
