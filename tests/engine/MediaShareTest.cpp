// Shared media between processes: a presenter's engine plays a media file
// (the project's test media, written here) for a meeting of bots through a
// relay of the test's own; the others see its pictures and hear its tone as
// the media pseudo-participant's.

#include "BotProcess.h"
#include "EngineParticipant.h"
#include "EventRecord.h"
#include "RelayProcess.h"
#include "SoundAnalysis.h"
#include "TestMediaFile.h"
#include "TestSupport.h"
#include "engine/media/TestMedia.h"
#include "engine/protocol/ProtocolOps.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace nk::test;

namespace {

constexpr int kFps = 25;  // the test media's
constexpr int kRoleLodUser = 0x20;

QString dump(BotProcess& bot) { return bot.lines().join('\n') + '\n' + bot.errors(); }

QString writeMedia(const QTemporaryDir& dir, const QString& name, double seconds) {
    const QString path = dir.filePath(name);
    EXPECT_TRUE(nk::test::writeTestMedia(path, seconds));
    return path;
}

// The stamps of the media pictures a participant received from line `from` on.
QList<int> stamps(const QStringList& lines, qint64 stream, int from = 0) {
    QList<int> out;
    for (int i = from; i < lines.size(); ++i)
        if (const EventRecord r = EventRecord::parse(lines[i]);
            r.event == "OnVideoData4Render" && r.args.value("id").toInteger() == stream && r.args.contains("stamp"))
            out << r.args.value("stamp").toInt();
    return out;
}

QList<qint64> positions(const QStringList& lines, const QString& event, int from = 0) {
    QList<qint64> out;
    for (int i = from; i < lines.size(); ++i)
        if (const EventRecord r = EventRecord::parse(lines[i]); r.event == event) out << r.args.value("currentTime").toInteger();
    return out;
}

QString itemId(const QStringList& lines, const QString& name) {
    for (const QString& line : lines)
        if (const EventRecord r = EventRecord::parse(line); r.matches("OnLodResourceAdd", {{"name", name}}))
            return r.args.value("id").toString();
    return {};
}

}  // namespace

// A bot adds and starts a file; a listener receives its pictures, decoded at
// the play parameters' size (the engine's 640 x 360 unless set), in order,
// and hears its 440 Hz tone; the presenter's own engine shows it too.
TEST(MediaShareTest, ABotSharesAFileAndAnotherSeesItsPicturesAtThePlaySizeAndHearsItsTone) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    QTemporaryDir dir;
    const QString file = writeMedia(dir, "clip.mkv", 8);
    BotProcess listener({"--launch-code", relay.launchCode("listener"), "--record-audio", dir.filePath("heard.wav"), "--leave-after", "6"});
    ASSERT_NE(listener.joinedUserId(), 0) << dump(listener).toStdString();
    BotProcess presenter({"--launch-code", relay.launchCode("presenter", RelayProcess::Standing::Presenter), "--share-media", file, "--leave-after", "20"});
    const qint64 owner = presenter.joinedUserId();
    ASSERT_NE(owner, 0) << dump(presenter).toStdString();
    const qint64 stream = nk::proto::op::kLodUserId + owner;

    ASSERT_TRUE(listener.waitFor("OnLodResourceAdd", {{"name", "clip"}, {"totalTime", 8000}})) << dump(listener).toStdString();
    ASSERT_TRUE(listener.waitFor("OnLodStart", {{"name", "clip"}, {"currentTime", 0}})) << dump(listener).toStdString();
    ASSERT_TRUE(listener.waitFor("OnVideoJoin", {{"id", stream}, {"role", kRoleLodUser}, {"name", "clip"}})) << dump(listener).toStdString();
    ASSERT_TRUE(listener.waitFor("OnVideoData4Render", {{"id", stream}, {"width", 640}, {"height", 360}}, 15000)) << dump(listener).toStdString();
    ASSERT_TRUE(presenter.waitFor("OnVideoData4Render", {{"id", stream}, {"width", 640}, {"height", 360}})) << dump(presenter).toStdString();
    ASSERT_TRUE(listener.waitForExit(20000)) << dump(listener).toStdString();

    const QList<int> seen = stamps(listener.lines(), stream);
    ASSERT_GE(seen.size(), 20) << dump(listener).toStdString();
    for (int i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]) << i;
    const Recording heard = Recording::read(dir.filePath("heard.wav"));
    ASSERT_GE(heard.seconds(), 3);
    EXPECT_NEAR(Spectrum(heard.samples, heard.sampleRate, 48000).dominantHz(), 440, 2);
    // The path stays in the presenter's engine: the relay never hears it.
    EXPECT_FALSE(relay.log().contains(dir.path())) << relay.log().toStdString();
}

// The presenter (this process's engine) starts at 2 s, pauses, goes on,
// moves back to 0 and stops; a viewer's pictures and events follow each step.
TEST(MediaShareTest, StartAtAPositionPauseMoveBackAndStopReachEveryone) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    QTemporaryDir dir;
    const QString file = writeMedia(dir, "clip.mkv", 12);
    EngineParticipant me;
    ASSERT_TRUE(me.connectAndJoin(relay.launchCode("presenter", RelayProcess::Standing::Presenter)));
    IRoutine* engine = me.routine();
    BotProcess viewer({"--launch-code", relay.launchCode("viewer"), "--record-audio", dir.filePath("heard.wav"), "--leave-after", "30"});
    ASSERT_NE(viewer.joinedUserId(), 0) << dump(viewer).toStdString();
    const qint64 stream = nk::proto::op::kLodUserId + me.me();

    ASSERT_TRUE(engine->LodSetPlayParam(320, 240, 25, false));
    ASSERT_TRUE(engine->LodAdd("clip", file.toStdString()));
    ASSERT_TRUE(me.waitFor("OnLodResourceAdd", {{"name", "clip"}}));
    const std::string id = itemId(me.lines(), "clip").toStdString();
    ASSERT_TRUE(viewer.waitFor("OnLodResourceAdd", {{"id", QString::fromStdString(id)}}));

    // Start at 2 s: the first picture is the one of 2 s, give or take a frame.
    ASSERT_TRUE(engine->LodStart(id, 2000, 1));
    ASSERT_TRUE(viewer.waitFor("OnLodStart", {{"currentTime", 2000}})) << dump(viewer).toStdString();
    ASSERT_TRUE(waitFor([&] { return stamps(viewer.lines(), stream).size() >= 10; }, 15000)) << dump(viewer).toStdString();
    EXPECT_NEAR(stamps(viewer.lines(), stream).front(), 2 * kFps, 1);
    ASSERT_TRUE(viewer.waitFor("OnVideoData4Render", {{"id", stream}, {"width", 320}, {"height", 240}}));
    // The pseudo-participant is no participant of the relay's: showing and
    // hiding its pictures asks the relay nothing. The display of someone
    // absent, asked after them, is refused, and its log line marks when the
    // relay has read them.
    ASSERT_TRUE(engine->VideoDisplayVideo(stream));
    ASSERT_TRUE(engine->VideoUndisplayVideo(stream));
    ASSERT_TRUE(engine->VideoDisplayVideo(me.me() + 1000));
    const QString refusedDisplay = QStringLiteral("refused video.display from user %1").arg(me.me());
    ASSERT_TRUE(waitFor([&] { return relay.log().contains(refusedDisplay); }, 10000)) << relay.log().toStdString();
    EXPECT_EQ(relay.log().count(refusedDisplay), 1) << relay.log().toStdString();

    // Pause: no pictures for a second, and the item's position stands.
    ASSERT_TRUE(engine->LodPause(id));
    ASSERT_TRUE(viewer.waitFor("OnLodPause")) << dump(viewer).toStdString();
    ASSERT_TRUE(me.waitFor("OnLodPause"));
    waitFor([] { return false; }, 300);  // what was on its way arrives
    const int paused = viewer.lines().size();
    waitFor([] { return false; }, 1000);
    EXPECT_TRUE(stamps(viewer.lines(), stream, paused).isEmpty()) << dump(viewer).toStdString();
    EXPECT_EQ(EventRecord::count(viewer.lines().mid(paused), "OnLodPlaying"), 0);

    // On from where it stood, then back to the start: the position falls.
    const qint64 stood = positions(me.lines(), "OnLodPause").last();
    EXPECT_GT(stood, 2000);
    const int mineResumed = me.lines().size();
    const int resumed = viewer.lines().size();
    ASSERT_TRUE(engine->LodStart(id, uint32_t(stood), 1));
    ASSERT_TRUE(waitFor([&] { return positions(me.lines(), "OnLodPlaying", mineResumed).size() >= 2; }, 10000));
    ASSERT_TRUE(waitFor([&] { return !stamps(viewer.lines(), stream, resumed).isEmpty(); }, 10000)) << dump(viewer).toStdString();
    EXPECT_GE(stamps(viewer.lines(), stream, resumed).front(), stood * kFps / 1000 - 1);
    const qint64 before = positions(me.lines(), "OnLodPlaying").last();
    const int moved = me.lines().size();
    const int viewerMoved = viewer.lines().size();
    ASSERT_TRUE(engine->LodSkip(id, 0));
    ASSERT_TRUE(viewer.waitFor("OnLodSkip", {{"currentTime", 0}})) << dump(viewer).toStdString();
    ASSERT_TRUE(me.waitFor("OnLodSkip", {{"currentTime", 0}}, 10000, moved));
    const int skipped = me.indexOf("OnLodSkip", {{"currentTime", 0}});
    ASSERT_TRUE(waitFor([&] { return !positions(me.lines(), "OnLodPlaying", skipped).isEmpty(); }, 10000));
    EXPECT_LT(positions(me.lines(), "OnLodPlaying", skipped).front(), before);
    ASSERT_TRUE(waitFor([&] { return stamps(viewer.lines(), stream, viewerMoved).size() >= 3; }, 10000));
    EXPECT_LT(stamps(viewer.lines(), stream, viewerMoved).last(), before * kFps / 1000);

    // Stop: the pseudo-participant's streams end, and everyone hears of it.
    ASSERT_TRUE(engine->LodStop(id));
    ASSERT_TRUE(viewer.waitFor("OnLodStop")) << dump(viewer).toStdString();
    ASSERT_TRUE(viewer.waitFor("OnVideoLeave", {{"id", stream}}));
    ASSERT_TRUE(me.waitFor("OnLodStop"));
    ASSERT_TRUE(me.waitFor("OnVideoLeave", {{"id", stream}}));
    waitFor([] { return false; }, 300);
    const int stopped = viewer.lines().size();
    waitFor([] { return false; }, 1000);
    EXPECT_TRUE(stamps(viewer.lines(), stream, stopped).isEmpty());
    viewer.terminate();
    ASSERT_TRUE(viewer.waitForExit(10000));
    // The last second the viewer heard, after the stop, is silent.
    const Recording heard = Recording::read(dir.filePath("heard.wav"));
    ASSERT_GE(heard.seconds(), 3);
    EXPECT_LT(rmsDbfs(heard.samples, heard.samples.size() - 48000, 48000), -50);
    EXPECT_NEAR(Spectrum(heard.samples, heard.sampleRate, 48000).dominantHz(), 440, 2);
}

// A late joiner gets the item that plays at its current position and its
// pictures from there on, beginning with a key frame.
TEST(MediaShareTest, ALateJoinerGetsTheItemAndItsPicturesAtTheCurrentPosition) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    QTemporaryDir dir;
    const QString file = writeMedia(dir, "clip.mkv", 15);
    BotProcess presenter({"--launch-code", relay.launchCode("presenter", RelayProcess::Standing::Presenter), "--share-media", file, "--leave-after", "30"});
    const qint64 owner = presenter.joinedUserId();
    ASSERT_NE(owner, 0);
    const qint64 stream = nk::proto::op::kLodUserId + owner;
    // Two seconds in, by the presenter's own pictures.
    ASSERT_TRUE(waitFor([&] { const QList<int> s = stamps(presenter.lines(), stream); return !s.isEmpty() && s.last() >= 2 * kFps; }, 20000))
        << dump(presenter).toStdString();
    BotProcess late({"--launch-code", relay.launchCode("late"), "--leave-after", "30"});
    ASSERT_TRUE(late.waitFor("OnLodResourceAdd", {{"name", "clip"}})) << dump(late).toStdString();
    ASSERT_TRUE(late.waitFor("OnLodStart", {{"name", "clip"}})) << dump(late).toStdString();
    const qint64 at = positions(late.lines(), "OnLodStart").front();
    EXPECT_GE(at, 2000);
    ASSERT_TRUE(late.waitFor("OnVideoJoin", {{"id", stream}, {"role", kRoleLodUser}}));
    ASSERT_TRUE(waitFor([&] { return !stamps(late.lines(), stream).isEmpty(); }, 10000)) << dump(late).toStdString();
    EXPECT_GE(stamps(late.lines(), stream).front(), at * kFps / 1000 - 1);
}

// A truncated file and one whose only stream is a subtitle fail their items
// for everyone; the meeting goes on, and a good file then plays.
TEST(MediaShareTest, FilesThatCannotPlayFailTheirItemsAndTheMeetingGoesOn) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    QTemporaryDir dir;
    const QString good = writeMedia(dir, "good.mkv", 4);
    {
        QFile in(good), out(dir.filePath("cut.mkv"));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
        out.write(in.read(100));
    }
    nk::engine::media::TestMedia subtitles;
    subtitles.subtitlesOnly = true;
    QString error;
    ASSERT_TRUE(subtitles.write(dir.filePath("subtitles.mkv"), &error)) << error.toStdString();

    EngineParticipant me;
    ASSERT_TRUE(me.connectAndJoin(relay.launchCode("presenter", RelayProcess::Standing::Presenter)));
    BotProcess viewer({"--launch-code", relay.launchCode("viewer"), "--leave-after", "30"});
    ASSERT_NE(viewer.joinedUserId(), 0);
    for (const char* name : {"cut", "subtitles"}) {
        ASSERT_TRUE(me.routine()->LodAdd(name, dir.filePath(QString(name) + ".mkv").toStdString()));
        ASSERT_TRUE(me.waitFor("OnLodResourceAdd", {{"name", name}}));
        const QString id = itemId(me.lines(), name);
        ASSERT_TRUE(me.waitFor("OnLodFailed", {{"id", id}})) << me.lines().join('\n').toStdString();
        ASSERT_TRUE(viewer.waitFor("OnLodFailed", {{"id", id}})) << dump(viewer).toStdString();
        // Started anyway, the service refuses it: an item that failed does
        // not start again, and the refusal reaches my live-on-demand sink.
        ASSERT_TRUE(me.routine()->LodStart(id.toStdString(), 0, 1));
        ASSERT_TRUE(waitFor([&] { return relay.log().contains(QStringLiteral("media item %1 failed to play").arg(id)); }, 10000))
            << relay.log().toStdString();
        EXPECT_TRUE(me.waitFor("OnLodRefused", {{"id", id}, {"request", "lod.start"}})) << me.lines().join('\n').toStdString();
        EXPECT_EQ(EventRecord::count(viewer.lines(), "OnLodFailed", {{"id", id}}), 1) << dump(viewer).toStdString();
    }
    ASSERT_TRUE(me.routine()->LodAdd("good", good.toStdString()));
    ASSERT_TRUE(me.waitFor("OnLodResourceAdd", {{"name", "good"}}));
    ASSERT_TRUE(me.routine()->LodStart(itemId(me.lines(), "good").toStdString(), 0, 1));
    ASSERT_TRUE(viewer.waitFor("OnVideoData4Render", {{"id", nk::proto::op::kLodUserId + me.me()}}, 15000)) << dump(viewer).toStdString();
    // Played to its end, the item stops for everyone.
    ASSERT_TRUE(viewer.waitFor("OnLodStop", {{"name", "good"}}, 15000)) << dump(viewer).toStdString();
    EXPECT_FALSE(relay.log().contains(dir.path()));
}

// Two bots share files of the same name: each starts its own item (known by
// its owner being itself), and the second's film plays and obeys a host's
// pause and play. The first gone, its item leaves the meeting for everyone
// (a removal), and a later joiner is told of the second's item only.
TEST(MediaShareTest, TwoFilmsOfOneNameAreTwoItemsAndADepartedOwnersLeavesTheMeeting) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    QTemporaryDir first, second;
    const QString firstFile = writeMedia(first, "clip.mkv", 30);
    const QString secondFile = writeMedia(second, "clip.mkv", 30);
    EngineParticipant host;
    ASSERT_TRUE(host.connectAndJoin(relay.launchCode("host", RelayProcess::Standing::Host)));
    const auto addedIds = [&] {
        QStringList ids;
        for (const QString& line : host.lines())
            if (const EventRecord r = EventRecord::parse(line); r.matches("OnLodResourceAdd", {{"name", "clip"}}))
                ids << r.args.value("id").toString();
        return ids;
    };

    BotProcess one({"--launch-code", relay.launchCode("one", RelayProcess::Standing::Presenter), "--share-media", firstFile,
                    "--leave-after", "90"});
    ASSERT_NE(one.joinedUserId(), 0) << dump(one).toStdString();
    ASSERT_TRUE(waitFor([&] { return addedIds().size() == 1; }, 15000)) << host.lines().join('\n').toStdString();
    const QString firstId = addedIds().front();
    ASSERT_TRUE(host.waitFor("OnLodStart", {{"id", firstId}}, 15000)) << host.lines().join('\n').toStdString();

    BotProcess two({"--launch-code", relay.launchCode("two", RelayProcess::Standing::Presenter), "--share-media", secondFile,
                    "--leave-after", "90"});
    const qint64 secondOwner = two.joinedUserId();
    ASSERT_NE(secondOwner, 0) << dump(two).toStdString();
    ASSERT_TRUE(waitFor([&] { return addedIds().size() == 2; }, 15000)) << host.lines().join('\n').toStdString();
    const QString secondId = addedIds().back();
    ASSERT_NE(secondId, firstId);
    // The second starts its own item, never the first's of the same name.
    ASSERT_TRUE(two.waitFor("OnLodStart", {{"id", secondId}}, 15000)) << dump(two).toStdString();
    ASSERT_TRUE(host.waitFor("OnLodStart", {{"id", secondId}}, 15000)) << host.lines().join('\n').toStdString();
    const qint64 stream = nk::proto::op::kLodUserId + secondOwner;
    ASSERT_TRUE(waitFor([&] { return stamps(host.lines(), stream).size() >= 10; }, 15000)) << host.lines().join('\n').toStdString();
    EXPECT_EQ(two.count("OnLodRefused"), 0) << dump(two).toStdString();
    EXPECT_FALSE(relay.log().contains(QStringLiteral("media item %1 is controlled").arg(firstId))) << relay.log().toStdString();

    // The host's pause holds it; its play moves it on from there.
    ASSERT_TRUE(host.routine()->LodPause(secondId.toStdString()));
    ASSERT_TRUE(two.waitFor("OnLodPause", {{"id", secondId}}, 10000)) << dump(two).toStdString();
    ASSERT_TRUE(host.waitFor("OnLodPause", {{"id", secondId}}, 10000));
    const qint64 pausedAt = positions(host.lines(), "OnLodPause").last();
    waitFor([] { return false; }, 300);  // what was on its way arrives
    const int paused = host.lines().size();
    waitFor([] { return false; }, 1000);
    EXPECT_TRUE(stamps(host.lines(), stream, paused).isEmpty()) << "pictures while paused";
    ASSERT_TRUE(host.routine()->LodStart(secondId.toStdString(), uint32_t(pausedAt), 1));
    ASSERT_TRUE(waitFor([&] { return two.count("OnLodStart", {{"id", secondId}}) >= 2; }, 10000)) << dump(two).toStdString();
    ASSERT_TRUE(waitFor([&] { return stamps(host.lines(), stream, paused).size() >= 5; }, 10000)) << host.lines().join('\n').toStdString();
    EXPECT_GE(stamps(host.lines(), stream, paused).front(), pausedAt * kFps / 1000 - 1);

    // The first leaves: its item is removed for everyone, the second's stays.
    const int beforeLeave = host.lines().size();
    one.terminate();
    ASSERT_TRUE(one.waitForExit(15000));
    ASSERT_TRUE(host.waitFor("OnLodResourceRemove", {{"id", firstId}}, 15000, beforeLeave)) << host.lines().join('\n').toStdString();
    ASSERT_TRUE(two.waitFor("OnLodResourceRemove", {{"id", firstId}}, 15000)) << dump(two).toStdString();
    EXPECT_EQ(host.count("OnLodResourceRemove", {{"id", secondId}}), 0);
    const int removed = host.lines().size();
    ASSERT_TRUE(waitFor([&] { return stamps(host.lines(), stream, removed).size() >= 3; }, 10000)) << "the second's film plays on";

    BotProcess later({"--launch-code", relay.launchCode("later"), "--leave-after", "30"});
    ASSERT_NE(later.joinedUserId(), 0) << dump(later).toStdString();
    ASSERT_TRUE(later.waitFor("OnLodStart", {{"id", secondId}}, 15000)) << dump(later).toStdString();
    EXPECT_EQ(later.count("OnLodResourceAdd"), 1) << dump(later).toStdString();
    EXPECT_EQ(later.count("OnLodResourceAdd", {{"id", secondId}}), 1) << dump(later).toStdString();
}
