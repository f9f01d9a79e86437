#pragma once
// The base of the helpers that carry one connection attempt for a window (the
// manual join, the launch-code join, the leave flow): it follows the five
// connection-life notifications of the event dispatch, forwards status texts
// to its login delegate on the main thread, shows alerts on its window and
// guards the engine join with a one-shot 60 s watchdog. One helper per
// attempt; main thread. The owner keeps its login delegate alive while the
// helper lives and drops the helper with deleteLater, also from inside a
// delegate operation, so that the step reporting to it finishes (its status
// text and alert still appear).

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "platform/NotificationCenter.h"

class QAbstractButton;
class QNLoginEventViewDelegate;
class QWidget;

class QNBaseLoginEvent : public QObject {
    Q_OBJECT

public:
    static constexpr int kJoiningTimeoutMs = 60000;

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

    bool isLoading = false;
    bool isCallFailedHide = false;
    bool isCallSuccessHide = false;
    bool isCallConnect = false;
    QPointer<QWidget> modalWindow;
    QPointer<QAbstractButton> closeButton;
    qint64 loginTestTimerCount = 0;
    QNLoginEventViewDelegate* loginDelegate = nullptr;

    bool hasJoiningTimer() const { return m_loginJoiningTimer != nullptr; }

protected:
    // Runs `work` on the main thread: at once there, otherwise queued with
    // the helper held weakly.
    void onMainThread(std::function<void()> work);
    // The alert every join shows: "温馨提示", the text, "确定".
    void alertNotice(const QString& text);

    std::unique_ptr<QTimer> m_loginTestTimer;

private:
    std::unique_ptr<QTimer> m_loginJoiningTimer;
};
