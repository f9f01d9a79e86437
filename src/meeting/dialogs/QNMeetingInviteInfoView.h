#pragma once
// The invite dialog's meeting information ("会议信息"): the meeting's name,
// password and join address, each selectable, and "复制会议地址", which puts
// the invitation text on the clipboard:
//
//     会议名称:<name>\n会议密码:<password>\n会议地址:<address>\n
//
// filled from the login answer ("confName"; "gPcode", else "pcode";
// "shortUrl" when not empty, else "joinWebUrl"), a missing value as "".
// The address row follows the short address as it arrives, also while the
// dialog is closed. Unflipped (y up). Main thread.

#include "ui/QNView.h"

#include <QPointer>
#include <QVariantMap>

class MyStateButton;
class QNBaseLabel;
class QNBaseTextField;

class QNMeetingInviteInfoView : public QNView {
    Q_OBJECT
public:
    explicit QNMeetingInviteInfoView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~QNMeetingInviteInfoView() override;

    QString viewTitleString() const { return QStringLiteral("会议信息"); }
    void installAllSubviews() override;
    void layoutAllSubviews() override;
    void installNotification() override;
    void uninstallNotification() override;

    void setTitleContainer(QWidget* view) { m_titleContainer = view; }
    QWidget* titleContainer() const { return m_titleContainer.data(); }

    // The invitation text of a login answer.
    static QString invitationText(const QVariantMap& loginAnswer);
    // The short address arrived ({"shortUrl"}).
    void upgradedMeetingShortUrl(const QVariantMap& payload);
    // Copies the invitation text to the clipboard.
    void shareInfoButtonDidPressed(QObject* sender);
    void showDismissNormalMessage(const QString& text);
    void showDismissWarningMessage(const QString& text);
    // The width of the label column: "会议地址：" in the labels' font, plus 4.
    double labelColumnWidth() const;

    QNBaseLabel* labelInfoTitle() const { return m_labelInfoTitle; }
    QNBaseTextField* textMeetingName() const { return m_textMeetingName; }
    QNBaseTextField* textMeetingPassword() const { return m_textMeetingPassword; }
    QNBaseTextField* textMeetingJoinUrl() const { return m_textMeetingJoinUrl; }
    MyStateButton* buttonCopyString() const { return m_buttonCopyString; }

private:
    QPointer<QWidget> m_titleContainer;
    QNBaseLabel* m_labelInfoTitle = nullptr;
    QNBaseLabel* m_labelMeetingName = nullptr;
    QNBaseTextField* m_textMeetingName = nullptr;
    QNBaseLabel* m_labelMeetingPassword = nullptr;
    QNBaseTextField* m_textMeetingPassword = nullptr;
    QNBaseLabel* m_labelMeetingJoinUrl = nullptr;
    QNBaseTextField* m_textMeetingJoinUrl = nullptr;
    MyStateButton* m_buttonCopyString = nullptr;
};
