#pragma once
// An HTTPS listener of the meeting service: each connection carries one
// request (HttpRequestParser), which the handler answers; the connection is
// closed after the answer. A connection that sends no complete request
// within 30 s is dropped. Every request writes one access-log line, but for
// answers whose handler writes one line for many (HttpServiceReply::accessLog).
//
// Every connection is taken from the listening socket as it comes and
// counts against its address's cap from then on, TLS handshake included:
// at most kConnectionsPerAddress at once per client address (an IPv6 /64
// counts as one address); a further one is closed at once. A handshake not
// finished within kHandshakeLimitMs closes its connection. So connections
// that never start TLS hold nothing but their own address's share, and no
// queue of unfinished handshakes stands before other addresses' logins.
// Refusals, handshake time-outs and TLS failures write one log line per
// address and kind a minute, with the count of those since.
//
// An upload service (setUploads) checks a request's head before it reads
// the body, and passes the body on in chunks as it comes (to disk), never
// whole; a connection then may be idle for 30 s at most, and an upload that
// brings less than 8 KiB/s over any 10 s (80 KiB) is closed, so that slow
// senders cannot keep the slots. At most 4 uploads at once per client
// address and 16 in all. While all 16 are held, an upload from an address
// takes the place of the slowest upload (the fewest bytes a second since it
// began) below kMakeWayBytesPerSecond among the addresses holding at least
// two more than its own; that one is answered 503 and closed. So a few
// addresses cannot keep every other one out, and no upload that runs at a
// slow line's pace or faster is ever closed for another: where no upload
// is that slow, the newcomer is answered 503. An upload is judged only once
// it has run kMakeWayJudgedAfterMs, so that one just begun is not taken for
// a slow one. A refused head is answered and its connection closed; its
// body is never read.
//
// Lives on the service's main thread; no locking.

#include "HttpRequestParser.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QHostAddress;
class QSslSocket;
class QTcpServer;
class QTimer;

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
    static constexpr int kHandshakeLimitMs = 10000;
    static constexpr int kUploadsPerAddress = 4;
    static constexpr int kUploadsInAll = 16;
    static constexpr int kCloseGraceMs = 2000;
    static constexpr int kRateWindowMs = 10000;
    static constexpr qint64 kMinUploadBytesPerSecond = 8 * 1024;
    // Making way: only an upload slower than this (well below what an honest
    // upload reaches over a slow line) gives its slot to another address's.
    static constexpr qint64 kMakeWayBytesPerSecond = 256 * 1024;
    static constexpr int kMakeWayJudgedAfterMs = 2000;
    static constexpr int kConnectionsPerAddress = 64;
    static constexpr int kQuietLogMs = 60000;

    // `name` tags the access-log lines; `bodyLimit` bounds a request body.
    HttpService(QString name, qsizetype bodyLimit, Handler handler, QObject* parent = nullptr);
    ~HttpService() override;

    bool listen(const TlsFiles& tls, const QString& address, quint16 port, QString* error);
    quint16 port() const;
    // Makes this an upload service, which then ignores the handler.
    void setUploads(UploadStart start) { m_uploadStart = std::move(start); }
    // The window over which an upload must bring kMinUploadBytesPerSecond
    // (kRateWindowMs unless set; tests shorten it).
    void setRateWindowMs(int ms) { m_rateWindowMs = ms; }
    int uploadsInProgress() const { return int(m_uploads.size()); }

    // An upload holding a slot, as the make-way rule sees it.
    struct Slot {
        QString group;  // its address, as addressGroupOf counts it
        qint64 received = 0;
        qint64 startedMs = 0;
    };
    // While every slot is held: the index in `held` of the upload that makes
    // way at `nowMs` for a newcomer from `group`, or -1 (the newcomer gets 503).
    static int slotToMakeWay(const std::vector<Slot>& held, const QString& group, qint64 nowMs);

    // What an address counts as for the caps: an IPv4 address (also one
    // written as IPv6) itself, an IPv6 address its /64.
    static QString addressGroupOf(const QHostAddress& address);

private:
    struct Upload;
    void accept(qintptr descriptor);
    // With `unread` (a refused upload, or one cut off), nothing more is read
    // from the connection: it closes once the answer is written.
    void answer(QSslSocket* socket, const HttpServiceRequest& request, const HttpServiceReply& reply, bool unread = false);
    // An upload service's connection after its head.
    void startUpload(QSslSocket* socket, HttpRequestParser& parser);
    // While every slot is held: the upload that makes way for one from
    // `group`, or none.
    QSslSocket* uploadToMakeWayFor(const QString& group) const;
    // The upload's slot is free again (its socket may stay to send the answer).
    void endUpload(QSslSocket* socket);
    // One line per `key` a minute; the ones held back are counted and their
    // count written with the next line, or at the minute's end.
    void logQuietly(const QString& key, const QString& line);
    void flushQuietLog();

    QString m_name;
    qsizetype m_bodyLimit;
    Handler m_handler;
    UploadStart m_uploadStart;
    std::unique_ptr<QTcpServer> m_server;
    QSslConfiguration m_tls;
    int m_rateWindowMs = kRateWindowMs;
    QHash<QSslSocket*, std::shared_ptr<Upload>> m_uploads;
    QHash<QString, int> m_connectionsByGroup;
    struct QuietLine {
        qint64 loggedMs = 0;
        int unlogged = 0;
        QString line;
    };
    QHash<QString, QuietLine> m_quietLog;
    QTimer* m_quietFlush = nullptr;
    QElapsedTimer m_clock;
};

}  // namespace nk::relay
