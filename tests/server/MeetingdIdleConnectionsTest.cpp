// The HTTPS port (quick login) and both feedback ports of a real
// netkorvel-meetingd beside plain TCP connections that never start TLS: each
// listener takes every connection at once, counts it against its address's
// 64 from then on, handshake included, and closes it when its handshake has
// not finished within 10 s; so another address is answered at once.

#include "RelayProcess.h"
#include "TestSupport.h"
#include "diagnosis/DiagnosisDefaultsKeys.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslSocket>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A login or a small upload takes milliseconds; with idle connections
// queued before it, it took about 30 s.
constexpr int kAnswerBoundMs = 5000;

struct Answer {
    QByteArray text;
    qint64 ms = 0;
};

// One request from `from` over TLS; the answer once the service closed the connection.
Answer exchange(const QString& from, quint16 port, const QByteArray& request) {
    QElapsedTimer clock;
    clock.start();
    QSslSocket socket;
    socket.bind(QHostAddress(from));
    QObject::connect(&socket, &QSslSocket::sslErrors, &socket, [&socket] { socket.ignoreSslErrors(); });
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    socket.write(request);
    QByteArray text;
    nk::test::waitFor(
        [&] {
            text += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        },
        3 * kAnswerBoundMs);
    return {text + socket.readAll(), clock.elapsed()};
}

QByteArray quickLogin() {
    const QByteArray body =
        QJsonDocument(QJsonObject{{"username", "alice"}, {"pCode", "123456"}, {"clientType", "11"}}).toJson(QJsonDocument::Compact);
    return "POST /rest/user/quickLoginNet HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray feedbackUpload(const QByteArray& fid) {
    const QByteArray body = "0123456789";
    const QByteArray check =
        QCryptographicHash::hash(fid + nk::diagkeys::kDefaultUploadPassword, QCryptographicHash::Md5).toHex().toUpper();
    return "POST /?ver=1&check=" + check + "&fid=" + fid + "&fsize=10&range=0 HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
           "Content-Length: 10\r\nRange: bytes=0-9\r\n\r\n" + body;
}

// Plain TCP connections from one address that never send a byte. keep()
// opens again those the service closed (at most twice a second), so that
// the address goes on holding as many as it can.
class IdleConnections {
public:
    IdleConnections(QString from, quint16 port, int count) : m_from(std::move(from)), m_port(port) {
        for (int i = 0; i < count; ++i) m_sockets.push_back(open());
        m_sinceReopen.start();
    }
    void keep() {
        if (m_sinceReopen.elapsed() < 500) return;
        m_sinceReopen.restart();
        for (auto& socket : m_sockets)
            if (socket->state() == QAbstractSocket::UnconnectedState) socket = open();
    }
    int connected() const {
        return int(std::count_if(m_sockets.begin(), m_sockets.end(),
                                 [](const auto& s) { return s->state() == QAbstractSocket::ConnectedState; }));
    }
    std::unique_ptr<QTcpSocket> open() const {
        auto socket = std::make_unique<QTcpSocket>();
        socket->bind(QHostAddress(m_from));
        socket->connectToHost(QStringLiteral("127.0.0.1"), m_port);
        return socket;
    }
    std::vector<std::unique_ptr<QTcpSocket>>& sockets() { return m_sockets; }

private:
    QString m_from;
    quint16 m_port;
    std::vector<std::unique_ptr<QTcpSocket>> m_sockets;
    QElapsedTimer m_sinceReopen;
};

}  // namespace

// 100 idle connections from 127.0.0.2 on each port, kept open for 20 s; a
// quick login and an upload to each feedback port from 127.0.0.3 are
// answered at once after 1, 10 and 20 s.
TEST(MeetingdIdleConnections, AHundredIdleOnEachPortLeaveAnotherAddressAnsweredAtOnce) {
    nk::test::RelayProcess service;
    ASSERT_TRUE(service.started()) << service.log().toStdString();
    std::vector<std::unique_ptr<IdleConnections>> idle;
    for (const quint16 port : {service.httpsPort(), service.feedbackFilePort(), service.feedbackInfoPort()})
        idle.push_back(std::make_unique<IdleConnections>(QStringLiteral("127.0.0.2"), port, 100));
    auto keepAll = [&] {
        for (auto& i : idle) i->keep();
    };
    // The kernel completes connections whether or not the service takes
    // them from its queue; the service closes those past the 64.
    ASSERT_TRUE(nk::test::waitFor(
        [&] { return std::all_of(idle.begin(), idle.end(), [](const auto& i) { return i->connected() >= 64; }); }, 30000))
        << service.log().toStdString();
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer sinceFirstRefusal;
    sinceFirstRefusal.start();
    int probe = 0;
    for (const int atMs : {1000, 10000, 20000}) {
        ASSERT_TRUE(nk::test::waitFor([&] { keepAll(); return clock.elapsed() >= atMs; }, atMs + 30000));
        ++probe;
        const Answer login = exchange(QStringLiteral("127.0.0.3"), service.httpsPort(), quickLogin());
        EXPECT_TRUE(login.text.startsWith("HTTP/1.1 200") && login.text.contains("\"errorCode\":0"))
            << "at " << atMs << " ms: " << login.text.toStdString();
        EXPECT_LT(login.ms, kAnswerBoundMs) << "login at " << atMs << " ms";
        for (const auto& [port, kind] : {std::pair{service.feedbackFilePort(), "file"}, std::pair{service.feedbackInfoPort(), "info"}}) {
            const Answer upload = exchange(QStringLiteral("127.0.0.3"), port,
                                           feedbackUpload(QByteArray(kind) + "probe" + QByteArray::number(probe)));
            EXPECT_TRUE(upload.text.startsWith("HTTP/1.1 200") && upload.text.contains("\"result\":\"ok\""))
                << kind << " at " << atMs << " ms: " << upload.text.toStdString();
            EXPECT_LT(upload.ms, kAnswerBoundMs) << kind << " upload at " << atMs << " ms";
        }
        keepAll();
    }
    // However often the address came back, one line a minute for each port's refusals.
    const qsizetype lines = 1 + sinceFirstRefusal.elapsed() / 60000;
    for (const QString& name : {QStringLiteral("https"), QStringLiteral("feedback-file"), QStringLiteral("feedback-info")}) {
        const qsizetype count = service.log().count(name + QStringLiteral(" 127.0.0.2 refused: more than 64 connections"));
        EXPECT_GE(count, 1) << name.toStdString();
        EXPECT_LE(count, lines) << name.toStdString();
    }
}

// 64 idle connections from each of eight addresses at once, none of them
// past its address's cap: a login from a ninth is answered at once.
TEST(MeetingdIdleConnections, SixtyFourIdleFromEachOfEightAddressesLeaveANinthAnsweredAtOnce) {
    nk::test::RelayProcess service;
    ASSERT_TRUE(service.started()) << service.log().toStdString();
    std::vector<std::unique_ptr<IdleConnections>> idle;
    for (int a = 0; a < 8; ++a)
        idle.push_back(std::make_unique<IdleConnections>(QStringLiteral("127.0.0.%1").arg(2 + a), service.httpsPort(), 64));
    ASSERT_TRUE(nk::test::waitFor(
        [&] { return std::all_of(idle.begin(), idle.end(), [](const auto& i) { return i->connected() == 64; }); }, 30000));
    const Answer login = exchange(QStringLiteral("127.0.0.10"), service.httpsPort(), quickLogin());
    EXPECT_TRUE(login.text.startsWith("HTTP/1.1 200") && login.text.contains("\"errorCode\":0")) << login.text.toStdString();
    EXPECT_LT(login.ms, kAnswerBoundMs);
    EXPECT_FALSE(service.log().contains(QStringLiteral("refused"))) << service.log().toStdString();
}

// The 65th connection of an address is closed at once, while its 64 stay
// until their 10 s for a handshake are over; each kind writes one line.
TEST(MeetingdIdleConnections, TheSixtyFifthOfAnAddressIsClosedAtOnceAndUnfinishedHandshakesAfterTenSeconds) {
    nk::test::RelayProcess service;
    ASSERT_TRUE(service.started()) << service.log().toStdString();
    IdleConnections held(QStringLiteral("127.0.0.2"), service.httpsPort(), 64);
    ASSERT_TRUE(nk::test::waitFor([&] { return held.connected() == 64; }, 20000));
    QElapsedTimer sinceHeld;
    sinceHeld.start();
    for (int extra = 0; extra < 2; ++extra) {
        const std::unique_ptr<QTcpSocket> socket = held.open();
        ASSERT_TRUE(nk::test::waitFor([&] { return socket->state() == QAbstractSocket::UnconnectedState; }, kAnswerBoundMs))
            << "connection " << 65 + extra << "\n" << service.log().toStdString();
        EXPECT_EQ(held.connected(), 64);
    }
    EXPECT_EQ(service.log().count(QStringLiteral("https 127.0.0.2 refused: more than 64 connections")), 1) << service.log().toStdString();
    // The 64 go once their handshake time is over, not before.
    ASSERT_TRUE(nk::test::waitFor([&] { return held.connected() == 0; }, 25000)) << service.log().toStdString();
    EXPECT_GE(sinceHeld.elapsed(), 9000);
    EXPECT_LT(sinceHeld.elapsed(), 20000);
    EXPECT_TRUE(nk::test::waitFor([&] { return service.log().contains(QStringLiteral("closed: no TLS handshake within 10 s")); }));
    EXPECT_EQ(service.log().count(QStringLiteral("https 127.0.0.2 closed: no TLS handshake within 10 s")), 1) << service.log().toStdString();
}
