#include "QNBaseLauncherHelper.h"

#include "center/CenterDefaultsKeys.h"
#include "center/QNMeetingCenter.h"
#include "center/QNMeetingUtility.h"
#include "dispatch/QNMeetingDelegate.h"
#include "launchcode/QNLauncherParamRequest.h"
#include "launchcode/QNURLSchemesUtility.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"

namespace {

const char kSortUrlLogin[] = "SortUrlLogin";

QNMeetingCenter* center() { return QNMeetingCenter::sharedInstance(); }

QString settingOr(const char* key, const QString& fallback) {
    const QString value = nk::UserDefaults::standard().stringForKey(QString::fromLatin1(key));
    return value.isEmpty() ? fallback : value;
}

}  // namespace

QNBaseLauncherHelper::QNBaseLauncherHelper() { init(); }

QNBaseLauncherHelper::~QNBaseLauncherHelper() {
    if (infoOperation) nk::HttpClient::shared().cancel(*infoOperation);
}

bool QNBaseLauncherHelper::fastLoginWithURLLauncherCode(const QString& code) {
    const std::optional<QVariantMap> values = QNURLSchemesUtility::joinableLauncherCode(code);
    if (!values) return false;
    const std::optional<nk::HttpRequest> request = QNLauncherParamRequest::requestWithLauncherCode(*values);
    if (!request) return false;

    m_userCode = values->value(QStringLiteral("userCode")).toString();
    isLoading = false;
    launcherCode = code;
    showWindowStateLabel(QStringLiteral("连接到会议服务器"), 0);
    center()->setCancelLogin(false);

    QPointer<QNBaseLauncherHelper> weak(this);
    onMainThread([this, weak, request] {
        isLoading = true;
        loginTestTimerCount = 0;
        installLoginTestTimer();
        auto operation = std::make_shared<nk::HttpClient::RequestId>(0);
        *operation = nk::HttpClient::shared().send(*request, [weak, operation](const nk::HttpResponse& response) {
            if (weak) weak->infoAnswered(*operation, response);
        });
        infoOperation = *operation;
    });
    return true;
}

int QNBaseLauncherHelper::checkResponseXMLString(const QString& text) {
    return QNLauncherParamRequest::checkResponseXMLString(text, &userName);
}

void QNBaseLauncherHelper::infoAnswered(nk::HttpClient::RequestId operation, const nk::HttpResponse& response) {
    requestEnded();
    // Raw answer mode: any status outside 200-299 is a failure that keeps its body.
    const bool succeeded = response.ok();
    const QString text = response.body.isNull() ? QString() : QString::fromUtf8(response.body);
    if (succeeded) {
        nk::log::write(QStringLiteral("responseObject:%1").arg(text));
    } else {
        nk::log::write(response.errorText);
        nk::log::write(QStringLiteral("statusCode: %1").arg(response.status));
        nk::log::write(QStringLiteral("responseString: \n%1").arg(text));
    }
    // A join the user stopped ends without a message.
    if (center()->cancelLogin()) {
        stopForCancel(operation);
        return;
    }
    const int result = checkResponseXMLString(text);
    if (result == 1) {
        userPassword = m_userCode;
        testServerWithLauncherCodeApi(QString());
        callFastLoginWithLauncherCode(launcherCode);
        cleanCachedNetworkOperation(operation);
        return;
    }
    if (result == 0) {
        reportFailure(QStringLiteral("会议信息已过期，请再次登陆后重试"), operation);
        return;
    }
    if (succeeded) {
        reportFailure(QStringLiteral("解析会议信息错误，请确认后重试"), operation);
        return;
    }
    const QString failure = transportFailureText(QStringLiteral("解析会议信息错误，请确认后重试"));
    failedHideJoinMeetingView(QVariant());
    loginTestTimerCount = 0;
    showWindowStateLabel(failure, 2);
    alertNotice(failure);
    cleanCachedNetworkOperation(operation);
}

void QNBaseLauncherHelper::testServerWithLauncherCodeApi(const QString&) {
    launcherServer = settingOr(nk::centerkeys::kServerIP, QNMeetingUtility::defualtServerIP());
    launcherServerPort = settingOr(nk::centerkeys::kServerPort, QStringLiteral("443"));
}

void QNBaseLauncherHelper::callFastLoginWithLauncherCode(const QString&) {
    m_sortUrlLogin = userName == QLatin1String(kSortUrlLogin);
    if (m_sortUrlLogin) userName = QNMeetingUtility::getSortUrlLoginName(userName);
    sendQuickLogin(launcherServer, launcherServerPort);
}

void QNBaseLauncherHelper::cleanCachedNetworkOperation(nk::HttpClient::RequestId operation) {
    if (infoOperation && *infoOperation == operation) infoOperation.reset();
    QNBaseLoginEvent::cleanCachedNetworkOperation(operation);
}

void QNBaseLauncherHelper::cancelOutstandingRequests() {
    if (infoOperation) nk::HttpClient::shared().cancel(*infoOperation);
    QNBaseLoginEvent::cancelOutstandingRequests();
}

void QNBaseLauncherHelper::abandonedAtRequestTimer() {
    QNMeetingDelegate::sharedInstance()->launcherState &= ~qint64(QNLauncherStateLaunchJoin);
}

QString QNBaseLauncherHelper::launchCodeToCache(const QVariantMap& info) const {
    return m_sortUrlLogin ? QNBaseLoginEvent::launchCodeToCache(info) : launcherCode;
}

void QNBaseLauncherHelper::engineParametersSet() {
    QNMeetingDelegate::sharedInstance()->launcherState |= QNLauncherStateLaunchJoin;
}

void QNBaseLauncherHelper::successHideJoinMeetingView(const QVariant& object) {
    if (!userPassword.isEmpty()) QNMeetingDelegate::sharedInstance()->URLSchemesUserCode = userPassword;
    QNBaseLoginEvent::successHideJoinMeetingView(object);
}
