#pragma once
// A small HTTPS server on 127.0.0.1 for tests: one handler answers every
// request on the main thread. It speaks just enough HTTP/1.1 for our client
// (Content-Length bodies, one request per connection).

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QHostAddress;
class QSslServer;
class QSslSocket;

namespace nk::test {

class TestCertificates;

struct HttpExchange {
    QByteArray method;
    QByteArray path;   // without the query
    QByteArray query;  // after "?", may be empty
    QByteArray contentType;
    QByteArray body;
};

struct HttpAnswer {
    enum class Action { Answer, Drop, Hang };
    Action action = Action::Answer;
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;

    static HttpAnswer json(const QByteArray& body) { return HttpAnswer{Action::Answer, 200, "application/json", body}; }
    static HttpAnswer drop() { return HttpAnswer{Action::Drop, 0, {}, {}}; }
    static HttpAnswer hang() { return HttpAnswer{Action::Hang, 0, {}, {}}; }
};

class TestHttpsServer {
public:
    using Handler = std::function<HttpAnswer(const HttpExchange&)>;

    TestHttpsServer(const TestCertificates& certificates, Handler handler);
    ~TestHttpsServer();

    // Listens at a free port, on 127.0.0.1 unless told otherwise.
    bool listen();
    bool listen(const QHostAddress& address);
    quint16 port() const;
    // "127.0.0.1:<port>"
    QString hostAndPort() const;
    QList<HttpExchange> requests() const { return m_requests; }
    int handshakeFailures() const { return m_handshakeFailures; }

private:
    void accept();
    void readFrom(QSslSocket* socket);

    std::unique_ptr<QSslServer> m_server;
    Handler m_handler;
    QList<HttpExchange> m_requests;
    int m_handshakeFailures = 0;
};

}  // namespace nk::test
