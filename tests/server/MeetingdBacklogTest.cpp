// A real netkorvel-meetingd with 100 and with 300 participants that count
// numbered messages (their hello names "got"), read every private chat sent
// to them and never acknowledge one, while a writer sends each of them
// 3,072-character private chats: the backlogs kept for them stay within the
// service's bound, so the service grows by less than 64 MB, and a
// participant that acknowledges as the client does receives every chat.

#include "RawPeer.h"
#include "RelayProcess.h"
#include "TestSupport.h"
#include "engine/protocol/FrameWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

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
