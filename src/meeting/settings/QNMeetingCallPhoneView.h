#pragma once
// The call-my-phone dialog's pane ("呼叫我的电话"): the participant types their
// telephone number and the meeting's telephone service calls it; once the
// state center pairs the joining line with me (speaker off, microphone
// muted) the button hangs it up ("挂断") by removing the line. A one-line
// state text in the title band follows the call; the button counts the
// setup down from 59 s. The dialog is one instance per run that only hides,
// so a call in progress, its countdown and the observers go on while the
// window is closed.
//
// Beyond the call flow as its texts describe it, an attempt that fails
// (the service's report, the countdown running out, a refused request)
// forgets my number in the state center, so that a later line of that
// number is not taken for mine; a countdown that runs out also cancels the
// call at the service; and reports are taken only while an attempt runs.
// Unflipped. Main thread.

#include "meeting/shared/QNDialogBaseView.h"
#include "meeting/settings/QNPhoneCallAttempt.h"

#include "platform/NotificationCenter.h"

class MyStateButton;
class QNBaseLabel;

class QNMeetingCallPhoneView : public QNDialogBaseView {
    Q_OBJECT
public:
    // The state text's colours.
    static QColor initialColor() { return QColor(237, 2, 2, 255); }
    static QColor normalColor() { return QNPhoneCallAttempt::normalColor(); }
    static QColor warningColor() { return QNPhoneCallAttempt::warningColor(); }
    // The delayed closes after a connection and a hang-up.
    static constexpr int kConnectedCloseMs = 2000;
    static constexpr int kHangUpCloseMs = 1500;

    explicit QNMeetingCallPhoneView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~QNMeetingCallPhoneView() override;

    void initAllVariable() override;
    QString viewTitleString() const override { return QStringLiteral("呼叫我的电话"); }
    void installAllSubviews() override;
    void layoutAllSubviews() override;
    void installNotification() override;
    void uninstallNotification() override;

    // ---- number and button ----
    void textFieldDidChange(QNBaseTextField* field) override;
    // What is dialled for the field's text.
    QString getCallStringNumber() const { return m_call.dialString(); }
    void validateCallButton() { m_call.validateCallButton(); }
    // "挂断" while my line is connected, else the countdown or "呼叫".
    QString getCallButtonTitle() const;
    void updateTheCallButtonTitle() { m_call.updateTheCallButtonTitle(); }

    // ---- actions ----
    // Network and meeting checks, then invokeRealCallTouchUpInside.
    void callPhoneButtonDidPressed(QObject* sender);
    // Hang up my line, refuse, take a present line over, hang up a call
    // being set up, or place the call.
    void invokeRealCallTouchUpInside(QObject* sender);
    // Closes the window; a non-empty number is saved as "CallMyPhoneNumber".
    void cancelButtonDidPressed(QObject* sender) override;
    void enterButtonDidPressed(QObject* sender) override;

    // ---- state text ----
    void showCallPhoneNormalLabel(const QString& text) { m_call.showCallPhoneNormalLabel(text); }
    void showCallPhoneWarningLabel(const QString& text) { m_call.showCallPhoneWarningLabel(text); }

    // ---- the call's events (the service's reports are the helper's) ----
    void didReceiveMyTelphoneNumberUser(const QVariantMap& payload);
    void didLoseMyTelphoneNumberUser(const QVariantMap& payload);
    void leaveBroadcastClearMySelf();

    // ---- countdown ----
    void installTestTimer(qint64 seconds) { m_call.installTestTimer(seconds, [this] { testFunc(); }); }
    void uninstallTestTimer() { m_call.uninstallTestTimer(); }
    void testFunc();

    qint64 status() const { return m_call.status(); }
    bool isTestCall() const { return m_call.isTestCall(); }
    qint64 testCount() const { return m_call.testCount(); }
    QNBaseLabel* labelCallState() const { return m_labelCallState; }
    QNBaseTextField* textCallPhone() const { return m_textCallPhone; }
    MyStateButton* buttonCallPhone() const { return m_buttonCallPhone; }

private:
    void receiveMyTelphoneNumberUser();
    void loseMyTelphoneNumberUser();
    // My participant's user data, which names the telephone that is mine.
    void setMyUserData(const QString& text);
    // The end of an attempt that did not connect.
    void forgetMyNumber();
    void closeLater(int msec);

    QNPhoneCallAttempt m_call;
    QNBaseLabel* m_labelCallState = nullptr;
    QNBaseTextField* m_textCallPhone = nullptr;
    MyStateButton* m_buttonCallPhone = nullptr;
};
