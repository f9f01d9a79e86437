// The short meeting link: one HTTPS request at a time to the REST server of
// the quick login, with the login answer's "userSign" and meeting password.
// An accepted answer stores the link in the state center and announces it.
// A 4xx answer is final; other failures retry after 3 s, the delay doubling
// to at most 60 s, for at most kShortUrlMaxAttempts requests. Main thread.

#include "dispatch/QNMeetingDelegate.h"

#include "bridge/VLInitHelper.h"
#include "center/QNMeetingCenter.h"
#include "center/QNMeetingUtility.h"
#include "dispatch/QNNotificationNames.h"
#include "platform/ApplicationVersion.h"
#include "platform/DefaultModeTimer.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "util/QNDispatchThreadHelp.h"
#include "util/QNJSONStringFix.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <algorithm>

namespace {

constexpr int kFirstRetryMs = 3000;
constexpr int kLongestRetryMs = 60000;

QString field(const QVariantMap& info, const char* key) { return info.value(QLatin1String(key)).toString(); }

// "errorCode" as a JSON number or a decimal string; missing is 0. Anything
// else is no code.
std::optional<qint64> errorCodeOf(const QJsonObject& answer) {
    const QJsonValue code = answer.value(QStringLiteral("errorCode"));
    if (code.isUndefined() || code.isNull()) return 0;
    if (code.isDouble()) return static_cast<qint64>(code.toDouble());
    if (code.isString()) {
        bool ok = false;
        const qint64 value = code.toString().trimmed().toLongLong(&ok);
        if (ok) return value;
    }
    return std::nullopt;
}

}  // namespace

int QNMeetingDelegate::shortUrlRetryDelayMs(int failures) {
    int delay = kFirstRetryMs;
    for (int i = 1; i < failures && delay < kLongestRetryMs; ++i) delay *= 2;
    return std::min(delay, kLongestRetryMs);
}

bool QNMeetingDelegate::updateJoinWebUrlWithInfo(const QVariant& info) {
    if (!info.isValid() || info.typeId() != QMetaType::QVariantMap) return false;
    const QVariantMap map = info.toMap();
    const QString userSign = field(map, "userSign");
    QString password = field(map, "gPcode");
    if (password.isEmpty()) password = field(map, "pcode");
    return updateJoinWebUrlWithPassword(password, userSign);
}

bool QNMeetingDelegate::updateJoinWebUrlWithPassword(const QString& password, const QString& userSign) {
    return updateJoinWebUrlWithPassword(password, userSign, QStringLiteral("1.0.0"));
}

bool QNMeetingDelegate::updateJoinWebUrlWithPassword(const QString& password, const QString& userSign,
                                                     const QString& version) {
    if (m_infoOperation) {
        // The running request ends through the failure path, whose retry
        // asks again with the login answer current then.
        m_infoOperationCancelled = true;
        nk::HttpClient::shared().cancel(m_infoOperation);
        return false;
    }
    if (userSign.isEmpty()) {
        nk::log::write(QStringLiteral("userSign为空！"));
        return false;
    }
    const QString isVersion = version.isEmpty() ? QStringLiteral("1.0.0") : version;
    if (password.isEmpty()) {
        nk::log::write(QStringLiteral("userPassword为空！"));
        return false;
    }
    const QString host = QNMeetingUtility::serverIPString();
    const QString port = QNMeetingUtility::serverPortString();
    // The host and port come from settings: only a host with a valid port
    // makes an address.
    const QString server = host + QLatin1Char(':') + port;
    if (!VLInitHelper::isValidDomain(server)) {
        nk::log::write(QStringLiteral("getShortUrl: \"%1\" is no server address").arg(server));
        return false;
    }
    const QUrl url(QStringLiteral("https://%1/rest/confManage/getShortUrlHemlo").arg(server), QUrl::StrictMode);
    if (!url.isValid()) return false;

    // Every field is escaped, so that no value can end its string early.
    const QString text = QStringLiteral("{\"pCode\":\"%1\",\"userSign\":\"%2\",\"isVersion\":\"%3\"}")
                             .arg(QNJSONStringFix::fixStringGetByJSON(password),
                                  QNJSONStringFix::fixStringGetByJSON(userSign),
                                  QNJSONStringFix::fixStringGetByJSON(isVersion));
    nk::HttpRequest request;
    request.method = nk::HttpRequest::Method::Post;
    request.url = url;
    request.body = text.toUtf8();
    request.headers = {{"Content-Length", QByteArray::number(static_cast<qlonglong>(request.body.size()))},
                       {"Connection", "Keep-Alive"},
                       {"Content-Type", "application/json;charset=UTF-8"},
                       {"User-Agent", nk::userAgent().toUtf8()}};
    request.timeoutMs = kShortUrlTimeoutMs;
    request.acceptedContentTypes = {"application/json", "text/json", "text/javascript"};

    // A trigger from outside starts a fresh count of attempts.
    if (!m_shortUrlRetrying) m_shortUrlFailures = 0;
    m_shortUrlFinal = false;
    m_infoOperationCancelled = false;
    m_infoOperation = nk::HttpClient::shared().send(request, [this](const nk::HttpResponse& response) {
        shortUrlFinished(response, m_infoOperationCancelled);
    });
    return true;
}

void QNMeetingDelegate::shortUrlFinished(const nk::HttpResponse& response, bool cancelled) {
    bool accepted = false;
    QJsonObject answer;
    if (response.ok()) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(response.body, &error);
        accepted = error.error == QJsonParseError::NoError;
        if (accepted) {
            nk::log::write(QStringLiteral("getShortUrl answer: %1, responseObject, %2")
                               .arg(QString::fromUtf8(response.body),
                                    document.isObject() ? QStringLiteral("dictionary") : QStringLiteral("other")));
            answer = document.object();
            // An answer that is no dictionary has no code 0.
            if (!document.isObject()) answer.insert(QStringLiteral("errorCode"), -1);
        }
    }
    if (accepted) {
        const std::optional<qint64> code = errorCodeOf(answer);
        const QString link = answer.value(QStringLiteral("shortUrl")).toString();
        if (code && *code == 0 && !link.isEmpty()) {
            QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
            center->loginInfoDictionary().insert(QStringLiteral("shortUrl"), link);
            center->setMeetingShortUrl(link);
            QNDispatchThreadHelp::callInMainThread([link] {
                post(nk::notificationName<QNNotificationName::upgradedMeetingShortUrl>(),
                     {{QStringLiteral("shortUrl"), link}});
            });
        }
        m_shortUrlFailures = 0;
        QNDispatchThreadHelp::callInMainThread([this] { m_infoOperation = 0; });
        return;
    }

    nk::log::write(QStringLiteral("statusCode: %1").arg(response.status));
    if (!response.body.isEmpty())
        nk::log::write(QStringLiteral("responseString: \n%1").arg(QString::fromUtf8(response.body)));
    if (!cancelled) ++m_shortUrlFailures;
    // A refusal of the request itself does not change by asking again.
    const bool final = !cancelled && response.status >= 400 && response.status < 500;
    const bool exhausted = m_shortUrlFailures >= kShortUrlMaxAttempts;
    QNDispatchThreadHelp::callInMainThread([this, final, exhausted] {
        m_infoOperation = 0;
        if (final || exhausted) {
            nk::log::write(final ? QStringLiteral("getShortUrl: refused, no retry")
                                 : QStringLiteral("getShortUrl: no answer after %1 attempts").arg(m_shortUrlFailures));
            m_shortUrlFinal = true;
            return;
        }
        scheduleShortUrlRetry(shortUrlRetryDelayMs(std::max(m_shortUrlFailures, 1)));
    });
}

void QNMeetingDelegate::scheduleShortUrlRetry(int delayMs) {
    m_shortUrlRetryPending = true;
    nk::DefaultModeTimer::singleShot(delayMs, m_retryContext.get(), [this] {
        m_shortUrlRetryPending = false;
        retestMeetingShortUrl();
    });
}

void QNMeetingDelegate::retestMeetingShortUrl() {
    if (m_infoOperation || m_shortUrlFinal) return;
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    if (!center->meetingShortUrl().isEmpty()) {
        postMeetingShortUrlUpdate();
        return;
    }
    if (center->isMeetingReach()) {
        QNDispatchThreadHelp::callInMainThread(
[this] {
            m_shortUrlRetrying = true;
            updateJoinWebUrlWithInfo(QNMeetingCenter::sharedInstance()->loginInfoDictionary());
            m_shortUrlRetrying = false;
        });
        return;
    }
    // Waiting for the server is no attempt.
    scheduleShortUrlRetry(kFirstRetryMs);
}

void QNMeetingDelegate::postMeetingShortUrlUpdate() {
    const QString link = QNMeetingCenter::sharedInstance()->meetingShortUrl();
    QNDispatchThreadHelp::callInMainThread([link] {
        post(nk::notificationName<QNNotificationName::upgradedMeetingShortUrl>(), {{QStringLiteral("shortUrl"), link}});
    });
}
