#pragma once
// The host role claim dialog's pane ("获取主持人"): one hidden field for the
// host password (ASCII digits, at most 15). OK, unless I already am the
// host, checks the network, a non-empty field and that I am in a meeting,
// then logs the typed password in with the meeting service (a quick login
// of client type 7 under the name the service admitted me under, which a
// rename leaves: the service grants a self-claim only soon after a host
// login for that name). Only a host login's answer carries "hPcode"; it
// must equal the typed text (compared in constant time). Then the engine is
// asked to make me host and the pane waits for my record to show the host
// role: once it does, the password is kept in the CredentialStore for this
// run, "room.transfer.host" is written with my id and the dialog closes.
// A refused login shows the service's reason; a grant the service does not
// give within kGrantWaitMs shows kGrantRefusedMessage; either way the
// dialog stays open.
//
// The password is a secret: it is never logged, never in the settings file
// and never sent to the relay; it travels only in the quick login over
// HTTPS. Unflipped. Main thread.

#include "meeting/shared/QNDialogBaseView.h"

#include <QPointer>
#include <QVariant>

class QTimer;

class QNMeetingRoomHostView : public QNDialogBaseView {
    Q_OBJECT
public:
    static constexpr int kMaxPasswordLength = 15;
    // How long a claim waits for the service to give me the host role.
    static constexpr int kGrantWaitMs = 10000;
    static constexpr const char* kGrantRefusedMessage = "会议服务未授予主持人身份，请稍后再次尝试";

    explicit QNMeetingRoomHostView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~QNMeetingRoomHostView() override;

    QString viewTitleString() const override { return QStringLiteral("获取主持人"); }
    void installAllSubviews() override;
    void layoutAllSubviews() override;
    void enterButtonDidPressed(QObject* sender) override;
    void cancelButtonDidPressed(QObject* sender) override;
    void textFieldDidChange(QNBaseTextField* field) override;
    // The prefill: the password this run accepted, when it is still this
    // meeting's; before any join, also the last manual login's password.
    void resetCachedPassword();

    QNBaseTextField* hostPassword() const { return m_hostPassword; }
    // A login for the claim, or the grant it asked for, is on its way.
    bool isClaiming() const { return m_claiming; }

    // Equal texts, compared without an early exit.
    static bool constantTimeEquals(const QString& a, const QString& b);

private:
    // The login answer arrived (decrypted "hPcode", or null when none).
    void claimAnswered(const QString& typed, const QString& hostCode);
    // The login was refused: the service's reason.
    void claimRefused(const QVariant& answer, qint64 errorCode);
    void claimFailed(const QString& message);
    // My record changed: the grant arrived when it shows the host role.
    void checkGranted();
    void grantTimedOut();

    QNBaseTextField* m_hostPassword = nullptr;
    bool m_claiming = false;
    // While the grant is awaited: the accepted password and its host code.
    QString m_grantedPassword;
    QString m_grantedHostCode;
    QTimer* m_grantWait = nullptr;
};
