/*
 * Wraps a QSslServer whose signals drive everything on its thread's event loop, so a test must
 * keep that loop turning. An accepted socket collects bytes in its own property until a whole
 * request is there; the request is then recorded, passed to the handler and answered, dropped or
 * left hanging. Failures during the handshake only raise a counter.
 */
#include "TestHttpsServer.h"

#include "TestCertificates.h"

#include <QFile>
#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

namespace nk::test {

TestHttpsServer::TestHttpsServer(const TestCertificates& certificates, Handler handler)
    : m_server(std::make_unique<QSslServer>()), m_handler(std::move(handler)) {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificateChain(QSslCertificate::fromPath(certificates.serverCertFile()));
    QFile keyFile(certificates.serverKeyFile());
    // QSsl::Ec must match the key type TestCertificates generates.
    if (keyFile.open(QIODevice::ReadOnly)) configuration.setPrivateKey(QSslKey(&keyFile, QSsl::Ec));
    // The server asks clients for no certificate; only the client verifies its peer.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server->setSslConfiguration(configuration);
    QObject::connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, m_server.get(), [this] { accept(); });
    // This signal and sslErrors add to the same counter, so it counts reports, not distinct
    // connections. Tests do better to check for more than zero than for an exact number.
    QObject::connect(m_server.get(), &QSslServer::errorOccurred, m_server.get(),
                     [this](QSslSocket*, QAbstractSocket::SocketError) { ++m_handshakeFailures; });
    QObject::connect(m_server.get(), &QSslServer::sslErrors, m_server.get(),
                     [this](QSslSocket*, const QList<QSslError>&) { ++m_handshakeFailures; });
}

// Defined here because the header only forward-declares QSslServer, and unique_ptr needs the
// complete type to delete it.
TestHttpsServer::~TestHttpsServer() = default;

bool TestHttpsServer::listen() { return listen(QHostAddress(QHostAddress::LocalHost)); }

// Port 0 lets the system pick a free port, so port() is meaningful only after this has succeeded.
bool TestHttpsServer::listen(const QHostAddress& address) { return m_server->listen(address, 0); }

quint16 TestHttpsServer::port() const { return m_server->serverPort(); }

QString TestHttpsServer::hostAndPort() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }

void TestHttpsServer::accept() {
    while (m_server->hasPendingConnections()) {
        auto* socket = qobject_cast<QSslSocket*>(m_server->nextPendingConnection());
        if (!socket) continue;
        socket->setParent(m_server.get());
        QObject::connect(socket, &QIODevice::readyRead, socket, [this, socket] { readFrom(socket); });
        QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes that arrived before readyRead was connected would raise no signal for this slot,
        // so they are read at once. With nothing there yet, readFrom finds no header end and
        // returns.
        readFrom(socket);
    }
}

// Called again for each piece that arrives, and parses from the start each time until the request
// is complete. For "POST /a?x=1 HTTP/1.1" the path is "/a" and the query "x=1".
void TestHttpsServer::readFrom(QSslSocket* socket) {
    QByteArray buffer = socket->property("nkBuffer").toByteArray() + socket->readAll();
    socket->setProperty("nkBuffer", buffer);
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) return;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    HttpExchange exchange;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    exchange.method = requestLine.value(0);
    const QByteArray target = requestLine.value(1);
    const qsizetype q = target.indexOf('?');
    exchange.path = q < 0 ? target : target.left(q);
    exchange.query = q < 0 ? QByteArray() : target.mid(q + 1);
    qsizetype length = 0;
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0) continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") length = value.toLongLong();
        if (name == "content-type") exchange.contentType = value;
    }
    // The 4 is the blank line's "\r\n\r\n". With headerEnd 60 and a length of 10, 74 bytes are
    // needed; with fewer, the next readyRead tries again. Without a Content-Length the body is
    // empty.
    if (buffer.size() < headerEnd + 4 + length) return;
    exchange.body = buffer.mid(headerEnd + 4, length);
    // Cleared before the handler runs, so a handler that spins the event loop cannot have the same
    // request handled twice.
    socket->setProperty("nkBuffer", QByteArray());
    m_requests << exchange;

    const HttpAnswer answer = m_handler ? m_handler(exchange) : HttpAnswer::json("{}");
    switch (answer.action) {
    case HttpAnswer::Action::Drop:
        socket->abort();
        return;
    case HttpAnswer::Action::Hang:
        return;
    case HttpAnswer::Action::Answer:
        break;
    }
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\n";
    if (!answer.contentType.isEmpty()) reply += "Content-Type: " + answer.contentType + "\r\n";
    reply += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
    reply += answer.body;
    socket->write(reply);
    // Closes only after the pending reply has been written, unlike the abort() used for Drop.
    socket->disconnectFromHost();
}

}  // namespace nk::test
