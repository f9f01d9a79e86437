/*
 * Runs one HTTPS login at a time and turns its JSON answer into callbacks, message texts and
 * engine parameters. recontentLoginOperation cancels the previous request, takes the server from
 * the settings, lets getUrlRequest check and build the POST, and keeps the id of what it sent. The
 * response reaches finishLogin, which drops it unless that id is still the stored one and
 * otherwise calls at most one callback. The id and the loading flag are shared without a lock, so
 * calls and responses belong on one thread. errorMessage and paramWithObject read an answer
 * without touching that state.
 */
#include "QNMeetingUtility.h"

#include "CenterDefaultsKeys.h"
#include "bridge/VLInitHelper.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "util/QNJSONStringFix.h"
#include "util/StringBridge.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <unistd.h>

namespace {

QString setting(const char* key) { return nk::UserDefaults::standard().stringForKey(QString::fromLatin1(key)); }

void setSetting(const char* key, const QString& value) {
    nk::UserDefaults::standard().setString(QString::fromLatin1(key), value);
}

// The first read stores the fallback, so a later change of the built-in default does not reach a
// machine that already has a stored value.
QString settingOrDefault(const char* key, const QString& fallback) {
    const QString value = setting(key);
    if (!value.isEmpty()) return value;
    setSetting(key, fallback);
    return fallback;
}

// An integral number or decimal text; nothing for anything else (a bool
// included, which QVariant would read as a number).
std::optional<qint64> decimalValue(const QVariant& value) {
    // The choice goes by the stored type, not by what QVariant could convert, which is how a bool
    // ends in the default branch.
    switch (value.typeId()) {
    case QMetaType::QString: {
        // The pattern has to cover the text from its start: "+7" gives 7, while "1.5", "7a" and an
        // empty text give nothing.
        static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
        const QString text = value.toString();
        if (!decimal.match(text).hasMatch()) return std::nullopt;
        bool ok = false;
        const qint64 n = text.toLongLong(&ok);
        // Digits alone do not make a usable number: "9223372036854775808" is one above the qint64
        // maximum, so the conversion fails and nothing is returned.
        return ok ? std::optional<qint64>(n) : std::nullopt;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toLongLong();
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong n = value.toULongLong();
        // Above this limit the cast would turn the number negative.
        if (n > qulonglong(std::numeric_limits<qint64>::max())) return std::nullopt;
        return qint64(n);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // JSON numbers can arrive as doubles: 90001.0 gives 90001, while 1.5, NaN and infinity
        // give nothing. The bound lies just under 2^63 (about 9.22e18), beyond which the cast
        // would be undefined.
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) >= 9.2e18) return std::nullopt;
        return qint64(d);
    }
    default:
        return std::nullopt;
    }
}

qint32 int32Member(const QVariantMap& answer, const char* key) {
    const qint64 n = decimalValue(answer.value(QString::fromLatin1(key))).value_or(0);
    // Clamped before narrowing, so 3000000000 becomes 2147483647 and does not wrap to a negative
    // number. A missing or unreadable member reads as 0.
    return qint32(std::clamp<qint64>(n, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

// The name is escaped here, but the password must come already escaped. That lets getUrlRequest
// build the same body twice, once with the password and once with its mask.
QByteArray quickLoginBody(int clientType, const QString& name, const std::string& escapedPassword) {
    // The value goes between the quotes as it is; an unescaped quote in it would end the string
    // early and spoil the JSON.
    const auto member = [](const char* key, const std::string& escaped) {
        return "\"" + std::string(key) + "\":\"" + escaped + "\"";
    };
    const std::string body = "{" + member("username", QNJSONStringFix::stringSetToJSON(name)) + "," +
                             member("pCode", escapedPassword) + "," +
                             member("clientType", stdString(QString::asprintf("%d", clientType))) + "," +
                             member("version", QNJSONStringFix::stringSetToJSON(QStringLiteral("1.0.0"))) + "}";
    return QByteArray::fromStdString(body);
}

}  // namespace

QNMeetingUtility& QNMeetingUtility::sharedUtility() {
    static QNMeetingUtility utility;
    LQSDK_LOG(QString());
    return utility;
}

QNMeetingUtility::QNMeetingUtility() = default;
QNMeetingUtility::~QNMeetingUtility() = default;

QString QNMeetingUtility::defualtServerIP() { return QStringLiteral("127.0.0.1"); }

QString QNMeetingUtility::defualtServerPort() { return QStringLiteral("443"); }

QString QNMeetingUtility::serverIPString() { return settingOrDefault(nk::centerkeys::kServerIP, defualtServerIP()); }

QString QNMeetingUtility::serverPortString() {
    return settingOrDefault(nk::centerkeys::kServerPort, defualtServerPort());
}

void QNMeetingUtility::setServerIP(const QString& ip) {
    if (!ip.isEmpty()) setSetting(nk::centerkeys::kServerIP, ip);
}

void QNMeetingUtility::setServerPort(const QString& port) {
    if (!port.isEmpty()) setSetting(nk::centerkeys::kServerPort, port);
}

std::optional<qint64> QNMeetingUtility::errorCodeOfAnswer(const QVariantMap& answer) {
    const auto it = answer.constFind(QStringLiteral("errorCode"));
    // finishLogin relies on this: an answer object without the member counts as a successful
    // login.
    if (it == answer.constEnd()) return 0;
    return decimalValue(*it);
}

std::optional<QString> QNMeetingUtility::errorMessage(const QVariant& answer) {
    if (answer.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap map = answer.toMap();
    const QVariant msg = map.value(QStringLiteral("msg"));
    // The server's own text wins over the table below, even for code 0. Without it,
    // {"errorCode":"90002"} is read as 90002 and gets that entry's text, while {"errorCode":true}
    // becomes -1 and gets the default.
    if (msg.typeId() == QMetaType::QString && !msg.toString().isEmpty()) return msg.toString();
    // An unreadable code is no success: it gets the text of an unknown code.
    switch (errorCodeOfAnswer(map).value_or(-1)) {
    case 0: return QStringLiteral("入会成功");
    case 90001: return QStringLiteral("入会密码无效");
    case 90002: return QStringLiteral("会议密码错误，请重新输入");
    case 90003: return QStringLiteral("会议已过期，请确认会议时间");
    case 90004: return QStringLiteral("会议还未开始，请稍后再试");
    case 90005: return QStringLiteral("暂不支持主持人登录，请输入参会人密码");
    case 80007: return QStringLiteral("获取网络会议启动参数失败，请确认后重试");
    default: return QStringLiteral("会议密码验证错误，请确认");
    }
}

std::optional<nk::HttpRequest> QNMeetingUtility::getUrlRequest(int clientType, const QString& host,
                                                               const QString& port, const QString& name,
                                                               const QString& password) const {
    if (name.isEmpty() || password.isEmpty() || host.isEmpty()) return std::nullopt;
    const QString portText = port.isEmpty() ? defualtServerPort() : port;
    // The texts come from settings a user may have typed: only a host name
    // or address with a port 1..65535 makes an address.
    const QString server = host + QLatin1Char(':') + portText;
    if (!VLInitHelper::isValidDomain(server)) {
        nk::log::write(QStringLiteral("quickLogin: \"%1\" is no server address").arg(server));
        return std::nullopt;
    }
    // Strict mode makes QUrl refuse a malformed address; the default mode would try to repair it
    // and might lead to another one.
    const QUrl url(QStringLiteral("https://%1/rest/user/quickLoginNet").arg(server), QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;

    nk::HttpRequest request;
    request.method = nk::HttpRequest::Method::Post;
    request.url = url;
    request.contentType = "application/json;charset=UTF-8";
    request.body = quickLoginBody(clientType, name, QNJSONStringFix::stringSetToJSON(password));
    request.timeoutMs = kTimeoutMs;
    request.acceptedContentTypes = {"application/json", "text/json", "text/javascript"};
    // The log gets a second body built with the masked password; request.body itself is not
    // written out.
    nk::log::write(QStringLiteral("paraStr = %1")
                       .arg(QString::fromUtf8(quickLoginBody(clientType, name, stdString(nk::log::mask(password))))));
    return request;
}

bool QNMeetingUtility::recontentLoginOperation(int clientType, const QString& name, const QString& password,
                                               SuccessCallback success, ErrorCallback error,
                                               FailureCallback failure) {
    // Comes before the checks, so a call that returns false has still stopped the previous login.
    cleanLoginOperation();
    if (name.isEmpty() || password.isEmpty()) return false;
    const QString ip = serverIPString();
    const QString port = serverPortString();
    const QString testIP = setting(nk::centerkeys::kTestServerIP);
    const QString testPort = setting(nk::centerkeys::kTestServerPort);
    // Address and port fall back separately: a stored test address with an empty test port is
    // combined with the regular port.
    const auto request = getUrlRequest(clientType, testIP.isEmpty() ? ip : testIP,
                                       testPort.isEmpty() ? port : testPort, name, password);
    if (!request) return false;

    // The singleton outlives every request; a cancelled one is told apart by
    // its id.
    auto id = std::make_shared<RequestId>(0);
    *id = nk::HttpClient::shared().send(
        *request, [this, id, success = std::move(success), error = std::move(error),
                   failure = std::move(failure)](const nk::HttpResponse& response) {
            // The id sits in a shared box because send() returns it only after this lambda has
            // been built; the box is read when the response arrives.
            finishLogin(*id, response, success, error, failure);
        });
    // The response has to arrive after this assignment. Until then the stored id is empty, and
    // finishLogin would drop the response as belonging to another request.
    m_loginOperation = *id;
    m_isLoading = true;
    return true;
}

void QNMeetingUtility::finishLogin(RequestId id, const nk::HttpResponse& response, const SuccessCallback& success,
                                   const ErrorCallback& error, const FailureCallback& failure) {
    // An empty stored id differs from any id, so a response after cleanLoginOperation ends here
    // too. The loading flag is left alone because it may already belong to a newer request.
    if (m_loginOperation != id) return;
    // Cleared before the callbacks run, so one of them may start the next login without its flag
    // being reset afterwards. The id stays stored until the next cleanup.
    m_isLoading = false;
    if (response.error == nk::HttpResponse::Error::Cancelled) return;

    QString problem = response.errorText;
    std::optional<QVariantMap> answer;
    if (response.ok()) {
        // A body that does not parse gives a null document, which is no object, so broken JSON and
        // a bare array take the same path.
        const QJsonDocument document = QJsonDocument::fromJson(response.body);
        if (document.isObject())
            answer = document.object().toVariantMap();
        else
            problem = QStringLiteral("the answer is not a JSON object");
    }
    // Transport errors, bodies that are no object and unreadable codes all leave the code empty
    // and go to failure. {"errorCode":"x"} goes to failure, {} to success and {"errorCode":90003}
    // to error with 90003.
    const std::optional<qint64> code = answer ? errorCodeOfAnswer(*answer) : std::nullopt;
    if (answer && !code) problem = QStringLiteral("the answer's errorCode is not a number");
    if (!code) {
        if (problem.isEmpty()) problem = QStringLiteral("no answer");
        nk::log::write(QStringLiteral("error = %1").arg(problem));
        if (failure) failure(id, problem);
        return;
    }
    if (*code == 0) {
        if (success) success(id, *answer);
    } else if (error) {
        error(id, *answer, *code);
    }
}

void QNMeetingUtility::cleanLoginOperation() {
    // Cancelled while the id is still stored: a response delivered during the call matches it and
    // is dropped by the Cancelled test, and a later one no longer matches.
    if (m_loginOperation) nk::HttpClient::shared().cancel(*m_loginOperation);
    m_loginOperation.reset();
    m_isLoading = false;
}

std::optional<VLExtraInitParam> QNMeetingUtility::paramWithObject(const QVariant& object) {
    if (object.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap answer = object.toMap();
    // Only this copy is masked and logged; the parameters below are read from the untouched
    // answer.
    QVariantMap shown = answer;
    for (const char* secret : {"gPcode", "hPcode", "pcode", "deskey", "userSign", "launcherCode"}) {
        const QString key = QString::fromLatin1(secret);
        if (shown.contains(key)) shown[key] = nk::log::mask(shown.value(key).toString());
    }
    nk::log::write(QStringLiteral("quickLogin answer = %1")
                       .arg(QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(shown)).toJson(
                           QJsonDocument::Compact))));

    VLExtraInitParam param;
    const QVariant meetingType = answer.value(QStringLiteral("meetingType"));
    // Text has to be exactly "1", so "01" does not enable the phone support although it is 1 as a
    // number. Other types go through decimalValue, where 1 and 1.0 both count.
    param.enablePhoneSupport = meetingType.typeId() == QMetaType::QString
                                   ? meetingType.toString() == QLatin1String("1")
                                   : decimalValue(meetingType) == std::optional<qint64>(1);
    // Here 0 means on. A missing or unreadable member also reads as 0 and so turns recording on;
    // dropFrames below works the same way.
    param.autoRecordOnServer = int32Member(answer, "recordAuto") == 0;
    const QSizeF size = videoBestQuality(decimalValue(answer.value(QStringLiteral("bestVideoQuality"))).value_or(0));
    param.videoMaxWidth = qint32(size.width());
    param.videoMaxHeight = qint32(size.height());
    param.videoMaxFps = int32Member(answer, "maxFps");
    param.videoAutoFps = int32Member(answer, "dropFrames") == 0;
    param.fileshareMaxFileQuantity = int32Member(answer, "maxUploadNum");
    param.fileshareMaxSizePerFile = int32Member(answer, "maxOpenDocument");
    return param;
}

// Width comes first: 60 gives 1280 by 720. A code without a case, such as 20 or the 0 of a missing
// member, gives 320 by 240.
QSizeF QNMeetingUtility::videoBestQuality(qint64 quality) {
    switch (quality) {
    case 10: return {176, 144};
    case 30: return {352, 288};
    case 40: return {640, 480};
    case 50: return {720, 576};
    case 60: return {1280, 720};
    case 70: return {1920, 1080};
    default: return {320, 240};
    }
}

QString QNMeetingUtility::getSortUrlLoginName(const QString&) {
    const QString last = setting(nk::centerkeys::kTestLoginUserName);
    if (!last.isEmpty()) return last;
    const QString typed = setting(nk::centerkeys::kLoginUserName);
    if (!typed.isEmpty()) return typed;
    return machineName();
}

QString QNMeetingUtility::machineName() {
    char buffer[256] = {};
    // One byte is held back so that the zero-filled buffer stays terminated even if a long name is
    // cut. On failure the empty text leads to the placeholder name.
    if (gethostname(buffer, sizeof buffer - 1) != 0) buffer[0] = '\0';
    return machineNameForHostName(QString::fromUtf8(buffer));
}

QString QNMeetingUtility::machineNameForHostName(const QString& hostName) {
    const QLatin1String local(".local");
    QString name = hostName;
    // "studio.local" becomes "studio", while a bare ".local" is kept, since cutting it would leave
    // nothing.
    if (name.size() > local.size() && name.endsWith(local)) name.chop(local.size());
    return name.isEmpty() ? QStringLiteral("SortUrlLogin") : name;
}
