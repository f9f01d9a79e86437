#include "QNBaseLoginEvent.h"

#include "app/QNLoginEventViewDelegate.h"
#include "bridge/QNMeetingManager.h"
#include "center/CenterDefaultsKeys.h"
#include "center/MeetingDispatchCalls.h"
#include "center/QNMeetingCenter.h"
#include "center/QNMeetingUtility.h"
#include "diagnosis/QNFeedbackManager.h"
#include "dispatch/QNMeetingDelegate.h"
#include "launchcode/QNURLSchemesUtility.h"
#include "platform/CredentialStore.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "util/QNDesUtility.h"
#include "util/QNDispatchThreadHelp.h"
#include "dispatch/QNNotificationNames.h"

#include <QAbstractButton>
#include <QJsonDocument>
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

const QString kCancelled = QStringLiteral("用户取消本次快速入会");

QNMeetingCenter* center() { return QNMeetingCenter::sharedInstance(); }

QString fieldText(const QVariantMap& map, const char* key) {
    const QVariant value = map.value(QString::fromLatin1(key));
    return value.isNull() ? QString() : value.toString();
}

}  // namespace

void QNBaseLoginEvent::setAlertPresenter(AlertPresenter presenter) {
    alertPresenter() = presenter ? std::move(presenter) : AlertPresenter(showWithAlertWindow);
}

QNBaseLoginEvent::QNBaseLoginEvent() = default;

void QNBaseLoginEvent::init() {
    // The subclass's constructor calls this: its class is the one named here.
    m_className = QString::fromLatin1(metaObject()->className());
    initAllVariable();
    installNotification();
}

QNBaseLoginEvent::~QNBaseLoginEvent() {
    // In this destructor metaObject() is the base's; init() noted the class
    // the object was built as.
    const QString name = m_className.isEmpty() ? QString::fromLatin1(metaObject()->className()) : m_className;
    nk::log::write(QStringLiteral("%1 is dealloc").arg(name));
    nk::NotificationCenter::defaultCenter().removeObserver(this);
    uninstallLoginTestTimer();
    if (loginOperation) nk::HttpClient::shared().cancel(*loginOperation);
    m_loginJoiningTimer.stop();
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
    observe(QNNotificationName::didSelfLeaveBroadcastFor, &QNBaseLoginEvent::didSelfLeaveBroadcastFor);
    observe(QNNotificationName::didReceiveBroadcastConnectFailed, &QNBaseLoginEvent::didReceiveConnectFailed);
    observe(QNNotificationName::didReceiveBroadcastConnectResult, &QNBaseLoginEvent::didReceiveConnectResult);
    observe(QNNotificationName::didReceiveJoinResultFailed, &QNBaseLoginEvent::didReceiveJoinResultFailed);
    observe(QNNotificationName::didReceiveJoinResultSuccess, &QNBaseLoginEvent::didReceiveJoinResultSuccess);
}

void QNBaseLoginEvent::uninstallNotification() {
    auto& center = nk::NotificationCenter::defaultCenter();
    for (const char* name :
         {QNNotificationName::didSelfLeaveBroadcastFor, QNNotificationName::didReceiveBroadcastConnectFailed,
          QNNotificationName::didReceiveBroadcastConnectResult, QNNotificationName::didReceiveJoinResultFailed,
          QNNotificationName::didReceiveJoinResultSuccess})
        center.removeObserver(this, QString::fromLatin1(name));
}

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

void QNBaseLoginEvent::uninstallJoinningTestTimer() { m_loginJoiningTimer.stop(); }

void QNBaseLoginEvent::installJoinningTestTimer(bool) {
    uninstallJoinningTestTimer();
    m_loginJoiningTimer.start(kJoiningTimeoutMs, [this] { testLoginJoinningTimerFunc(); });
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

void QNBaseLoginEvent::installLoginTestTimer(bool) {
    uninstallLoginTestTimer();
    loginTestTimerCount = 0;
    m_loginTestTimer.start(kRequestTimeoutMs, [this] { testLoginTestTimerFunc(); });
}

void QNBaseLoginEvent::uninstallLoginTestTimer() { m_loginTestTimer.stop(); }

void QNBaseLoginEvent::cancelOutstandingRequests() {
    if (loginOperation) nk::HttpClient::shared().cancel(*loginOperation);
}

void QNBaseLoginEvent::testLoginTestTimerFunc() {
    QPointer<QNBaseLoginEvent> weak(this);
    QNDispatchThreadHelp::callInMainThread([weak] {
        if (!weak) return;
        weak->uninstallLoginTestTimer();
        ++weak->loginTestTimerCount;
        if (weak->isLoading) {
            weak->isLoading = false;
            weak->showWindowStateLabel(QStringLiteral("连接服务器超时，请检查网络或服务器设置"), 1);
            // The client answers the cancel with the failure callback.
            weak->cancelOutstandingRequests();
        }
        if (weak && center()->cancelLogin()) {
            weak->showWindowStateLabel(kCancelled, 0);
            weak->failedHideJoinMeetingView(QVariant());
            if (weak) weak->abandonedAtRequestTimer();
        }
    });
}

void QNBaseLoginEvent::cleanCachedNetworkOperation(nk::HttpClient::RequestId operation) {
    if (loginOperation && *loginOperation == operation) loginOperation.reset();
}

void QNBaseLoginEvent::sendQuickLogin(const QString& host, const QString& port) {
    auto& defaults = nk::UserDefaults::standard();
    defaults.setString(QString::fromLatin1(nk::centerkeys::kTestServerIP), host);
    defaults.setString(QString::fromLatin1(nk::centerkeys::kTestServerPort), port);
    defaults.setString(QString::fromLatin1(nk::centerkeys::kTestLoginUserName), userName);
    nk::CredentialStore::standard().setSecret(QString::fromLatin1(nk::centerkeys::kTestLoginPassword), userPassword);
    center()->setFixUserName(userName);
    center()->setJoinedUserName(userName);

    const std::optional<nk::HttpRequest> request = QNMeetingUtility::sharedUtility().getUrlRequest(
        QNMeetingUtility::kClientTypeJoin, host, port, userName, userPassword);
    center()->setCancelLogin(false);
    nk::log::write(QStringLiteral("[login] quick login of %1 at %2:%3 (password %4)")
                       .arg(userName, host, port, nk::log::mask(userPassword)));

    QPointer<QNBaseLoginEvent> weak(this);
    const bool noPassword = userPassword.isEmpty();
    onMainThread([this, request, weak, noPassword] {
        isLoading = true;
        loginTestTimerCount = 0;
        installLoginTestTimer();
        showProgress(true);
        if (!request) {
            isLoading = false;
            uninstallLoginTestTimer();
            if (noPassword) {
                // A join without its meeting password cannot be sent; it
                // ends now rather than at the request timer.
                reportFailure(QStringLiteral("解析会议信息错误，请确认后重试"), 0);
                return;
            }
            // Host and port do not form a server address: no request leaves.
            requestFailed(0, QStringLiteral("no server address"));
            return;
        }
        auto operation = std::make_shared<nk::HttpClient::RequestId>(0);
        *operation = nk::HttpClient::shared().send(*request, [weak, operation](const nk::HttpResponse& response) {
            if (!weak) return;
            if (response.ok())
                weak->answerReceived(*operation, response);
            else
                weak->requestFailed(*operation, response.errorText);
        });
        loginOperation = *operation;
    });
}

void QNBaseLoginEvent::stopForCancel(nk::HttpClient::RequestId operation) {
    showWindowStateLabel(kCancelled, 0);
    failedHideJoinMeetingView(QVariant());
    cleanCachedNetworkOperation(operation);
}

void QNBaseLoginEvent::reportFailure(const QString& text, nk::HttpClient::RequestId operation, bool alert) {
    failedHideJoinMeetingView(QVariant());
    showWindowStateLabel(text, 2);
    if (alert) alertNotice(text);
    cleanCachedNetworkOperation(operation);
}

QVariantMap QNBaseLoginEvent::decodedLoginAnswer(const QVariantMap& answer) {
    QVariantMap decoded = answer;
    const QString key = fieldText(answer, "deskey");
    if (key.isEmpty()) return decoded;
    for (const char* field : {"gPcode", "hPcode"}) {
        const QString name = QString::fromLatin1(field);
        if (!decoded.contains(name)) continue;
        const QString plain = QNDesUtility::decryptUseDES(fieldText(answer, field), key);
        if (!plain.isEmpty()) {
            decoded.insert(name, plain);
        } else {
            // Ciphertext kept here would show as a password and be sent as one.
            decoded.remove(name);
            nk::log::write(QStringLiteral("[login] %1 does not decrypt (%2); taken as missing")
                               .arg(name, nk::log::mask(fieldText(answer, field))));
        }
    }
    return decoded;
}

void QNBaseLoginEvent::answerReceived(nk::HttpClient::RequestId operation, const nk::HttpResponse& response) {
    requestEnded();
    showWindowStateLabel(QStringLiteral("解析网络会议数据"), 0);
    if (center()->cancelLogin()) {
        stopForCancel(operation);
        return;
    }
    const QVariant answer = QJsonDocument::fromJson(response.body).toVariant();
    const QVariantMap map = answer.toMap();
    if (answer.typeId() == QMetaType::QVariantMap) {
        const std::optional<qint64> code = QNMeetingUtility::errorCodeOfAnswer(map);
        if (!code || *code != 0) {
            reportFailure(QNMeetingUtility::errorMessage(answer).value_or(QStringLiteral("网络连接异常，请检查网络或服务器设置")),
                          operation);
            return;
        }
    }
    const std::optional<VLExtraInitParam> param = QNMeetingUtility::paramWithObject(answer);
    if (answer.typeId() != QMetaType::QVariantMap || map.isEmpty() || !param) {
        reportFailure(QStringLiteral("读取会议启动参数失败，请确认后重试"), operation);
        return;
    }
    center()->setLoginInfoDictionary(decodedLoginAnswer(map));
    const QString password = userPassword;
    const VLExtraInitParam extra = *param;
    QPointer<QNBaseLoginEvent> weak(this);
    QNDispatchThreadHelp::callInMainThread([weak, operation, extra, password] {
        if (weak) weak->connectStep(operation, extra, password);
    });
}

void QNBaseLoginEvent::requestFailed(nk::HttpClient::RequestId operation, const QString& error) {
    requestEnded();
    if (center()->cancelLogin()) {
        stopForCancel(operation);
        return;
    }
    nk::log::write(QStringLiteral("error = %1").arg(error));
    failedHideJoinMeetingView(QVariant());
    showWindowStateLabel(QStringLiteral("连接到服务器出现错误"), 2);
    const QString text = transportFailureText(QStringLiteral("网络连接异常，请检查网络或服务器设置"));
    loginTestTimerCount = 0;
    showWindowStateLabel(text, 2);
    alertNotice(text);
    cleanCachedNetworkOperation(operation);
}

void QNBaseLoginEvent::requestEnded() {
    isLoading = false;
    QPointer<QNBaseLoginEvent> weak(this);
    QNDispatchThreadHelp::callInMainThread([weak] {
        if (weak) weak->uninstallLoginTestTimer();
    });
}

QString QNBaseLoginEvent::transportFailureText(const QString& otherwise) const {
    if (!center()->isMeetingReach()) return QStringLiteral("未连接到网络，请检查网络连接设置");
    if (loginTestTimerCount > 0) return QStringLiteral("网络连接超时，请检查网络或服务器设置");
    return otherwise;
}

QString QNBaseLoginEvent::launchCodeToCache(const QVariantMap& info) const { return fieldText(info, "launcherCode"); }

void QNBaseLoginEvent::connectStep(nk::HttpClient::RequestId operation, const VLExtraInitParam& param,
                                   const QString& password) {
    if (center()->cancelLogin()) {
        stopForCancel(operation);
        return;
    }
    const QVariantMap info = center()->loginInfoDictionary();
    // The engine connects with the answer's launch code: without one no
    // connect is made.
    const QString engineCode = fieldText(info, "launcherCode");
    const QString cachedCode = launchCodeToCache(info);
    if (engineCode.isEmpty() || cachedCode.isEmpty()) {
        reportFailure(QStringLiteral("解析会议信息错误，请确认后重试"), operation);
        return;
    }
    center()->setMeetingName(fieldText(info, "confName"));
    center()->setMeetingHPcode(fieldText(info, "hPcode"));
    center()->setMeetingGPcode(fieldText(info, "gPcode"));
    center()->setMeetingJoinWebUrl(fieldText(info, "joinWebUrl"));
    QNURLSchemesUtility::cachedLauncherCode(cachedCode);
    QNFeedbackManager::updateFeedbackSettingWithInfo(info);

    QNMeetingManager* manager = QNMeetingManager::sharedInstance();
    manager->invalidate();
    manager->connectExtraInitParam(&param);
    engineParametersSet();
    showWindowStateLabel(QStringLiteral("正在连接会议..."), 0);
    center()->installBroadcastManagerEventDelegate(&MeetingDispatchCalls::current());
    isCallConnect = true;
    nk::log::write(QStringLiteral("[login] connecting with launch code %1").arg(nk::log::mask(engineCode)));
    manager->connectBroadcastWithLaunchCode(engineCode);
    installJoinningTestTimer();
    if (!password.isEmpty()) QNMeetingDelegate::sharedInstance()->URLSchemesUserCode = password;
    cleanCachedNetworkOperation(operation);
}

void QNBaseLoginEvent::didSelfLeaveBroadcastFor(const nk::Notification& n) {
    isCallConnect = false;
    showWindowStateLabel(QStringLiteral("网络会议已经离开！"), 0);
    if (loginDelegate) loginDelegate->didSelfLeaveBroadcastFor(this, n.object.value_or(QVariantMap()));
}

void QNBaseLoginEvent::didReceiveConnectFailed(const nk::Notification& n) {
    isCallConnect = false;
    QString text = n.object ? n.object->value(QStringLiteral("errorMessage")).toString() : QString();
    if (text.isEmpty()) text = QStringLiteral("初始化失败");
    failedHideJoinMeetingView(QVariant());
    showWindowStateLabel(text, 2);
    if (loginDelegate) loginDelegate->didReceiveConnectFailed(this, n.object.value_or(QVariantMap()));
}

void QNBaseLoginEvent::didReceiveConnectResult(const nk::Notification& n) {
    isCallConnect = false;
    if (loginDelegate) loginDelegate->didReceiveConnectResult(this, n.object.value_or(QVariantMap()));
}

void QNBaseLoginEvent::didReceiveJoinResultFailed(const nk::Notification& n) {
    isCallConnect = false;
    failedHideJoinMeetingView(QVariant());
    if (loginDelegate) loginDelegate->didReceiveJoinResultFailed(this, n.object.value_or(QVariantMap()));
}

void QNBaseLoginEvent::didReceiveJoinResultSuccess(const nk::Notification& n) {
    isCallConnect = false;
    showWindowStateLabel(QStringLiteral("进入网络会议成功！"), 0);
    successHideJoinMeetingView(QVariant());
    if (loginDelegate) loginDelegate->didReceiveJoinResultSuccess(this, n.object.value_or(QVariantMap()));
}

void QNBaseLoginEvent::failedHideJoinMeetingView(const QVariant& object) {
    isLoading = false;
    isCallConnect = false;
    uninstallJoinningTestTimer();
    if (closeButton) closeButton->setEnabled(true);
    if (loginDelegate) {
        if (!isCallFailedHide) {
            isCallFailedHide = true;
            onMainThread([this, object] {
                if (loginDelegate) loginDelegate->failedHideJoinMeetingView(this, object);
            });
        }
    } else {
        showProgress(false);
    }
}

void QNBaseLoginEvent::successHideJoinMeetingView(const QVariant& object) {
    isLoading = false;
    isCallConnect = false;
    uninstallJoinningTestTimer();
    if (closeButton) closeButton->setEnabled(true);
    if (!loginDelegate) {
        showProgress(false);
        onMainThread([this] { hideUserLoginView(QVariant()); });
    }
    if (!isCallSuccessHide && loginDelegate) {
        isCallSuccessHide = true;
        onMainThread([this, object] {
            if (loginDelegate) loginDelegate->successHideJoinMeetingView(this, object);
        });
    }
}
