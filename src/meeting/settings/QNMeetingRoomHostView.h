#pragma once
// The host role claim dialog's pane ("获取主持人"): one hidden field for the
// host password (ASCII digits, at most 15). OK, unless I already am the
// host, checks the network, a non-empty field and that I am in a meeting,
// then logs the typed password in with the meeting service (a quick login
// of client type 7 under my current name): only a host login's answer
// carries "hPcode", and only a host login lets the service grant me the
// host role soon after. The answer's "hPcode" must equal the typed text
// (compared in constant time); then the password is kept in the
// CredentialStore for this run, the engine is asked to make me host and
// "room.transfer.host" is written with my id, and the dialog closes.
//
// The password is a secret: it is never logged, never in the settings file
// and never sent to the relay; it travels only in the quick login over
// HTTPS. Unflipped. Main thread.

#include "meeting/shared/QNDialogBaseView.h"

#include <QPointer>

class QNMeetingRoomHostView : public QNDialogBaseView {
    Q_OBJECT
public:
    static constexpr int kMaxPasswordLength = 15;

    explicit QNMeetingRoomHostView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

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
    // A login for the claim is on its way.
    bool isClaiming() const { return m_claiming; }

    // Equal texts, compared without an early exit.
    static bool constantTimeEquals(const QString& a, const QString& b);

private:
    // The login answer arrived (decrypted "hPcode", or null when none).
    void claimAnswered(const QString& typed, const QString& hostCode);
    void claimFailed(const QString& message);

    QNBaseTextField* m_hostPassword = nullptr;
    bool m_claiming = false;
};
