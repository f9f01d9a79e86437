/*
 * Ties a pane class and a view controller class to the shared dialog frame. The base template
 * reads the constants and defualtRect() at compile time, and create() builds the window around the
 * pane without showing it.
 */
#pragma once
// The window and view controllers of the host role claim dialog, on the dialog frame
// (QNDialogWindowController.h): 460 x 215, registry key "MyRoomHostWindowControllerKey".

#include "meeting/shared/QNDialogWindowController.h"
#include "meeting/settings/QNMeetingRoomHostView.h"
#include "dispatch/WindowRegistryKeys.h"

// A named array, because a string literal cannot be a template argument; inline gives all
// translation units the same array and so the same view controller type.
inline constexpr char kQNRoomHostViewControllerName[] = "QNRoomHostViewController";
using QNRoomHostViewController = QNDialogViewControllerNamed<kQNRoomHostViewControllerName>;

class QNRoomHostWindowController final : public QNDialogWindowController<QNRoomHostWindowController, QNMeetingRoomHostView, QNRoomHostViewController> {
public:
    static constexpr const char* kClassName = "QNRoomHostWindowController";
    static constexpr const char* kRegistryKey = nk::registrykeys::kRoomHost;
    static constexpr CloseRule kCloseRule = CloseRule::Release;
    static QRectF defualtRect() { return QRectF(0, 0, 460, 215); }
    static QNRoomHostWindowController* createRoomHostWindowController() { return create(); }

    explicit QNRoomHostWindowController(const QRectF& frame) : QNDialogWindowController(frame) {}
};
