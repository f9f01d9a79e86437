#pragma once
// The participants panel, the lower panel of the main window's right pane:
// a title bar with "参会人", the participant count, the invite button and
// the search field; the participants list; and, for the host only, a tools
// strip with "全体静音" / "取消静音" (the room key "mute.all") and
// "取消举手" (lower every raised hand). For everyone else the strip lies
// just below the panel's bottom edge. The panel lowers my own raised hand
// when I become presenter or host. Unflipped (y up). Main thread.
//
// The invite button opens the invite window through the window registry
// (showInviteUserWindowViewController); the invite dialog prepares its texts
// and its host part through the hook inviteUserWillShow, which it sets when
// it registers.

#include "meeting/shared/QNPaneContext.h"
#include "ui/QNTextFieldDelegate.h"
#include "ui/QNView.h"

class MyStateButton;
class QNBaseLabel;
class QNBasePopoverView;
class QNBaseTextField;
class QNBaseView;
class QNContactView;
class QNSearchField;

class QNMeetingContactView2 : public QNView, public QNTextFieldDelegate {
    Q_OBJECT

public:
    // The press of the invite button calls this, when set, with the invite
    // window's view controller (from the window registry) and whether I am
    // the host, before the window is brought to the front: the invite dialog
    // refreshes its texts and shows its telephone part to the host only.
    using InviteUserWillShow = void (*)(QObject* inviteUserViewController, bool isMyUserRoleOrganizer);
    static void setInviteUserWillShow(InviteUserWillShow hook);
    static InviteUserWillShow inviteUserWillShow();

    // Search texts are cut to this many UTF-16 units (a character is never split).
    static constexpr qsizetype kMaxSearchLength = 30;

    explicit QNMeetingContactView2(const QRectF& frame, QWidget* parent = nullptr);
    ~QNMeetingContactView2() override;

    static QString viewTitleString() { return QStringLiteral("参会人"); }

    void installAllSubviews() override;
    void installWorkSubviews();
    void layoutAllSubviews() override;
    void layoutWorkSubviews();
    void installNotification() override;
    void uninstallNotification() override;

    // QNTextFieldDelegate.
    void textFieldDidChange(QNBaseTextField* field) override;

    bool checkIsInternetConnectionReachability();
    void allMuteButtonDidPressed();
    void allHandDownButtonDidPressed();
    void inviteUserButtonDidPressed();
    // 21: mute everyone or lift it; 22: lower every hand.
    void buttonDidTouchUpInside(qint64 tag);
    void updateAllUserHandUpStatus();
    void closeMyHandupStateIfMyRoleChange();

    double leftContainer() const { return m_leftContainer; }
    QNBaseView* titleContainer() const { return m_titleContainer; }
    QNBaseLabel* contactLabel() const { return m_contactLabel; }
    QNBaseLabel* contactCountLabel() const { return m_contactCountLabel; }
    MyStateButton* buttonInvite() const { return m_buttonInvite; }
    QNSearchField* searchField() const { return m_searchField; }
    QNBaseView* contactContainer() const { return m_contactContainer; }
    QNContactView* contactView() const { return m_contactView; }
    // The window the panel stands in, handed on to its list's rows.
    void setPaneContext(const QNPaneContext& context);
    QNBasePopoverView* toolsContainer() const { return m_toolsContainer; }
    MyStateButton* buttonAllMute() const { return m_buttonAllMute; }
    MyStateButton* buttonAllHandDown() const { return m_buttonAllHandDown; }

private:
    void didReceiveBroadcastInfoKeyValue(const QVariantMap& object);
    void roleOrganizerChanged(const QVariantMap& object);
    void roleLecturerChanged(const QVariantMap& object);

    double m_leftContainer = 0.0;
    QNBaseView* m_titleContainer = nullptr;
    QNBaseLabel* m_contactLabel = nullptr;
    QNBaseLabel* m_contactCountLabel = nullptr;
    MyStateButton* m_buttonInvite = nullptr;
    QNSearchField* m_searchField = nullptr;
    QNBaseView* m_contactContainer = nullptr;
    QNContactView* m_contactView = nullptr;
    QNBasePopoverView* m_toolsContainer = nullptr;
    MyStateButton* m_buttonAllMute = nullptr;
    MyStateButton* m_buttonAllHandDown = nullptr;
    QObject m_observer;
};
