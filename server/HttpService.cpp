#include "HttpService.h"

#include "TlsFiles.h"
#include "platform/Log.h"

#include <QFile>
#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTimer>
#include <sys/socket.h>

namespace nk::relay {

namespace {

QByteArray reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    case 416: return "Range Not Satisfiable";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

}  // namespace

HttpServiceReply HttpServiceReply::json(int status, const QByteArray& body, const QString& note) {
    HttpServiceReply reply;
    reply.status = status;
    reply.body = body;
    reply.logNote = note;
    return reply;
}

HttpService::HttpService(QString name, qsizetype bodyLimit, Handler handler, QObject* parent)
    : QObject(parent), m_name(std::move(name)), m_bodyLimit(bodyLimit), m_handler(std::move(handler)),
      m_server(std::make_unique<QSslServer>()) {
    QObject::connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] { accept(); });
    QObject::connect(m_server.get(), &QSslServer::errorOccurred, this,
                     [this](QSslSocket* socket, QAbstractSocket::SocketError) {
                         nk::log::write(QStringLiteral("[meetingd] %1 %2 TLS failed: %3")
                                            .arg(m_name, socket->peerAddress().toString(), socket->errorString()));
                     });
}

HttpService::~HttpService() = default;

bool HttpService::listen(const TlsFiles& tls, const QString& address, quint16 port, QString* error) {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificateChain(QSslCertificate::fromPath(tls.serverCertFile()));
    QFile keyFile(tls.serverKeyFile());
    if (!keyFile.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(tls.serverKeyFile());
        return false;
    }
    const QSslKey key(&keyFile, QSsl::Ec);
    if (key.isNull() || configuration.localCertificateChain().isEmpty()) {
        *error = QStringLiteral("no usable certificate or key in %1").arg(tls.serverCertFile());
        return false;
    }
    configuration.setPrivateKey(key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server->setSslConfiguration(configuration);
    m_server->setHandshakeTimeout(kIdleLimitMs);
    if (!m_server->listen(QHostAddress(address), port)) {
        *error = m_server->errorString();
        return false;
    }
    return true;
}

quint16 HttpService::port() const { return m_server->serverPort(); }

void HttpService::accept() {
    while (m_server->hasPendingConnections()) {
        auto* socket = qobject_cast<QSslSocket*>(m_server->nextPendingConnection());
        if (!socket) continue;
        socket->setParent(this);
        const QString address = socket->peerAddress().toString();
        if (m_connectionsByAddress.value(address) >= kConnectionsPerAddress) {
            nk::log::write(QStringLiteral("[meetingd] %1 %2 refused: more than %3 connections at once from this address")
                               .arg(m_name, address).arg(kConnectionsPerAddress));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_connectionsByAddress[address];
        QObject::connect(socket, &QObject::destroyed, this, [this, address] {
            if (--m_connectionsByAddress[address] <= 0) m_connectionsByAddress.remove(address);
        });
        auto parser = std::make_shared<HttpRequestParser>(m_bodyLimit, bool(m_uploadStart));
        QObject::connect(socket, &QIODevice::readyRead, socket, [this, socket, parser] {
            if (parser->state() != HttpRequestParser::State::NeedMore) {
                socket->readAll();
                return;
            }
            const HttpRequestParser::State state = parser->feed(socket->readAll());
            if (state == HttpRequestParser::State::HeadComplete) {
                startUpload(socket, *parser);
            } else if (state == HttpRequestParser::State::Complete) {
                HttpServiceRequest request = parser->request();
                request.peer = socket->peerAddress().toString();
                answer(socket, request, m_handler(request));
            } else if (state == HttpRequestParser::State::Bad) {
                answer(socket, parser->request(),
                       HttpServiceReply::json(parser->errorStatus(), R"({"errorCode":-1,"msg":"bad request"})",
                                              QStringLiteral("unreadable request")));
            }
        });
        QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        auto* idle = new QTimer(socket);
        idle->setObjectName(QStringLiteral("idle"));
        idle->setSingleShot(true);
        QObject::connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
        idle->start(kIdleLimitMs);
    }
}

void HttpService::startUpload(QSslSocket* socket, HttpRequestParser& parser) {
    HttpServiceRequest head = parser.request();
    head.peer = socket->peerAddress().toString();
    const QString address = socket->peerAddress().toString();
    if (m_uploadsInAll >= kUploadsInAll || m_uploadsByAddress.value(address) >= kUploadsPerAddress) {
        HttpServiceReply busy = HttpServiceReply::json(503, R"({"result":"fail","reason":"too many uploads at once"})",
                                                       QStringLiteral("refused: too many uploads at once"));
        answer(socket, head, busy, true);
        return;
    }
    std::unique_ptr<HttpUpload> upload;
    const HttpServiceReply refusal = m_uploadStart(head, &upload);
    if (!upload) {
        answer(socket, head, refusal, true);
        return;
    }
    // The slot is the connection's until it goes.
    ++m_uploadsInAll;
    ++m_uploadsByAddress[address];
    QObject::connect(socket, &QObject::destroyed, this, [this, address] {
        --m_uploadsInAll;
        if (--m_uploadsByAddress[address] <= 0) m_uploadsByAddress.remove(address);
    });
    // The socket holds little: what the disk has not taken yet waits in the peer.
    socket->setReadBufferSize(256 * 1024);
    auto* idle = socket->findChild<QTimer*>(QStringLiteral("idle"));
    struct Progress {
        std::unique_ptr<HttpUpload> sink;
        qsizetype left = 0;
        qint64 inWindow = 0;  // body bytes since the rate check's last look
    };
    auto state = std::make_shared<Progress>(Progress{std::move(upload), parser.bodyLength(), 0});
    // Every window, the upload must have brought its share.
    auto* rate = new QTimer(socket);
    rate->setInterval(kRateWindowMs);
    QObject::connect(rate, &QTimer::timeout, socket, [this, socket, head, state] {
        if (!state->sink) return;
        if (state->inWindow >= kMinUploadBytesPerWindow) {
            state->inWindow = 0;
            return;
        }
        const qint64 got = state->inWindow;
        state->sink.reset();
        answer(socket, head,
               HttpServiceReply::json(408, R"({"result":"fail","reason":"upload too slow"})",
                                      QStringLiteral("closed: %1 bytes in %2 s, below %3 KiB/s")
                                          .arg(got).arg(kRateWindowMs / 1000).arg(kMinUploadBytesPerWindow * 1000 / kRateWindowMs / 1024)),
               true);
    });
    rate->start();
    auto take = [this, socket, head, state, idle](QByteArray bytes) {
        auto& sink = state->sink;
        auto& left = state->left;
        if (!sink) return;
        if (idle) idle->start(kIdleLimitMs);
        const QByteArray chunk = bytes.left(left);
        left -= chunk.size();
        state->inWindow += chunk.size();
        const bool kept = chunk.isEmpty() || sink->write(chunk);
        if (left > 0 && kept) return;
        const HttpServiceReply reply = sink->finish();
        sink.reset();
        answer(socket, head, reply, left > 0);
    };
    QObject::disconnect(socket, &QIODevice::readyRead, socket, nullptr);
    QObject::connect(socket, &QIODevice::readyRead, socket, [socket, take] { take(socket->readAll()); });
    take(parser.takeBuffered());
}

void HttpService::answer(QSslSocket* socket, const HttpServiceRequest& request, const HttpServiceReply& reply, bool unread) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty()) head += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    if (unread) {
        // What the peer still sends stays in its socket, unread: the socket's
        // buffer is small and no one takes from it. Once the answer is out,
        // only the sending side closes, so that the peer reads the answer and
        // its end rather than a reset; the rest goes after a grace period.
        socket->setReadBufferSize(16 * 1024);
        QObject::disconnect(socket, &QIODevice::readyRead, socket, nullptr);
        auto closeSending = [socket] {
            if (socket->bytesToWrite() == 0 && socket->encryptedBytesToWrite() == 0 && socket->socketDescriptor() >= 0)
                ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
        };
        QObject::connect(socket, &QSslSocket::encryptedBytesWritten, socket, closeSending);
        QTimer::singleShot(kCloseGraceMs, socket, [socket] { socket->abort(); });
        socket->write(head + reply.body);
    } else {
        socket->write(head + reply.body);
        socket->disconnectFromHost();
    }
    if (!reply.accessLog) return;
    nk::log::write(QStringLiteral("[meetingd] %1 %2 %3 %4 %5%6")
                       .arg(m_name, socket->peerAddress().toString(), nk::log::field(QString::fromLatin1(request.method), 16),
                            nk::log::field(QString::fromLatin1(request.path), 200))
                       .arg(reply.status)
                       .arg(reply.logNote.isEmpty() ? QString() : QLatin1Char(' ') + reply.logNote));
}

}  // namespace nk::relay
