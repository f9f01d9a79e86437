/*
 * Binds the message pane and its view controller to the shared dialog frame. The class passes
 * itself as the first template argument and supplies its name, key, close rule and size as static
 * members.
 */
#pragma once
// The window and view controllers of the message notice dialog, on the dialog frame
// (QNDialogWindowController.h): 460 x 265, registry key "MyMessageWindowControllerKey".

#include "meeting/shared/QNDialogWindowController.h"
#include "meeting/settings/QNMeetingMessageView.h"
#include "dispatch/WindowRegistryKeys.h"

// A named array because a string literal cannot be a template argument; inline makes all including
// files share one array, hence one controller type.
inline constexpr char kQNMessageViewControllerName[] = "QNMessageViewController";
using QNMessageViewController = QNDialogViewControllerNamed<kQNMessageViewControllerName>;

class QNMessageWindowController final : public QNDialogWindowController<QNMessageWindowController, QNMeetingMessageView, QNMessageViewController> {
public:
    static constexpr const char* kClassName = "QNMessageWindowController";
    static constexpr const char* kRegistryKey = nk::registrykeys::kMessage;
    static constexpr CloseRule kCloseRule = CloseRule::Release;
    static QRectF defualtRect() { return QRectF(0, 0, 460, 265); }
    static QNMessageWindowController* createMessageWindowController() { return create(); }

    explicit QNMessageWindowController(const QRectF& frame) : QNDialogWindowController(frame) {}
};
