#pragma once
// The invite dialog's telephone call-out ("电话呼叫"), shown to the host: the
// host types a number and the meeting's telephone service calls it into the
// meeting. The number is kept as a pending invitation in the state center,
// which closes the line's microphone when it joins; the pane closes it too
// when the line is announced. The button counts the setup down from 59 s
// and hangs a ringing call up. A one-line state text on the heading's row
// reports progress: blue for the accepted call and success, red otherwise.
//
// Beyond the call-out as its texts describe it, a countdown that runs out
// also cancels the call at the service, and reports are taken only while
// an attempt runs. Unflipped (y up). Main thread.

#include "meeting/settings/QNPhoneCallAttempt.h"
#include "ui/QNTextFieldDelegate.h"
#include "ui/QNView.h"

#include <QPointer>
#include <QVariantMap>

class MyStateButton;
class QNBaseLabel;
class QNBaseTextField;

class QNMeetingInviteCallView : public QNView, public QNTextFieldDelegate {
    Q_OBJECT
public:
    static QColor normalColor() { return QNPhoneCallAttempt::normalColor(); }
    static QColor warningColor() { return QNPhoneCallAttempt::warningColor(); }

    explicit QNMeetingInviteCallView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~QNMeetingInviteCallView() override;

    void installAllSubviews() override;
    void layoutAllSubviews() override;
    void installNotification() override;
    void uninstallNotification() override;

    // The dialog's title band, where the pane's banners show.
    void setTitleContainer(QWidget* view) { m_titleContainer = view; }
    QWidget* titleContainer() const { return m_titleContainer.data(); }

    // ---- number and button ----
    void textFieldDidChange(QNBaseTextField* field) override;
    QString getCallStringNumber() const { return m_call.dialString(); }
    void validateCallButton() { m_call.validateCallButton(); }
    QString getCallButtonTitle() const { return m_call.countdownTitle(); }
    void updateTheCallButtonTitle() { m_call.updateTheCallButtonTitle(); }

    // ---- actions ----
    void callPhoneButtonDidPressed(QObject* sender);
    void invokeRealCallTouchUpInside(QObject* sender);

    // ---- messages ----
    void showCallPhoneNormalLabel(const QString& text) { m_call.showCallPhoneNormalLabel(text); }
    void showCallPhoneWarningLabel(const QString& text) { m_call.showCallPhoneWarningLabel(text); }
    void showDismissWarningMessage(const QString& text);

    // ---- the call's events (the service's reports are the helper's) ----
    void didReceiveOtherTelphoneNumberUser(const QVariantMap& payload);
    void leaveBroadcastClearMySelf();

    // ---- countdown ----
    void installTestTimer(qint64 seconds) { m_call.installTestTimer(seconds, [this] { testFunc(); }); }
    void uninstallTestTimer() { m_call.uninstallTestTimer(); }
    void testFunc();
    // The call reached the meeting.
    void receiveFinishTelphoneNumberUser();

    qint64 status() const { return m_call.status(); }
    bool isTestCall() const { return m_call.isTestCall(); }
    qint64 testCount() const { return m_call.testCount(); }
    QNBaseLabel* labelCallTitle() const { return m_labelCallTitle; }
    QNBaseLabel* labelCallState() const { return m_labelCallState; }
    QNBaseLabel* labelCallLabel() const { return m_labelCallLabel; }
    QNBaseTextField* textCallPhone() const { return m_textCallPhone; }
    MyStateButton* buttonCallPhone() const { return m_buttonCallPhone; }

private:
    void forgetInvitation();

    QNPhoneCallAttempt m_call;
    QPointer<QWidget> m_titleContainer;
    QNBaseLabel* m_labelCallTitle = nullptr;
    QNBaseLabel* m_labelCallState = nullptr;
    QNBaseLabel* m_labelCallLabel = nullptr;
    QNBaseTextField* m_textCallPhone = nullptr;
    MyStateButton* m_buttonCallPhone = nullptr;
};
