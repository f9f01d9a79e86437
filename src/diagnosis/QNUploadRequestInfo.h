#pragma once
// One feedback upload: a POST to "/" of the server whose query names the
// file (version, check digest, file ID, size, range 0) and whose body is
// the whole file with its "Range" header; the same query with a suffix is
// the download address the service offers it under. Main thread; a value
// used by one upload.

#include "platform/HttpClient.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <optional>

// An inclusive byte range; -1 is an unset end.
struct QNUploadRange {
    qint64 first = -1;
    qint64 last = -1;

    static QNUploadRange rangeWith(qint64 first, qint64 last) { return {first, last}; }
    bool isValid() const { return first != -1 && last != -1 && last >= first; }
    qint64 length() const { return isValid() ? last - first + 1 : 0; }
    // "first-last", or "0-" when not valid.
    QString string() const;
};

QNUploadRange GetUploadRange(qint64 first, qint64 last);

class QNUploadRequestInfo {
public:
    // The upload password shared with the feedback service (a setting).
    static QString uploadPassword();
    static constexpr double kTimeOutSeconds = 30.0;

    // `password` empty: the upload password.
    static std::shared_ptr<QNUploadRequestInfo> requestWithHost(const QString& host, const QString& port,
                                                                const QString& version, const QString& fileID,
                                                                const QByteArray& data, const QString& password);

    QString getHttpUploadURL() const;
    QString getHttpDownloadURL(const QString& suffix) const;
    // Nothing when the method is not POST.
    std::optional<nk::HttpRequest> getURLRequest();
    QString debugDescription();

    QString getHost() const { return host; }
    QString getPort() const { return port; }
    QString getMethod() const { return method.isEmpty() ? QStringLiteral("POST") : method; }
    QString getVers() const { return version.isEmpty() ? QStringLiteral("1") : version; }
    QString getFileID() const { return fileID.isEmpty() ? QStringLiteral("expression") : fileID; }
    QString getCheck() const { return check.isEmpty() ? makeCheckString() : check; }
    QString getUserAgent() const { return userAgent.isEmpty() ? stringUserAgent() : userAgent; }
    // MD5 of the file ID followed by the password, 32 upper-case digits;
    // empty without a file ID.
    QString makeCheckString() const;
    static QString stringUserAgent();

    void resetCurrentHeaderFielad();
    void checkCurrentUploadRange();
    void setHeadField(const QString& name, const QString& value);
    void setHTTPHeadBodyData(const QByteArray& data, const QNUploadRange& range);
    const QList<QPair<QString, QString>>& headerFields() const { return m_headerFields; }

    QString host;
    QString port;
    QString method;
    QString version;
    QString check;
    QString range;
    QString fileID;
    qint64 fileSize = 0;
    QString passwordID;
    QString userAgent;
    double timeOut = kTimeOutSeconds;
    QByteArray requestData;
    QNUploadRange requestRange;

private:
    QString query(bool withRange) const;
    QString withServer(const QString& query) const;

    // In the order first set; a later value replaces an earlier one.
    QList<QPair<QString, QString>> m_headerFields;
};
