/*
 * Turns a block of bytes, a server and a file ID into one POST request, and into the address under
 * which the same file can be fetched. The factory fills the fields and the body, the getters
 * supply defaults for fields left empty, and both addresses are built from those getters. The
 * header list is derived state: getURLRequest() and debugDescription() rebuild it before they read
 * it, so a changed field takes effect at the next call. With a method other than POST the
 * addresses are empty and there is no request.
 */
#include "QNUploadRequestInfo.h"

#include "DiagnosisDefaultsKeys.h"
#include "platform/ApplicationVersion.h"
#include "platform/UserDefaults.h"
#include "util/QNHashUtility.h"

#include <QUrl>

QString QNUploadRange::string() const {
    // A 10-byte body has the range 0 to 9 and gives "0-9"; an empty body has 0 to -1, which is not
    // valid, and gives "0-".
    return isValid() ? QStringLiteral("%1-%2").arg(first).arg(last) : QStringLiteral("0-");
}

QNUploadRange GetUploadRange(qint64 first, qint64 last) { return QNUploadRange::rangeWith(first, last); }

QString QNUploadRequestInfo::uploadPassword() {
    // Asked from the settings at each call and not kept here; an empty stored text falls back to
    // the built-in password.
    const QString stored = nk::UserDefaults::standard().stringForKey(QString::fromLatin1(nk::diagkeys::kUploadPassword));
    return stored.isEmpty() ? QString::fromLatin1(nk::diagkeys::kDefaultUploadPassword) : stored;
}

std::shared_ptr<QNUploadRequestInfo> QNUploadRequestInfo::requestWithHost(const QString& host, const QString& port,
                                                                          const QString& version,
                                                                          const QString& fileID,
                                                                          const QByteArray& data,
                                                                          const QString& password) {
    auto info = std::make_shared<QNUploadRequestInfo>();
    info->host = host;
    info->port = port;
    info->version = version.isEmpty() ? QStringLiteral("1") : version;
    info->fileID = fileID;
    // Must be set before the body call below, which works out the last byte from it. method and
    // check stay empty, so getMethod() answers POST and getCheck() computes the digest.
    info->fileSize = data.size();
    info->passwordID = password.isEmpty() ? uploadPassword() : password;
    info->userAgent = stringUserAgent();
    info->timeOut = kTimeOutSeconds;
    info->setHTTPHeadBodyData(data, GetUploadRange(0, info->fileSize - 1));
    return info;
}

QString QNUploadRequestInfo::makeCheckString() const {
    if (fileID.isEmpty()) return QString();
    // The file ID comes first and the password follows with nothing between them; another order
    // gives another digest.
    return QNHashUtility::MD5StringOfString(fileID + passwordID).toUpper();
}

QString QNUploadRequestInfo::stringUserAgent() { return nk::userAgent(); }

QString QNUploadRequestInfo::query(bool withRange) const {
    // The file ID arrives escaped; the other values are digits.
    QString q = QStringLiteral("?ver=%1&check=%2&fid=%3&fsize=%4").arg(getVers(), getCheck(), getFileID()).arg(fileSize);
    // The range in the query is the constant 0; the byte range itself travels in the Range header.
    if (withRange) q += QStringLiteral("&range=%1").arg(0);
    return q;
}

QString QNUploadRequestInfo::withServer(const QString& q) const {
    // A host that brings its own scheme keeps it, which is how https is reached. One arg call
    // fills the three places in a single pass, so percent signs inside q are not taken for place
    // markers.
    if (host.startsWith(QLatin1String("http"))) return QStringLiteral("%1:%2/%3").arg(host, port, q);
    return QStringLiteral("http://%1:%2/%3").arg(host, port, q);
}

QString QNUploadRequestInfo::getHttpUploadURL() const {
    if (getMethod() != QLatin1String("POST")) return QString();
    return withServer(query(true));
}

QString QNUploadRequestInfo::getHttpDownloadURL(const QString& suffix) const {
    if (getMethod() != QLatin1String("POST")) return QString();
    QString q = query(false);
    if (!suffix.isEmpty()) q += QStringLiteral("&suffix=%1").arg(suffix);
    return withServer(q);
}

void QNUploadRequestInfo::setHeadField(const QString& name, const QString& value) {
    // A null value leaves the field as it was, while an empty one is stored. Names are compared
    // with case, so "host" and "Host" would be two fields.
    if (name.isEmpty() || value.isNull()) return;
    for (auto& field : m_headerFields) {
        if (field.first == name) {
            field.second = value;
            return;
        }
    }
    m_headerFields.append({name, value});
}

void QNUploadRequestInfo::setHTTPHeadBodyData(const QByteArray& data, const QNUploadRange& bodyRange) {
    requestData = data;
    requestRange = bodyRange;
    range = bodyRange.string();
}

void QNUploadRequestInfo::checkCurrentUploadRange() {
    if (range.isEmpty() && getMethod() == QLatin1String("POST")) range = QStringLiteral("0-");
}

void QNUploadRequestInfo::resetCurrentHeaderFielad() {
    checkCurrentUploadRange();
    // The server's own name and port: the network layer sends that Host,
    // and the log shows what it sends.
    const QUrl url(getHttpUploadURL());
    // The port joins the name only when the address has one. When the address is empty or cannot
    // be parsed, the bare host stands in without its port.
    if (url.isValid() && !url.host().isEmpty())
        setHeadField(QStringLiteral("Host"), url.port() > 0 ? QStringLiteral("%1:%2").arg(url.host()).arg(url.port())
                                                            : url.host());
    else if (!host.isEmpty())
        setHeadField(QStringLiteral("Host"), host);
    setHeadField(QStringLiteral("Connection"), QStringLiteral("Keep-Alive"));
    setHeadField(QStringLiteral("User-Agent"), getUserAgent());
    setHeadField(QStringLiteral("Content-Length"), QString::number(requestData.size()));
    // For a POST the first call above has made sure that range is not empty, so ten bytes give
    // "bytes=0-9".
    setHeadField(QStringLiteral("Range"), QStringLiteral("bytes=%1").arg(range));
}

std::optional<nk::HttpRequest> QNUploadRequestInfo::getURLRequest() {
    if (getMethod() != QLatin1String("POST")) return std::nullopt;
    resetCurrentHeaderFielad();
    nk::HttpRequest request;
    request.method = nk::HttpRequest::Method::Post;
    // StrictMode leaves a malformed address invalid instead of repairing it; the request is
    // returned all the same.
    request.url = QUrl(getHttpUploadURL(), QUrl::StrictMode);
    // Seconds become whole milliseconds: the default 30.0 gives 30000.
    request.timeoutMs = int(timeOut * 1000);
    // Host and Content-Length are written by the network layer itself.
    for (const auto& [name, value] : m_headerFields)
        if (name != QLatin1String("Host") && name != QLatin1String("Content-Length"))
            request.headers.append({name.toUtf8(), value.toUtf8()});
    request.body = requestData;
    return request;
}

QString QNUploadRequestInfo::debugDescription() {
    // Unlike the request itself, the text shows Host and Content-Length too; the body is left out.
    resetCurrentHeaderFielad();
    QString text = getMethod() + QLatin1Char(' ') + getHttpUploadURL() + QStringLiteral(" HTTP/1.1\r\n");
    for (const auto& [name, value] : m_headerFields) text += QStringLiteral("%1=%2\r\n").arg(name, value);
    return text + QStringLiteral("\r\n");
}
