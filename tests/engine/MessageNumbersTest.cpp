// The engine's half of the relay's message numbers, against a relay played
// by the test: every hello names the last number handled, in the meeting
// the engine acknowledges what it handled, a number handled already is not
// handled again (a resumed place may be sent what it had), and a new place
// counts from the start.

#include "EngineParticipant.h"
#include "EventRecord.h"
#include "TestSupport.h"
#include "engine/protocol/FrameReader.h"
#include "engine/protocol/FrameWriter.h"
#include "engine/protocol/LaunchCode.h"

#include <QJsonArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

using namespace nk::test;

namespace {

// Answers hellos and joins as the relay does and records every control
// message of the engine; one connection at a time.
class PlayedRelay {
public:
    PlayedRelay() {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                delete m_socket;
                m_socket = socket;
                m_reader = nk::proto::FrameReader();
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { read(socket); });
            }
        });
    }
    ~PlayedRelay() { delete m_socket; }
    quint16 port() const { return m_server.serverPort(); }
    // The secret the next join answers; a new one stands for a relay that lost the meeting.
    QString resume = QStringLiteral("0123456789abcdef0123456789abcdef");
    QList<QJsonObject> received;
    void send(const QJsonObject& message) {
        if (m_socket) m_socket->write(nk::proto::FrameWriter::control(message));
    }
    void chat(qint64 number, const QString& text) {
        send({{"op", "chat"}, {"from", 9}, {"name", "bob"}, {"kind", 0}, {"text", text}, {"rich", text}, {"n", number}});
    }
    void cut() {
        if (m_socket) m_socket->abort();
    }
    // The index of the first message from `from` on with `op` and every field of `subset`; -1 for none.
    int find(const QString& op, const QJsonObject& subset = {}, int from = 0) const {
        for (int i = from; i < received.size(); ++i) {
            if (received[i].value("op").toString() != op) continue;
            bool all = true;
            for (auto it = subset.begin(); it != subset.end(); ++it) all = all && received[i].value(it.key()) == it.value();
            if (all) return i;
        }
        return -1;
    }

private:
    void read(QTcpSocket* socket) {
        if (socket != m_socket) return;
        m_reader.append(socket->readAll());
        nk::proto::Frame frame;
        while (m_reader.next(&frame) == nk::proto::FrameReader::Result::Ready) {
            if (frame.kind != nk::proto::FrameKind::Control) continue;
            const QJsonObject& m = frame.control;
            received << m;
            const QString op = m.value("op").toString();
            if (op == QLatin1String("hello"))
                send({{"op", "welcome"}, {"you", 7}, {"meeting", "demo"}, {"meetingName", "Demo"}, {"siteId", 1}, {"webApiUrl", ""},
                      {"idcs", QJsonArray()}});
            if (op == QLatin1String("join"))
                send({{"op", "joined"}, {"result", 0}, {"you", 7}, {"resume", resume},
                      {"users", QJsonArray{QJsonObject{{"id", 7}, {"name", "alice"}, {"role", 0}, {"status", 0}, {"userType", 1}},
                                           QJsonObject{{"id", 9}, {"name", "bob"}, {"role", 0}, {"status", 0}, {"userType", 1}}}}});
        }
    }
    QTcpServer m_server;
    QTcpSocket* m_socket = nullptr;
    nk::proto::FrameReader m_reader;
};

QStringList chats(const QStringList& lines, int from = 0) {
    QStringList texts;
    for (const QString& line : lines.mid(from)) {
        const EventRecord record = EventRecord::parse(line);
        if (record.event == QLatin1String("OnChatMessage")) texts << record.args.value("text").toString();
    }
    return texts;
}

}  // namespace

TEST(MessageNumbers, TheEngineNamesAcknowledgesAndHandlesEachNumberOnceAndANewPlaceCountsAfresh) {
    PlayedRelay relay;
    ASSERT_NE(relay.port(), 0);
    EngineParticipant alice;
    bool joinedOnce = false;
    // The client joins again when the engine has the relay back.
    alice.onLine = [&](const QString& line) {
        if (joinedOnce && EventRecord::parse(line).matches("OnInit", {{"connected", 1}})) alice.routine()->Join();
    };
    nk::proto::LaunchCode code;
    code.host = QStringLiteral("127.0.0.1");
    code.port = relay.port();
    code.meeting = QStringLiteral("demo");
    code.name = QStringLiteral("alice");
    code.token = QStringLiteral("00112233445566778899aabbccddeeff");
    ASSERT_TRUE(alice.connectAndJoin(code.encode())) << alice.lines().join('\n').toStdString();
    joinedOnce = true;
    EXPECT_GE(relay.find("hello", {{"got", 0}}), 0) << "a first hello had nothing";

    // A repeated number is handled once; what was handled is acknowledged.
    relay.chat(1, "a");
    relay.chat(2, "b");
    relay.chat(2, "b");
    relay.chat(3, "c");
    ASSERT_TRUE(waitFor([&] { return relay.find("ping", {{"got", 3}}) >= 0; }, 10000));
    EXPECT_EQ(chats(alice.lines()).join(' ').toStdString(), "a b c");

    // Back on a new connection with the place kept: the hello names 3, and a
    // resent 3 is not handled again.
    int from = relay.received.size();
    int lines = alice.lines().size();
    relay.cut();
    ASSERT_TRUE(waitFor([&] { return relay.find("hello", {}, from) >= 0; }, 10000));
    EXPECT_EQ(relay.received[relay.find("hello", {}, from)].value("got").toInteger(), 3);
    EXPECT_EQ(relay.received[relay.find("hello", {}, from)].value("resume").toString(), relay.resume);
    ASSERT_TRUE(alice.waitFor("OnRoomJoin", {{"result", 0}, {"failover", 1}}, 10000, lines)) << alice.lines().join('\n').toStdString();
    relay.chat(3, "c");
    relay.chat(4, "d");
    ASSERT_TRUE(waitFor([&] { return relay.find("ping", {{"got", 4}}, from) >= 0; }, 10000));
    EXPECT_EQ(chats(alice.lines(), lines).join(' ').toStdString(), "d");

    // A new place (the relay lost the meeting): its numbers start again.
    from = relay.received.size();
    lines = alice.lines().size();
    relay.resume = QStringLiteral("fedcba9876543210fedcba9876543210");
    relay.cut();
    ASSERT_TRUE(waitFor([&] { return relay.find("hello", {{"got", 4}}, from) >= 0; }, 10000));
    ASSERT_TRUE(alice.waitFor("OnRoomJoin", {{"result", 0}, {"failover", 1}}, 10000, lines));
    relay.chat(1, "e");
    ASSERT_TRUE(waitFor([&] { return relay.find("ping", {{"got", 1}}, from) >= 0; }, 10000));
    EXPECT_EQ(chats(alice.lines(), lines).join(' ').toStdString(), "e");
}
