// A real netkorvel-meetingd with 100 and with 300 participants that count
// numbered messages (their hello names "got"), read every private chat sent
// to them and never acknowledge one, while a writer sends each of them
// 3,072-character private chats: the backlogs kept for them stay within the
// service's bound, so the service grows by less than 64 MB, and a
// participant that acknowledges as the client does receives every chat.
//
// And a bot stopped (SIGSTOP) 15 s while the room chats 15 messages a second
// of 1,800 characters beside 300 places that never acknowledge, each sent a
// private chat a second, the service's bound at 4 MiB: the places connected
// and reading, or holding their places with their connections dropped.

#include "BotProcess.h"
#include "EventRecord.h"
#include "RawPeer.h"
#include "RelayProcess.h"
#include "TestSupport.h"
#include "engine/protocol/FrameWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using nk::test::BotProcess;
using nk::test::EventRecord;
using nk::test::RawPeer;
using nk::test::RelayProcess;

namespace {

QByteArray control(const QJsonObject& message) { return nk::proto::FrameWriter::control(message); }

// A participant and what it received.
struct Place {
    std::unique_ptr<RawPeer> peer;
    int chats = 0;
    qint64 lastNumber = 0;
    QStringList texts;  // the acknowledging one's
};

}  // namespace

TEST(MeetingdBacklog, PlacesThatNeverAcknowledgeHoldTheServiceWithinItsBound) {
    // Each chat's plain text is 3,072 characters of three bytes each (the
    // last four the round), and its rich text the same: a frame of about
    // 18 KiB, of which 60 per place pass the 1 MiB a single place may hold.
    const QString text(3068, QChar(0x5B57));
    auto round4 = [](int round) { return QStringLiteral("%1").arg(round, 4, 10, QLatin1Char('0')); };
    constexpr int kRounds = 60;
    for (const int count : {100, 300}) {
        SCOPED_TRACE(count);
        RelayProcess relay;
        ASSERT_TRUE(relay.started()) << relay.log().toStdString();
        QStringList codes;
        for (int i = 0; i <= count + 1; ++i) codes << relay.launchCode(QStringLiteral("p%1").arg(i));
        RawPeer writer(relay.port(), codes[0]);
        ASSERT_TRUE(writer.joined());
        // places[0] acknowledges, the others never do.
        std::vector<Place> places(size_t(count) + 1);
        QElapsedTimer sinceSignOfLife;
        sinceSignOfLife.start();
        // Every second: a sign of life from everyone, and the acknowledging
        // one's "got", as an engine's heartbeat carries it.
        auto keepAlive = [&] {
            if (sinceSignOfLife.elapsed() < 1000) return;
            sinceSignOfLife.restart();
            writer.sendRaw(control({{"op", "ping"}}));
            for (size_t i = 0; i < places.size(); ++i) {
                if (!places[i].peer) continue;
                QJsonObject ping{{"op", "ping"}};
                if (i == 0) ping.insert("got", places[0].lastNumber);
                places[i].peer->sendRaw(control(ping));
            }
        };
        // Reads what came for everyone.
        auto drain = [&] {
            QCoreApplication::processEvents();
            nk::proto::Frame frame;
            while (writer.nextFrame(&frame, 0)) {
            }
            for (size_t i = 0; i < places.size(); ++i) {
                if (!places[i].peer) continue;
                while (places[i].peer->nextFrame(&frame, 0)) {
                    if (frame.control.value("op").toString() != QLatin1String("chat")) continue;
                    ++places[i].chats;
                    places[i].lastNumber = frame.control.value("n").toInteger();
                    if (i == 0) places[i].texts << frame.control.value("text").toString().mid(text.size());
                }
            }
            keepAlive();
        };
        for (size_t i = 0; i < places.size(); ++i) {
            places[i].peer = std::make_unique<RawPeer>(relay.port(), codes[int(i) + 1], 0, 0);
            ASSERT_TRUE(places[i].peer->joined()) << i;
            drain();
        }
        nk::test::waitFor([&] { drain(); return false; }, 1000);
        const qint64 before = relay.statusKiB("VmRSS:");
        ASSERT_GT(before, 0);

        int seq = 0;
        for (int round = 0; round < kRounds; ++round) {
            for (const Place& p : places)
                writer.sendRaw(control({{"op", "chat.private"}, {"to", p.peer->userId()},
                                        {"text", text + round4(round)}, {"rich", text + round4(round)}}));
            // The relay has handled the round once it answers the ping after it.
            writer.sendRaw(control({{"op", "ping"}, {"seq", ++seq}}));
            ASSERT_TRUE(nk::test::waitFor(
                [&] {
                    drain();
                    for (const Place& p : places)
                        if (p.chats < round + 1) return false;
                    return true;
                },
                60000))
                << "round " << round << "\n" << relay.log().toStdString();
        }
        // A second and more of heartbeats: the acknowledging one says it has all.
        nk::test::waitFor([&] { drain(); return false; }, 2500);
        const qint64 after = relay.statusKiB("VmRSS:");
        EXPECT_LT(after - before, 64 * 1024) << "grew from " << before << " KiB to " << after << " KiB";
        RecordProperty(QStringLiteral("growthKiB%1").arg(count).toStdString(), int(after - before));
        RecordProperty(QStringLiteral("peakKiB%1").arg(count).toStdString(), int(relay.statusKiB("VmHWM:")));
        QStringList expected;
        for (int round = 0; round < kRounds; ++round) expected << round4(round);
        EXPECT_EQ(places[0].texts, expected);
        for (const Place& p : places) {
            EXPECT_EQ(p.chats, kRounds);
            EXPECT_TRUE(p.peer->connected());
        }
        EXPECT_TRUE(writer.connected());
        EXPECT_FALSE(relay.log().contains(QStringLiteral("given up"))) << "no place is held, so none is given up";
    }
}

namespace {

// The public chats a bot received, by the number each one's text begins with.
struct BotChats {
    BotProcess* bot = nullptr;
    int read = 0;  // lines looked at
    QList<int> numbers;
    void update() {
        const QStringList lines = bot->lines();
        for (; read < lines.size(); ++read) {
            const EventRecord r = EventRecord::parse(lines[read]);
            if (r.event == QLatin1String("OnChatMessage")) numbers << r.args.value("text").toString().section(':', 0, 0).toInt();
        }
        bot->errors();
    }
};

// The 300 places connected and reading all along, or dropping their
// connections 3 s into the bot's stall.
void stallBesidePlacesThatNeverAcknowledge(bool dropped) {
    constexpr qint64 kBound = 4 * 1024 * 1024;
    constexpr int kPlaces = 300;
    constexpr int kChatsPerSecond = 15;
    constexpr int kStallMs = 15000;
    RelayProcess relay({}, -1, {QStringLiteral("--max-backlog-bytes"), QString::number(kBound)});
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    RawPeer writer(relay.port(), relay.launchCode(QStringLiteral("writer")));
    ASSERT_TRUE(writer.joined());
    BotProcess stalled({"--launch-code", relay.launchCode(QStringLiteral("stalled")), "--leave-after", "600"});
    BotProcess steady({"--launch-code", relay.launchCode(QStringLiteral("steady")), "--leave-after", "600"});
    const qint64 stalledId = stalled.joinedUserId();
    const qint64 steadyId = steady.joinedUserId();
    ASSERT_NE(stalledId, 0) << stalled.errors().toStdString();
    ASSERT_NE(steadyId, 0) << steady.errors().toStdString();

    std::vector<std::unique_ptr<RawPeer>> places;
    QList<qint64> placeIds;
    QElapsedTimer sinceSignOfLife;
    sinceSignOfLife.start();
    // Reads what came for everyone, and a sign of life every second from
    // each place, never an acknowledgement.
    auto pump = [&] {
        QCoreApplication::processEvents();
        nk::proto::Frame frame;
        while (writer.nextFrame(&frame, 0)) {
        }
        for (auto& p : places)
            while (p->nextFrame(&frame, 0)) {
            }
        if (sinceSignOfLife.elapsed() < 1000) return;
        sinceSignOfLife.restart();
        writer.sendRaw(nk::proto::FrameWriter::control({{"op", "ping"}}));
        for (auto& p : places) p->sendRaw(nk::proto::FrameWriter::control({{"op", "ping"}}));
    };
    auto chat = [&](const QString& op, qint64 to, int number) {
        QString text = QStringLiteral("%1:").arg(number);
        text += QString(1800 - text.size(), QLatin1Char('x'));
        QJsonObject message{{"op", op}, {"text", text}, {"rich", ""}};
        if (to != 0) message.insert("to", to);
        writer.sendRaw(nk::proto::FrameWriter::control(message));
    };
    const QString firstCode = relay.launchCode(QStringLiteral("p0"));
    // The first place has left a private chat unacknowledged before the others join: it is the oldest.
    places.push_back(std::make_unique<RawPeer>(relay.port(), firstCode, 0, 0));
    ASSERT_TRUE(places.back()->joined());
    chat(QStringLiteral("chat.private"), places.back()->userId(), 0);
    for (int i = 1; i < kPlaces; ++i) {
        places.push_back(std::make_unique<RawPeer>(relay.port(), relay.launchCode(QStringLiteral("p%1").arg(i)), 0, 0));
        ASSERT_TRUE(places.back()->joined()) << i;
        pump();
    }
    const qint64 firstId = places.front()->userId();
    const QString firstResume = places.front()->resumeSecret();
    for (const auto& p : places) placeIds << p->userId();

    // The room chats; each place gets a private chat a second, spread over the second.
    int sent = 0;
    QElapsedTimer chatting;
    chatting.start();
    auto chatFor = [&](qint64 ms) {
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < ms) {
            for (; sent < chatting.elapsed() * kChatsPerSecond / 1000; ++sent) {
                chat(QStringLiteral("chat.public"), 0, sent);
                for (int i = 0; i < kPlaces / kChatsPerSecond; ++i)
                    chat(QStringLiteral("chat.private"), placeIds[(sent * (kPlaces / kChatsPerSecond) + i) % kPlaces], sent);
            }
            pump();
            QThread::msleep(5);
        }
    };
    chatFor(3000);
    stalled.freeze(true);
    if (dropped) {
        // While the stalled bot's connection is still open (the service
        // closes it after 5 s of silence): held since after it stalled, the
        // 300 have still left their messages unacknowledged longer.
        chatFor(3000);
        places.clear();
        chatFor(kStallMs - 3000);
    } else {
        chatFor(kStallMs);
    }
    stalled.freeze(false);
    chatFor(4000);

    BotChats stalledChats;
    stalledChats.bot = &stalled;
    BotChats steadyChats;
    steadyChats.bot = &steady;
    EXPECT_TRUE(nk::test::waitFor(
        [&] {
            pump();
            stalledChats.update();
            steadyChats.update();
            return stalledChats.numbers.size() >= sent && steadyChats.numbers.size() >= sent;
        },
        60000))
        << stalledChats.numbers.size() << " and " << steadyChats.numbers.size() << " of " << sent << " chats\n"
        << relay.log().toStdString();
    QList<int> expected;
    for (int i = 0; i < sent; ++i) expected << i;
    EXPECT_EQ(stalledChats.numbers, expected) << "every chat once and in order";
    EXPECT_EQ(steadyChats.numbers, expected);
    // The stalled bot came back to its own place, if it had to come back at all.
    for (const QString& line : stalled.lines()) {
        const EventRecord r = EventRecord::parse(line);
        if (r.event == QLatin1String("OnRoomJoin")) {
            EXPECT_EQ(r.args.value("me").toInteger(), stalledId) << line.toStdString();
        }
    }
    EXPECT_EQ(stalled.count("OnRoomLeave"), 0);

    const QString log = relay.log();
    EXPECT_FALSE(log.contains(QStringLiteral("user %1 given up").arg(stalledId))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("user %1 given up").arg(steadyId))) << log.toStdString();
    // The bound was passed and held after every trim.
    const QRegularExpression trim(QStringLiteral("the service's backlogs passed their bound of (\\d+) bytes: .* at most (\\d+) bytes held after each trim"));
    int trims = 0;
    for (auto it = trim.globalMatch(log); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        ++trims;
        EXPECT_EQ(m.captured(1).toLongLong(), kBound);
        EXPECT_LE(m.captured(2).toLongLong(), kBound) << m.captured(0).toStdString();
    }
    EXPECT_GT(trims, 0) << log.toStdString();
    // Only places of the 300 were given up (connected ones too, where a
    // busy machine kept them silent past the service's 5 s).
    const QRegularExpression givenUp(QStringLiteral("user (\\d+) given up"));
    int placesGivenUp = 0;
    for (auto it = givenUp.globalMatch(log); it.hasNext();) {
        const qint64 id = it.next().captured(1).toLongLong();
        EXPECT_TRUE(placeIds.contains(id)) << id;
        ++placesGivenUp;
    }
    std::printf("%d of %d chats to each bot; %d lines of the bound's trims; %d places given up\n", int(stalledChats.numbers.size()), sent,
                trims, placesGivenUp);
    if (dropped) {
        EXPECT_GT(placesGivenUp, 0) << "held places alone passed the bound";
        return;
    }
    // What the first place left unacknowledged made way: back naming nothing
    // handled, once the service holds its place, it gets a new one.
    const QRegularExpression firstConnection(QStringLiteral("connection (\\d+) \\([^)]*\\) is user %1 in").arg(firstId));
    const QString serial = firstConnection.match(log).captured(1);
    ASSERT_FALSE(serial.isEmpty()) << log.toStdString();
    places.erase(places.begin());
    const QRegularExpression closed(QStringLiteral("connection %1 \\([^)]*\\) closed").arg(serial));
    ASSERT_TRUE(nk::test::waitFor([&] { pump(); return relay.log().contains(closed); }, 10000));
    RawPeer back(relay.port(), firstCode, 0, 0, firstResume);
    ASSERT_TRUE(back.joined());
    EXPECT_NE(back.userId(), firstId);
    EXPECT_TRUE(nk::test::waitFor([&] { return relay.log().contains(QStringLiteral("user %1 given up").arg(firstId)); }, 10000))
        << relay.log().toStdString();
}

}  // namespace

TEST(MeetingdBacklog, AnEngineStalledFifteenSecondsKeepsItsPlaceBesidePlacesThatNeverAcknowledge) {
    stallBesidePlacesThatNeverAcknowledge(false);
}

TEST(MeetingdBacklog, AnEngineStalledFifteenSecondsKeepsItsPlaceBesidePlacesHeldWithTheirConnectionsDropped) {
    stallBesidePlacesThatNeverAcknowledge(true);
}
