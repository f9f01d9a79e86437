#include "meeting/dialogs/QNInviteUserWindowController.h"

#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "meeting/dialogs/QNMeetingInviteInfoView.h"
#include "ui/QNBaseTextField.h"

QNMeetingInviteUserView* QNInviteUserViewController::inviteView() const {
    return qobject_cast<QNMeetingInviteUserView*>(view());
}

void QNInviteUserViewController::resetMeetingInviteInfoViewStrings() {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    if (center->meetingShortUrl().isNull() || !center->loginInfoDictionary().contains(QStringLiteral("shortUrl")))
        resetMeetingInviteInfoViewShortUrl();
    QNMeetingInviteUserView* pane = inviteView();
    if (!pane) return;
    QNMeetingInviteInfoView* info = pane->meetingNameInfo();
    info->textMeetingName()->setText(center->meetingName());
    info->textMeetingPassword()->setText(center->meetingGPcode());
    info->textMeetingJoinUrl()->setText(center->meetingShortUrl().isNull() ? center->meetingJoinWebUrl()
                                                                           : center->meetingShortUrl());
    info->textMeetingJoinUrl()->update();
}

void QNInviteUserViewController::resetMeetingInviteInfoViewShortUrl() {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const QString shortUrl = center->loginInfoDictionary().value(QStringLiteral("shortUrl")).toString();
    if (!shortUrl.isEmpty()) {
        center->setMeetingShortUrl(shortUrl);
        return;
    }
    QNMeetingDelegate::sharedInstance()->updateJoinWebUrlWithInfo(center->loginInfoDictionary());
}

namespace nk::meeting {

void prepareInviteUserWindow(QObject* inviteUserViewController, bool isMyUserRoleOrganizer) {
    auto* controller = qobject_cast<QNInviteUserViewController*>(inviteUserViewController);
    if (!controller) return;
    controller->resetMeetingInviteInfoViewStrings();
    if (QNMeetingInviteUserView* pane = controller->inviteView()) pane->setIsMyUserRoleOrganizer(isMyUserRoleOrganizer);
}

}  // namespace nk::meeting
