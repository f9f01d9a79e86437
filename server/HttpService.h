#pragma once
// An HTTPS listener of the meeting service: each connection carries one
// request (HttpRequestParser), which the handler answers; the connection is
// closed after the answer. A connection that sends no complete request
// within 30 s is dropped. Every request writes one access-log line, but for
// answers whose handler writes one line for many (HttpServiceReply::accessLog).
//
// An upload service (setUploads) checks a request's head before it reads
// the body, and passes the body on in chunks as it comes (to disk), never
// whole; a connection then may be idle for 30 s at most, and an upload that
// brings less than 8 KiB/s over any 10 s (80 KiB) is closed, so that slow
// senders cannot keep the slots. At most 4 uploads at once per client
// address and 16 in all: beyond that, 503. A refused head is answered and
// its connection closed; its body is never read.
//
// At most kConnectionsPerAddress connections at once per client address;
// a further one is closed at once.
//
// Lives on the service's main thread; no locking.

#include "HttpRequestParser.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QSslServer;
class QSslSocket;

namespace nk::relay {

class TlsFiles;

struct HttpServiceReply {
    int status = 200;
    QByteArray contentType = "application/json;charset=UTF-8";
    QByteArray body;
    // Further header fields (e.g. "Retry-After").
    QList<QPair<QByteArray, QByteArray>> headers;
    // Added to the access-log line (no secret in the clear).
    QString logNote;
    // False: this answer writes no access-log line (a handler that writes
    // one line for many answers, as the held-back logins do).
    bool accessLog = true;

    static HttpServiceReply json(int status, const QByteArray& body, const QString& note = {});
};

// The body of an accepted upload, chunk by chunk.
class HttpUpload {
public:
    virtual ~HttpUpload() = default;
    // False when the chunk cannot be kept: the upload ends with finish's refusal.
    virtual bool write(const QByteArray& chunk) = 0;
    // Once the whole body came (or a write failed): the answer.
    virtual HttpServiceReply finish() = 0;
};

class HttpService : public QObject {
public:
    using Handler = std::function<HttpServiceReply(const HttpServiceRequest&)>;
    // Sees the head (no body): sets *upload to take the body, or answers a refusal.
    using UploadStart = std::function<HttpServiceReply(const HttpServiceRequest& head, std::unique_ptr<HttpUpload>* upload)>;
    static constexpr int kIdleLimitMs = 30000;
    static constexpr int kUploadsPerAddress = 4;
    static constexpr int kUploadsInAll = 16;
    static constexpr int kCloseGraceMs = 2000;
    static constexpr int kRateWindowMs = 10000;
    static constexpr qint64 kMinUploadBytesPerWindow = 8 * 1024 * kRateWindowMs / 1000;
    static constexpr int kConnectionsPerAddress = 64;

    // `name` tags the access-log lines; `bodyLimit` bounds a request body.
    HttpService(QString name, qsizetype bodyLimit, Handler handler, QObject* parent = nullptr);
    ~HttpService() override;

    bool listen(const TlsFiles& tls, const QString& address, quint16 port, QString* error);
    quint16 port() const;
    // Makes this an upload service, which then ignores the handler.
    void setUploads(UploadStart start) { m_uploadStart = std::move(start); }
    int uploadsInProgress() const { return m_uploadsInAll; }

private:
    void accept();
    void readFrom(QSslSocket* socket);
    // With `unread` (a refused upload, or one cut off), nothing more is read
    // from the connection: it closes once the answer is written.
    void answer(QSslSocket* socket, const HttpServiceRequest& request, const HttpServiceReply& reply, bool unread = false);
    // An upload service's connection after its head.
    void startUpload(QSslSocket* socket, HttpRequestParser& parser);

    QString m_name;
    qsizetype m_bodyLimit;
    Handler m_handler;
    UploadStart m_uploadStart;
    std::unique_ptr<QSslServer> m_server;
    QHash<QString, int> m_uploadsByAddress;
    QHash<QString, int> m_connectionsByAddress;
    int m_uploadsInAll = 0;
};

}  // namespace nk::relay
