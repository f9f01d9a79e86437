#pragma once
// The invite dialog's pane ("邀请"): the meeting information, and for the host
// also the telephone call-out on its left behind a thin separator. Neither
// OK nor Cancel is shown and no key presses either; closing is the window's
// business. Unflipped. Main thread.

#include "meeting/shared/QNDialogBaseView.h"

class QNBaseView;
class QNMeetingInviteCallView;
class QNMeetingInviteInfoView;

class QNMeetingInviteUserView : public QNDialogBaseView {
    Q_OBJECT
public:
    static constexpr double kPartWidth = 460;

    explicit QNMeetingInviteUserView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    void initAllVariable() override;
    QString viewTitleString() const override { return QStringLiteral("邀请"); }
    void installAllSubviews() override;
    void layoutAllSubviews() override;

    // The host sees the telephone part; others see the information alone, centred.
    void setIsMyUserRoleOrganizer(bool flag);
    bool isMyUserRoleOrganizer() const { return m_isMyUserRoleOrganizer; }

    QNMeetingInviteInfoView* meetingNameInfo() const { return m_meetingNameInfo; }
    QNMeetingInviteCallView* meetingUserCall() const { return m_meetingUserCall; }
    QNBaseView* separatorLine() const { return m_separatorLine; }

private:
    bool m_isMyUserRoleOrganizer = false;
    QNBaseView* m_separatorLine = nullptr;
    QNMeetingInviteInfoView* m_meetingNameInfo = nullptr;
    QNMeetingInviteCallView* m_meetingUserCall = nullptr;
};
