#include "QNBaseLoginEvent.h"

#include "app/QNLoginEventViewDelegate.h"
#include "center/QNMeetingCenter.h"
#include "platform/Log.h"
#include "dispatch/QNMeetingDelegate.h"
#include "util/QNDispatchThreadHelp.h"

#include <QAbstractButton>
#include <QThread>

namespace {

void showWithAlertWindow(QWidget* window, const QString& title, const QString& informative,
                         const QStringList& buttons) {
    QNMeetingDelegate::sharedInstance()->showWindowAlertModelMessage(title, informative, buttons, nullptr, window);
}

QNBaseLoginEvent::AlertPresenter& alertPresenter() {
    static QNBaseLoginEvent::AlertPresenter presenter = showWithAlertWindow;
    return presenter;
}

const char* const kSelfLeave = "broadcastManager:didSelfLeaveBroadcastFor:";
const char* const kConnectFailed = "broadcastManager:didReceiveBroadcastConnectFailed:";
const char* const kConnectResult = "broadcastManager:didReceiveBroadcastConnectResult:";
const char* const kJoinFailed = "broadcastManager:didReceiveJoinResultFailed:selfUserID:";
const char* const kJoinSuccess = "broadcastManager:didReceiveJoinResultSuccess:selfUserID:";

}  // namespace

void QNBaseLoginEvent::setAlertPresenter(AlertPresenter presenter) {
    alertPresenter() = presenter ? std::move(presenter) : AlertPresenter(showWithAlertWindow);
}

QNBaseLoginEvent::QNBaseLoginEvent() = default;

void QNBaseLoginEvent::init() {
    initAllVariable();
    installNotification();
}

QNBaseLoginEvent::~QNBaseLoginEvent() {
    nk::log::write(QStringLiteral("%1 is dealloc").arg(QString::fromLatin1(metaObject()->className())));
    nk::NotificationCenter::defaultCenter().removeObserver(this);
    m_loginJoiningTimer.reset();
    modalWindow.clear();
}

void QNBaseLoginEvent::installNotification() {
    auto& center = nk::NotificationCenter::defaultCenter();
    const auto observe = [&](const char* name, void (QNBaseLoginEvent::*handler)(const nk::Notification&)) {
        center.addObserver(QString::fromLatin1(name), this, [this, handler](const nk::Notification& n) {
            // The owner may drop the helper from inside its delegate.
            QPointer<QNBaseLoginEvent> guard(this);
            (this->*handler)(n);
        });
    };
    observe(kSelfLeave, &QNBaseLoginEvent::didSelfLeaveBroadcastFor);
    observe(kConnectFailed, &QNBaseLoginEvent::didReceiveConnectFailed);
    observe(kConnectResult, &QNBaseLoginEvent::didReceiveConnectResult);
    observe(kJoinFailed, &QNBaseLoginEvent::didReceiveJoinResultFailed);
    observe(kJoinSuccess, &QNBaseLoginEvent::didReceiveJoinResultSuccess);
}

void QNBaseLoginEvent::uninstallNotification() {
    auto& center = nk::NotificationCenter::defaultCenter();
    for (const char* name : {kSelfLeave, kConnectFailed, kConnectResult, kJoinFailed, kJoinSuccess})
        center.removeObserver(this, QString::fromLatin1(name));
}

void QNBaseLoginEvent::didSelfLeaveBroadcastFor(const nk::Notification&) { isCallConnect = false; }
void QNBaseLoginEvent::didReceiveConnectFailed(const nk::Notification&) { isCallConnect = false; }
void QNBaseLoginEvent::didReceiveConnectResult(const nk::Notification&) { isCallConnect = false; }
void QNBaseLoginEvent::didReceiveJoinResultFailed(const nk::Notification&) { isCallConnect = false; }
void QNBaseLoginEvent::didReceiveJoinResultSuccess(const nk::Notification&) { isCallConnect = false; }

void QNBaseLoginEvent::onMainThread(std::function<void()> work) {
    if (QThread::currentThread() == thread()) {
        work();
        return;
    }
    QPointer<QNBaseLoginEvent> weak(this);
    QNDispatchThreadHelp::callInMainThread([weak, work = std::move(work)] {
        if (weak) work();
    });
}

void QNBaseLoginEvent::showWindowStateLabel(const QString& text, qint64 stateType) {
    if (!loginDelegate) return;
    onMainThread([this, text, stateType] {
        if (loginDelegate) loginDelegate->showWindowStateLabel(this, text, stateType);
    });
}

void QNBaseLoginEvent::showWindowAlertModelMessage(const QString& title, const QString& informative,
                                                   const QStringList& buttons) {
    alertPresenter()(modalWindow.data(), title, informative, buttons);
}

void QNBaseLoginEvent::alertNotice(const QString& text) {
    showWindowAlertModelMessage(QStringLiteral("温馨提示"), text, {QStringLiteral("确定")});
}

void QNBaseLoginEvent::failedHideJoinMeetingView(const QVariant&) {
    isLoading = false;
    isCallConnect = false;
    if (closeButton) closeButton->setEnabled(true);
}

void QNBaseLoginEvent::successHideJoinMeetingView(const QVariant&) {
    isLoading = false;
    isCallConnect = false;
    if (closeButton) closeButton->setEnabled(true);
    onMainThread([this] { hideUserLoginView(QVariant()); });
}

void QNBaseLoginEvent::uninstallJoinningTestTimer() { m_loginJoiningTimer.reset(); }

void QNBaseLoginEvent::installJoinningTestTimer(bool) {
    uninstallJoinningTestTimer();
    // A Qt timer also fires inside modal loops, which is what the watchdog needs.
    m_loginJoiningTimer = std::make_unique<QTimer>();
    m_loginJoiningTimer->setSingleShot(true);
    m_loginJoiningTimer->setInterval(kJoiningTimeoutMs);
    connect(m_loginJoiningTimer.get(), &QTimer::timeout, this, &QNBaseLoginEvent::testLoginJoinningTimerFunc);
    m_loginJoiningTimer->start();
}

void QNBaseLoginEvent::testLoginJoinningTimerFunc() {
    QPointer<QNBaseLoginEvent> weak(this);
    QNDispatchThreadHelp::callInMainThread([weak] {
        if (!weak) return;
        weak->uninstallJoinningTestTimer();
        QString text;
        if (weak->isCallConnect) {
            weak->isCallConnect = false;
            text = QStringLiteral("加入会议超时，请检查网络或服务器设置");
            weak->showWindowStateLabel(text, 1);
        } else if (QNMeetingCenter::sharedInstance()->cancelLogin()) {
            text = QStringLiteral("用户取消本次快速入会");
            weak->showWindowStateLabel(text, 0);
        } else {
            return;
        }
        // The owner may drop the helper inside the failure report; the alert
        // still follows.
        weak->failedHideJoinMeetingView(QVariant());
        if (weak)
            weak->alertNotice(text);
        else
            alertPresenter()(nullptr, QStringLiteral("温馨提示"), text, {QStringLiteral("确定")});
    });
}
