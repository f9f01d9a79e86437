#pragma once
// One manual join by nickname and meeting password: checks the inputs,
// records them and the server address, sends the quick login, checks and
// decodes its answer into the state center, asks the engine to connect with
// the answer's launch code and follows the engine's results. The request and
// the engine join are each guarded by a 60 s watchdog. Main thread.

#include "app/QNBaseLoginEvent.h"
#include "bridge/VLExtraInitParam.h"
#include "platform/HttpClient.h"

#include <optional>

class QNProgressIndicator;

class QNBaseLoginHelper : public QNBaseLoginEvent {
    Q_OBJECT

public:
    static constexpr int kRequestTimeoutMs = 60000;

    QNBaseLoginHelper();
    ~QNBaseLoginHelper() override;

    // False when an input check failed (an alert was shown, nothing started).
    bool fastLoginButtonPress(QAbstractButton* sender, const QString& userName, const QString& password);
    // Records the inputs and starts the request; always true.
    bool callfastLoginButtonOnClick(QAbstractButton* sender);

    void installLoginTestTimer(bool unused = false);
    void uninstallLoginTestTimer();
    void testLoginTestTimerFunc();

    void cleanCachedNetworkOperation(nk::HttpClient::RequestId operation);
    // Puts the default server address back; nothing in the client calls it.
    void resetToCachedNetworkInfo(const QVariant& unused = QVariant());

    void failedHideJoinMeetingView(const QVariant& object) override;
    void successHideJoinMeetingView(const QVariant& object) override;
    void didSelfLeaveBroadcastFor(const nk::Notification& notification) override;
    void didReceiveConnectFailed(const nk::Notification& notification) override;
    void didReceiveConnectResult(const nk::Notification& notification) override;
    void didReceiveJoinResultFailed(const nk::Notification& notification) override;
    void didReceiveJoinResultSuccess(const nk::Notification& notification) override;

    QString userName;
    QString userPassword;
    QPointer<QAbstractButton> loginButton;
    QPointer<QWidget> progressIndicator;
    std::optional<nk::HttpClient::RequestId> loginOperation;

    // The answer as stored: "gPcode" and "hPcode" decrypted with "deskey";
    // a field that does not decrypt is dropped (never kept as ciphertext).
    static QVariantMap decodedLoginAnswer(const QVariantMap& answer);

private:
    void answerReceived(nk::HttpClient::RequestId operation, const nk::HttpResponse& response);
    void requestFailed(nk::HttpClient::RequestId operation, const QString& error);
    void connectStep(nk::HttpClient::RequestId operation, const VLExtraInitParam& param, const QString& password);
    void stopForCancel(nk::HttpClient::RequestId operation);
    void reportFailure(const QString& text, nk::HttpClient::RequestId operation, bool alert = true);
    void showProgress(bool visible);
};
