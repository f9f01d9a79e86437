#pragma once
// An HTTPS listener of the meeting service: each connection carries one
// request (HttpRequestParser), which the handler answers; the connection is
// closed after the answer. A connection that sends no complete request
// within 30 s is dropped. Every request writes one access-log line.
//
// Lives on the service's main thread; no locking.

#include "HttpRequestParser.h"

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
    // Added to the access-log line (no secret in the clear).
    QString logNote;

    static HttpServiceReply json(int status, const QByteArray& body, const QString& note = {});
};

class HttpService : public QObject {
public:
    using Handler = std::function<HttpServiceReply(const HttpServiceRequest&)>;
    static constexpr int kIdleLimitMs = 30000;

    // `name` tags the access-log lines; `bodyLimit` bounds a request body.
    HttpService(QString name, qsizetype bodyLimit, Handler handler, QObject* parent = nullptr);
    ~HttpService() override;

    bool listen(const TlsFiles& tls, const QString& address, quint16 port, QString* error);
    quint16 port() const;

private:
    void accept();
    void readFrom(QSslSocket* socket);
    void answer(QSslSocket* socket, const HttpServiceRequest& request, const HttpServiceReply& reply);

    QString m_name;
    qsizetype m_bodyLimit;
    Handler m_handler;
    std::unique_ptr<QSslServer> m_server;
};

}  // namespace nk::relay
