#pragma once
// The share chooser on the dialog frame (QNDialogWindowController.h):
// 720 x 605, registry key "MyShareDataWindowControllerKey". The main meeting
// window runs it modally and reads the pane's selectTag; the controller
// also keeps it as its "selectTag" property once the window closes, for a
// reader that comes after the pane has gone.

#include "meeting/shared/QNDialogWindowController.h"
#include "meeting/dialogs/QNMeetingShareDataView.h"
#include "dispatch/WindowRegistryKeys.h"

inline constexpr char kQNShareDataViewControllerName[] = "QNShareDataViewController";
using QNShareDataViewController = QNDialogViewControllerNamed<kQNShareDataViewControllerName>;

class QNShareDataWindowController final
    : public QNDialogWindowController<QNShareDataWindowController, QNMeetingShareDataView, QNShareDataViewController> {
public:
    static constexpr const char* kClassName = "QNShareDataWindowController";
    static constexpr const char* kRegistryKey = nk::registrykeys::kShareData;
    static constexpr CloseRule kCloseRule = CloseRule::Release;
    static QRectF defualtRect() { return QRectF(0, 0, 720, 605); }
    static QNShareDataWindowController* createShareDataWindowController() { return create(); }

    explicit QNShareDataWindowController(const QRectF& frame) : QNDialogWindowController(frame) {
        setProperty("selectTag", qint64(0));
    }

protected:
    void paneWillClose() override {
        if (QNMeetingShareDataView* pane = contentPane()) setProperty("selectTag", pane->selectTag());
    }
};
