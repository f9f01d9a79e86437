#pragma once
// The about dialog on the dialog frame (QNDialogWindowController.h):
// 500 x 265, registry key "MyAboutWindowControllerKey", on a near-white
// window whose title bar shows only the close button.

#include "meeting/shared/QNDialogWindowController.h"
#include "meeting/dialogs/QNMeetingAboutView.h"
#include "dispatch/WindowRegistryKeys.h"

inline constexpr char kQNAboutViewControllerName[] = "QNAboutViewController";
using QNAboutViewController = QNDialogViewControllerNamed<kQNAboutViewControllerName>;

class QNAboutWindowController final
    : public QNDialogWindowController<QNAboutWindowController, QNMeetingAboutView, QNAboutViewController> {
public:
    static constexpr const char* kClassName = "QNAboutWindowController";
    static constexpr const char* kRegistryKey = nk::registrykeys::kAbout;
    static constexpr CloseRule kCloseRule = CloseRule::Release;
    static QRectF defualtRect() { return QRectF(0, 0, 500, 265); }
    static QNAboutWindowController* createAboutWindowController() { return create(); }

    explicit QNAboutWindowController(const QRectF& frame) : QNDialogWindowController(frame) {}

protected:
    QColor windowBackgroundColor(QNView*) const override { return QColor(254, 254, 254); }
};
