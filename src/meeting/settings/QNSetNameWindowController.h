/*
 * Supplies the shared dialog frame with its pane, view controller, key, size and close rule.
 * create() in the base constructs the controller, then puts the pane in the window and centres it.
 */
#pragma once
// The window and view controllers of the own name dialog, on the dialog frame
// (QNDialogWindowController.h): 460 x 215, registry key "MySetNameWindowControllerKey".

#include "meeting/shared/QNDialogWindowController.h"
#include "meeting/settings/QNMeetingSetNameView.h"
#include "dispatch/WindowRegistryKeys.h"

inline constexpr char kQNSetNameViewControllerName[] = "QNSetNameViewController";
using QNSetNameViewController = QNDialogViewControllerNamed<kQNSetNameViewControllerName>;

class QNSetNameWindowController final : public QNDialogWindowController<QNSetNameWindowController, QNMeetingSetNameView, QNSetNameViewController> {
public:
    static constexpr const char* kClassName = "QNSetNameWindowController";
    static constexpr const char* kRegistryKey = nk::registrykeys::kSetName;
    static constexpr CloseRule kCloseRule = CloseRule::Release;
    static QRectF defualtRect() { return QRectF(0, 0, 460, 215); }
    static QNSetNameWindowController* createSetNameWindowController() { return create(); }

    // Public because the base's factory calls it with new. The constructor alone makes no pane:
    // that comes from build(), so obtain dialogs through the factory.
    explicit QNSetNameWindowController(const QRectF& frame) : QNDialogWindowController(frame) {}
};
