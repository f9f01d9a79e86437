// The engine's network reports between real processes: the quality level of
// the link's round trips and losses, and the rates of the bytes it moved.

#include "BotProcess.h"
#include "EngineParticipant.h"
#include "EventRecord.h"
#include "RelayProcess.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace nk::test;

namespace {

class NetworkReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(relay.started()) << relay.log().toStdString();
        ASSERT_TRUE(alice.connectAndJoin(relay.launchCode("alice"))) << alice.lines().join('\n').toStdString();
        joined.start();
    }

    // The sum of one field of the events from line `from` on.
    static qint64 sum(const QStringList& lines, const QString& event, const char* field, int from = 0) {
        qint64 total = 0;
        for (int i = from; i < lines.size(); ++i)
            if (const EventRecord r = EventRecord::parse(lines[i]); r.event == event) total += r.args.value(field).toInteger();
        return total;
    }
    static int countFrom(const QStringList& lines, const QString& event, int from) {
        return EventRecord::count(lines.mid(from), event);
    }

    RelayProcess relay;
    EngineParticipant alice;
    QElapsedTimer joined;
};

}  // namespace

TEST_F(NetworkReportTest, ALoopbackLinkReadsFullAndTheRatesAreTheBytesMoved) {
    BotProcess bob(QStringList{"--launch-code", relay.launchCode("bob"), "--leave-after", "30"});
    ASSERT_NE(bob.joinedUserId(), 0) << bob.lines().join('\n').toStdString();

    // Three quality reports, one per period: not sooner than the periods allow.
    ASSERT_TRUE(waitFor([&] { return alice.count("OnNetworkReport") >= 3; }, 15000)) << alice.lines().join('\n').toStdString();
    EXPECT_GE(joined.elapsed(), 3 * 2000 * 8 / 10);
    EXPECT_GE(alice.count("OnNetworkBandwidth"), 2 * alice.count("OnNetworkReport") - 1);
    // The link reads full once the machine lets its probes back within
    // 100 ms (a lost probe costs 40 steps, so no report with a loss does):
    // a busy machine's scheduling lengthens a loopback round trip, not the
    // link.
    EXPECT_TRUE(waitFor(
        [&] {
            for (const QString& line : alice.lines())
                if (const EventRecord r = EventRecord::parse(line); r.event == "OnNetworkReport" && r.args.value("level").toInt() >= 90)
                    return true;
            return false;
        },
        20000))
        << alice.lines().join('\n').toStdString();

    // 300 kB of chat, in messages as long as the service takes: what alice's
    // link sent and bob's received in the reports after it, next to the few
    // bytes of keep-alives.
    constexpr int kMessages = 100;
    constexpr qint64 kBytes = kMessages * 3000;
    const int from = alice.lines().size();
    for (int i = 0; i < kMessages; ++i) ASSERT_TRUE(alice.routine()->ChatWithPublic(std::string(3000, 'x'), ""));
    ASSERT_TRUE(waitFor([&] { return bob.count("OnChatMessage", {{"from", alice.me()}}) >= kMessages; }, 15000));
    const int bobFrom = bob.lines().size();
    ASSERT_TRUE(waitFor([&] { return countFrom(alice.lines(), "OnNetworkBandwidth", from) >= 3; }, 15000));
    ASSERT_TRUE(waitFor([&] { return countFrom(bob.lines(), "OnNetworkBandwidth", bobFrom) >= 2; }, 15000));
    const qint64 sent = sum(alice.lines(), "OnNetworkBandwidth", "send", from);
    EXPECT_GE(sent, kBytes * 8 * 8 / 10);
    EXPECT_LE(sent, kBytes * 8 * 12 / 10);
    const QStringList bobLines = bob.lines();
    const qint64 received = sum(bobLines, "OnNetworkBandwidth", "receive");
    EXPECT_GE(received, kBytes * 8 * 8 / 10);
    EXPECT_LE(received, kBytes * 8 * 12 / 10);
}

TEST_F(NetworkReportTest, AProbeWithoutAnswerCostsQualityUntilNoneIsLeft) {
    ASSERT_TRUE(alice.waitFor("OnNetworkReport", {{"level", 100}}, 10000)) << alice.lines().join('\n').toStdString();
    relay.freeze(true);
    const int from = alice.lines().size();
    ASSERT_TRUE(waitFor([&] { return EventRecord::indexOf(alice.lines(), "OnNetworkReport", {{"level", 0}}, from) >= 0; }, 20000))
        << alice.lines().join('\n').toStdString();
    // On the way down, one lost probe after another.
    QList<int> levels;
    for (int i = from; i < alice.lines().size(); ++i)
        if (const EventRecord r = EventRecord::parse(alice.lines()[i]); r.event == "OnNetworkReport") levels << r.args.value("level").toInt();
    EXPECT_TRUE(std::is_sorted(levels.rbegin(), levels.rend())) << levels.size();
    EXPECT_GE(levels.size(), 2);
    relay.freeze(false);
}
