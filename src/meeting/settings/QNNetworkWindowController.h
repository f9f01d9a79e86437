/*
 * Sets up the preferred network dialog by handing the frame template three types: this class, the
 * pane and the view controller. What differs from other dialogs is held in static members.
 */
#pragma once
// The window and view controllers of the preferred network dialog, on the dialog frame
// (QNDialogWindowController.h): 460 x 332, registry key "MyNetworkWindowControllerKey".

#include "meeting/shared/QNDialogWindowController.h"
#include "meeting/settings/QNMeetingNetworkView.h"
#include "dispatch/WindowRegistryKeys.h"

// Must stay an inline variable: the array's identity is part of the QNNetworkViewController type,
// which has to be the same in each including file.
inline constexpr char kQNNetworkViewControllerName[] = "QNNetworkViewController";
using QNNetworkViewController = QNDialogViewControllerNamed<kQNNetworkViewControllerName>;

class QNNetworkWindowController final : public QNDialogWindowController<QNNetworkWindowController, QNMeetingNetworkView, QNNetworkViewController> {
public:
    static constexpr const char* kClassName = "QNNetworkWindowController";
    static constexpr const char* kRegistryKey = nk::registrykeys::kNetwork;
    static constexpr CloseRule kCloseRule = CloseRule::Release;
    static QRectF defualtRect() { return QRectF(0, 0, 460, 332); }
    static QNNetworkWindowController* createNetworkWindowController() { return create(); }

    explicit QNNetworkWindowController(const QRectF& frame) : QNDialogWindowController(frame) {}
};
