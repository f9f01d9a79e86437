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

namespace nk::relay {

namespace {

QByteArray reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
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
    auto state = std::make_shared<std::pair<std::unique_ptr<HttpUpload>, qsizetype>>(std::move(upload), parser.bodyLength());
    auto take = [this, socket, head, state, idle](QByteArray bytes) {
        auto& [sink, left] = *state;
        if (!sink) return;
        if (idle) idle->start(kIdleLimitMs);
        const QByteArray chunk = bytes.left(left);
        left -= chunk.size();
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

void HttpService::answer(QSslSocket* socket, const HttpServiceRequest& request, const HttpServiceReply& reply, bool drain) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty()) head += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    socket->write(head + reply.body);
    if (drain) {
        socket->setReadBufferSize(0);
        QObject::disconnect(socket, &QIODevice::readyRead, socket, nullptr);
        QObject::connect(socket, &QIODevice::readyRead, socket, [socket] { socket->readAll(); });
        QTimer::singleShot(kDrainMs, socket, [socket] { socket->disconnectFromHost(); });
    } else {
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
