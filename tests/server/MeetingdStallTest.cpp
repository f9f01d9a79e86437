// A real netkorvel-meetingd whose own loop stands still (SIGSTOP) while its
// peers go on pinging and chatting, and one peer says nothing: once it runs
// again it reads what waited in their sockets before it judges anyone
// silent, counts the stall against nobody (the quiet peer included), and
// passes on every message.

#include "RawPeer.h"
#include "RelayProcess.h"
#include "TestSupport.h"
#include "engine/protocol/FrameWriter.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using nk::test::RawPeer;
using nk::test::RelayProcess;

namespace {

QByteArray control(const QJsonObject& message) { return nk::proto::FrameWriter::control(message); }

}  // namespace

TEST(MeetingdStall, StallsOfFiveAndFifteenSecondsAfterALeaveLoseNoChatAndDropNobody) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    RawPeer reader(relay.port(), relay.launchCode(QStringLiteral("reader")));
    ASSERT_TRUE(reader.joined());
    std::vector<std::unique_ptr<RawPeer>> writers;
    for (int i = 0; i < 3; ++i) {
        writers.push_back(std::make_unique<RawPeer>(relay.port(), relay.launchCode(QStringLiteral("writer%1").arg(i))));
        ASSERT_TRUE(writers.back()->joined()) << i;
    }
    // Pings until the stall and again once the relay has passed on what the others sent meanwhile.
    RawPeer quiet(relay.port(), relay.launchCode(QStringLiteral("quiet")));
    ASSERT_TRUE(quiet.joined());
    bool quietPings = true;
    int sent = 0;
    int received = 0;
    // The chat the reader got so far; every peer pings as an engine does.
    auto pump = [&] {
        nk::proto::Frame frame;
        while (reader.nextFrame(&frame, 1))
            if (frame.control.value("op").toString() == QLatin1String("chat")) ++received;
    };
    auto ping = [&] {
        reader.sendRaw(control({{"op", "ping"}}));
        for (auto& w : writers) w->sendRaw(control({{"op", "ping"}}));
        if (quietPings) quiet.sendRaw(control({{"op", "ping"}}));
    };
    auto chatFor = [&](qint64 ms) {
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < ms) {
            for (auto& w : writers) {
                w->sendRaw(control({{"op", "chat.public"}, {"text", QStringLiteral("m%1").arg(sent)}, {"rich", QStringLiteral("m%1").arg(sent)}}));
                ++sent;
            }
            ping();
            pump();
            QThread::msleep(200);
        }
    };

    for (const qint64 stallMs : {5000, 15000}) {
        SCOPED_TRACE(stallMs);
        // Someone leaves first, and goes.
        {
            RawPeer leaver(relay.port(), relay.launchCode(QStringLiteral("leaver%1").arg(stallMs)));
            ASSERT_TRUE(leaver.joined());
            leaver.sendRaw(control({{"op", "leave"}}));
            nk::proto::Frame frame;
            bool left = false;
            while (!left && leaver.nextFrame(&frame, 5000)) left = frame.control.value("op").toString() == QLatin1String("left");
            ASSERT_TRUE(left);
        }
        chatFor(1000);
        quietPings = false;
        relay.freeze(true);
        chatFor(stallMs);
        relay.freeze(false);
        // The quiet peer stays silent until the relay's first check after the
        // stall has judged it (that check names the stall), so that it was
        // silent for the whole stall when judged; then it speaks again, well
        // within the 5 s the relay gives it from there, however long this
        // machine takes to pass the stall's messages on.
        const QString line = QStringLiteral("the relay stood still for");
        const int stalls = stallMs == 5000 ? 1 : 2;
        ASSERT_TRUE(nk::test::waitFor(
            [&] {
                ping();
                pump();
                return relay.log().count(line) == stalls;
            },
            60000))
            << relay.log().toStdString();
        quietPings = true;
        ASSERT_TRUE(nk::test::waitFor(
            [&] {
                ping();
                pump();
                return received == sent;
            },
            60000))
            << received << " of " << sent << " chat messages\n" << relay.log().toStdString();
        chatFor(1000);
        ASSERT_TRUE(nk::test::waitFor([&] { ping(); pump(); return received == sent; }, 60000)) << received << " of " << sent;
        EXPECT_TRUE(reader.connected());
        for (auto& w : writers) EXPECT_TRUE(w->connected());
        EXPECT_TRUE(quiet.connected()) << "silent through the stall alone";
        // The service named the stall once and closed no connection but the leaver's.
        const QString log = relay.log();
        EXPECT_EQ(log.count(line), stalls) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("silent for"))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("unfinished"))) << log.toStdString();
        EXPECT_EQ(log.count(QStringLiteral(") closed: ")), stallMs == 5000 ? 1 : 2) << log.toStdString();
    }
}
