// The relay over real sockets, in this process: its time limits against
// hostile peers, joins whose room does not fit one frame, ejection, and
// requests too large to pass on. The relay's clock is the test's.

#include "LaunchTokens.h"
#include "RelayServer.h"
#include "TestSupport.h"
#include "engine/protocol/FrameReader.h"
#include "engine/protocol/FrameWriter.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QtEndian>
#include <gtest/gtest.h>
#include <memory>

using namespace nk::relay;
using nk::test::waitFor;

namespace {

const QByteArray kSecret = "00112233445566778899aabbccddeeff";

// A participant speaking the wire protocol itself.
class Peer {
public:
    explicit Peer(quint16 port) {
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        m_socket.waitForConnected(5000);
    }
    void send(const QJsonObject& message) { sendRaw(nk::proto::FrameWriter::control(message)); }
    void sendRaw(const QByteArray& bytes) {
        m_socket.write(bytes);
        m_socket.flush();
    }
    // Hello and join as `name`; true when the meeting took the participant.
    bool join(const QString& name, Standing standing = Standing::Attendee) {
        send({{"op", "hello"}, {"meeting", "demo"}, {"name", name}, {"token", LaunchTokens(kSecret).tokenFor("demo", name, standing)}});
        if (next("welcome").isEmpty()) return false;
        send({{"op", "join"}, {"status", 3}, {"userType", 1}});
        const QJsonObject joined = next("joined");
        m_id = joined.value("you").toInteger();
        return !joined.isEmpty() && joined.value("result").toInt(-1) == 0;
    }
    // The next message with `op`, skipping others; empty on a time-out or a close.
    QJsonObject next(const QString& op, int timeoutMs = 10000) {
        QJsonObject found;
        waitFor(
            [&] {
                m_reader.append(m_socket.readAll());
                nk::proto::Frame frame;
                while (m_reader.next(&frame) == nk::proto::FrameReader::Result::Ready) {
                    if (frame.control.value("op").toString() == op) {
                        found = frame.control;
                        return true;
                    }
                }
                return m_socket.state() != QAbstractSocket::ConnectedState;
            },
            timeoutMs);
        return found;
    }
    bool closed(int timeoutMs = 5000) {
        return waitFor([&] { return m_socket.state() == QAbstractSocket::UnconnectedState; }, timeoutMs);
    }
    qint64 id() const { return m_id; }

private:
    QTcpSocket m_socket;
    nk::proto::FrameReader m_reader;
    qint64 m_id = 0;
};

class RelayServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        MeetingConfig config;
        config.secret = kSecret;
        config.meetings = {{"demo", "Demo", 10}};
        relay = std::make_unique<RelayServer>(config, nullptr, [this] { return now; });
        QString error;
        ASSERT_TRUE(relay->listen("127.0.0.1", 0, &error)) << error.toStdString();
    }
    // Moves the relay's clock and lets it apply its time limits.
    void advance(qint64 ms) {
        now += ms;
        QCoreApplication::processEvents();
        relay->enforceTimeLimits();
        QCoreApplication::processEvents();
    }
    qint64 now = 0;
    std::unique_ptr<RelayServer> relay;
    nk::test::LogCapture log;
};

// Lets the sockets and the relay run for a while.
void spin(int ms) { waitFor([] { return false; }, ms); }

QByteArray header(quint32 bodyBytes) {
    QByteArray bytes(8, '\0');
    qToBigEndian<quint32>(bodyBytes + 4, bytes.data());
    bytes[4] = char(nk::proto::kVersion);
    bytes[5] = char(nk::proto::FrameKind::Control);
    return bytes;
}

}  // namespace

// Before the hello only a complete frame is a sign of life, and the hello has
// a deadline: a peer trickling bytes is dropped.
TEST_F(RelayServerTest, APeerTricklingBytesIsDroppedAtTheHelloDeadline) {
    Peer peer(relay->port());
    ASSERT_TRUE(waitFor([&] { return relay->connectionCount() == 1; }));
    peer.sendRaw(header(100));
    for (int i = 0; i < 3; ++i) {
        advance(1900);
        peer.sendRaw("x");
        spin(50);
    }
    EXPECT_TRUE(peer.closed());
    EXPECT_TRUE(log.contains("no hello within 5 s"));
}

// The reader holds what arrived, not what a header announced, and a peer gets
// no more than 64 KiB before its hello.
TEST_F(RelayServerTest, ADeclaredSixteenMebibyteFrameAllocatesNothingBeforeItsBytes) {
    nk::proto::FrameReader reader;
    reader.append(header(nk::proto::kMaxBody));
    nk::proto::Frame frame;
    EXPECT_EQ(reader.next(&frame), nk::proto::FrameReader::Result::NeedMore);
    EXPECT_EQ(reader.buffered(), 8);

    Peer peer(relay->port());
    peer.sendRaw(header(nk::proto::kMaxBody) + QByteArray(70 * 1024, 'x'));
    EXPECT_TRUE(peer.closed());
    EXPECT_TRUE(log.contains("bytes before hello"));
}

// After the hello any byte is a sign of life: a large frame on a slow link
// keeps its participant.
TEST_F(RelayServerTest, AJoinedParticipantSendingALargeFrameSlowlyStays) {
    Peer peer(relay->port());
    ASSERT_TRUE(peer.join("ann"));
    peer.sendRaw(header(1024 * 1024));
    for (int i = 0; i < 4; ++i) {
        peer.sendRaw(QByteArray(1000, ' '));
        spin(50);
        advance(4000);
    }
    EXPECT_FALSE(peer.closed(100));
    EXPECT_TRUE(relay->meeting("demo")->contains(peer.id()));
    // Silence still ends it.
    advance(RelayServer::kSilenceLimitMs + 1);
    EXPECT_TRUE(peer.closed());
}

// Two 9 MB documents are more than one frame holds: the newcomer gets each in
// a message of its own.
TEST_F(RelayServerTest, ANewcomerJoinsAMeetingWhoseDocumentsExceedOneFrame) {
    Peer ann(relay->port());
    ASSERT_TRUE(ann.join("ann"));
    for (qint64 id : {1, 2}) {
        ann.send({{"op", "doc.open"}, {"doc", QJsonObject{{"id", id}, {"data", QString(9'000'000, 'd')}}}});
        ASSERT_FALSE(ann.next("doc.open", 30000).isEmpty());
    }
    Peer bob(relay->port());
    ASSERT_TRUE(bob.join("bob"));
    EXPECT_EQ(bob.next("doc.open", 30000).value("doc").toObject().value("id").toInteger(), 1);
    EXPECT_EQ(bob.next("doc.open", 30000).value("doc").toObject().value("id").toInteger(), 2);
}

// A request whose passed-on form cannot fit a frame is refused, logged, and
// kept by nobody.
TEST_F(RelayServerTest, ARequestTooLargeToPassOnIsRefusedAndLogged) {
    Peer ann(relay->port());
    ASSERT_TRUE(ann.join("ann"));
    Peer bob(relay->port());
    ASSERT_TRUE(bob.join("bob"));
    const int filler = int(nk::proto::kMaxBody) - 200;
    ann.send({{"op", "doc.open"}, {"doc", QJsonObject{{"id", 7}, {"data", QString(filler, 'd')}}}});
    const QJsonObject refused = ann.next("refused", 30000);
    EXPECT_EQ(refused.value("request").toString(), "doc.open");
    EXPECT_EQ(refused.value("doc").toInteger(), 7) << "the refusal names the document for the engine to close";
    EXPECT_TRUE(log.contains("too large to pass on"));
    EXPECT_EQ(relay->meeting("demo")->media().documentCount(), 0);
    EXPECT_TRUE(bob.next("doc.open", 300).isEmpty());
}

// The standing a token carries is the relay's: a host code joins as host, a
// second one fails with result 3 while the first holds the role, and a token
// whose standing digits were changed is refused at the hello.
TEST_F(RelayServerTest, AHostCodeJoinsAsHostAndASecondOneWaitsItsTurn) {
    Peer host(relay->port());
    ASSERT_TRUE(host.join("chair", Standing::Host));
    EXPECT_TRUE(relay->meeting("demo")->find(host.id())->isHost());
    Peer rival(relay->port());
    EXPECT_FALSE(rival.join("rival", Standing::Host));
    EXPECT_FALSE(relay->meeting("demo")->contains(rival.id()));

    Peer forger(relay->port());
    QString token = LaunchTokens(kSecret).tokenFor("demo", "forger", Standing::Presenter);
    token.replace(0, 2, "02");
    forger.send({{"op", "hello"}, {"meeting", "demo"}, {"name", "forger"}, {"token", token}});
    EXPECT_EQ(forger.next("refused").value("fatal").toBool(), true);
    EXPECT_TRUE(forger.closed());
}

// The ejected connection closes after its leave; with blockIP the name is
// refused at the next hello.
TEST_F(RelayServerTest, AnEjectedParticipantIsDisconnectedAndBlockedByName) {
    Peer host(relay->port());
    ASSERT_TRUE(host.join("host", Standing::Host));
    Peer ann(relay->port());
    ASSERT_TRUE(ann.join("ann"));
    host.send({{"op", "user.eject"}, {"id", ann.id()}, {"blockIP", true}});
    EXPECT_EQ(ann.next("left").value("reason").toInt(), 1);
    EXPECT_TRUE(ann.closed());

    Peer again(relay->port());
    EXPECT_FALSE(again.join("ann"));
    EXPECT_TRUE(again.closed());
    EXPECT_TRUE(log.contains("this name was ejected from the meeting"));
}
