#include "QNBaseLoginHelper.h"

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
#include "util/Trim.h"

#include <QAbstractButton>
#include <QJsonDocument>
#include <QThread>
#include <QWidget>

namespace {

const QString kCancelled = QStringLiteral("用户取消本次快速入会");
constexpr char kLoginPassword[] = "loginPassword";

QNMeetingCenter* center() { return QNMeetingCenter::sharedInstance(); }

QString stringSetting(const char* key) { return nk::UserDefaults::standard().stringForKey(QString::fromLatin1(key)); }

void writeSetting(const char* key, const QString& value) {
    nk::UserDefaults::standard().setString(QString::fromLatin1(key), value);
}

QString fieldText(const QVariantMap& map, const char* key) {
    const QVariant value = map.value(QString::fromLatin1(key));
    return value.isNull() ? QString() : value.toString();
}

}  // namespace

QNBaseLoginHelper::QNBaseLoginHelper() { init(); }

QNBaseLoginHelper::~QNBaseLoginHelper() {
    uninstallLoginTestTimer();
    if (loginOperation) nk::HttpClient::shared().cancel(*loginOperation);
}

bool QNBaseLoginHelper::fastLoginButtonPress(QAbstractButton* sender, const QString& name, const QString& password) {
    const QString trimmed = Trim::trimRightWhitespaceAndNewline(Trim::trimLeftWhitespaceAndNewline(name));
    if (trimmed.isEmpty()) {
        alertNotice(QStringLiteral("用户名不能为空，请输入用户名"));
        return false;
    }
    if (password.isEmpty()) {
        alertNotice(QStringLiteral("会议密码不能为空，请输入会议密码"));
        return false;
    }
    if (sender) sender->setEnabled(false);
    userName = trimmed;
    userPassword = password;
    return callfastLoginButtonOnClick(sender);
}

void QNBaseLoginHelper::showProgress(bool visible) {
    if (progressIndicator) progressIndicator->setVisible(visible);
}

bool QNBaseLoginHelper::callfastLoginButtonOnClick(QAbstractButton*) {
    isLoading = true;
    showProgress(true);
    showWindowStateLabel(QStringLiteral("连接到会议服务器"), 0);

    QString host = stringSetting(nk::centerkeys::kServerIP);
    if (host.isEmpty()) host = QNMeetingUtility::serverIPString();
    QString port = stringSetting(nk::centerkeys::kServerPort);
    if (port.isEmpty()) port = QNMeetingUtility::serverPortString();
    writeSetting(nk::centerkeys::kTestServerIP, host);
    writeSetting(nk::centerkeys::kTestServerPort, port);
    writeSetting(nk::centerkeys::kLoginUserName, userName);
    writeSetting(nk::centerkeys::kTestLoginUserName, userName);
    nk::CredentialStore::standard().setSecret(QString::fromLatin1(kLoginPassword), userPassword);
    nk::CredentialStore::standard().setSecret(QString::fromLatin1(nk::centerkeys::kTestLoginPassword), userPassword);
    center()->setFixUserName(userName);

    const std::optional<nk::HttpRequest> request = QNMeetingUtility::sharedUtility().getUrlRequest(
        QNMeetingUtility::kClientTypeJoin, host, port, userName, userPassword);
    center()->setCancelLogin(false);
    nk::log::write(QStringLiteral("[login] quick login of %1 at %2:%3 (password %4)")
                       .arg(userName, host, port, nk::log::mask(userPassword)));

    QPointer<QNBaseLoginHelper> weak(this);
    onMainThread([this, request, weak] {
        isLoading = true;
        loginTestTimerCount = 0;
        installLoginTestTimer();
        showProgress(true);
        if (!request) {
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
    return true;
}

void QNBaseLoginHelper::installLoginTestTimer(bool) {
    uninstallLoginTestTimer();
    loginTestTimerCount = 0;
    m_loginTestTimer = std::make_unique<QTimer>();
    m_loginTestTimer->setSingleShot(true);
    m_loginTestTimer->setInterval(kRequestTimeoutMs);
    connect(m_loginTestTimer.get(), &QTimer::timeout, this, &QNBaseLoginHelper::testLoginTestTimerFunc);
    m_loginTestTimer->start();
}

void QNBaseLoginHelper::uninstallLoginTestTimer() { m_loginTestTimer.reset(); }

void QNBaseLoginHelper::testLoginTestTimerFunc() {
    QPointer<QNBaseLoginHelper> weak(this);
    QNDispatchThreadHelp::callInMainThread([weak] {
        if (!weak) return;
        weak->uninstallLoginTestTimer();
        ++weak->loginTestTimerCount;
        if (weak->isLoading) {
            weak->isLoading = false;
            weak->showWindowStateLabel(QStringLiteral("连接服务器超时，请检查网络或服务器设置"), 1);
            // The client answers the cancel with the failure callback.
            if (weak->loginOperation) nk::HttpClient::shared().cancel(*weak->loginOperation);
        }
        if (weak && center()->cancelLogin()) {
            weak->showWindowStateLabel(kCancelled, 0);
            weak->failedHideJoinMeetingView(QVariant());
        }
    });
}

void QNBaseLoginHelper::cleanCachedNetworkOperation(nk::HttpClient::RequestId operation) {
    if (loginOperation && *loginOperation == operation) loginOperation.reset();
}

void QNBaseLoginHelper::resetToCachedNetworkInfo(const QVariant&) {
    writeSetting(nk::centerkeys::kServerIP, QNMeetingUtility::defualtServerIP());
    writeSetting(nk::centerkeys::kServerPort, QStringLiteral("443"));
}

void QNBaseLoginHelper::stopForCancel(nk::HttpClient::RequestId operation) {
    showWindowStateLabel(kCancelled, 0);
    failedHideJoinMeetingView(QVariant());
    cleanCachedNetworkOperation(operation);
}

void QNBaseLoginHelper::reportFailure(const QString& text, nk::HttpClient::RequestId operation, bool alert) {
    failedHideJoinMeetingView(QVariant());
    showWindowStateLabel(text, 2);
    if (alert) alertNotice(text);
    cleanCachedNetworkOperation(operation);
}

QVariantMap QNBaseLoginHelper::decodedLoginAnswer(const QVariantMap& answer) {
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

void QNBaseLoginHelper::answerReceived(nk::HttpClient::RequestId operation, const nk::HttpResponse& response) {
    isLoading = false;
    QPointer<QNBaseLoginHelper> weak(this);
    QNDispatchThreadHelp::callInMainThread([weak] {
        if (weak) weak->uninstallLoginTestTimer();
    });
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
    QNDispatchThreadHelp::callInMainThread([weak, operation, extra, password] {
        if (weak) weak->connectStep(operation, extra, password);
    });
}

void QNBaseLoginHelper::requestFailed(nk::HttpClient::RequestId operation, const QString& error) {
    isLoading = false;
    QPointer<QNBaseLoginHelper> weak(this);
    QNDispatchThreadHelp::callInMainThread([weak] {
        if (weak) weak->uninstallLoginTestTimer();
    });
    if (center()->cancelLogin()) {
        stopForCancel(operation);
        return;
    }
    nk::log::write(QStringLiteral("error = %1").arg(error));
    failedHideJoinMeetingView(QVariant());
    showWindowStateLabel(QStringLiteral("连接到服务器出现错误"), 2);
    QString text;
    if (!center()->isMeetingReach())
        text = QStringLiteral("未连接到网络，请检查网络连接设置");
    else if (loginTestTimerCount > 0)
        text = QStringLiteral("网络连接超时，请检查网络或服务器设置");
    else
        text = QStringLiteral("网络连接异常，请检查网络或服务器设置");
    loginTestTimerCount = 0;
    showWindowStateLabel(text, 2);
    alertNotice(text);
    cleanCachedNetworkOperation(operation);
}

void QNBaseLoginHelper::connectStep(nk::HttpClient::RequestId operation, const VLExtraInitParam& param,
                                    const QString& password) {
    if (center()->cancelLogin()) {
        stopForCancel(operation);
        return;
    }
    const QVariantMap info = center()->loginInfoDictionary();
    const QString launchCode = fieldText(info, "launcherCode");
    if (launchCode.isEmpty()) {
        reportFailure(QStringLiteral("解析会议信息错误，请确认后重试"), operation);
        return;
    }
    center()->setMeetingName(fieldText(info, "confName"));
    center()->setMeetingHPcode(fieldText(info, "hPcode"));
    center()->setMeetingGPcode(fieldText(info, "gPcode"));
    center()->setMeetingJoinWebUrl(fieldText(info, "joinWebUrl"));
    QNURLSchemesUtility::cachedLauncherCode(launchCode);
    QNFeedbackManager::updateFeedbackSettingWithInfo(info);

    QNMeetingManager* manager = QNMeetingManager::sharedInstance();
    manager->invalidate();
    manager->connectExtraInitParam(&param);
    center()->installBroadcastManagerEventDelegate(&MeetingDispatchCalls::current());
    showWindowStateLabel(QStringLiteral("正在连接会议..."), 0);
    isCallConnect = true;
    nk::log::write(QStringLiteral("[login] connecting with launch code %1").arg(nk::log::mask(launchCode)));
    manager->connectBroadcastWithLaunchCode(launchCode);
    installJoinningTestTimer();
    if (!password.isEmpty()) QNMeetingDelegate::sharedInstance()->URLSchemesUserCode = password;
    cleanCachedNetworkOperation(operation);
}

void QNBaseLoginHelper::didSelfLeaveBroadcastFor(const nk::Notification& n) {
    isCallConnect = false;
    showWindowStateLabel(QStringLiteral("网络会议已经离开！"), 0);
    if (loginDelegate) loginDelegate->didSelfLeaveBroadcastFor(this, n.object.value_or(QVariantMap()));
}

void QNBaseLoginHelper::didReceiveConnectFailed(const nk::Notification& n) {
    isCallConnect = false;
    QString text = n.object ? n.object->value(QStringLiteral("errorMessage")).toString() : QString();
    if (text.isEmpty()) text = QStringLiteral("初始化失败");
    failedHideJoinMeetingView(QVariant());
    showWindowStateLabel(text, 2);
    if (loginDelegate) loginDelegate->didReceiveConnectFailed(this, n.object.value_or(QVariantMap()));
}

void QNBaseLoginHelper::didReceiveConnectResult(const nk::Notification& n) {
    isCallConnect = false;
    if (loginDelegate) loginDelegate->didReceiveConnectResult(this, n.object.value_or(QVariantMap()));
}

void QNBaseLoginHelper::didReceiveJoinResultFailed(const nk::Notification& n) {
    isCallConnect = false;
    failedHideJoinMeetingView(QVariant());
    if (loginDelegate) loginDelegate->didReceiveJoinResultFailed(this, n.object.value_or(QVariantMap()));
}

void QNBaseLoginHelper::didReceiveJoinResultSuccess(const nk::Notification& n) {
    isCallConnect = false;
    showWindowStateLabel(QStringLiteral("进入网络会议成功！"), 0);
    successHideJoinMeetingView(QVariant());
    if (loginDelegate) loginDelegate->didReceiveJoinResultSuccess(this, n.object.value_or(QVariantMap()));
}

void QNBaseLoginHelper::failedHideJoinMeetingView(const QVariant& object) {
    isLoading = false;
    isCallConnect = false;
    uninstallJoinningTestTimer();
    if (loginButton) loginButton->setEnabled(true);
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

void QNBaseLoginHelper::successHideJoinMeetingView(const QVariant& object) {
    isLoading = false;
    isCallConnect = false;
    uninstallJoinningTestTimer();
    if (loginButton) loginButton->setEnabled(false);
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
