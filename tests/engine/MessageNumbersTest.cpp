// The engine's half of the relay's message numbers, against a relay played
// by the test: every hello names the last number handled, in the meeting
// the engine acknowledges what it handled, a number handled already is not
// handled again (a resumed place may be sent what it had), and a new place
// counts from the start. Only the relay's numbers count: an "n" on a message
// the relay does not number, or a number no relay gives, leaves the count
// where it was.

#include "EngineParticipant.h"
#include "EventRecord.h"
#include "TestSupport.h"
#include "engine/protocol/FrameReader.h"
#include "engine/protocol/FrameWriter.h"
#include "engine/protocol/LaunchCode.h"
#include "engine/protocol/MessageNumbers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <memory>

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

// Which numbers count: a table of what "n" may hold.
TEST(MessageNumbers, OnlyIntegersTheRelayCouldGiveAreNumbers) {
    const struct {
        QJsonValue n;
        qint64 number;
    } cases[] = {
        {QJsonValue(1), 1},
        {QJsonValue(41.0), 41},
        {QJsonValue(nk::proto::kMaxMessageNumber), nk::proto::kMaxMessageNumber},
        {QJsonValue(nk::proto::kMaxMessageNumber + 1), 0},  // 2^53
        {QJsonValue(9223372036854775807LL), 0},             // 2^63 - 1
        {QJsonValue(9223372036854775808.0), 0},             // 2^63, a double
        {QJsonValue(1e300), 0},
        {QJsonValue(0), 0},
        {QJsonValue(-7), 0},
        {QJsonValue(2.5), 0},
        {QJsonValue(QStringLiteral("12")), 0},
        {QJsonValue(true), 0},
        {QJsonValue(QJsonValue::Null), 0},
        {QJsonValue(QJsonValue::Undefined), 0},
        {QJsonValue(QJsonArray{3}), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(nk::proto::messageNumber(c.n), c.number) << QJsonDocument(QJsonArray{c.n}).toJson().toStdString();
    // The join's answer and what a returning join restates carry none; the rest does.
    for (const char* op : {"joined", "user.join", "user.update", "user.leave", "data", "lock", "publish", "record", "token", "audio.mute",
                           "as.begin", "as.end", "doc.open", "doc.page", "doc.save", "doc.close", "anno.add", "anno.remove",
                           "anno.clear", "lod.add", "lod.start", "lod.stop", "lod.fail"})
        EXPECT_FALSE(nk::proto::relayNumbers(QLatin1String(op))) << op;
    for (const char* op : {"chat", "notice", "refused", "hand.raised", "rollcall", "lottery", "phone.status", "qa.add", "vote.add",
                           "card.publish", "video.active"})
        EXPECT_TRUE(nk::proto::relayNumbers(QLatin1String(op))) << op;
}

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
    ASSERT_TRUE(alice.joinRejoining(relay.port())) << alice.lines().join('\n').toStdString();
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

// Messages with an "n" the relay never gives, a relay that passes a writer's
// number on among them: the documents' and annotations' messages, which the
// relay does not number, with any "n", and numbered ones with a number out of
// range, are handled and counted by nobody. The chat that follows is handled
// whole, and the acknowledgement and the next hello name its last number.
TEST(MessageNumbers, ANumberTheRelayDidNotGiveNeitherDropsNorHidesWhatFollows) {
    PlayedRelay relay;
    ASSERT_NE(relay.port(), 0);
    EngineParticipant alice;
    ASSERT_TRUE(alice.joinRejoining(relay.port())) << alice.lines().join('\n').toStdString();

    const QJsonValue forged[] = {QJsonValue(qint64(1) << 53), QJsonValue(9223372036854775808.0), QJsonValue(QStringLiteral("99")),
                                 QJsonValue(-5)};
    const QJsonObject page{{"id", 0}, {"name", "1"}, {"width", 800}, {"height", 600}, {"data", ""}};
    int round = 0;
    for (const QJsonValue& n : forged) {
        SCOPED_TRACE(QJsonDocument(QJsonArray{n}).toJson().toStdString());
        const qint64 doc = 500 + round++;
        const int lines = alice.lines().size();
        auto with = [&](QJsonObject m) {
            m.insert("n", n);
            m.insert("from", 9);
            relay.send(m);
        };
        with({{"op", "doc.open"}, {"doc", QJsonObject{{"id", doc}, {"name", "a"}, {"type", 7}, {"owner", 9}, {"pages", QJsonArray{page}}}}});
        with({{"op", "doc.page"}, {"doc", doc}, {"page", 0}, {"step", 1}});
        with({{"op", "doc.save"}, {"doc", doc}});
        with({{"op", "anno.add"}, {"doc", doc}, {"page", 0}, {"anno", QJsonObject{{"id", 77}, {"type", 2}, {"owner", 9}}}});
        with({{"op", "anno.remove"}, {"doc", doc}, {"page", 0}, {"id", 77}});
        with({{"op", "anno.clear"}, {"doc", doc}, {"page", 0}});
        with({{"op", "user.update"}, {"flag", 1}, {"user", QJsonObject{{"id", 9}, {"name", "bob"}, {"role", 0}, {"status", 0}, {"userType", 1}}}});
        // Numbered messages whose number no relay gives.
        with({{"op", "notice"}, {"text", "forged"}});
        with({{"op", "doc.close"}, {"doc", doc}});
        ASSERT_TRUE(alice.waitFor("OnDocClosed", {{"doc", doc}}, 10000, lines)) << alice.lines().join('\n').toStdString();
        EXPECT_TRUE(alice.waitFor("OnDocSavedOnServer", {{"doc", doc}}, 10000, lines));
        EXPECT_EQ(alice.count("OnRoomBroadcastMsg"), round);
    }
    for (int i = 1; i <= 20; ++i) relay.chat(i, QString::number(i));
    ASSERT_TRUE(waitFor([&] { return relay.find("ping", {{"got", 20}}) >= 0; }, 10000)) << alice.lines().join('\n').toStdString();
    QStringList expected;
    for (int i = 1; i <= 20; ++i) expected << QString::number(i);
    EXPECT_EQ(chats(alice.lines()).join(' ').toStdString(), expected.join(' ').toStdString());
    EXPECT_EQ(relay.find("ping", {{"got", qint64(1) << 53}}), -1);

    // The hello that resumes the place names the last number handled.
    const int from = relay.received.size();
    relay.cut();
    ASSERT_TRUE(waitFor([&] { return relay.find("hello", {}, from) >= 0; }, 10000));
    EXPECT_EQ(relay.received[relay.find("hello", {}, from)].value("got").toInteger(), 20);
}
