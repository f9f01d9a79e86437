#pragma once
// The invite dialog, on the dialog frame (QNDialogWindowController.h):
// 922 x 300, registry key "MyInviteUserWindowControllerKey", one instance per
// run that only hides when closed. Its view controller refills the meeting
// information before each showing. Main thread.

#include "meeting/shared/QNDialogWindowController.h"
#include "meeting/shared/QNKeptDialog.h"
#include "meeting/dialogs/QNMeetingInviteUserView.h"
#include "dispatch/WindowRegistryKeys.h"

class QNInviteUserViewController : public QNDialogViewController {
    Q_OBJECT
public:
    QNInviteUserViewController() : QNDialogViewController("QNInviteUserViewController") {}

    QNMeetingInviteUserView* inviteView() const;
    // The name, password and address rows from the state center; a short
    // address the login answer carries is adopted, else one is requested.
    void resetMeetingInviteInfoViewStrings();
    void resetMeetingInviteInfoViewShortUrl();
};

class QNInviteUserWindowController final
    : public QNDialogWindowController<QNInviteUserWindowController, QNMeetingInviteUserView, QNInviteUserViewController> {
public:
    static constexpr const char* kClassName = "QNInviteUserWindowController";
    static constexpr const char* kRegistryKey = nk::registrykeys::kInviteUser;
    static constexpr CloseRule kCloseRule = CloseRule::Keep;
    static QRectF defualtRect() { return QRectF(0, 0, 922, 300); }
    static QNInviteUserWindowController* shareInviteUserWindowController() {
        return nk::meeting::keptDialog<QNInviteUserWindowController>();
    }

    explicit QNInviteUserWindowController(const QRectF& frame) : QNDialogWindowController(frame) {}
};

namespace nk::meeting {

// What the participants panel's invite button does before it shows the
// dialog (QNMeetingContactView2's hook, set with the dialogs' registration):
// the information refilled, the telephone part for the host only.
void prepareInviteUserWindow(QObject* inviteUserViewController, bool isMyUserRoleOrganizer);

}  // namespace nk::meeting
