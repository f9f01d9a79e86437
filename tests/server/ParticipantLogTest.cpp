// The bound on what one participant makes the service log, on its own
// clock and sink: ten lines a minute of each place, then one count; the
// shared bound of a name's places; lines others cause, bounded apart; the
// counts at a close and at a stop.

#include "ParticipantLog.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

using nk::relay::ParticipantLog;

namespace {

constexpr int kLimit = ParticipantLog::kLinesPerWindow;

class ParticipantLogTest : public ::testing::Test {
protected:
    ParticipantLog log{[this] { return now; }, [this](const QString& line) { written << line; }};
    qint64 now = 0;
    QStringList written;
    const ParticipantLog::Place bob{"demo", 10001, "bob", true};

    // Writes `n` lines "<tag> 1" .. "<tag> n" for `place`.
    void flood(const ParticipantLog::Place& place, const QString& tag, int n,
               ParticipantLog::Kind kind = ParticipantLog::Kind::Own) {
        for (int i = 1; i <= n; ++i) log.write(place, QStringLiteral("%1 %2").arg(tag).arg(i), kind);
    }
    int countOf(const QString& fragment) const {
        return int(std::count_if(written.begin(), written.end(), [&](const QString& line) { return line.contains(fragment); }));
    }
};

}  // namespace

TEST_F(ParticipantLogTest, TenLinesAMinuteThenOneCountWhenTheMinuteEnds) {
    flood(bob, "refused", kLimit + 5);
    EXPECT_EQ(written.size(), kLimit);
    EXPECT_EQ(written.last(), "refused 10");
    now += ParticipantLog::kWindowMs - 1;
    log.flush();
    EXPECT_EQ(written.size(), kLimit) << "the minute runs on";
    now += 1;
    log.flush();
    ASSERT_EQ(written.size(), kLimit + 1);
    EXPECT_EQ(written.last().toStdString(),
              "5 more lines of participant \"bob\" (user 10001) in meeting demo left out (at most 10 a minute are written), the last: refused 15");
    log.flush();
    EXPECT_EQ(written.size(), kLimit + 1) << "once";
    // A line in the next minute, before any flush, writes the count of the minute before first.
    flood(bob, "again", kLimit + 1);
    now += ParticipantLog::kWindowMs;
    log.write(bob, "late");
    EXPECT_EQ(written.mid(written.size() - 2).join(" | ").toStdString(),
              "1 more line of participant \"bob\" (user 10001) in meeting demo left out (at most 10 a minute are written), the last: "
              "again 11 | late");
}

// A close takes the count into the closing line; the minute goes on, and a
// new minute writes ten again.
TEST_F(ParticipantLogTest, ACloseTakesTheCountAndTheMinuteGoesOnThenANewOneBegins) {
    EXPECT_TRUE(log.takeLeftOut(bob).isEmpty());
    flood(bob, "a", kLimit + 3);
    EXPECT_EQ(log.takeLeftOut(bob).toStdString(), "3 more lines of participant \"bob\" (user 10001) left out");
    EXPECT_TRUE(log.takeLeftOut(bob).isEmpty()) << "taken once";
    flood(bob, "b", 2);
    EXPECT_EQ(written.size(), kLimit) << "the same minute, its lines used";
    now += ParticipantLog::kWindowMs;
    log.flush();
    EXPECT_EQ(countOf("2 more lines of participant \"bob\" (user 10001) in meeting demo left out"), 1);
    EXPECT_EQ(countOf("the last: b 2"), 1);
    flood(bob, "third", kLimit + 1);
    EXPECT_EQ(countOf("third "), kLimit) << "a new minute";
}

// Two places of one name: the first keeps its own lines whatever the later
// writes; the later ones share what the name's places write, so that a code
// that opens place after place writes no more than one place a minute.
TEST_F(ParticipantLogTest, ANamesFirstPlaceKeepsItsLinesAndItsLaterPlacesShareABound) {
    const ParticipantLog::Place other{"demo", 10002, "bob", false};
    flood(other, "other", 50);
    EXPECT_EQ(countOf("other "), kLimit);
    flood(bob, "bob", 3);
    EXPECT_EQ(countOf("bob "), 3) << "the first place's own lines";
    EXPECT_EQ(log.takeLeftOut(other).toStdString(), "40 more lines of participant \"bob\" (user 10002) left out");

    now += ParticipantLog::kWindowMs;
    log.flush();
    written.clear();
    // Cycling places, each a few lines, after the first wrote its ten.
    flood(bob, "first", kLimit);
    for (qint64 id = 10003; id < 10013; ++id) {
        const ParticipantLog::Place cycling{"demo", id, "bob", false};
        flood(cycling, QStringLiteral("cycling-%1").arg(id), 3);
        EXPECT_EQ(log.takeLeftOut(cycling).toStdString(), QStringLiteral("3 more lines of participant \"bob\" (user %1) left out").arg(id).toStdString());
    }
    EXPECT_EQ(countOf("cycling-"), 0) << written.join('\n').toStdString();
    EXPECT_EQ(written.size(), kLimit);
    now += ParticipantLog::kWindowMs;
    log.flush();
    written.clear();
    for (qint64 id = 10013; id < 10023; ++id) flood({"demo", id, "bob", false}, QStringLiteral("cycling-%1").arg(id), 3);
    EXPECT_EQ(countOf("cycling-"), kLimit) << "no more a minute than one place's";
}

TEST_F(ParticipantLogTest, TwoMeetingsAndTwoNamesKeepTheirOwnBounds) {
    const ParticipantLog::Place elsewhere{"other", 10001, "bob", true};
    const ParticipantLog::Place ann{"demo", 10005, "ann", true};
    flood(bob, "demo", 20);
    flood(elsewhere, "other", 12);
    flood(ann, "ann", 2);
    EXPECT_EQ(countOf("demo "), kLimit);
    EXPECT_EQ(countOf("other "), kLimit);
    EXPECT_EQ(countOf("ann "), 2);
    now += ParticipantLog::kWindowMs;
    log.flush();
    EXPECT_EQ(countOf("10 more lines of participant \"bob\" (user 10001) in meeting demo left out"), 1);
    EXPECT_EQ(countOf("2 more lines of participant \"bob\" (user 10001) in meeting other left out"), 1);
    EXPECT_EQ(countOf("participant \"ann\""), 0);
}

// A line about a place that another's stream causes has a bound of its own
// and uses up none of the place's: ten of those in a moment leave its own
// lines that follow in.
TEST_F(ParticipantLogTest, LinesOthersCauseAreBoundedApartFromAPlacesOwn) {
    flood(bob, "behind", 30, ParticipantLog::Kind::Caused);
    flood(bob, "refused", 3);
    EXPECT_EQ(countOf("behind "), kLimit);
    EXPECT_EQ(countOf("refused "), 3);
    EXPECT_EQ(log.takeLeftOut(bob).toStdString(), "20 more lines of participant \"bob\" (user 10001) left out");
    // Nor do they use up what its name's places share.
    flood({"demo", 10002, "bob", false}, "later", 3);
    EXPECT_EQ(countOf("later "), 3);
}

// A stop writes every pending count, of minutes still running too, and a
// close's count once taken is not written again.
TEST_F(ParticipantLogTest, AStopMidMinuteWritesEveryPendingCount) {
    const ParticipantLog::Place ann{"demo", 10005, "ann", true};
    const ParticipantLog::Place carol{"demo", 10006, "carol", true};
    flood(bob, "bob", kLimit + 4);
    flood(ann, "ann", kLimit + 2, ParticipantLog::Kind::Caused);
    flood(carol, "carol", kLimit + 1);
    EXPECT_FALSE(log.takeLeftOut(carol).isEmpty());
    now += ParticipantLog::kWindowMs / 2;
    log.flush();
    EXPECT_EQ(countOf("more line"), 0) << "the minutes run on";
    log.writeAllLeftOut();
    EXPECT_EQ(countOf("4 more lines of participant \"bob\" (user 10001) in meeting demo left out"), 1) << written.join('\n').toStdString();
    EXPECT_EQ(countOf("2 more lines of participant \"ann\" (user 10005) in meeting demo left out"), 1);
    EXPECT_EQ(countOf("more line"), 2);
    // Everything was forgotten: a new minute for each.
    flood(bob, "after", 2);
    EXPECT_EQ(countOf("after "), 2);
}
