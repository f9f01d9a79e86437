#pragma once
// The base of the helpers that carry one join for the login window (the
// manual join, the launch-code join): it follows the five connection-life
// notifications of the event dispatch, forwards status texts to its login
// delegate on the main thread and shows alerts on its window. It holds the
// steps both joins share: the quick login under a one-shot 60 s request
// timer, the check and decoding of its answer into the state center, the
// engine connect under a one-shot 60 s watchdog, and the reports of the
// engine's results. One helper per attempt; main thread. The owner keeps its
// login delegate alive while the helper lives and drops the helper with
// deleteLater, also from inside a delegate operation, so that the step
// reporting to it finishes (its status text and alert still appear).

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

#include "bridge/VLExtraInitParam.h"
#include "platform/HttpClient.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"

class QAbstractButton;
class QNLoginEventViewDelegate;
class QWidget;

class QNBaseLoginEvent : public QObject {
    Q_OBJECT

public:
    static constexpr int kJoiningTimeoutMs = 60000;
    static constexpr int kRequestTimeoutMs = 60000;

    // Shows a modal alert for `window` (or the default window when it is
    // gone) and returns when it was answered. Tests replace it.
    using AlertPresenter = std::function<void(QWidget* window, const QString& title, const QString& informative,
                                              const QStringList& buttons)>;
    static void setAlertPresenter(AlertPresenter presenter);

    QNBaseLoginEvent();
    ~QNBaseLoginEvent() override;

    // Construction: initAllVariable, then installNotification.
    void init();

    virtual void initAllVariable() {}
    virtual void showUserLoginView(const QVariant& object) { (void)object; }
    virtual void hideUserLoginView(const QVariant& object) { (void)object; }
    virtual void failedHideJoinMeetingView(const QVariant& object);
    virtual void successHideJoinMeetingView(const QVariant& object);
    virtual void closeButtonDidPress(const QVariant& object) { (void)object; }
    virtual void installNotification();
    virtual void uninstallNotification();
    virtual void didSelfLeaveBroadcastFor(const nk::Notification& notification);
    virtual void didReceiveConnectFailed(const nk::Notification& notification);
    virtual void didReceiveConnectResult(const nk::Notification& notification);
    virtual void didReceiveJoinResultFailed(const nk::Notification& notification);
    virtual void didReceiveJoinResultSuccess(const nk::Notification& notification);
    virtual void showWindowStateLabel(const QString& text, qint64 stateType);
    // Title, text, buttons; shown modally on modalWindow.
    virtual void showWindowAlertModelMessage(const QString& title, const QString& informative,
                                             const QStringList& buttons);
    virtual void uninstallJoinningTestTimer();
    virtual void installJoinningTestTimer(bool unused = false);
    virtual void testLoginJoinningTimerFunc();

    // The request timer: one-shot, 60 s; on expiry an outstanding request is
    // cancelled (its failure then reports the time-out).
    void installLoginTestTimer(bool unused = false);
    void uninstallLoginTestTimer();
    void testLoginTestTimerFunc();
    // Forgets `operation` where a field holds it.
    virtual void cleanCachedNetworkOperation(nk::HttpClient::RequestId operation);

    // The answer as stored: "gPcode" and "hPcode" decrypted with "deskey";
    // a field that does not decrypt is dropped (never kept as ciphertext).
    static QVariantMap decodedLoginAnswer(const QVariantMap& answer);

    bool isLoading = false;
    bool isCallFailedHide = false;
    bool isCallSuccessHide = false;
    bool isCallConnect = false;
    QPointer<QWidget> modalWindow;
    QPointer<QAbstractButton> closeButton;
    qint64 loginTestTimerCount = 0;
    QNLoginEventViewDelegate* loginDelegate = nullptr;
    QString userName;
    QString userPassword;
    std::optional<nk::HttpClient::RequestId> loginOperation;

    bool hasJoiningTimer() const { return m_loginJoiningTimer.isActive(); }
    bool hasRequestTimer() const { return m_loginTestTimer.isActive(); }

protected:
    // Records the server of this join and sends the quick login of
    // userName and userPassword there, under the request timer. No request
    // can be made without a password (the join then ends at once) or for a
    // host and port that make no server address.
    void sendQuickLogin(const QString& host, const QString& port);
    // What the request timer cancels.
    virtual void cancelOutstandingRequests();
    // After the request timer found the join abandoned.
    virtual void abandonedAtRequestTimer() {}
    // The launch code stored as the last join's, from the stored answer.
    virtual QString launchCodeToCache(const QVariantMap& info) const;
    // Right after the engine was given the join's parameters.
    virtual void engineParametersSet() {}
    virtual void showProgress(bool visible) { (void)visible; }
    // Failed end, state text (type 2), alert when asked, request forgotten.
    void reportFailure(const QString& text, nk::HttpClient::RequestId operation, bool alert = true);
    // The join was stopped: the cancel text, failed end, no alert.
    void stopForCancel(nk::HttpClient::RequestId operation);
    // A request of this helper has its answer: nothing is loading any more
    // and the request timer goes.
    void requestEnded();
    // Why a request got no answer: no network, the request timer ran out,
    // else `otherwise`.
    QString transportFailureText(const QString& otherwise) const;

    // Runs `work` on the main thread: at once there, otherwise queued with
    // the helper held weakly.
    void onMainThread(std::function<void()> work);
    // The alert every join shows: "温馨提示", the text, "确定".
    void alertNotice(const QString& text);

    // Both timers run on the clock's Qt timers, which also fire inside
    // modal loops (an alert may be up while a join waits).
    nk::ClockTimer m_loginTestTimer;

private:
    void answerReceived(nk::HttpClient::RequestId operation, const nk::HttpResponse& response);
    void requestFailed(nk::HttpClient::RequestId operation, const QString& error);
    void connectStep(nk::HttpClient::RequestId operation, const VLExtraInitParam& param, const QString& password);

    nk::ClockTimer m_loginJoiningTimer;
    QString m_className;  // the most derived class, for the destruction log line
};
