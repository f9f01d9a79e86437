// The relay over real sockets, in this process: its time limits against
// hostile peers, joins whose room does not fit one frame, ejection,
// requests too large to pass on, and message numbers that are the relay's
// alone. The relay's clock is the test's.

#include "LaunchTokens.h"
#include "ParticipantLog.h"
#include "RelayServer.h"
#include "TestSupport.h"
#include "engine/protocol/FrameReader.h"
#include "engine/protocol/FrameWriter.h"
#include "engine/protocol/VideoPacket.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QtEndian>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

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
    // With `resume`, the hello shows that secret of a held place; with `got`
    // (0 or more), it names the last numbered message handled, as an engine does.
    bool join(const QString& name, Standing standing = Standing::Attendee, const QString& resume = {}, qint64 got = -1) {
        return hello(name, standing, resume, got) && joinAfterHello();
    }
    bool hello(const QString& name, Standing standing = Standing::Attendee, const QString& resume = {}, qint64 got = -1) {
        QJsonObject hello{{"op", "hello"}, {"meeting", "demo"}, {"name", name}, {"token", LaunchTokens(kSecret).tokenFor("demo", name, standing)}};
        if (!resume.isEmpty()) hello.insert("resume", resume);
        if (got >= 0) hello.insert("got", got);
        send(hello);
        return !next("welcome").isEmpty();
    }
    bool joinAfterHello(QJsonObject join = {}) {
        join.insert("op", "join");
        join.insert("status", 3);
        join.insert("userType", 1);
        send(join);
        const QJsonObject joined = next("joined");
        m_joined = joined;
        m_id = joined.value("you").toInteger();
        m_resume = joined.value("resume").toString();
        return !joined.isEmpty() && joined.value("result").toInt(-1) == 0;
    }
    // Every message that arrived, in order, until `op` came (included).
    QList<QJsonObject> until(const QString& op, int timeoutMs = 10000) {
        QList<QJsonObject> seen;
        waitFor(
            [&] {
                m_reader.append(m_socket.readAll());
                nk::proto::Frame frame;
                while (m_reader.next(&frame) == nk::proto::FrameReader::Result::Ready) {
                    seen << frame.control;
                    if (frame.control.value("op").toString() == op) return true;
                }
                return m_socket.state() != QAbstractSocket::ConnectedState;
            },
            timeoutMs);
        return seen;
    }
    void cut() { m_socket.abort(); }
    // Stops reading (what the relay sends waits in the sockets, then in its
    // queue) or reads again.
    void stall(bool stalled) {
        if (stalled) m_socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 16 * 1024);
        m_socket.setReadBufferSize(stalled ? 1 : 0);
    }
    QString resumeSecret() const { return m_resume; }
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
    // The next media frame on `channel`, skipping others; an empty frame on a time-out or a close.
    nk::proto::Frame nextMedia(int channel, int timeoutMs = 10000) {
        nk::proto::Frame found;
        waitFor(
            [&] {
                m_reader.append(m_socket.readAll());
                nk::proto::Frame frame;
                while (m_reader.next(&frame) == nk::proto::FrameReader::Result::Ready) {
                    if (frame.kind == nk::proto::FrameKind::Media && frame.channel == channel) {
                        found = frame;
                        return true;
                    }
                }
                return m_socket.state() != QAbstractSocket::ConnectedState;
            },
            timeoutMs);
        return found;
    }
    // A ping answered: the relay has handled everything sent before it.
    bool roundTrip() {
        static int seq = 0;
        send({{"op", "ping"}, {"seq", ++seq}});
        return next("pong").value("seq").toInt() == seq;
    }
    bool closed(int timeoutMs = 5000) {
        return waitFor([&] { return m_socket.state() == QAbstractSocket::UnconnectedState; }, timeoutMs);
    }
    qint64 id() const { return m_id; }
    QJsonObject joinedAnswer() const { return m_joined; }

private:
    QTcpSocket m_socket;
    nk::proto::FrameReader m_reader;
    QJsonObject m_joined;
    qint64 m_id = 0;
    QString m_resume;
};

class RelayServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        relay = startRelay();
        ASSERT_TRUE(relay);
    }
    // A relay of the meeting "demo" with the tests' secret on a free port, on
    // the test's clock: the one each test starts with, or one started again
    // as after a restart of the service (null where it could not listen).
    std::unique_ptr<RelayServer> startRelay() {
        MeetingConfig config;
        config.secret = kSecret;
        config.meetings = {{"demo", "Demo", 32}};
        auto started = std::make_unique<RelayServer>(config, nullptr, [this] { return now; });
        QString error;
        const bool listening = started->listen("127.0.0.1", 0, &error);
        EXPECT_TRUE(listening) << error.toStdString();
        if (!listening) return nullptr;
        return started;
    }
    // Moves the relay's clock past the silence limit with `peers` heard just before.
    void advanceHearing(const std::vector<Peer*>& peers, qint64 ms) {
        for (Peer* peer : peers) peer->send({{"op", "ping"}});
        advance(ms);
    }
    // Moves the relay's clock and lets it apply its time limits.
    void advance(qint64 ms) {
        now += ms;
        QCoreApplication::processEvents();
        relay->enforceTimeLimits();
        QCoreApplication::processEvents();
    }
    // Bob present and ann's place held: her connection cut, her Peer keeping her id and secret.
    void holdAnn() {
        bob = std::make_unique<Peer>(relay->port());
        ASSERT_TRUE(bob->join("bob"));
        ann = std::make_unique<Peer>(relay->port());
        ASSERT_TRUE(ann->join("ann"));
        ann->cut();
        ASSERT_TRUE(waitFor([&] { return relay->meeting("demo")->isHeld(ann->id()); }));
    }
    // `n` requests from `peer` that the relay refuses (a lock without the
    // host role); how many of them it heard refused.
    static int refusedBy(Peer& peer, int n) {
        for (int i = 0; i < n; ++i) peer.send({{"op", "lock.set"}, {"locked", true}});
        peer.send({{"op", "ping"}, {"seq", 1}});
        int answered = 0;
        for (const QJsonObject& m : peer.until("pong")) answered += m.value("op") == "refused";
        return answered;
    }
    // The log's lines of those refusals of user `id` (a count's line names the last one it left out).
    int refusalLines(qint64 id) const {
        const QStringList all = log.lines();
        return int(std::count_if(all.begin(), all.end(), [id](const QString& line) {
            return line.startsWith(QStringLiteral("[meetingd] refused lock.set from user %1:").arg(id));
        }));
    }
    qint64 now = 0;
    std::unique_ptr<RelayServer> relay;
    std::unique_ptr<Peer> bob, ann;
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
    // Four gaps of 2.4 s: each shorter than the silence limit, all within the
    // frame's 10 s.
    for (int i = 0; i < 4; ++i) {
        peer.sendRaw(QByteArray(1000, ' '));
        spin(50);
        advance(2400);
    }
    EXPECT_FALSE(peer.closed(100));
    EXPECT_TRUE(relay->meeting("demo")->contains(peer.id()));
    // Silence still ends it.
    advance(RelayServer::kSilenceLimitMs + 1);
    EXPECT_TRUE(peer.closed());
}

// Silence is judged on what the relay has read: a ping still waiting in its
// socket, unread by the relay's loop when its clock passed the limit, keeps
// its peer and is answered.
TEST_F(RelayServerTest, APingWaitingInItsSocketCountsBeforeSilenceIsJudged) {
    Peer peer(relay->port());
    ASSERT_TRUE(peer.join("ann"));
    now += RelayServer::kSilenceLimitMs + 1000;
    peer.send({{"op", "ping"}, {"seq", 1}});  // in the relay's socket; its loop has not run since
    relay->enforceTimeLimits();
    EXPECT_FALSE(log.contains("silent for")) << log.lines().join("\n").toStdString();
    EXPECT_EQ(peer.next("pong").value("seq").toInt(), 1);
    EXPECT_TRUE(relay->meeting("demo")->contains(peer.id()));
}

// A frame must be complete within 10 s of its first byte: joined peers that
// trickle a partial frame, a byte every 2 s, are dropped by 12 s, and a peer
// whose frames complete stays.
TEST_F(RelayServerTest, TwentyTricklingJoinedPeersAreDroppedByTwelveSeconds) {
    std::vector<std::unique_ptr<Peer>> trickling;
    for (int i = 0; i < 20; ++i) {
        trickling.push_back(std::make_unique<Peer>(relay->port()));
        ASSERT_TRUE(trickling.back()->join(QString("t%1").arg(i)));
        trickling.back()->sendRaw(header(4 * 1024 * 1024) + "{");
    }
    Peer steady(relay->port());
    ASSERT_TRUE(steady.join("steady"));
    for (int second = 0; second < 12; second += 2) {
        for (auto& p : trickling) p->sendRaw(" ");
        steady.send({{"op", "ping"}});
        spin(30);
        advance(2000);
    }
    for (size_t i = 0; i < trickling.size(); ++i) EXPECT_TRUE(trickling[i]->closed()) << i << ": " << log.lines().join("\n").toStdString();
    EXPECT_FALSE(steady.closed(100));
    EXPECT_EQ(log.count("a frame unfinished for 10 s"), 20);
    EXPECT_EQ(relay->connectionCount(), 1);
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

// A held place goes back only to a hello that shows its resume secret, which
// its own connection got in its join: another hello under the name, with a
// valid code, gets a new place; the owner gets its place back, renamed or not.
TEST_F(RelayServerTest, AHeldPlaceGoesBackOnlyToTheHelloWithItsSecret) {
    Peer host(relay->port());
    ASSERT_TRUE(host.join("host", Standing::Host));
    Peer ann(relay->port());
    ASSERT_TRUE(ann.join("ann"));
    ASSERT_TRUE(Meeting::isResumeSecret(ann.resumeSecret()));
    ann.send({{"op", "hand.up"}, {"extra", ""}});
    ann.send({{"op", "user.rename"}, {"id", ann.id()}, {"name", "Annie"}, {"data", ""}});
    ASSERT_FALSE(host.next("user.update").isEmpty());
    ASSERT_TRUE(waitFor([&] { return relay->meeting("demo")->find(ann.id())->name == "Annie"; }));
    ann.cut();
    ASSERT_TRUE(waitFor([&] { return relay->meeting("demo")->isHeld(ann.id()); }));

    Peer impostor(relay->port());
    ASSERT_TRUE(impostor.join("ann"));
    EXPECT_NE(impostor.id(), ann.id());
    Peer guesser(relay->port());
    ASSERT_TRUE(guesser.join("ann", Standing::Attendee, QString(32, '0')));
    EXPECT_NE(guesser.id(), ann.id());
    EXPECT_TRUE(relay->meeting("demo")->isHeld(ann.id())) << "the held place waits out its window";

    Peer owner(relay->port());
    ASSERT_TRUE(owner.join("ann", Standing::Attendee, ann.resumeSecret()));
    EXPECT_EQ(owner.id(), ann.id());
    const Participant* back = relay->meeting("demo")->find(ann.id());
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->away());
    EXPECT_EQ(back->name, "Annie");
    EXPECT_TRUE(back->status & kStatusHandUp);
    EXPECT_EQ(relay->meeting("demo")->size(), 4);
    EXPECT_EQ(relay->meeting("demo")->checkConsistency(), "");
}

// Chat and notices sent while a place is held wait for it and reach it in
// order after its join; what its join restates (roster, room keys) comes
// with the join itself.
TEST_F(RelayServerTest, MessagesForAHeldPlaceReachItInOrderWhenItReturns) {
    ASSERT_NO_FATAL_FAILURE(holdAnn());
    Peer& bob = *this->bob;
    Peer& ann = *this->ann;
    bob.send({{"op", "data.set"}, {"key", "bob.key"}, {"value", 7}});
    for (int i = 0; i < 60; ++i) bob.send({{"op", "chat.public"}, {"text", QString("m%1").arg(i)}, {"rich", ""}});
    bob.send({{"op", "notice.send"}, {"text", "last"}});
    ASSERT_FALSE(bob.next("notice").isEmpty());

    Peer back(relay->port());
    ASSERT_TRUE(back.join("ann", Standing::Attendee, ann.resumeSecret()));
    ASSERT_EQ(back.id(), ann.id());
    const QList<QJsonObject> seen = back.until("notice");
    QStringList chats;
    for (const QJsonObject& m : seen)
        if (m.value("op") == "chat") chats << m.value("text").toString();
    QStringList expected;
    for (int i = 0; i < 60; ++i) expected << QString("m%1").arg(i);
    EXPECT_EQ(chats, expected);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.last().value("text").toString(), "last");
    EXPECT_TRUE(log.contains(QString("user %1 is back: 61 messages").arg(ann.id())));
}

// An engine gave its connection up while the relay went on writing to it
// (the relay stood still, the network broke): its place, resumed on a new
// connection whose hello names the last numbered message it handled, gets
// what went to the old connection after that, then what waited while it was
// held and before its join, each once, in order, and nothing before its join.
// A hello that names none (an older engine) gets only what waited.
TEST_F(RelayServerTest, APlaceResumedOnANewConnectionGetsWhatItsOldOneDidNotDeliverOnceInOrder) {
    for (const bool names : {true, false}) {
        SCOPED_TRACE(names);
        const QString who = names ? "ann" : "amy";
        Peer writer(relay->port());
        ASSERT_TRUE(writer.join("writer" + who));
        auto old = std::make_unique<Peer>(relay->port());
        ASSERT_TRUE(old->join(who, Standing::Attendee, {}, names ? 0 : -1));
        auto chat = [&](int i) { writer.send({{"op", "chat.public"}, {"text", QString("%1-%2").arg(who).arg(i)}, {"rich", ""}}); };
        for (int i = 0; i < 3; ++i) chat(i);
        qint64 got = 0;
        for (int i = 0; i < 3; ++i) {
            const QJsonObject message = old->next("chat");
            ASSERT_EQ(message.value("text").toString(), QString("%1-%2").arg(who).arg(i));
            got = message.value("n").toInteger();
        }
        ASSERT_GT(got, 0) << "chat is numbered";
        // It acknowledges the first, then reads no more: its engine gave it up.
        old->send({{"op", "ping"}, {"got", got - 2}});
        for (int i = 3; i < 8; ++i) chat(i);
        ASSERT_TRUE(writer.roundTrip());
        Peer back(relay->port());
        ASSERT_TRUE(back.hello(who, Standing::Attendee, old->resumeSecret(), names ? got : -1));
        // Between the hello and the join: it waits for the join.
        chat(8);
        ASSERT_TRUE(writer.roundTrip());
        ASSERT_TRUE(back.joinAfterHello());
        EXPECT_EQ(back.id(), old->id());
        writer.send({{"op", "notice.send"}, {"text", "end"}});
        const QList<QJsonObject> seen = back.until("notice");
        ASSERT_FALSE(seen.isEmpty());
        QStringList chats;
        QList<qint64> numbers;
        for (const QJsonObject& m : seen) {
            if (m.value("op") == "chat") chats << m.value("text").toString();
            if (m.contains("n")) numbers << m.value("n").toInteger();
        }
        QStringList expected;
        for (int i = names ? 3 : 8; i <= 8; ++i) expected << QString("%1-%2").arg(who).arg(i);
        EXPECT_EQ(chats.join(' ').toStdString(), expected.join(' ').toStdString());
        EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()) && std::adjacent_find(numbers.begin(), numbers.end()) == numbers.end());
        EXPECT_FALSE(numbers.isEmpty() || numbers.first() <= got);
        // The join's own answer is not numbered: it restates the meeting.
        EXPECT_FALSE(back.joinedAnswer().contains("n"));
    }
}

// A return whose engine missed a message that made way in its place's
// backlog cannot be made whole: the place is given up, and the hello gets a
// new one. An engine that acknowledged in time keeps its place.
TEST_F(RelayServerTest, AReturnThatMissedMoreThanTheBacklogHoldsGivesThePlaceUp) {
    Peer writer(relay->port());
    ASSERT_TRUE(writer.join("writer"));
    for (const bool acknowledged : {true, false}) {
        SCOPED_TRACE(acknowledged);
        const QString who = acknowledged ? "ann" : "amy";
        auto old = std::make_unique<Peer>(relay->port());
        ASSERT_TRUE(old->join(who, Standing::Attendee, {}, 0));
        for (int i = 0; i <= RelayServer::kMaxHeldMessages; ++i)
            writer.send({{"op", "chat.public"}, {"text", QString::number(i)}, {"rich", ""}});
        ASSERT_TRUE(writer.roundTrip());
        qint64 last = 0;
        if (acknowledged) {
            // Reads everything and says so.
            for (int i = 0; i <= RelayServer::kMaxHeldMessages; ++i) {
                const QJsonObject m = old->next("chat");
                ASSERT_EQ(m.value("text").toString(), QString::number(i));
                last = m.value("n").toInteger();
            }
            old->send({{"op", "ping"}, {"got", last}});
            ASSERT_TRUE(old->roundTrip());
        }
        Peer back(relay->port());
        ASSERT_TRUE(back.join(who, Standing::Attendee, old->resumeSecret(), acknowledged ? last : 0));
        if (acknowledged) {
            EXPECT_EQ(back.id(), old->id());
        } else {
            EXPECT_NE(back.id(), old->id());
            EXPECT_EQ(writer.next("user.leave", 10000).value("id").toInteger(), old->id());
            EXPECT_TRUE(log.contains(QString("user %1 given up: its engine missed messages").arg(old->id())));
        }
    }
}

// More than 1,000 messages waiting give the held place up: the others see it leave.
TEST_F(RelayServerTest, AHeldPlaceThatTooMuchWaitsForIsGivenUp) {
    ASSERT_NO_FATAL_FAILURE(holdAnn());
    Peer& bob = *this->bob;
    Peer& ann = *this->ann;
    for (int i = 0; i <= RelayServer::kMaxHeldMessages; ++i) bob.send({{"op", "notice.send"}, {"text", "n"}});
    EXPECT_EQ(bob.next("user.leave", 20000).value("id").toInteger(), ann.id());
    EXPECT_FALSE(relay->meeting("demo")->contains(ann.id()));
    EXPECT_TRUE(log.contains("given up"));
    Peer back(relay->port());
    ASSERT_TRUE(back.join("ann", Standing::Attendee, ann.resumeSecret()));
    EXPECT_NE(back.id(), ann.id());
}

// All places' backlogs together hold at most the service-wide bound (here
// ten and a half chat messages), a message once however many keep it. Past
// it, the connected place that has left a message unacknowledged longest
// loses its oldest, also once it holds less than a place that acknowledged
// a moment before it stopped reading, and also when its oldest kept message
// is newer than that place's, as what made way still counts; that place
// keeps all of its own. A held place goes after the connected places that
// left messages unacknowledged longer, whole, and of held places the one
// that left its messages unacknowledged longest, though another holds more.
TEST_F(RelayServerTest, AllBacklogsTogetherStayWithinTheServiceBoundAtTheExpenseOfTheLongestUnacknowledged) {
    Peer writer(relay->port());
    ASSERT_TRUE(writer.join("writer"));
    auto ann = std::make_unique<Peer>(relay->port());
    ASSERT_TRUE(ann->join("ann", Standing::Attendee, {}, 0));
    auto bob = std::make_unique<Peer>(relay->port());
    ASSERT_TRUE(bob->join("bob", Standing::Attendee, {}, 0));
    const QString text(3000, 'x');
    auto say = [&](const Peer& to, int i) { writer.send({{"op", "chat.private"}, {"to", to.id()}, {"text", text + QString::number(i)}, {"rich", ""}}); };
    auto chats = [&](Peer& peer, qint64* last = nullptr) {
        QStringList texts;
        for (const QJsonObject& m : peer.until("never", 2000)) {
            if (m.value("op") != "chat") continue;
            texts << m.value("text").toString().mid(3000);
            if (last) *last = m.value("n").toInteger();
        }
        return texts;
    };
    // A public message is held once for all who keep it.
    writer.send({{"op", "chat.public"}, {"text", text}, {"rich", ""}});
    const qint64 publicNumber = ann->next("chat").value("n").toInteger();
    ASSERT_TRUE(writer.roundTrip());
    EXPECT_GT(relay->heldBytesInAll(), 3000);
    EXPECT_LT(relay->heldBytesInAll(), 2 * 3000);
    // Ann acknowledges it, as an engine does a second before it stalls; bob never acknowledges.
    ann->send({{"op", "ping"}, {"got", publicNumber}});
    ASSERT_TRUE(ann->roundTrip());
    // The relay tells the times of what it keeps apart by the millisecond.
    spin(20);
    const qint64 before = relay->heldBytesInAll();
    say(*ann, 0);
    ASSERT_TRUE(writer.roundTrip());
    const qint64 message = relay->heldBytesInAll() - before;
    const qint64 bound = 10 * message + message / 2;
    relay->setMaxHeldBytesInAll(bound);
    for (int i = 0; i < 4; ++i) say(*bob, i);
    for (int i = 1; i < 8; ++i) say(*ann, i);
    ASSERT_TRUE(writer.roundTrip());
    EXPECT_LE(relay->heldBytesInAll(), bound);
    EXPECT_GT(relay->heldBytesInAll(), bound - message);

    // Ann's return, which handled nothing since, gets her place and all of hers.
    ann->cut();
    Peer annBack(relay->port());
    ASSERT_TRUE(annBack.join("ann", Standing::Attendee, ann->resumeSecret(), publicNumber));
    EXPECT_EQ(annBack.id(), ann->id());
    qint64 annLast = 0;
    EXPECT_EQ(chats(annBack, &annLast), (QStringList{"0", "1", "2", "3", "4", "5", "6", "7"}));
    annBack.send({{"op", "ping"}, {"got", annLast}});
    ASSERT_TRUE(annBack.roundTrip());
    // Bob's cannot be made whole.
    bob->cut();
    auto bobBack = std::make_unique<Peer>(relay->port());
    ASSERT_TRUE(bobBack->join("bob", Standing::Attendee, bob->resumeSecret(), 0));
    EXPECT_NE(bobBack->id(), bob->id());
    EXPECT_EQ(writer.next("user.leave").value("id").toInteger(), bob->id());

    // Bob, back under a new place, never acknowledges what he gets; then cy's and dee's places are held.
    for (int i = 0; i < 2; ++i) say(*bobBack, i);
    ASSERT_TRUE(writer.roundTrip());
    spin(20);
    auto cy = std::make_unique<Peer>(relay->port());
    ASSERT_TRUE(cy->join("cy", Standing::Attendee, {}, 0));
    cy->cut();
    ASSERT_TRUE(waitFor([&] { return relay->meeting("demo")->isHeld(cy->id()); }));
    auto dee = std::make_unique<Peer>(relay->port());
    ASSERT_TRUE(dee->join("dee", Standing::Attendee, {}, 0));
    dee->cut();
    ASSERT_TRUE(waitFor([&] { return relay->meeting("demo")->isHeld(dee->id()); }));
    for (int i = 0; i < 4; ++i) say(*cy, i);
    ASSERT_TRUE(writer.roundTrip());
    spin(20);
    for (int i = 0; i < 6; ++i) say(*dee, i);
    ASSERT_TRUE(writer.roundTrip());
    EXPECT_FALSE(log.contains("given up: the service's backlogs")) << "bob's two made way first";
    EXPECT_LE(relay->heldBytesInAll(), bound);
    say(*cy, 4);
    EXPECT_EQ(writer.next("user.leave").value("id").toInteger(), cy->id());
    EXPECT_TRUE(log.contains(QString("user %1 given up: the service's backlogs held more than %2 bytes").arg(cy->id()).arg(bound)));
    EXPECT_LE(relay->heldBytesInAll(), bound);
    Peer deeBack(relay->port());
    ASSERT_TRUE(deeBack.join("dee", Standing::Attendee, dee->resumeSecret(), 0));
    EXPECT_EQ(deeBack.id(), dee->id());
    EXPECT_EQ(chats(deeBack), (QStringList{"0", "1", "2", "3", "4", "5"}));
    bobBack->cut();
    Peer bobAgain(relay->port());
    ASSERT_TRUE(bobAgain.join("bob", Standing::Attendee, bobBack->resumeSecret(), 0));
    EXPECT_NE(bobAgain.id(), bobBack->id());
    EXPECT_TRUE(relay->meeting("demo")->contains(annBack.id()));
    EXPECT_FALSE(log.contains(QString("user %1 given up").arg(ann->id())));
}

// An ejection with blockIP blocks the identity the code was issued for, not
// the display name the ejected one chose.
TEST_F(RelayServerTest, AnEjectedParticipantThatRenamedItselfCannotReturnWithItsCode) {
    Peer host(relay->port());
    ASSERT_TRUE(host.join("host", Standing::Host));
    Peer ann(relay->port());
    ASSERT_TRUE(ann.join("ann"));
    ann.send({{"op", "user.rename"}, {"id", ann.id()}, {"name", "someone else"}, {"data", ""}});
    ASSERT_TRUE(waitFor([&] { return relay->meeting("demo")->find(ann.id())->name == "someone else"; }));
    host.send({{"op", "user.eject"}, {"id", ann.id()}, {"blockIP", true}});
    EXPECT_EQ(ann.next("left").value("reason").toInt(), 1);
    Peer again(relay->port());
    EXPECT_FALSE(again.join("ann"));
    EXPECT_TRUE(again.closed());
    Peer renamed(relay->port());
    EXPECT_TRUE(renamed.join("someone else")) << "another code's identity";
}

// "video.watched": a sender hears at its join that nobody receives its camera,
// share or media item, and then each change: a viewer starting or stopping
// to display its camera, its share or item played while another is there,
// the last other one gone.
TEST_F(RelayServerTest, ASenderHearsWhetherAnyoneReceivesItsCameraShareAndMediaItem) {
    Peer ann(relay->port());
    ASSERT_TRUE(ann.join("ann", Standing::Presenter));
    auto heard = [&](int count) {
        QStringList told;
        for (int i = 0; i < count; ++i) {
            const QJsonObject m = ann.next("video.watched");
            told << QStringLiteral("%1:%2").arg(m.value("channel").toInt()).arg(m.value("watched").toBool() ? "on" : "off");
        }
        return told.join(' ');
    };
    EXPECT_EQ(heard(4), "1:off 2:off 4:off 5:off");
    Peer bob(relay->port());
    ASSERT_TRUE(bob.join("bob"));
    QString item;
    struct Step {
        const char* what;
        std::function<void()> act;
        QString told;
    };
    const Step steps[] = {
        {"bob displays ann's camera", [&] { bob.send({{"op", "video.display"}, {"id", ann.id()}, {"on", true}}); }, "1:on"},
        {"ann shares with bob there", [&] { ann.send({{"op", "as.begin"}}); }, "2:on"},
        {"ann plays a media item",
         [&] {
             ann.send({{"op", "lod.add"}, {"name", "film.mp4"}, {"total", 60000}});
             item = ann.next("lod.add").value("item").toObject().value("id").toString();
             ann.send({{"op", "lod.start"}, {"id", item}, {"time", 0}, {"times", 1}});
         },
         "4:on 5:on"},
        {"and pauses it", [&] { ann.send({{"op", "lod.pause"}, {"id", item}}); }, "4:off 5:off"},
        {"bob stops displaying the camera", [&] { bob.send({{"op", "video.display"}, {"id", ann.id()}, {"on", false}}); }, "1:off"},
        {"bob displays it again", [&] { bob.send({{"op", "video.display"}, {"id", ann.id()}, {"on", true}}); }, "1:on"},
        {"bob's connection is lost", [&] { bob.cut(); }, "1:off 2:off"},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(heard(int(step.told.count(' ')) + 1), step.told) << step.what;
    }
    // Only changes are told: nothing more waits before the answer to a ping.
    ann.send({{"op", "ping"}, {"seq", 1}});
    for (const QJsonObject& m : ann.until("pong")) EXPECT_NE(m.value("op").toString(), "video.watched");
}

// A media frame that would reach nobody is skipped unread, also one far
// larger than one read that arrives in pieces; a sender that sends though
// told nobody receives it is named in the log. Once displayed, its pictures
// pass whole.
TEST_F(RelayServerTest, MediaNobodyReceivesIsSkippedUnreadAndPassesOnceDisplayed) {
    Peer ann(relay->port());
    ASSERT_TRUE(ann.join("ann"));
    Peer bob(relay->port());
    ASSERT_TRUE(bob.join("bob"));
    const QByteArray payload(1024 * 1024, 'p');
    const QByteArray picture = nk::proto::FrameWriter::media(
        1, nk::proto::VideoPacket::make(640, 480, nk::proto::VideoPacket::kCodecVp8, 0, true, payload.constData(), payload.size()));
    ann.sendRaw(picture);
    ann.sendRaw(nk::proto::FrameWriter::media(2, payload.left(100)));  // not sharing
    ann.sendRaw(nk::proto::FrameWriter::media(5, payload.left(100)));  // no media item of hers plays
    ann.sendRaw(picture.left(300 * 1024));
    spin(50);
    ann.sendRaw(picture.mid(300 * 1024));
    ASSERT_TRUE(ann.roundTrip());
    EXPECT_EQ(relay->mediaFramesSkipped(), 4);
    EXPECT_TRUE(log.contains("which nobody receives, though told so"));

    bob.send({{"op", "video.display"}, {"id", ann.id()}, {"on", true}});
    ASSERT_FALSE(ann.next("video.watched").isEmpty());
    ann.sendRaw(picture);
    const nk::proto::Frame got = bob.nextMedia(1);
    ASSERT_EQ(got.media.size(), picture.size()) << "the sender's id in place of the frame's header";
    EXPECT_EQ(qFromBigEndian<qint64>(got.media.constData()), ann.id());
    EXPECT_EQ(got.media.mid(8), picture.mid(8));
    EXPECT_EQ(relay->mediaFramesSkipped(), 4);
}

// Whatever "n" a participant writes into a request that the relay passes on
// whole (the documents', annotations' and boards' requests) reaches nobody:
// a message the relay does not number carries none, a numbered one the
// relay's own, and the chat that follows goes on from the relay's count.
TEST_F(RelayServerTest, ANumberWrittenIntoARequestReachesNobody) {
    Peer host(relay->port());
    ASSERT_TRUE(host.join("host", Standing::Host));
    Peer ann(relay->port());
    ASSERT_TRUE(ann.join("ann"));
    Peer bob(relay->port());
    ASSERT_TRUE(bob.join("bob", Standing::Attendee, {}, 0));
    // The relay's numbers grow by one a message from where it started.
    auto relays = [](const QJsonObject& m, qint64 after) {
        const QJsonValue n = m.value("n");
        return n.isDouble() && n.toInteger() > after && n.toInteger() < 1000000;
    };
    const QJsonValue forged[] = {QJsonValue(qint64(1) << 53), QJsonValue(9223372036854775808.0), QJsonValue("7"), QJsonValue(-1)};
    qint64 last = 0;
    int round = 0;
    for (const QJsonValue& n : forged) {
        SCOPED_TRACE(QJsonDocument(QJsonArray{n}).toJson().toStdString());
        const qint64 doc = 100 + round;
        const qint64 own = 200 + round;
        const QString id = QString::number(round++);
        std::vector<std::pair<Peer*, QJsonObject>> requests{
            {&host, {{"op", "doc.open"}, {"doc", QJsonObject{{"id", doc}}}}},
            {&host, {{"op", "doc.page"}, {"doc", doc}, {"page", 1}}},
            {&host, {{"op", "doc.save"}, {"doc", doc}}},
            {&host, {{"op", "anno.add"}, {"doc", doc}, {"page", 1}, {"anno", QJsonObject{{"id", 5}}}}},
            {&host, {{"op", "anno.remove"}, {"doc", doc}, {"page", 1}, {"id", 5}}},
            {&host, {{"op", "anno.clear"}, {"doc", doc}, {"page", 1}}},
            {&host, {{"op", "doc.close"}, {"doc", doc}}},
            // An attendee's document of its own, with no other open; its page turn is refused.
            {&ann, {{"op", "doc.open"}, {"doc", QJsonObject{{"id", own}}}}},
            {&ann, {{"op", "doc.page"}, {"doc", own}, {"page", 1}}},
            {&ann, {{"op", "doc.save"}, {"doc", own}}},
            {&ann, {{"op", "doc.close"}, {"doc", own}}},
            {&ann, {{"op", "qa.add"}, {"id", QStringLiteral("q%1-%2").arg(ann.id()).arg(round)}, {"content", "?"}}},
            {&ann, {{"op", "vote.add"}, {"group", QJsonObject{{"id", QStringLiteral("v%1-%2").arg(ann.id()).arg(id)}, {"theme", "t"}}}}},
            {&ann, {{"op", "card.publish"}, {"type", 1}, {"items", QJsonArray{QJsonArray{1, "A"}}}, {"timeout", 30}}},
            {&ann, {{"op", "card.end"}}},
        };
        for (auto& [who, request] : requests) {
            request.insert("n", n);
            who->send(request);
        }
        ann.send({{"op", "notice.send"}, {"text", "end"}, {"n", n}});
        QStringList passed;
        for (const QJsonObject& m : bob.until("notice")) {
            const QString op = m.value("op").toString();
            if (op.startsWith("doc.") || op.startsWith("anno.") || op.startsWith("qa.") || op.startsWith("vote.") || op.startsWith("card."))
                passed << op;
            if (op == "doc.open" || op == "doc.page" || op == "doc.save" || op == "doc.close" || op.startsWith("anno.")) {
                EXPECT_FALSE(m.contains("n")) << QJsonDocument(m).toJson().toStdString();
            } else if (m.contains("n")) {
                EXPECT_TRUE(relays(m, last)) << QJsonDocument(m).toJson().toStdString();
                last = m.value("n").toInteger();
            }
        }
        // The two writers' requests interleave.
        passed.sort();
        EXPECT_EQ(passed.join(' ').toStdString(),
                  "anno.add anno.clear anno.remove card.end card.publish doc.close doc.close doc.open doc.open doc.page doc.save doc.save "
                  "qa.add vote.add");
        const QJsonObject refused = ann.next("refused");
        EXPECT_EQ(refused.value("request").toString(), "doc.page");
        EXPECT_TRUE(relays(refused, 0)) << QJsonDocument(refused).toJson().toStdString();
    }
    for (int i = 0; i < 20; ++i) host.send({{"op", "chat.public"}, {"text", QString::number(i)}, {"rich", ""}});
    for (int i = 0; i < 20; ++i) {
        const QJsonObject chat = bob.next("chat");
        ASSERT_EQ(chat.value("text").toString(), QString::number(i));
        EXPECT_TRUE(relays(chat, last)) << QJsonDocument(chat).toJson().toStdString();
        last = chat.value("n").toInteger();
    }
}

// A resuming hello that names a number beyond any the relay gave (an engine
// that counted another's number as the relay's) still gets what waited for
// its place: only what went to a connection can have been handled.
TEST_F(RelayServerTest, AResumeNamingANumberNoRelayGaveStillGetsWhatWaited) {
    ASSERT_NO_FATAL_FAILURE(holdAnn());
    for (int i = 0; i < 5; ++i) bob->send({{"op", "chat.public"}, {"text", QString("m%1").arg(i)}, {"rich", ""}});
    bob->send({{"op", "notice.send"}, {"text", "last"}});
    ASSERT_FALSE(bob->next("notice").isEmpty());
    Peer back(relay->port());
    ASSERT_TRUE(back.join("ann", Standing::Attendee, ann->resumeSecret(), qint64(1) << 53));
    ASSERT_EQ(back.id(), ann->id());
    QStringList chats;
    for (const QJsonObject& m : back.until("notice"))
        if (m.value("op") == "chat") chats << m.value("text").toString();
    EXPECT_EQ(chats.join(' ').toStdString(), "m0 m1 m2 m3 m4");
}

// After a restart (a second run of the service with the same secret), a
// join that shows the ticket its "joined" gave it in the run before is
// announced as that former place, to everyone; a ticket of another name, a
// made-up one, one already used, or one of the same run, is not.
TEST_F(RelayServerTest, AJoinAfterARestartIsAnnouncedAsThePlaceItsTicketVouchesFor) {
    Peer ann(relay->port());
    ASSERT_TRUE(ann.join("ann"));
    const QJsonObject before = ann.joinedAnswer();
    const QString run = before.value("run").toString();
    const QString ticket = before.value("ticket").toString();
    ASSERT_EQ(run.size(), 16);
    ASSERT_EQ(ticket.size(), 32);
    EXPECT_NE(ticket, ann.resumeSecret());
    const QJsonObject former{{"run", run}, {"id", ann.id()}, {"ticket", ticket}};
    // The same run: no meeting before to be from.
    Peer again(relay->port());
    ASSERT_TRUE(again.hello("ann") && again.joinAfterHello({{"former", former}}));
    EXPECT_FALSE(relay->meeting("demo")->find(again.id())->former.known());

    const std::unique_ptr<RelayServer> started = startRelay();
    ASSERT_TRUE(started);
    RelayServer& restarted = *started;
    Peer watcher(restarted.port());
    ASSERT_TRUE(watcher.join("watcher"));
    EXPECT_NE(watcher.joinedAnswer().value("run").toString(), run);

    QJsonObject forged = former;
    forged.insert("ticket", QString(32, u'0'));
    QJsonObject otherId = former;
    otherId.insert("id", ann.id() + 1);
    const struct {
        const char* name;
        QJsonObject former;
    } refused[] = {{"bob", former}, {"ann", forged}, {"ann", otherId}, {"ann", {{"run", run}, {"id", ann.id()}}}};
    for (const auto& c : refused) {
        Peer impostor(restarted.port());
        ASSERT_TRUE(impostor.hello(c.name) && impostor.joinAfterHello({{"former", c.former}}));
        EXPECT_FALSE(impostor.joinedAnswer().value("users").toArray().last().toObject().contains("former"));
        EXPECT_FALSE(watcher.next("user.join").value("user").toObject().contains("former"));
    }

    Peer back(restarted.port());
    ASSERT_TRUE(back.hello("ann") && back.joinAfterHello({{"former", former}}));
    const QJsonObject announced = watcher.next("user.join").value("user").toObject();
    EXPECT_EQ(announced.value("id").toInteger(), back.id());
    EXPECT_EQ(announced.value("former").toObject(), (QJsonObject{{"run", run}, {"id", ann.id()}}));
    EXPECT_NE(back.joinedAnswer().value("ticket").toString(), ticket) << "a ticket of the new run";
    // The place is vouched for once: once its engine acknowledged (it had
    // the join's answer), a second engine with the same ticket is nobody's.
    back.send({{"op", "ping"}, {"got", 0}});
    ASSERT_TRUE(back.roundTrip());
    Peer twice(restarted.port());
    ASSERT_TRUE(twice.hello("ann") && twice.joinAfterHello({{"former", former}}));
    EXPECT_FALSE(watcher.next("user.join").value("user").toObject().contains("former"));
    EXPECT_EQ(restarted.meeting("demo")->formerHolder({run, ann.id()}), back.id());
    EXPECT_EQ(restarted.meeting("demo")->checkConsistency(), "");
}

namespace {

// A join showing `former` whose answer never reaches its engine: the
// connection goes as soon as the service took the return (its place, held,
// comes back as `*place`).
void returnAndLoseTheAnswer(RelayServer& relay, const QString& name, Standing standing, const QJsonObject& former, qint64 got,
                            qint64* place) {
    Peer lost(relay.port());
    ASSERT_TRUE(lost.hello(name, standing, {}, got));
    lost.send({{"op", "join"}, {"status", 3}, {"userType", 1}, {"former", former}});
    const FormerPlace vouched{former.value("run").toString(), former.value("id").toInteger()};
    ASSERT_TRUE(waitFor([&] { return relay.meeting("demo")->formerHolder(vouched) != 0; }));
    *place = relay.meeting("demo")->formerHolder(vouched);
    lost.cut();
    ASSERT_TRUE(waitFor([&] { return relay.meeting("demo")->isHeld(*place); }));
}

}  // namespace

// A return whose answer never reached its engine (the link went between the
// join and its answer): the engine's next connection is welcomed anew (its
// hello's resume secret is of the run before) and joins showing the same
// ticket. That join takes the held place as a resume does: its id, no new
// participant for the others, and everything that went to the place since
// the return, though its hello's "got" counts the meeting before. Once the
// place's engine acknowledged or asked anything, such a join is a first one.
TEST_F(RelayServerTest, AReturnWhoseAnswerWasLostIsTakenByTheNextJoinShowingItsTicket) {
    Peer ann(relay->port());
    ASSERT_TRUE(ann.join("ann"));
    const QJsonObject former{{"run", ann.joinedAnswer().value("run")}, {"id", ann.id()}, {"ticket", ann.joinedAnswer().value("ticket")}};
    const std::unique_ptr<RelayServer> started = startRelay();
    ASSERT_TRUE(started);
    RelayServer& restarted = *started;
    Peer watcher(restarted.port());
    ASSERT_TRUE(watcher.join("watcher"));
    qint64 place = 0;
    ASSERT_NO_FATAL_FAILURE(returnAndLoseTheAnswer(restarted, "ann", Standing::Attendee, former, 40, &place));
    ASSERT_EQ(watcher.next("user.join").value("user").toObject().value("id").toInteger(), place);
    watcher.send({{"op", "chat.public"}, {"text", "while away"}, {"rich", ""}});
    ASSERT_TRUE(watcher.roundTrip());

    Peer again(restarted.port());
    ASSERT_TRUE(again.hello("ann", Standing::Attendee, {}, 40));
    ASSERT_TRUE(again.joinAfterHello({{"former", former}}));
    EXPECT_EQ(again.id(), place);
    EXPECT_TRUE(Meeting::isResumeSecret(again.resumeSecret()));
    EXPECT_FALSE(again.joinedAnswer().value("ticket").toString().isEmpty());
    EXPECT_EQ(again.next("chat").value("text").toString(), "while away");
    EXPECT_EQ(restarted.meeting("demo")->size(), 2);
    EXPECT_FALSE(restarted.meeting("demo")->isHeld(place));
    watcher.send({{"op", "notice.send"}, {"text", "mark"}});
    QStringList seen;
    for (const QJsonObject& m : watcher.until("notice")) seen << m.value("op").toString();
    EXPECT_FALSE(seen.contains("user.join")) << seen.join(' ').toStdString();
    EXPECT_FALSE(seen.contains("user.leave")) << seen.join(' ').toStdString();
    EXPECT_EQ(again.next("notice").value("text").toString(), "mark") << "the taking connection is the place's now";
    EXPECT_TRUE(log.contains(QStringLiteral("takes its former place's return %1").arg(place))) << log.lines().join('\n').toStdString();

    // It acknowledged: a later join with the ticket goes on as a first one.
    again.send({{"op", "ping"}, {"got", 1}});
    ASSERT_TRUE(again.roundTrip());
    again.cut();
    ASSERT_TRUE(waitFor([&] { return restarted.meeting("demo")->isHeld(place); }));
    Peer late(restarted.port());
    ASSERT_TRUE(late.hello("ann") && late.joinAfterHello({{"former", former}}));
    EXPECT_NE(late.id(), place);
    EXPECT_TRUE(restarted.meeting("demo")->isHeld(place));
    EXPECT_EQ(restarted.meeting("demo")->checkConsistency(), "");
}

// A return whose engine may still have the old connection (a dark link the
// service has not noticed) is taken the same way, the old connection closed.
// The place keeps only the roles the taking join's launch code allows: a
// host's return taken with an attendee code is no host, and the others see it.
TEST_F(RelayServerTest, ATakenReturnKeepsOnlyTheRolesOfTheTakingLaunchCode) {
    Peer chair(relay->port());
    ASSERT_TRUE(chair.join("chair", Standing::Host));
    const QJsonObject former{{"run", chair.joinedAnswer().value("run")}, {"id", chair.id()},
                             {"ticket", chair.joinedAnswer().value("ticket")}};
    const struct {
        Standing taking;
        bool host;
    } cases[] = {{Standing::Host, true}, {Standing::Attendee, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        const std::unique_ptr<RelayServer> restarted = startRelay();
        ASSERT_TRUE(restarted);
        Peer watcher(restarted->port());
        ASSERT_TRUE(watcher.join("watcher"));
        Peer dark(restarted->port());
        ASSERT_TRUE(dark.hello("chair", Standing::Host));
        dark.send({{"op", "join"}, {"status", 3}, {"userType", 1}, {"former", former}});
        const QJsonObject back = watcher.next("user.join").value("user").toObject();
        const qint64 place = back.value("id").toInteger();
        ASSERT_TRUE(back.value("role").toInt() & kRoleHost);

        Peer again(restarted->port());
        ASSERT_TRUE(again.hello("chair", c.taking));
        ASSERT_TRUE(again.joinAfterHello({{"former", former}}));
        EXPECT_EQ(again.id(), place);
        EXPECT_TRUE(dark.closed()) << "the old connection goes";
        EXPECT_EQ(bool(restarted->meeting("demo")->find(place)->role & kRoleHost), c.host);
        for (const QJsonValue& user : again.joinedAnswer().value("users").toArray())
            if (user.toObject().value("id").toInteger() == place) {
                EXPECT_EQ(bool(user.toObject().value("role").toInt() & kRoleHost), c.host);
            }
        if (!c.host) {
            const QJsonObject told = watcher.next("user.update").value("user").toObject();
            EXPECT_EQ(told.value("id").toInteger(), place);
            EXPECT_FALSE(told.value("role").toInt() & kRoleHost);
        }
        EXPECT_EQ(restarted->meeting("demo")->checkConsistency(), "");
    }
}

// A ticket says whether its holder held the host or the presenter role in
// its run: the host's join answer says so at once, an attendee's not, and
// the first grant of either role sends the grantee alone a "ticket" that
// does, once. A later run takes that from the ticket alone (an attendee's
// ticket made to look like a role's verifies for nothing). Each ticket that
// vouches for nothing is logged with its cause, and the join goes on as a
// first one.
TEST_F(RelayServerTest, ATicketSaysWhetherItsHolderHeldARoleAndOneThatVouchesForNothingIsLoggedWithItsCause) {
    Peer host(relay->port());
    ASSERT_TRUE(host.join("chair", Standing::Host));
    const QString run = host.joinedAnswer().value("run").toString();
    const QString hostTicket = host.joinedAnswer().value("ticket").toString();
    EXPECT_EQ(hostTicket.size(), 34);
    EXPECT_TRUE(hostTicket.startsWith("01"));
    Peer bob(relay->port());
    ASSERT_TRUE(bob.join("bob"));
    Peer carol(relay->port());
    ASSERT_TRUE(carol.join("carol"));
    const QString carolTicket = carol.joinedAnswer().value("ticket").toString();
    ASSERT_EQ(carolTicket.size(), 32);
    // Renamed before his first grant: his tickets vouch for his identity, not the name shown.
    bob.send({{"op", "user.rename"}, {"id", bob.id()}, {"name", "Bobby"}});
    ASSERT_EQ(bob.next("user.update").value("user").toObject().value("name").toString(), "Bobby");
    host.send({{"op", "presenter.grant"}, {"id", bob.id()}});
    const QJsonObject given = bob.next("ticket");
    EXPECT_EQ(given.value("run").toString(), run);
    const QString bobTicket = given.value("ticket").toString();
    EXPECT_EQ(bobTicket.size(), 34);
    EXPECT_NE(bobTicket, bob.joinedAnswer().value("ticket").toString());
    // Once: the role lost and given back sends none.
    host.send({{"op", "presenter.grant"}, {"id", host.id()}});
    host.send({{"op", "presenter.grant"}, {"id", bob.id()}});
    ASSERT_TRUE(host.roundTrip());
    // What the grants sent bob came before the answer to his ping.
    bob.send({{"op", "ping"}, {"seq", 1}});
    QStringList heard;
    for (const QJsonObject& m : bob.until("pong")) heard << m.value("op").toString();
    EXPECT_EQ(heard.count("user.update"), 4) << heard.join(' ').toStdString();
    EXPECT_FALSE(heard.contains("ticket")) << heard.join(' ').toStdString();

    const auto without = [&](qint64 id, const QString& cause) {
        return log.contains(QStringLiteral("user %1 joins without a former place: %2").arg(id).arg(cause));
    };
    // In the same run: a ticket of this run, and a malformed "former".
    Peer same(relay->port());
    ASSERT_TRUE(same.hello("carol") && same.joinAfterHello({{"former", QJsonObject{{"run", run}, {"id", carol.id()}, {"ticket", carolTicket}}}}));
    EXPECT_TRUE(without(same.id(), "its ticket is one of this run")) << log.lines().join('\n').toStdString();
    Peer malformed(relay->port());
    ASSERT_TRUE(malformed.hello("carol") && malformed.joinAfterHello({{"former", QJsonObject{{"run", run}, {"id", carol.id()}}}}));
    EXPECT_TRUE(without(malformed.id(), "its \"former\" is malformed")) << log.lines().join('\n').toStdString();

    const std::unique_ptr<RelayServer> started = startRelay();
    ASSERT_TRUE(started);
    RelayServer& restarted = *started;
    const auto formerOf = [&](qint64 id) { return restarted.meeting("demo")->find(id)->former; };
    const auto back = [&](Peer& peer, const QString& name, qint64 id, const QString& ticket) {
        return peer.hello(name) && peer.joinAfterHello({{"former", QJsonObject{{"run", run}, {"id", id}, {"ticket", ticket}}}});
    };
    Peer hostBack(restarted.port());
    ASSERT_TRUE(back(hostBack, "chair", host.id(), hostTicket));
    EXPECT_TRUE(formerOf(hostBack.id()).known());
    EXPECT_TRUE(formerOf(hostBack.id()).hostOrPresenter);
    Peer bobBack(restarted.port());
    ASSERT_TRUE(bobBack.hello("bob") && bobBack.joinAfterHello({{"name", "Bobby"},
                                                               {"former", QJsonObject{{"run", run}, {"id", bob.id()}, {"ticket", bobTicket}}}}));
    EXPECT_TRUE(formerOf(bobBack.id()).known()) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(formerOf(bobBack.id()).hostOrPresenter);
    EXPECT_EQ(restarted.meeting("demo")->find(bobBack.id())->name, "Bobby");
    // An attendee's ticket with a role ticket's beginning verifies for nothing.
    Peer carolUp(restarted.port());
    ASSERT_TRUE(back(carolUp, "carol", carol.id(), "01" + carolTicket));
    EXPECT_FALSE(formerOf(carolUp.id()).known());
    const QString unverified = "its ticket does not verify for meeting demo and its name (another name, id, meeting or secret: one MAC "
                               "cannot tell which)";
    EXPECT_TRUE(without(carolUp.id(), unverified)) << log.lines().join('\n').toStdString();
    Peer otherName(restarted.port());
    ASSERT_TRUE(back(otherName, "dora", carol.id(), carolTicket));
    EXPECT_TRUE(without(otherName.id(), unverified)) << log.lines().join('\n').toStdString();
    Peer carolBack(restarted.port());
    ASSERT_TRUE(back(carolBack, "carol", carol.id(), carolTicket));
    EXPECT_TRUE(formerOf(carolBack.id()).known());
    EXPECT_FALSE(formerOf(carolBack.id()).hostOrPresenter);
    carolBack.send({{"op", "ping"}, {"got", 0}});
    ASSERT_TRUE(carolBack.roundTrip());
    Peer twice(restarted.port());
    ASSERT_TRUE(back(twice, "carol", carol.id(), carolTicket));
    EXPECT_TRUE(without(twice.id(), QStringLiteral("its former place %1 of run %2 came back at ").arg(carol.id()).arg(run)))
        << log.lines().join('\n').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral(" as user %1, who is here").arg(carolBack.id()))) << log.lines().join('\n').toStdString();
    EXPECT_FALSE(formerOf(twice.id()).known());
    // One line for each join that went on without its former place, and none for the others.
    EXPECT_EQ(log.count("joins without a former place"), 5);
    EXPECT_EQ(restarted.meeting("demo")->checkConsistency(), "");
}

// A ticket of any form but its own (32 lower-case hex digits, or "01" and
// 32) is malformed, and logged so, not as one that does not verify.
TEST_F(RelayServerTest, ATicketOfAnotherFormIsLoggedAsMalformed) {
    Peer carol(relay->port());
    ASSERT_TRUE(carol.join("carol"));
    const QString run = carol.joinedAnswer().value("run").toString();
    const QString ticket = carol.joinedAnswer().value("ticket").toString();
    ASSERT_EQ(ticket.size(), 32);
    ASSERT_NE(ticket.toUpper(), ticket) << "a MAC with letters in it";
    const struct {
        const char* what;
        QString ticket;
    } cases[] = {
        {"31 digits", ticket.left(31)},
        {"33 digits", ticket + "0"},
        {"upper-case hex", ticket.toUpper()},
        {"\"02\" in front", "02" + ticket},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Peer peer(relay->port());
        ASSERT_TRUE(peer.hello("carol") && peer.joinAfterHello({{"former", QJsonObject{{"run", run}, {"id", carol.id()}, {"ticket", c.ticket}}}}));
        EXPECT_TRUE(log.contains(QStringLiteral("user %1 joins without a former place: its \"former\" is malformed").arg(peer.id())))
            << log.lines().join('\n').toStdString();
    }
    EXPECT_EQ(log.count("does not verify"), 0) << log.lines().join('\n').toStdString();
}

// A former place comes back once in a run, whatever ticket text,
// connection or name shows it: a second connection beside the one back, a
// join after a leave on the same connection, and a new connection after
// that are each logged with the cause and announced as nobody. The one back
// restates within 120 s of its return on the meeting's clock, also after a
// resume of its held place, and not past them.
TEST_F(RelayServerTest, AFormerPlaceComesBackOnceInARunAndRestatesOnlyWithinTheWindowOfThatReturn) {
    Peer ann(relay->port());
    ASSERT_TRUE(ann.join("ann", Standing::Host));
    const QString run = ann.joinedAnswer().value("run").toString();
    const QJsonObject former{{"run", run}, {"id", ann.id()}, {"ticket", ann.joinedAnswer().value("ticket")}};
    ASSERT_TRUE(former.value("ticket").toString().startsWith("01"));

    relay = startRelay();
    ASSERT_TRUE(relay);
    Peer watcher(relay->port());
    ASSERT_TRUE(watcher.join("watcher"));
    const auto announced = [&] { return watcher.next("user.join").value("user").toObject().contains("former"); };
    auto back = std::make_unique<Peer>(relay->port());
    ASSERT_TRUE(back->hello("ann") && back->joinAfterHello({{"former", former}}));
    const qint64 backId = back->id();
    EXPECT_TRUE(announced());
    const FormerPlace place{run, ann.id()};
    ASSERT_NE(relay->meeting("demo")->returnOf(place), nullptr);
    const auto cause = [&](qint64 id, const char* who) {
        return log.contains(QStringLiteral("user %1 joins without a former place: its former place %2 of run %3 came back at ").arg(id).arg(ann.id()).arg(run)) &&
               log.contains(QStringLiteral(" as user %1, %2").arg(backId).arg(who));
    };

    // Its engine had the join's answer (it acknowledged): a join beside it is nobody's return.
    back->send({{"op", "ping"}, {"got", 0}});
    ASSERT_TRUE(back->roundTrip());
    Peer beside(relay->port());
    ASSERT_TRUE(beside.hello("ann") && beside.joinAfterHello({{"former", former}}));
    EXPECT_FALSE(announced());
    EXPECT_TRUE(cause(beside.id(), "who is here")) << log.lines().join('\n').toStdString();

    // The one back opens a document and restates on it, until 120 s after its return.
    back->send({{"op", "doc.open"}, {"doc", QJsonObject{{"id", 100}, {"name", "d"}, {"pages", QJsonArray()}}}});
    ASSERT_FALSE(watcher.next("doc.open").isEmpty());
    const auto restate = [&](Peer& writer, qint64 anno) {
        writer.send({{"op", "anno.add"}, {"doc", 100}, {"page", 0}, {"anno", QJsonObject{{"id", anno}, {"type", 2}}}, {"author", ann.id()}});
        writer.send({{"op", "ping"}, {"seq", int(anno)}});
        for (const QJsonObject& m : writer.until("pong"))
            if (m.value("op") == "refused" && m.value("request") == "anno.add") return false;
        return true;
    };
    advanceHearing({&watcher, back.get(), &beside}, 100000);
    // Held and resumed: no return, the window goes on.
    ASSERT_TRUE(back->roundTrip());
    const QString secret = back->resumeSecret();
    back->cut();
    ASSERT_TRUE(waitFor([&] { return relay->meeting("demo")->isHeld(backId); }));
    back = std::make_unique<Peer>(relay->port());
    ASSERT_TRUE(back->join("ann", Standing::Attendee, secret));
    ASSERT_EQ(back->id(), backId);
    advanceHearing({&watcher, back.get(), &beside}, 20000);
    EXPECT_TRUE(restate(*back, 1));
    EXPECT_EQ(watcher.next("anno.add").value("from").toInteger(), backId);
    advanceHearing({&watcher, back.get(), &beside}, 1);
    EXPECT_FALSE(restate(*back, 2)) << "past 120 s after the return";

    // A leave, and a join on the same connection: a first one.
    back->send({{"op", "leave"}});
    ASSERT_FALSE(back->next("left").isEmpty());
    ASSERT_TRUE(back->joinAfterHello({{"former", former}}));
    EXPECT_FALSE(relay->meeting("demo")->find(back->id())->former.known());
    EXPECT_TRUE(cause(back->id(), "who is here")) << "beside is still here";
    Peer later(relay->port());
    ASSERT_TRUE(later.hello("ann") && later.joinAfterHello({{"former", former}}));
    EXPECT_FALSE(relay->meeting("demo")->find(later.id())->former.known());
    later.send({{"op", "doc.open"}, {"doc", QJsonObject{{"id", 200}, {"name", "d"}, {"pages", QJsonArray()}}}});
    ASSERT_FALSE(watcher.next("doc.open").isEmpty());
    later.send({{"op", "anno.add"}, {"doc", 200}, {"page", 0}, {"anno", QJsonObject{{"id", 3}, {"type", 2}}}, {"author", ann.id()}});
    EXPECT_FALSE(later.next("refused").isEmpty());
    EXPECT_EQ(relay->meeting("demo")->returnOf(place)->id, backId);
    EXPECT_EQ(relay->meeting("demo")->checkConsistency(), "");
}

// One whose role was handed on keeps the right to restate at every restart
// it comes back to: ann, made presenter in the first run, holds no role
// after it, yet each later run's ticket of hers vouches, and she restates
// after the third restart. The right comes only from the place announced
// back: a second connection of hers that shows the same role ticket beside
// her (not announced) gets a plain ticket and restates nothing at the next
// restart; carol, who never held a role, restates nothing after any of
// three restarts.
TEST_F(RelayServerTest, ARoleOfAnyRunBeforeVouchesAtEveryLaterRestartForThePlaceAnnouncedBackAlone) {
    Peer host(relay->port());
    ASSERT_TRUE(host.join("chair", Standing::Host));
    auto ann = std::make_unique<Peer>(relay->port());
    ASSERT_TRUE(ann->join("ann"));
    auto carol = std::make_unique<Peer>(relay->port());
    ASSERT_TRUE(carol->join("carol"));
    host.send({{"op", "presenter.grant"}, {"id", ann->id()}});
    const QJsonObject given = ann->next("ticket");
    ASSERT_TRUE(given.value("ticket").toString().startsWith("01"));
    host.send({{"op", "presenter.grant"}, {"id", host.id()}});
    ASSERT_TRUE(host.roundTrip());
    const auto formerOf = [](const Peer& peer, const QJsonObject& answer) {
        return QJsonObject{{"run", answer.value("run")}, {"id", peer.id()}, {"ticket", answer.value("ticket")}};
    };
    QJsonObject annFormer = formerOf(*ann, given);
    QJsonObject carolFormer = formerOf(*carol, carol->joinedAnswer());
    QJsonObject besideFormer;
    // Back as its former place, the document opened anew: whether the
    // restated stroke by `author` (a former id) reaches the watcher.
    const auto restates = [&](Peer& writer, Peer& watcher, qint64 doc, qint64 author) {
        writer.send({{"op", "doc.open"}, {"doc", QJsonObject{{"id", doc}, {"name", "d"}, {"pages", QJsonArray()}}}});
        if (watcher.next("doc.open").isEmpty()) return false;
        writer.send({{"op", "anno.add"}, {"doc", doc}, {"page", 0}, {"anno", QJsonObject{{"id", doc}, {"type", 2}}}, {"author", author}});
        writer.send({{"op", "ping"}, {"seq", int(doc)}});
        for (const QJsonObject& m : writer.until("pong"))
            if (m.value("op") == "refused" && m.value("request") == "anno.add") return false;
        return !watcher.next("anno.add").isEmpty();
    };
    for (int restart = 1; restart <= 3; ++restart) {
        SCOPED_TRACE(restart);
        relay = startRelay();
        ASSERT_TRUE(relay);
        Peer watcher(relay->port());
        ASSERT_TRUE(watcher.join("watcher"));
        const auto announced = [&](Peer& peer) {
            const Participant* p = relay->meeting("demo")->find(peer.id());
            return p && p->former.known();
        };
        const QJsonObject annBefore = annFormer;
        ann = std::make_unique<Peer>(relay->port());
        ASSERT_TRUE(ann->hello("ann") && ann->joinAfterHello({{"former", annBefore}}));
        ASSERT_TRUE(announced(*ann));
        EXPECT_EQ(relay->meeting("demo")->find(ann->id())->role & kRolePresenter, 0) << "no role in this run";
        annFormer = formerOf(*ann, ann->joinedAnswer());
        EXPECT_TRUE(annFormer.value("ticket").toString().startsWith("01")) << "her ticket of this run vouches";
        EXPECT_TRUE(restates(*ann, watcher, 100 + restart, annBefore.value("id").toInteger()));
        carol = std::make_unique<Peer>(relay->port());
        ASSERT_TRUE(carol->hello("carol") && carol->joinAfterHello({{"former", carolFormer}}));
        ASSERT_TRUE(announced(*carol));
        EXPECT_FALSE(restates(*carol, watcher, 200 + restart, carolFormer.value("id").toInteger()));
        carolFormer = formerOf(*carol, carol->joinedAnswer());
        EXPECT_EQ(carolFormer.value("ticket").toString().size(), 32);
        if (restart == 1) {
            // Beside ann, showing the role ticket she came back with.
            Peer beside(relay->port());
            ASSERT_TRUE(beside.hello("ann") && beside.joinAfterHello({{"former", annBefore}}));
            EXPECT_FALSE(announced(beside));
            besideFormer = formerOf(beside, beside.joinedAnswer());
            EXPECT_EQ(besideFormer.value("ticket").toString().size(), 32) << "a plain ticket";
            ASSERT_TRUE(beside.roundTrip());
        } else if (restart == 2) {
            Peer beside(relay->port());
            ASSERT_TRUE(beside.hello("ann") && beside.joinAfterHello({{"former", besideFormer}}));
            ASSERT_TRUE(announced(beside)) << "its own place, back";
            EXPECT_FALSE(restates(beside, watcher, 300, besideFormer.value("id").toInteger()));
        }
        EXPECT_EQ(relay->meeting("demo")->checkConsistency(), "");
    }
}

// The quick login gives a launch code under any name: 50 refusals from
// another place under ann's name leave her own lines in, while that
// place's lines are bounded (its count names its place).
TEST_F(RelayServerTest, ALoginUnderAPresentParticipantsNameLeavesThatParticipantsLinesIn) {
    Peer ann(relay->port());
    ASSERT_TRUE(ann.join("ann"));
    Peer impostor(relay->port());
    ASSERT_TRUE(impostor.join("ann"));
    ASSERT_EQ(refusedBy(impostor, 50), 50);
    EXPECT_EQ(refusalLines(impostor.id()), ParticipantLog::kLinesPerWindow);
    ASSERT_EQ(refusedBy(ann, 3), 3);
    EXPECT_EQ(refusalLines(ann.id()), 3) << log.lines().join('\n').toStdString();
    advanceHearing({&ann, &impostor}, ParticipantLog::kWindowMs);
    EXPECT_EQ(log.count(QStringLiteral("40 more lines of participant \"ann\" (user %1) in meeting demo left out").arg(impostor.id())), 1)
        << log.lines().join('\n').toStdString();
    EXPECT_EQ(log.count("in meeting demo left out"), 1);
}

// A receiver whose reading stands still falls behind a sender's video at
// every key frame: those lines about it have a bound of their own, so its
// own refusals that follow are written, and its connection's closing line
// counts the lines left out.
TEST_F(RelayServerTest, AReceiverFallingBehindAnothersVideoKeepsItsOwnLines) {
    relay->setVideoQueueBytes(64 * 1024);
    Peer ann(relay->port());
    ASSERT_TRUE(ann.join("ann"));
    Peer slow(relay->port());
    ASSERT_TRUE(slow.join("slow"));
    slow.send({{"op", "video.display"}, {"id", ann.id()}, {"on", true}});
    ASSERT_FALSE(ann.next("video.watched").isEmpty());
    ASSERT_TRUE(slow.roundTrip());
    slow.stall(true);
    const QByteArray payload(256 * 1024, 'p');
    const QByteArray picture = nk::proto::FrameWriter::media(
        1, nk::proto::VideoPacket::make(640, 480, nk::proto::VideoPacket::kCodecVp8, 0, true, payload.constData(), payload.size()));
    const QString behind = QStringLiteral("(user %1) falls behind with ").arg(slow.id());
    // Key frames for seconds, on the relay's clock too, until a dozen and more found it behind.
    int sent = 0;
    for (; sent < 2000 && ann.roundTrip(); ++sent) {
        ann.sendRaw(picture);
        if (sent % 50 == 49) advanceHearing({&ann, &slow}, 500);
        if (log.count(behind) >= ParticipantLog::kLinesPerWindow) break;
    }
    for (int i = 0; i < 20; ++i) ann.sendRaw(picture);
    ASSERT_TRUE(ann.roundTrip());
    ASSERT_EQ(log.count(behind), ParticipantLog::kLinesPerWindow) << sent << " pictures\n" << log.lines().join('\n').toStdString();
    // Its own refusals, whose answers wait behind the pictures it does not read.
    for (int i = 0; i < 3; ++i) slow.send({{"op", "lock.set"}, {"locked", true}});
    EXPECT_TRUE(waitFor([&] { return refusalLines(slow.id()) == 3; })) << log.lines().join('\n').toStdString();
    EXPECT_EQ(log.count(behind), ParticipantLog::kLinesPerWindow);
    slow.cut();
    const QString counted = QStringLiteral("more lines of participant \"slow\" (user %1) left out").arg(slow.id());
    EXPECT_TRUE(waitFor([&] { return log.count(counted) == 1; })) << log.lines().join('\n').toStdString();
    EXPECT_EQ(refusalLines(slow.id()), 3);
}

// A join on a connection whose participant is in the meeting closes that
// connection with its reason, and the place is held as for a lost
// connection; a join after a leave, or after a refused join, is taken.
TEST_F(RelayServerTest, AJoinWhileInTheMeetingClosesItsConnectionAndHoldsThePlace) {
    Peer host(relay->port());
    ASSERT_TRUE(host.join("chair", Standing::Host));
    Peer ann(relay->port());
    ASSERT_TRUE(ann.join("ann"));
    ann.send({{"op", "leave"}});
    ASSERT_FALSE(ann.next("left").isEmpty());
    ASSERT_TRUE(ann.joinAfterHello()) << "a join after a leave";
    host.send({{"op", "lock.set"}, {"locked", true}});
    Peer bob(relay->port());
    ASSERT_TRUE(bob.hello("bob"));
    EXPECT_FALSE(bob.joinAfterHello());
    EXPECT_EQ(bob.joinedAnswer().value("result").toInt(), 2) << "locked";
    host.send({{"op", "lock.set"}, {"locked", false}});
    ASSERT_TRUE(host.roundTrip());
    ASSERT_TRUE(bob.joinAfterHello()) << "a join after a refused join";

    ann.send({{"op", "join"}, {"status", 3}, {"userType", 1}, {"former", QJsonObject{{"run", "x"}, {"id", 1}, {"ticket", "y"}}}});
    const QJsonObject refused = ann.next("refused");
    EXPECT_EQ(refused.value("request").toString(), "join");
    EXPECT_EQ(refused.value("reason").toString(), "already in the meeting");
    EXPECT_TRUE(refused.value("fatal").toBool());
    EXPECT_TRUE(ann.closed());
    EXPECT_TRUE(waitFor([&] { return relay->meeting("demo")->isHeld(ann.id()); }));
    EXPECT_TRUE(log.contains(QStringLiteral("refused join from user %1: already in the meeting").arg(ann.id())));
    EXPECT_FALSE(log.contains("joins without a former place")) << "its former is not looked at";
}

// What one participant makes the service log is bounded over its
// connections: ten lines a minute in full, then one line with the count
// left out, when the minute ends or at a connection's close. Another
// participant on the same address keeps its lines, and each connection's
// hello and close are written. One launch code cycling fresh connections,
// each a place of its own with refused requests, writes no more refusal
// lines a minute than one place.
TEST_F(RelayServerTest, OneParticipantsFloodIsBoundedInTheLogAndLeavesOthersLinesIn) {
    Peer bob(relay->port());
    ASSERT_TRUE(bob.join("bob"));
    Peer ann(relay->port());
    ASSERT_TRUE(ann.join("ann"));
    const int limit = ParticipantLog::kLinesPerWindow;
    EXPECT_EQ(refusedBy(bob, limit + 40), limit + 40) << "every refusal is answered";
    EXPECT_EQ(refusalLines(bob.id()), limit);
    EXPECT_EQ(refusedBy(ann, 1), 1);
    EXPECT_EQ(refusalLines(ann.id()), 1) << "ann's own line, on the same address";
    // Bob's code cycling fresh connections, each with refused requests:
    // within the minute his first place used up, none of their lines.
    const auto cycle = [&](int connections) {
        int written = 0;
        for (int i = 0; i < connections; ++i) {
            Peer again(relay->port());
            EXPECT_TRUE(again.join("bob"));
            EXPECT_EQ(refusedBy(again, 3), 3);
            EXPECT_TRUE(log.contains(QStringLiteral("is user %1 in demo").arg(again.id()))) << "its hello is written";
            written += refusalLines(again.id());
            again.cut();
            const QString counted = QStringLiteral("more lines of participant \"bob\" (user %1) left out").arg(again.id());
            EXPECT_TRUE(waitFor([&] { return refusalLines(again.id()) == 3 || log.contains(counted); })) << log.lines().join('\n').toStdString();
        }
        return written;
    };
    EXPECT_EQ(cycle(4), 0);
    EXPECT_EQ(log.count("more lines of participant \"bob\" (user "), 4) << "each in its connection's closing line";
    // The minute ends: one line with the count of bob's first place.
    advanceHearing({&bob, &ann}, ParticipantLog::kWindowMs);
    EXPECT_EQ(log.count(QStringLiteral("40 more lines of participant \"bob\" (user %1) in meeting demo left out").arg(bob.id())), 1)
        << log.lines().join('\n').toStdString();
    EXPECT_EQ(log.count("in meeting demo left out"), 1);
    // A new minute: the cycling connections write one place's lines between them.
    EXPECT_EQ(cycle(5), limit);
    // The count reaches the log at a close at the latest.
    Peer bob2(relay->port());
    ASSERT_TRUE(bob2.join("bob"));
    advanceHearing({&bob, &ann, &bob2}, ParticipantLog::kWindowMs);
    EXPECT_EQ(refusedBy(bob2, limit + 5), limit + 5);
    EXPECT_EQ(refusalLines(bob2.id()), limit);
    bob2.cut();
    const QString closedCount = QStringLiteral("5 more lines of participant \"bob\" (user %1) left out").arg(bob2.id());
    EXPECT_TRUE(waitFor([&] { return log.count(closedCount) == 1; })) << log.lines().join('\n').toStdString();
    for (const QString& line : log.lines())
        if (line.contains(closedCount)) {
            EXPECT_TRUE(line.contains("closed: ")) << line.toStdString();
        }
    EXPECT_EQ(refusalLines(ann.id()), 1);
    EXPECT_EQ(refusedBy(ann, 3), 3);
    EXPECT_EQ(refusalLines(ann.id()), 4);
}
