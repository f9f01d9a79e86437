#pragma once
// The meeting's name and password on the start page of the tabbed
// arrangement: two read-only, selectable lines without border, filled from
// the login answer when the join succeeds and cleared when I leave. The
// password shows masked: the page is in the main window, which screen
// shares and screenshots carry; copying the meeting's details (the page's
// share action) gives it in full. Unflipped (y up). Main thread.

#include "ui/QNView.h"

#include <QString>

class QNBaseTextField;
namespace nk {
struct Notification;
}

class QNMeetingInfoView : public QNView {
    Q_OBJECT

public:
    explicit QNMeetingInfoView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~QNMeetingInfoView() override;

    void installAllSubviews() override;
    void layoutAllSubviews() override;
    void installNotification() override;
    void uninstallNotification() override;

    QString strMeetingName() const { return m_strMeetingName; }
    QString strMeetingHost() const { return m_strMeetingHost; }
    QString strMeetingPassword() const { return m_strMeetingPassword; }
    void setMeetingName(const QString& name);
    // Stored only.
    void setMeetingHostName(const QString& name);
    // "会议密码：******", or nothing for an empty password.
    void setMeetingPassword(const QString& password);

    QNBaseTextField* inputName() const { return m_inputName; }
    QNBaseTextField* inputPassword() const { return m_inputPassword; }

    // "会议主题:<name>\n会议链接:<short link>\n会议密码:<password>\n" on the
    // clipboard, then a banner in the main window.
    void shareMeetingInfoOnLongPressTap();

    void broadcastManagerDidReceiveJoinResultSuccess(const nk::Notification& notification);
    void broadcastManagerDidSelfLeaveBroadcastFor(const nk::Notification& notification);

private:
    QString m_strMeetingName;
    QString m_strMeetingHost;
    QString m_strMeetingPassword;
    QNBaseTextField* m_inputName = nullptr;
    QNBaseTextField* m_inputPassword = nullptr;
};
