// A film whose owner stops (SIGSTOP for 15 s, then SIGCONT) in a meeting of
// the real service: a bot shares a 30 s film played three times, the test's
// own engine is the meeting's host and a viewer, and a second bot views it.
// Once the owner is back its film goes on where the service's clock says it
// stands, pictures and positions alike, its later passes play and the last
// one ends it for everyone; a film stopped while paused stays paused where it
// stood until the host plays it.

#include "BotProcess.h"
#include "EngineParticipant.h"
#include "EventRecord.h"
#include "RelayProcess.h"
#include "TestMediaFile.h"
#include "TestSupport.h"
#include "engine/media/MediaPlayer.h"
#include "engine/protocol/ProtocolOps.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>

using namespace nk::test;

namespace {

constexpr int kFps = 25;  // the test media's
constexpr int kFilmMs = 30000;
constexpr int kFilmFrames = kFilmMs / 1000 * kFps;
constexpr int kPasses = 3;
constexpr int kStopMs = 15000;
// The figure: pictures again this soon after the owner goes on.
constexpr int kBackWithinMs = 2000;
// Positions reported (every 500 ms) this many times in a row with no new
// picture in between tell a participant the film plays while none moves.
constexpr int kStillReports = 6;
// Where the owner's engine says a later pass begins: at 0, as its player
// starts the pass over, unless the player's thread stood still longer than
// MediaPlayer::kStallMs across the pass's end (a loaded machine): the player
// then catches up with its clock and reports the pass from where the clock
// stands, a moment past 0. That much is allowed and no more: a pass said to
// begin where the pass before stood (its end, or where it was paused,
// seconds in) lies far past it.
constexpr qint64 kPassStartSlackMs = nk::engine::media::MediaPlayer::kStallMs;

QString dump(const QStringList& lines, const QString& errors = {}) { return lines.join('\n') + '\n' + errors; }
QString dump(BotProcess& bot) { return dump(bot.lines(), bot.errors()); }

struct Picture {
    int line = 0;
    int stamp = 0;
};

// The film pictures a participant decoded from line `from` on.
QList<Picture> pictures(const QStringList& lines, qint64 stream, int from = 0) {
    QList<Picture> out;
    for (int i = from; i < lines.size(); ++i)
        if (const EventRecord r = EventRecord::parse(lines[i]);
            r.event == "OnVideoData4Render" && r.args.value("id").toInteger() == stream && r.args.contains("stamp"))
            out.append({i, r.args.value("stamp").toInt()});
    return out;
}

struct Report {
    int line = 0;
    qint64 at = 0;
    int times = 0;
};

QList<Report> reports(const QStringList& lines, const QString& event, int from = 0) {
    QList<Report> out;
    for (int i = from; i < lines.size(); ++i)
        if (const EventRecord r = EventRecord::parse(lines[i]); r.event == event)
            out.append({i, r.args.value("currentTime").toInteger(), r.args.value("times").toInt()});
    return out;
}

// Positions that move: the last two reports from line `from` on, the later further on.
bool positionsMove(const QStringList& lines, int from) {
    const QList<Report> r = reports(lines, "OnLodPlaying", from);
    return r.size() >= 2 && r.last().at > r[r.size() - 2].at;
}

// Where the pictures stand against the positions reported with them: the
// largest gap, in ms, between a report and the last picture before it, over
// the reports from line `from` on that follow a picture of theirs. A pass's
// end is its next's beginning: a report of the next pass may come just
// before its first picture.
qint64 largestGap(const QStringList& lines, qint64 stream, int from) {
    qint64 largest = 0;
    int stamp = -1;
    for (int i = from; i < lines.size(); ++i) {
        const EventRecord r = EventRecord::parse(lines[i]);
        if (r.event == "OnVideoData4Render" && r.args.value("id").toInteger() == stream && r.args.contains("stamp"))
            stamp = r.args.value("stamp").toInt();
        else if (r.event == "OnLodSkip" || r.event == "OnLodStart")
            stamp = -1;  // a new place: its pictures follow
        else if (r.event == "OnLodPlaying" && stamp >= 0) {
            const qint64 gap = std::abs(r.args.value("currentTime").toInteger() - qint64(stamp) * 1000 / kFps);
            largest = std::max(largest, std::min(gap, kFilmMs - gap));
        }
    }
    return largest;
}

// The longest run of position reports from line `from` to `to` with no new
// picture between them.
int stillRun(const QStringList& lines, qint64 stream, int from, int to) {
    int run = 0, longest = 0;
    for (int i = from; i < std::min<int>(to, lines.size()); ++i) {
        const EventRecord r = EventRecord::parse(lines[i]);
        if (r.event == "OnVideoData4Render" && r.args.value("id").toInteger() == stream) run = 0;
        else if (r.event == "OnLodPlaying") longest = std::max(longest, ++run);
    }
    return longest;
}

class FilmStallTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(relay.started()) << relay.log().toStdString();
        film = dir.filePath("film.mkv");
        ASSERT_TRUE(writeTestMedia(film, kFilmMs / 1000));
        ASSERT_TRUE(host.connectAndJoin(relay.launchCode("host", RelayProcess::Standing::Host)));
        viewer = std::make_unique<BotProcess>(QStringList{"--launch-code", relay.launchCode("viewer"), "--leave-after", "400"});
        ASSERT_NE(viewer->joinedUserId(), 0) << dump(*viewer).toStdString();
    }

    // The owner shares the film, played kPasses times, with `more` options.
    void share(const QStringList& more = {}) {
        owner = std::make_unique<BotProcess>(QStringList{"--launch-code", relay.launchCode("owner", RelayProcess::Standing::Presenter),
                                                         "--share-media", film, "--media-times", QString::number(kPasses),
                                                         "--leave-after", "400"} + more);
        const qint64 ownerId = owner->joinedUserId();
        ASSERT_NE(ownerId, 0) << dump(*owner).toStdString();
        stream = nk::proto::op::kLodUserId + ownerId;
        ASSERT_TRUE(host.waitFor("OnLodStart", {{"name", "film"}}, 20000)) << dump(host.lines()).toStdString();
        id = EventRecord::parse(host.lines()[host.indexOf("OnLodStart", {{"name", "film"}})]).args.value("id").toString().toStdString();
    }

    // The owner stands still for kStopMs; then the clock runs from SIGCONT.
    void stopOwner() {
        owner->freeze(true);
        waitFor([] { return false; }, kStopMs);
        hostAt = host.lines().size();
        viewerAt = viewer->lines().size();
        ownerAt = owner->lines().size();
        owner->freeze(false);
        sinceCont.start();
    }

    int lastStamp() {
        const QList<Picture> seen = pictures(host.lines(), stream);
        return seen.isEmpty() ? -1 : seen.last().stamp;
    }

    RelayProcess relay;
    QTemporaryDir dir;
    QString film;
    EngineParticipant host;
    std::unique_ptr<BotProcess> viewer;
    std::unique_ptr<BotProcess> owner;
    qint64 stream = 0;
    std::string id;
    int hostAt = 0, viewerAt = 0, ownerAt = 0;
    QElapsedTimer sinceCont;
};

struct StopCase {
    const char* name;
    int stopAtMs;   // how far into the first pass the owner stops
    int passesOn;   // the passes the service's clock begins while it stands still, and after
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class FilmStallPlaying : public FilmStallTest, public ::testing::WithParamInterface<StopCase> {};

}  // namespace

// The owner stops while the film plays: back, its pictures come at once from
// where the service's clock stands (past the first pass's end, in the second
// pass), a host's pause holds picture and position and play moves both, the
// passes that remain play, and the last ends the film at every engine.
TEST_P(FilmStallPlaying, TheFilmGoesOnWhereTheServicesClockStandsAndItsPassesPlayToTheEnd) {
    const StopCase c = GetParam();
    share();
    ASSERT_TRUE(waitFor([&] { return lastStamp() >= c.stopAtMs * kFps / 1000; }, 60000)) << dump(host.lines()).toStdString();
    stopOwner();

    // Within 2 s of SIGCONT: new pictures, not only positions, and positions that move.
    const bool picturesBack = waitFor([&] { return !pictures(host.lines(), stream, hostAt).isEmpty() && positionsMove(host.lines(), hostAt); },
                                      kBackWithinMs);
    const qint64 backMs = sinceCont.elapsed();
    ASSERT_TRUE(picturesBack) << "nothing new " << backMs << " ms after SIGCONT\n"
                              << dump(host.lines().mid(hostAt)).toStdString() << dump(*owner).toStdString();
    std::printf("pictures and moving positions %lld ms after SIGCONT\n", static_cast<long long>(backMs));
    ASSERT_TRUE(waitFor([&] { return !pictures(viewer->lines(), stream, viewerAt).isEmpty() && positionsMove(viewer->lines(), viewerAt); }, 10000))
        << dump(*viewer).toStdString();
    // Where the service's clock stands: the host's positions run on it, and
    // the pictures agree with them (the first pass ended during the stop
    // when the owner stopped 20 s in, so the second pass plays).
    ASSERT_TRUE(waitFor([&] { return reports(host.lines(), "OnLodPlaying", pictures(host.lines(), stream, hostAt).first().line).size() >= 4; }, 10000));
    const Report first = reports(host.lines(), "OnLodPlaying", pictures(host.lines(), stream, hostAt).first().line).first();
    // (It stopped a little after c.stopAtMs, and took a moment to come back.)
    const qint64 expected = (c.stopAtMs + kStopMs) % kFilmMs + 1000;
    std::printf("the first position with new pictures %lld ms, the clock's %lld ms\n", static_cast<long long>(first.at),
                static_cast<long long>(expected));
    EXPECT_NEAR(first.at, expected, 2500) << dump(host.lines().mid(hostAt)).toStdString();
    EXPECT_EQ(first.times, kPasses - (c.stopAtMs + kStopMs) / kFilmMs);
    EXPECT_LE(largestGap(host.lines(), stream, hostAt), 1500) << dump(host.lines().mid(hostAt)).toStdString();
    // The owner's own engine plays it on too, from the same place.
    ASSERT_TRUE(waitFor([&] { return positionsMove(owner->lines(), ownerAt); }, 10000)) << dump(*owner).toStdString();
    EXPECT_NEAR(reports(owner->lines(), "OnLodPlaying", ownerAt).last().at, reports(host.lines(), "OnLodPlaying").last().at, 2000)
        << dump(*owner).toStdString();

    // The host pauses: picture and position stand at every engine, then play moves both.
    const int beforePause = host.lines().size();
    ASSERT_TRUE(host.routine()->LodPause(id));
    ASSERT_TRUE(host.waitFor("OnLodPause", {}, 10000, beforePause));
    const Report paused = reports(host.lines(), "OnLodPause", beforePause).first();
    ASSERT_TRUE(viewer->waitFor("OnLodPause", {{"currentTime", paused.at}}, 10000)) << dump(*viewer).toStdString();
    ASSERT_TRUE(owner->waitFor("OnLodPause", {{"currentTime", paused.at}}, 10000)) << dump(*owner).toStdString();
    waitFor([] { return false; }, 500);  // what was on its way arrives
    const int held = host.lines().size();
    const int viewerHeld = viewer->lines().size();
    waitFor([] { return false; }, 2000);
    EXPECT_TRUE(pictures(host.lines(), stream, held).isEmpty()) << dump(host.lines().mid(held)).toStdString();
    EXPECT_TRUE(pictures(viewer->lines(), stream, viewerHeld).isEmpty());
    EXPECT_TRUE(reports(host.lines(), "OnLodPlaying", held).isEmpty());
    EXPECT_TRUE(reports(viewer->lines(), "OnLodPlaying", viewerHeld).isEmpty());
    const int played = host.lines().size();
    const int viewerPlayed = viewer->lines().size();
    // As the client plays a paused film: from where it paused, with the passes it had left.
    ASSERT_TRUE(host.routine()->LodStart(id, uint32_t(paused.at), paused.times));
    ASSERT_TRUE(waitFor([&] { return pictures(host.lines(), stream, played).size() >= 10 && positionsMove(host.lines(), played); }, 10000))
        << dump(host.lines().mid(played)).toStdString();
    EXPECT_NEAR(pictures(host.lines(), stream, played).first().stamp, paused.at * kFps / 1000, kFps);
    EXPECT_GT(reports(host.lines(), "OnLodPlaying", played).last().at, paused.at);
    ASSERT_TRUE(waitFor([&] { return !pictures(viewer->lines(), stream, viewerPlayed).isEmpty() && positionsMove(viewer->lines(), viewerPlayed); },
                        10000))
        << dump(*viewer).toStdString();

    // The passes that remain play, each from its beginning to its end, and the last ends the film for everyone.
    ASSERT_TRUE(host.waitFor("OnLodStop", {}, 150000, played)) << dump(host.lines().mid(played)).toStdString();
    const int stopped = host.indexOf("OnLodStop");
    const QList<Report> passes = reports(host.lines().mid(0, stopped), "OnLodSkip", played);
    ASSERT_EQ(passes.size(), c.passesOn) << dump(host.lines().mid(played)).toStdString();
    for (int i = 0; i < passes.size(); ++i) {
        SCOPED_TRACE(i);
        // A pass begins at 0, or, where the owner's media thread stood
        // still across the pass's end, a moment past it (kPassStartSlackMs).
        EXPECT_GE(passes[i].at, 0);
        EXPECT_LE(passes[i].at, kPassStartSlackMs) << "a pass begins where it begins, not where the pass before stood";
        const int end = i + 1 < passes.size() ? passes[i + 1].line : stopped;
        // (The last pictures of the pass before may still arrive after its move.)
        const QList<Picture> pass = pictures(host.lines().mid(0, end), stream, passes[i].line);
        ASSERT_GE(pass.size(), 100);
        const auto [lowest, highest] = std::minmax_element(pass.cbegin(), pass.cend(), [](const Picture& a, const Picture& b) { return a.stamp < b.stamp; });
        EXPECT_LE(lowest->stamp, 2 * kFps);
        EXPECT_GE(highest->stamp, kFilmFrames - 2 * kFps);
    }
    EXPECT_EQ(passes.last().times, 1);
    EXPECT_TRUE(viewer->waitFor("OnLodStop", {}, 10000)) << dump(*viewer).toStdString();
    EXPECT_TRUE(owner->waitFor("OnLodStop", {}, 10000)) << dump(*owner).toStdString();
    // Never told it plays while no picture moves, from the owner's return on.
    const int fromBack = pictures(host.lines(), stream, hostAt).first().line;
    EXPECT_LT(stillRun(host.lines(), stream, fromBack, stopped), kStillReports) << dump(host.lines().mid(fromBack, stopped - fromBack)).toStdString();
    const int viewerBack = pictures(viewer->lines(), stream, viewerAt).first().line;
    EXPECT_LT(stillRun(viewer->lines(), stream, viewerBack, EventRecord::indexOf(viewer->lines(), "OnLodStop")), kStillReports) << dump(*viewer).toStdString();
    EXPECT_EQ(EventRecord::count(owner->lines().mid(ownerAt), "OnLodRefused"), 0) << dump(*owner).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Stops, FilmStallPlaying,
                         ::testing::Values(
                             // 20 s in, the service's clock passes the first pass's end during the stop: the second pass plays on, then the third.
                             StopCase{"TwentySecondsIn", 20000, 1},
                             // 5 s in: the first pass plays on from 20 s, then the second and the third.
                             StopCase{"FiveSecondsIn", 5000, 2}),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// The owner stops while its film is paused: back, the film is paused where
// it stood at every engine, with no picture that moves on, and the host's
// play moves it from there.
TEST_F(FilmStallTest, AFilmPausedWhileItsOwnerStandsStillStaysPausedWhereItStoodAndPlaysOnFromThere) {
    share({"--media-pause-after", "8"});
    ASSERT_TRUE(host.waitFor("OnLodPause", {}, 30000)) << dump(host.lines()).toStdString();
    const Report paused = reports(host.lines(), "OnLodPause").first();
    ASSERT_TRUE(viewer->waitFor("OnLodPause", {{"currentTime", paused.at}})) << dump(*viewer).toStdString();
    ASSERT_TRUE(owner->waitFor("OnLodPause", {{"currentTime", paused.at}})) << dump(*owner).toStdString();
    waitFor([] { return false; }, 500);  // what was on its way arrives
    const int settled = host.lines().size();
    stopOwner();

    // Back in its place: the owner's engine has its film paused where it stood.
    ASSERT_TRUE(owner->waitFor("OnRoomJoin", {{"failover", 1}}, 15000)) << dump(*owner).toStdString();
    const int rejoined = EventRecord::indexOf(owner->lines(), "OnRoomJoin", {{"failover", 1}});
    ASSERT_TRUE(waitFor([&] { return EventRecord::indexOf(owner->lines(), "OnLodPause", {}, rejoined) >= 0; }, 10000)) << dump(*owner).toStdString();
    waitFor([] { return false; }, 2000);
    for (const auto& [who, lines, from] : {std::tuple{"host", host.lines(), settled}, std::tuple{"viewer", viewer->lines(), viewerAt},
                                           std::tuple{"owner", owner->lines(), rejoined}}) {
        SCOPED_TRACE(who);
        QStringList lod;
        for (int i = from; i < lines.size(); ++i)
            if (const EventRecord r = EventRecord::parse(lines[i]); r.event.startsWith("OnLod") && r.event != "OnLodJoinConfirm" &&
                                                                   r.event != "OnLodResourceAdd")
                lod << r.event + ' ' + QString::number(r.args.value("currentTime").toInteger());
        // The others heard nothing; the owner's join restated the film where it stood.
        const QStringList expected = QString(who) == "owner"
                                         ? QStringList{QStringLiteral("OnLodStart %1").arg(paused.at), QStringLiteral("OnLodPause %1").arg(paused.at)}
                                         : QStringList{};
        EXPECT_EQ(lod, expected) << dump(lines).toStdString();
        // No picture moved on: any that came is the paused one's.
        for (const Picture& p : pictures(lines, stream, from)) EXPECT_NEAR(p.stamp, paused.at * kFps / 1000, 2) << p.line;
    }

    const int played = host.lines().size();
    const int viewerPlayed = viewer->lines().size();
    const int ownerPlayed = owner->lines().size();
    ASSERT_TRUE(host.routine()->LodStart(id, uint32_t(paused.at), paused.times));
    ASSERT_TRUE(waitFor([&] { return pictures(host.lines(), stream, played).size() >= 10 && positionsMove(host.lines(), played); }, 10000))
        << dump(host.lines().mid(played)).toStdString() << dump(*owner).toStdString();
    EXPECT_NEAR(pictures(host.lines(), stream, played).first().stamp, paused.at * kFps / 1000, kFps);
    EXPECT_GT(pictures(host.lines(), stream, played).last().stamp, pictures(host.lines(), stream, played).first().stamp);
    ASSERT_TRUE(waitFor([&] { return !pictures(viewer->lines(), stream, viewerPlayed).isEmpty() && positionsMove(viewer->lines(), viewerPlayed); },
                        10000))
        << dump(*viewer).toStdString();
    ASSERT_TRUE(waitFor([&] { return positionsMove(owner->lines(), ownerPlayed); }, 10000)) << dump(*owner).toStdString();
    EXPECT_GT(reports(owner->lines(), "OnLodPlaying", ownerPlayed).last().at, paused.at);
}
