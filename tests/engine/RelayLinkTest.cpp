// The engine's relay link against a relay stand-in of the test's, which reads
// only when asked. A relay that never reads nor answers, holding the link
// full, ends the link on its silence: what it can still read of the lost
// connection is, frame by frame, a beginning of what was sent, in order, and
// the next connection carries nothing of what the lost one had queued (my
// requests are kept, and sent again, above the link). Each connection begins
// with its hello: a request sent while the link is down waits behind the
// next connection's hello.

#include "TestSupport.h"
#include "engine/RelayLink.h"
#include "engine/protocol/FrameReader.h"
#include "engine/protocol/FrameWriter.h"

#include <QJsonObject>
#include <QStringList>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A listening socket on loopback that accepts one connection at a time and reads it only when asked.
class SilentRelay {
public:
    SilentRelay() {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int small = 4096;
        ::setsockopt(m_listen, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listen, 1);
        socklen_t length = sizeof address;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~SilentRelay() {
        if (m_peer >= 0) ::close(m_peer);
        if (m_listen >= 0) ::close(m_listen);
    }
    quint16 port() const { return m_port; }
    void accept() {
        closePeer();
        m_peer = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        m_reader = nk::proto::FrameReader();
        m_ops.clear();
    }
    void closePeer() {
        if (m_peer >= 0) ::close(m_peer);
        m_peer = -1;
    }
    // The ops of the control frames read so far on this connection, reading what has come.
    const QStringList& opsNow() {
        char buffer[64 * 1024];
        for (ssize_t n; (n = ::recv(m_peer, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;) m_reader.append(buffer, n);
        nk::proto::Frame frame;
        while (m_reader.next(&frame) == nk::proto::FrameReader::Result::Ready)
            if (frame.kind == nk::proto::FrameKind::Control) m_ops << frame.control.value("op").toString();
        return m_ops;
    }
    // Everything the peer wrote, up to its end.
    QByteArray readAll() {
        QByteArray all;
        char buffer[64 * 1024];
        for (ssize_t n; (n = ::recv(m_peer, buffer, sizeof buffer, 0)) > 0;) all.append(buffer, n);
        return all;
    }

private:
    int m_listen = -1;
    int m_peer = -1;
    quint16 m_port = 0;
    nk::proto::FrameReader m_reader;
    QStringList m_ops;
};

bool tookConnected(nk::engine::RelayLink& link) {
    for (const auto& in : link.take())
        if (in.kind == nk::engine::RelayLink::Inbound::Kind::Connected) return true;
    return false;
}

}  // namespace

TEST(RelayLinkClose, ALinkHeldFullEndsOnSilenceAndTheNextConnectionCarriesNoneOfItsQueue) {
    qputenv("NK_RELAY_SILENCE_MS", "1500");
    SilentRelay relay;
    nk::engine::RelayLink link;
    const auto control = [](const QJsonObject& m) { return nk::proto::FrameWriter::control(m); };
    link.start(QStringLiteral("127.0.0.1"), relay.port());
    relay.accept();
    ASSERT_TRUE(nk::test::waitFor([&] { return tookConnected(link); }));
    // The hello, and its answer as far as the link is concerned.
    link.greet(control({{"op", "hello"}}));
    link.openMedia();
    // Far more than the socket buffers hold, media frames among them.
    QStringList sent;
    const QString filler(30000, QLatin1Char('x'));
    for (int i = 0; i < 400; ++i) {
        const QString op = QStringLiteral("message.%1").arg(i);
        link.send(control({{"op", op}, {"text", filler}}));
        sent << op;
        if (i % 50 == 0) link.send(nk::proto::FrameWriter::media(1, QByteArray(20000, 'm')));
    }
    QString reason;
    ASSERT_TRUE(nk::test::waitFor([&] {
        for (const auto& in : link.take())
            if (in.kind == nk::engine::RelayLink::Inbound::Kind::Closed) reason = in.reason;
        return !reason.isEmpty();
    }, 15000)) << "the silent relay ends the link";
    EXPECT_TRUE(reason.contains(QLatin1String("sent nothing"))) << reason.toStdString();
    link.stop();
    qunsetenv("NK_RELAY_SILENCE_MS");

    QStringList delivered;
    nk::proto::FrameReader reader;
    reader.append(relay.readAll());
    nk::proto::Frame frame;
    while (reader.next(&frame) == nk::proto::FrameReader::Result::Ready)
        if (frame.kind == nk::proto::FrameKind::Control && frame.control.value("op").toString().startsWith(QLatin1String("message.")))
            delivered << frame.control.value("op").toString();
    EXPECT_LT(delivered.size(), sent.size()) << "the relay held the link full";
    EXPECT_EQ(delivered.join(u' ').toStdString(), sent.mid(0, delivered.size()).join(u' ').toStdString());

    // The next connection: its hello, then only what is sent on it.
    link.start(QStringLiteral("127.0.0.1"), relay.port());
    relay.accept();
    ASSERT_TRUE(nk::test::waitFor([&] { return tookConnected(link); }));
    link.greet(control({{"op", "hello"}}));
    link.send(control({{"op", "chat.public"}, {"text", "on the next connection"}, {"rich", ""}}));
    ASSERT_TRUE(nk::test::waitFor([&] { return relay.opsNow().contains(QStringLiteral("chat.public")); }, 10000))
        << relay.opsNow().mid(0, 8).join(u' ').toStdString();
    QStringList ops = relay.opsNow();
    ops.removeAll(QStringLiteral("ping"));
    EXPECT_EQ(ops.join(u' ').toStdString(), "hello chat.public");
    link.stop();
}

// Before its hello a connection carries nothing but the keep-alive (the
// relay closes one that sends a request first). A video key request, which a
// stream that lost pictures sends whenever it does, sent while the link is
// down, and a chat sent once it is up and before the hello, go right after
// the hello, on the first connection and on the next one alike.
TEST(RelayLinkHello, NothingButTheKeepAliveGoesBeforeTheHelloOnEachConnection) {
    SilentRelay relay;
    nk::engine::RelayLink link;
    const auto control = [](const QJsonObject& m) { return nk::proto::FrameWriter::control(m); };
    for (int connection = 1; connection <= 2; ++connection) {
        SCOPED_TRACE(connection);
        link.start(QStringLiteral("127.0.0.1"), relay.port());
        link.send(control({{"op", "video.key"}, {"id", 9}, {"channel", 1}}));
        relay.accept();
        ASSERT_TRUE(nk::test::waitFor([&] { return tookConnected(link); }));
        link.send(control({{"op", "chat.public"}, {"text", "before the hello"}, {"rich", ""}}));
        // The keep-alive goes meanwhile; the link has had its time to write what it would.
        const qsizetype pings = relay.opsNow().count(QStringLiteral("ping"));
        ASSERT_TRUE(nk::test::waitFor([&] { return relay.opsNow().count(QStringLiteral("ping")) >= pings + 2; }, 10000))
            << relay.opsNow().join(u' ').toStdString();
        EXPECT_EQ(relay.opsNow().count(QStringLiteral("ping")), relay.opsNow().size()) << relay.opsNow().join(u' ').toStdString();
        link.greet(control({{"op", "hello"}, {"meeting", "demo"}}));
        ASSERT_TRUE(nk::test::waitFor([&] { return relay.opsNow().contains(QStringLiteral("chat.public")); }))
            << relay.opsNow().join(u' ').toStdString();
        QStringList ops = relay.opsNow();
        ops.removeAll(QStringLiteral("ping"));
        EXPECT_EQ(ops.join(u' ').toStdString(), "hello video.key chat.public");
        // The relay goes, and the link with it.
        relay.closePeer();
        ASSERT_TRUE(nk::test::waitFor([&] {
            for (const auto& in : link.take())
                if (in.kind == nk::engine::RelayLink::Inbound::Kind::Closed) return true;
            return false;
        }, 15000));
        link.stop();
    }
}
