/*
 * Sends diagnosis packages to the feedback service and remembers each upload by its file ID.
 * Server hosts and ports are read from the user defaults, where the quick-login answer stores the
 * hosts; file IDs and the JSON record are built from the defaults and the cached launch code. An
 * upload is checked, sent through the shared HttpClient and then entered in m_uploadQueue. The
 * client's callbacks look the entry up again by file ID, update it and post its state as a
 * notification, so an entry that has gone silences them.
 */
#include "QNFeedbackManager.h"

#include "DiagnosisDefaultsKeys.h"
#include "bridge/BridgeDefaultsKeys.h"
#include "center/CenterDefaultsKeys.h"
#include "launchcode/QNURLSchemesUtility.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "util/QNDispatchThreadHelp.h"
#include "util/QNJSONStringFix.h"
#include "util/ValueConversions.h"
#include "diagnosis/DiagnosisNotificationNames.h"
#include "platform/TestReset.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <ctime>

namespace {

nk::UserDefaults& defaults() { return nk::UserDefaults::standard(); }
QString key(const char* name) { return QString::fromLatin1(name); }

// No value means the key was never stored; a stored empty text comes back as an empty string,
// which uploadWithFileData refuses as a host.
std::optional<QString> host(const char* name) {
    if (!defaults().contains(key(name))) return std::nullopt;
    return defaults().stringForKey(key(name));
}

qint64 port(const char* name, qint64 fallback) {
    // The fallback covers a missing key only; a stored value is used as it converts, and its range
    // is checked later, in uploadWithFileData.
    if (!defaults().contains(key(name))) return fallback;
    return longLongValue(defaults().valueForKey(key(name)));
}

// "(null)" stands for a missing text, as the service's file IDs have it.
QString textOrNull(const char* name) {
    if (!defaults().contains(key(name))) return QStringLiteral("(null)");
    // Spaces turn into '-' here, before encoderFileID could make them '+': "Class A" enters the
    // file ID as "Class-A".
    return defaults().stringForKey(key(name)).replace(QLatin1Char(' '), QLatin1Char('-'));
}

void post(const char* name, const QVariantMap& payload) {
    QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(QString::fromLatin1(name), payload);
}

}  // namespace

QNFeedbackManager& QNFeedbackManager::sharedInstance() {
    static QNFeedbackManager manager;
    // The static initialiser registers the reset once, at the first call; the comma expression
    // only supplies the bool. The lambda needs no capture because the manager is static.
    static const bool resettable =
        (nk::addTestReset("QNFeedbackManager", nk::TestResetKind::Singleton, [] { manager.resetForTests(); }), true);
    (void)resettable;
    return manager;
}

std::optional<QString> QNFeedbackManager::feedbackUrl() { return host(nk::diagkeys::kFeedbackUrl); }
qint64 QNFeedbackManager::feedbackPort() { return port(nk::diagkeys::kFeedbackPort, kDefaultFeedbackPort); }
std::optional<QString> QNFeedbackManager::feedbackFileUrl() { return host(nk::diagkeys::kFeedbackFileUrl); }
qint64 QNFeedbackManager::feedbackFilePort() {
    return port(nk::diagkeys::kFeedbackFilePort, kDefaultFeedbackFilePort);
}

void QNFeedbackManager::updateFeedbackSettingWithInfo(const QVariantMap& answer) {
    // Presence decides, not content: a key that arrives with an empty value still replaces the
    // stored host.
    if (answer.contains(QStringLiteral("feedbackFileUrl")))
        defaults().setString(key(nk::diagkeys::kFeedbackUrl), answer.value(QStringLiteral("feedbackFileUrl")).toString());
    if (answer.contains(QStringLiteral("feedbackUrl")))
        defaults().setString(key(nk::diagkeys::kFeedbackFileUrl), answer.value(QStringLiteral("feedbackUrl")).toString());
}

QString QNFeedbackManager::uuidIDTimeString() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Seconds are widened before the multiplication so the nanosecond count is formed in 64 bits:
    // 12 s and 5 ns give 12000000005. The monotonic clock starts anew at boot, so uniqueness rests
    // on the UUID behind it.
    const unsigned long long ticks = (unsigned long long)now.tv_sec * 1000000000ULL + (unsigned long long)now.tv_nsec;
    return QStringLiteral("%1_%2").arg(ticks).arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toLower());
}

bool QNFeedbackManager::checkFileOK(const QString& path) { return !path.isEmpty() && QFileInfo::exists(path); }

std::optional<QByteArray> QNFeedbackManager::dataWithContentsOfFile(const QString& path) {
    if (!checkFileOK(path)) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        nk::log::write(QStringLiteral("map file error: %1").arg(file.errorString()));
        return std::nullopt;
    }
    // An existing empty file gives an empty array, which differs from the nullopt of a missing or
    // unopenable one.
    return file.readAll();
}

std::optional<QString> QNFeedbackManager::fileIDWithFile(const QString& path) {
    if (!checkFileOK(path)) return std::nullopt;
    const QString name = QFileInfo(path).completeBaseName();
    // For "/x/diag.1.zip", no class ID, site 7, user 42 and stamp "99" this makes
    // "diag.1-(null)-7-42-99". The encoder keeps parentheses, so "(null)" reaches the service
    // unescaped.
    const QString id = QStringLiteral("%1-%2-%3-%4-%5")
                           .arg(name, textOrNull(nk::bridgekeys::kClassID))
                           .arg(longLongValue(defaults().valueForKey(key(nk::bridgekeys::kSiteID))))
                           .arg(longLongValue(defaults().valueForKey(key(nk::bridgekeys::kMyID))))
                           .arg(textOrNull(nk::diagkeys::kCrashFileMakeTime));
    return encoderFileID(id);
}

// Form-style escaping with upper-case hex digits: "a b/c" becomes "a+b%2Fc". Empty text has no
// encoded form and gives nullopt.
std::optional<QString> QNFeedbackManager::encoderFileID(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    for (const QChar unit : text) {
        const char16_t c = unit.unicode();
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~' || c == '(' || c == ')') {
            out += unit;
        } else if (c == ' ') {
            out += QLatin1Char('+');
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(hex[(c >> 4) & 0xf]);
            out += QLatin1Char(hex[c & 0xf]);
        }
    }
    return out;
}

QString QNFeedbackManager::jsonStringWithMessage(const QString& message, const QString& downloadURL) {
    const QString cached = QNURLSchemesUtility::readLastLauncherCode();
    if (cached.isEmpty()) return message;
    // A cached code that cannot be parsed yields an empty map, so the site, conference and user
    // fields drop out while the rest of the record is still built.
    const QVariantMap launch = QNURLSchemesUtility::testLauncherCode(cached).value_or(QVariantMap{});
    QStringList fields;
    const auto field = [&fields](const char* name, const QString& value) {
        // Name and value go in through one arg() call, so a "%1" or "%2" inside the value is not
        // taken for a placeholder.
        fields << QStringLiteral("\"%1\":\"%2\"").arg(QLatin1String(name), QNJSONStringFix::fixStringGetByJSON(value));
    };
    const auto optional = [&field](const char* name, const QString& value) {
        if (!value.isEmpty()) field(name, value);
    };
    optional("siteid", launch.value(QStringLiteral("siteID")).toString());
    optional("confid", launch.value(QStringLiteral("evtID")).toString());
    optional("userid", launch.value(QStringLiteral("userID")).toString());
    optional("username", defaults().stringForKey(key(nk::centerkeys::kLoginUserName)));
    field("message", message);
    field("product", QStringLiteral("1"));
    field("service", QStringLiteral("1"));
    field("terminal", QStringLiteral("iphone"));
    optional("file", downloadURL);
    return QLatin1Char('{') + fields.join(QLatin1Char(',')) + QLatin1Char('}');
}

QVariantMap QNFeedbackManager::entry(const Upload& upload) {
    return {{QStringLiteral("uploadTime"), upload.uploadTime},
            {QStringLiteral("resultData"), upload.resultData},
            {QStringLiteral("resourceID"), upload.resourceID},
            {QStringLiteral("requestInfo"), upload.requestInfo ? upload.requestInfo->getHttpUploadURL() : QString()},
            {QStringLiteral("operation"), upload.operation},
            {QStringLiteral("result"), upload.result},
            {QStringLiteral("error"), upload.error}};
}

QVariantMap QNFeedbackManager::uploadEntry(const QString& fileID) const {
    const auto it = m_uploadQueue.find(fileID);
    return it == m_uploadQueue.end() ? QVariantMap{} : entry(it->second);
}

bool QNFeedbackManager::uploadWithFileData(const QByteArray& data, const QString& fileID, const QString& server,
                                           qint64 serverPort, const QString& contentType) {
    if (server.isEmpty()) {
        nk::log::write(QStringLiteral("serverIP is nil"));
        return false;
    }
    if (serverPort < 0 || serverPort > 65535) {
        nk::log::write(QStringLiteral("serverPort is error range"));
        return false;
    }
    // Nothing to name the upload by: it cannot be started.
    if (fileID.isEmpty()) return false;
    // An upload that succeeded is not repeated. One that failed loses its entry here, so the same
    // file ID can be tried again with fresh flags and byte count.
    if (const auto it = m_uploadQueue.find(fileID); it != m_uploadQueue.end()) {
        if (it->second.result) return true;
        if (it->second.error) m_uploadQueue.erase(it);
    }

    auto info = QNUploadRequestInfo::requestWithHost(server, QString::number(serverPort), QStringLiteral("1"), fileID,
                                                     data, QNUploadRequestInfo::uploadPassword());
    nk::log::write(info->debugDescription());
    std::optional<nk::HttpRequest> request = info->getURLRequest();
    // Nothing has been sent or queued yet, so a request that cannot be built leaves no entry
    // behind.
    if (!request) return false;
    if (!contentType.isEmpty()) request->contentType = contentType.toUtf8();
    request->uploadProgress = [this, fileID](qint64 sent, qint64 total) { progress(fileID, sent, total); };

    // The callback needs the request's ID, but send() returns it only after the callback has been
    // made; the shared cell bridges that gap. The answer has to arrive after this function has
    // filled the cell and stored the entry, or finished() would find neither.
    auto operation = std::make_shared<nk::HttpClient::RequestId>(0);
    *operation = nk::HttpClient::shared().send(*request, [this, fileID, operation](const nk::HttpResponse& response) {
        finished(fileID, *operation, response);
    });
    Upload upload;
    upload.uploadTime = QDateTime::currentDateTime();
    upload.resultData = data;
    upload.resourceID = fileID;
    upload.requestInfo = info;
    upload.operation = *operation;
    m_uploadQueue[fileID] = upload;
    return true;
}

void QNFeedbackManager::progress(const QString& fileID, qint64 sent, qint64 total) {
    const auto it = m_uploadQueue.find(fileID);
    if (it == m_uploadQueue.end()) return;
    // The client reports running totals, while the notification also carries the step: totals of
    // 300 and then 1000 post 300 and then 700 as "bytesWritten".
    const qint64 step = sent - it->second.lastSent;
    it->second.lastSent = sent;
    post(DiagnosisNotificationName::uploadProgress, {{QStringLiteral("uploadInfo"), entry(it->second)},
                                              {QStringLiteral("bytesWritten"), QString::number(step)},
                                              {QStringLiteral("totalBytesWritten"), QString::number(sent)},
                                              {QStringLiteral("totalBytesExpectedToWrite"), QString::number(total)}});
}

void QNFeedbackManager::finished(const QString& fileID, nk::HttpClient::RequestId operation,
                                 const nk::HttpResponse& response) {
    const bool ok = response.ok();
    if (ok) {
        nk::log::write(QStringLiteral("feedback upload answer: %1 bytes").arg(response.body.size()));
        if (!response.body.isEmpty()) nk::log::write(QString::fromUtf8(response.body.left(2000)));
    }
    // Flags are set by request ID, so an answer marks only an entry that still carries its
    // request. This comes before the post, whose payload must show the final state.
    for (auto& [id, upload] : m_uploadQueue) {
        if (upload.operation != operation) continue;
        (ok ? upload.result : upload.error) = true;
    }
    const auto it = m_uploadQueue.find(fileID);
    if (it == m_uploadQueue.end()) return;
    post(ok ? DiagnosisNotificationName::uploadSuccess : DiagnosisNotificationName::uploadFailure,
         {{QStringLiteral("uploadInfo"), entry(it->second)}});
}

void QNFeedbackManager::resetForTests() {
    // The request IDs live in the entries, so cancelling has to come before the clear.
    for (const auto& [id, upload] : m_uploadQueue) nk::HttpClient::shared().cancel(upload.operation);
    m_uploadQueue.clear();
}
