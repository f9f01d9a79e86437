/*
 * Combines the call-out and the meeting information in one dialog pane and switches between the
 * host's two-part layout and the single centred one. Both parts are built whatever the role; the
 * role flag only changes visibility and frames, so it can be flipped at any time after
 * construction. The pane starts in the non-host form.
 */
#include "meeting/dialogs/QNMeetingInviteUserView.h"

#include "meeting/dialogs/QNMeetingInviteCallView.h"
#include "meeting/dialogs/QNMeetingInviteInfoView.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseView.h"

QNMeetingInviteUserView::QNMeetingInviteUserView(const QRectF& frame, QWidget* parent)
    : QNDialogBaseView(frame, parent) {
    initAllVariable();
    installAllSubviews();
}

void QNMeetingInviteUserView::initAllVariable() {
    QNMeetingBaseView::initAllVariable();
    // Set after the base call, so that a default assigned there cannot overwrite it.
    isActionKeyDownEvent = false;
}

void QNMeetingInviteUserView::installAllSubviews() {
    if (isInit()) return;
    QNMeetingBaseView::installAllSubviews();
    enterButton()->hide();
    cancelButton()->hide();
    toolsContainer()->setIsDrawFill(false);
    toolsContainer()->setIsDrawLineTop(false);

    // The top 56 units are left free above both parts. Each part is handed the dialog's title
    // container because its banners appear there and not inside the part.
    m_meetingUserCall = new QNMeetingInviteCallView(QRectF(0, 0, kPartWidth, bounds().height() - 56), this);
    m_meetingUserCall->setTitleContainer(titleContainer());
    m_separatorLine = new QNBaseView(QRectF(), this);
    m_separatorLine->setIsDrawFill(false);
    m_separatorLine->setLineStroke(QColor(208, 208, 208));
    m_separatorLine->setIsDrawLineLeft(true);
    m_meetingNameInfo = new QNMeetingInviteInfoView(QRectF(0, 0, kPartWidth, bounds().height() - 56), this);
    m_meetingNameInfo->setTitleContainer(titleContainer());
    m_meetingNameInfo->show();
    // Must stay last: it dereferences the call part and the separator without a check, hides both,
    // and runs the layout with all three children present.
    setIsMyUserRoleOrganizer(false);
}

void QNMeetingInviteUserView::layoutAllSubviews() {
    QNMeetingBaseView::layoutAllSubviews();
    // The information part is assigned last, so this one test covers all three children.
    if (!m_meetingNameInfo) return;
    const double W = bounds().width(), T = bounds().height() - 56;
    // In a 921 wide pane the host gets the call part at 0 to 460, the separator at 460 to 461 and
    // the information at 461 to 921; for others the information starts at 230.5.
    const double centred = (W - kPartWidth) / 2;
    if (m_isMyUserRoleOrganizer) {
        m_meetingUserCall->setFrame(QRectF(0, 0, kPartWidth, T));
        m_meetingNameInfo->setFrame(QRectF(kPartWidth + 1, 0, kPartWidth, T));
    } else {
        m_meetingUserCall->setFrame(QRectF(centred, 0, kPartWidth, T));
        m_meetingNameInfo->setFrame(QRectF(centred, 0, kPartWidth, T));
    }
    m_separatorLine->setFrame(QRectF(kPartWidth, 39, 1, T - 60));
}

void QNMeetingInviteUserView::setIsMyUserRoleOrganizer(bool flag) {
    m_isMyUserRoleOrganizer = flag;
    m_meetingUserCall->setVisible(flag);
    m_separatorLine->setVisible(flag);
    layoutAllSubviews();
    update();
}
