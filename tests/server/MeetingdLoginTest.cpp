// The quick login of a real netkorvel-meetingd over HTTPS: guesses from
// 127.0.0.2 to 127.0.0.9 in turn are held back as one address, and then even
// the right password from any of them is answered 429, unchecked. Started
// with --launch-relay-port, its launch codes name that port while the relay
// listens on its own.

#include "RelayProcess.h"
#include "TestSupport.h"
#include "engine/protocol/LaunchCode.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSslSocket>
#include <gtest/gtest.h>

namespace {

// One login from `from`; the whole answer once the service closed the connection.
QByteArray login(const QString& from, quint16 port, const QString& password) {
    QSslSocket socket;
    socket.bind(QHostAddress(from));
    QObject::connect(&socket, &QSslSocket::sslErrors, &socket, [&socket] { socket.ignoreSslErrors(); });
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    const QByteArray body =
        QJsonDocument(QJsonObject{{"username", "mallory"}, {"pCode", password}, {"clientType", "11"}}).toJson(QJsonDocument::Compact);
    socket.write("POST /rest/user/quickLoginNet HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: " +
                 QByteArray::number(body.size()) + "\r\n\r\n" + body);
    QByteArray answer;
    nk::test::waitFor(
        [&] {
            answer += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        },
        10000);
    return answer + socket.readAll();
}

}  // namespace

TEST(MeetingdLogin, GuessesFromEightLoopbackAddressesAreHeldAsOneAndTheRightPasswordWaitsToo) {
    nk::test::RelayProcess service;
    ASSERT_TRUE(service.started()) << service.log().toStdString();
    EXPECT_TRUE(login(QStringLiteral("127.0.0.2"), service.httpsPort(), QStringLiteral("123456")).contains("\"errorCode\":0"));
    // Guesses from eight addresses in turn: five are answered, then each
    // checked one holds the address back longer (1, 2, 4 s ...), and while it
    // is held every guess gets 429. Guess on until a hold of 4 s at least.
    auto retryAfter = [](const QByteArray& answer) {
        const int at = answer.indexOf("Retry-After: ");
        return at < 0 ? -1 : answer.mid(at + 13, answer.indexOf('\r', at) - at - 13).toInt();
    };
    int checked = 0;
    int guesses = 0;
    bool longHold = false;
    while (!longHold && guesses < 2000) {
        const QByteArray answer = login(QStringLiteral("127.0.0.%1").arg(2 + guesses++ % 8), service.httpsPort(), QStringLiteral("000000"));
        checked += answer.contains("\"errorCode\":90002") && answer.startsWith("HTTP/1.1 200") ? 1 : 0;
        longHold = answer.startsWith("HTTP/1.1 429") && retryAfter(answer) >= 4;
    }
    ASSERT_TRUE(longHold) << service.log().toStdString();
    EXPECT_EQ(checked, 8) << "five free, then holds of 1 and 2 s and one of 4 s";
    // Held: the right password from another loopback address is not looked at.
    const QByteArray right = login(QStringLiteral("127.0.0.9"), service.httpsPort(), QStringLiteral("123456"));
    EXPECT_TRUE(right.startsWith("HTTP/1.1 429")) << right.toStdString();
    EXPECT_GE(retryAfter(right), 1) << right.toStdString();
    // One log line a minute for the held address, not one per answer.
    EXPECT_TRUE(nk::test::waitFor([&] { return service.log().contains(QStringLiteral("held back, unchecked")); }));
    EXPECT_EQ(service.log().count(QStringLiteral("held back, unchecked")), 1) << guesses << " guesses";
}

TEST(MeetingdLogin, TheLaunchRelayPortGoesIntoTheLaunchCodesWhileTheRelayListensOnItsOwn) {
    constexpr quint16 kNamed = 9;  // a port nobody serves on: only the codes carry it
    nk::test::RelayProcess service({}, -1, {QStringLiteral("--launch-relay-port"), QString::number(kNamed)});
    ASSERT_TRUE(service.started()) << service.log().toStdString();
    EXPECT_NE(service.port(), kNamed);
    const QByteArray answer = login(QStringLiteral("127.0.0.1"), service.httpsPort(), QStringLiteral("123456"));
    const QJsonObject body = QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).object();
    ASSERT_EQ(body.value("errorCode").toInt(-1), 0) << answer.toStdString();
    const auto code = nk::proto::LaunchCode::decode(body.value("launcherCode").toString());
    ASSERT_TRUE(code) << answer.toStdString();
    EXPECT_EQ(code->port, kNamed);
    EXPECT_EQ(code->host, QStringLiteral("127.0.0.1"));

    for (const char* bad : {"0", "65536", "x"}) {
        nk::test::RelayProcess refused({}, -1, {QStringLiteral("--launch-relay-port"), QString::fromLatin1(bad)});
        EXPECT_FALSE(refused.started()) << bad;
        EXPECT_TRUE(nk::test::waitFor([&] { return refused.log().contains(QStringLiteral("bad --launch-relay-port")); })) << bad;
    }
}
