/*
 * Fits the address pane into the shared dialog frame by passing the class itself, the pane and the
 * view controller as template arguments and supplying name, key, close rule and size as static
 * members.
 */
#pragma once
// The window and view controllers of the server address dialog, on the dialog frame
// (QNDialogWindowController.h): 460 x 265, registry key "MyAddressWindowControllerKey".

#include "meeting/shared/QNDialogWindowController.h"
#include "meeting/settings/QNMeetingAddressView.h"
#include "dispatch/WindowRegistryKeys.h"

// A template argument needs an array with linkage, not a string literal; inline makes it one
// object, and so one controller type, in every source that includes this header.
inline constexpr char kQNAddressViewControllerName[] = "QNAddressViewController";
using QNAddressViewController = QNDialogViewControllerNamed<kQNAddressViewControllerName>;

class QNAddressWindowController final : public QNDialogWindowController<QNAddressWindowController, QNMeetingAddressView, QNAddressViewController> {
public:
    static constexpr const char* kClassName = "QNAddressWindowController";
    static constexpr const char* kRegistryKey = nk::registrykeys::kAddress;
    static constexpr CloseRule kCloseRule = CloseRule::Release;
    static QRectF defualtRect() { return QRectF(0, 0, 460, 265); }
    static QNAddressWindowController* createAddressWindowController() { return create(); }

    explicit QNAddressWindowController(const QRectF& frame) : QNDialogWindowController(frame) {}
};
