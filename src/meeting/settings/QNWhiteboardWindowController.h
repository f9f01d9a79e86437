/*
 * Sets up a fixed-size dialog by handing the shared frame its pane type, view controller type and
 * constants. The base's create() builds it complete but hidden.
 */
#pragma once
// The window and view controllers of the whiteboard name dialog, on the dialog frame
// (QNDialogWindowController.h): 460 x 215, registry key "MyWhiteboardWindowControllerKey".

#include "meeting/shared/QNDialogWindowController.h"
#include "meeting/settings/QNMeetingWhiteboardView.h"
#include "dispatch/WindowRegistryKeys.h"

inline constexpr char kQNWhiteboardViewControllerName[] = "QNWhiteboardViewController";
using QNWhiteboardViewController = QNDialogViewControllerNamed<kQNWhiteboardViewControllerName>;

class QNWhiteboardWindowController final : public QNDialogWindowController<QNWhiteboardWindowController, QNMeetingWhiteboardView, QNWhiteboardViewController> {
public:
    static constexpr const char* kClassName = "QNWhiteboardWindowController";
    static constexpr const char* kRegistryKey = nk::registrykeys::kWhiteboard;
    // With Release the controller goes after its window closes, so hold no plain pointer to it
    // past that point; the next request gets a new pane.
    static constexpr CloseRule kCloseRule = CloseRule::Release;
    // The base template calls this by its exact spelling, both for an empty frame and for the size
    // the window keeps.
    static QRectF defualtRect() { return QRectF(0, 0, 460, 215); }
    static QNWhiteboardWindowController* createWhiteboardWindowController() { return create(); }

    explicit QNWhiteboardWindowController(const QRectF& frame) : QNDialogWindowController(frame) {}
};
