// The relay's media, document, board and telephone families: who receives
// what, who may end a share, and the call-out sequence.

#include "Meeting.h"
#include "MeetingTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

using namespace nk::relay;

namespace {

QJsonObject req(const char* op, QJsonObject fields = {}) {
    fields.insert("op", op);
    return fields;
}

QString audience(const Audience& a) {
    switch (a.kind) {
    case Audience::Kind::Everyone: return "all";
    case Audience::Kind::EveryoneBut: return QString("all-but-%1").arg(a.id);
    case Audience::Kind::Only: return QString("only-%1").arg(a.id);
    case Audience::Kind::Some: return "some";
    }
    return {};
}

QStringList summary(const Outbox& out) {
    QStringList lines;
    for (const Outgoing& o : out) {
        QString line = o.message.value("op").toString() + ">" + audience(o.to);
        if (o.message.contains("status") && o.message.value("op") == "phone.status")
            line += QString(":%1").arg(o.message.value("status").toInt());
        lines << line;
    }
    return lines;
}

class MeetingMediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (qint64 id : {1, 2, 3}) meeting.join(id, QString("p%1").arg(id), 0x3, 0);
    }
    void TearDown() override { EXPECT_EQ(meeting.checkConsistency(), ""); }
    Meeting meeting{{"demo", "Demo", 10}};
};

TEST_F(MeetingMediaTest, VideoGoesOnlyToThoseWhoDisplayIt) {
    EXPECT_TRUE(meeting.handle(2, req("video.display", {{"id", 1}, {"on", true}})).empty());
    meeting.handle(3, req("video.display", {{"id", 1}, {"on", true}}));
    meeting.handle(3, req("video.display", {{"id", 1}, {"on", false}}));
    EXPECT_EQ(meeting.media().videoViewers(1), QList<qint64>{2});
    EXPECT_TRUE(meeting.media().videoViewers(2).isEmpty());
    meeting.leave(2, false);
    EXPECT_TRUE(meeting.media().videoViewers(1).isEmpty());
}

TEST_F(MeetingMediaTest, OneShareAtATimeAndOnlyTheSharerEndsIt) {
    // Sharing is the presenter's; a presenter that lost the role to another keeps its share.
    nk::relay::test::claimHost(meeting, 3);
    meeting.handle(3, req("presenter.grant", {{"id", 1}}));
    EXPECT_EQ(summary(meeting.handle(1, req("as.begin"))), QStringList{"as.begin>all"});
    meeting.handle(3, req("presenter.grant", {{"id", 2}}));
    EXPECT_EQ(summary(meeting.handle(2, req("as.begin"))), QStringList{"refused>only-2"});
    EXPECT_EQ(summary(meeting.handle(2, req("as.end"))), QStringList{"refused>only-2"});
    EXPECT_EQ(meeting.media().sharer(), 1);
    // A sharer that leaves ends its share for everyone.
    const QStringList left = summary(meeting.leave(1, false));
    EXPECT_TRUE(left.contains("as.end>all")) << left.join(' ').toStdString();
    EXPECT_EQ(meeting.media().sharer(), 0);
}

TEST_F(MeetingMediaTest, DocumentsAnnotationsAndBoardsArePassedOnWithTheirSender) {
    nk::relay::test::claimHost(meeting, 2);
    const Outbox opened = meeting.handle(2, req("doc.open", {{"doc", QJsonObject{{"id", 5}}}}));
    ASSERT_EQ(summary(opened), QStringList{"doc.open>all"});
    EXPECT_EQ(opened[0].message.value("from").toInteger(), 2);
    EXPECT_EQ(summary(meeting.handle(2, req("doc.page", {{"doc", 5}, {"page", 2}}))), QStringList{"doc.page>all-but-2"});
    EXPECT_EQ(summary(meeting.handle(2, req("anno.add", {{"doc", 5}, {"page", 1}, {"anno", QJsonObject{{"id", 1}}}}))),
              QStringList{"anno.add>all"});
    EXPECT_EQ(summary(meeting.handle(3, req("qa.add", {{"id", "q3-1"}, {"content", "?"}}))), QStringList{"qa.add>all"});
    EXPECT_EQ(summary(meeting.handle(3, req("card.end"))), QStringList{"card.end>all"});
    EXPECT_EQ(summary(meeting.handle(3, req("nothing.known"))), QStringList{"refused>only-3"});
    EXPECT_EQ(summary(meeting.handle(3, req("qa.unknown"))), QStringList{"refused>only-3"});
}

TEST_F(MeetingMediaTest, LiveOnDemandItemsGetIdsAndUnknownOnesAreRefused) {
    nk::relay::test::claimHost(meeting, 1);
    const Outbox added = meeting.handle(1, req("lod.add", {{"name", "intro"}, {"url", "/tmp/a.mp4"}}));
    ASSERT_EQ(summary(added), QStringList{"lod.add>all"});
    const QString id = added[0].message.value("item").toObject().value("id").toString();
    EXPECT_FALSE(id.isEmpty());
    const Outbox started = meeting.handle(1, req("lod.start", {{"id", id}, {"time", 1500}, {"times", 1}}));
    ASSERT_EQ(summary(started), QStringList{"lod.start>all"});
    EXPECT_EQ(started[0].message.value("item").toObject().value("current").toInteger(), 1500);
    EXPECT_EQ(summary(meeting.handle(2, req("lod.pause", {{"id", "missing"}}))), QStringList{"refused>only-2"});
    // Removing the item that plays stops it first.
    EXPECT_EQ(summary(meeting.handle(1, req("lod.remove", {{"id", id}}))), QStringList({"lod.stop>all", "lod.remove>all"}));
}

// A media item's owner (or a host) plays it; one plays at a time; the
// position runs with the meeting's clock and stands still while paused; a
// newcomer gets the item that plays where it stands; the owner leaving stops
// it and takes it out of the meeting.
TEST(MeetingMediaItems, OwnerControlsOneItemPlaysANewcomerJoinsItWhereItStandsAndItsOwnerLeavingRemovesIt) {
    qint64 now = 0;
    Meeting meeting({"demo", "Demo", 10}, [&now] { return now; });
    // Items are added by the presenter (or a host); their owners control them with or without the role.
    meeting.join(1, "p1", 0x3, 0);
    meeting.join(2, "p2", 0x3, 0, Standing::Presenter);
    meeting.join(3, "p3", 0x3, 0);
    meeting.join(5, "host", 0x3, 0, Standing::Host);
    auto item = [](const Outbox& out, int i = 0) { return out[size_t(i)].message.value("item").toObject(); };

    const Outbox added = meeting.handle(2, req("lod.add", {{"name", "film"}, {"total", 10000}, {"ref", "r1"}, {"url", "/home/p2/film.mkv"}}));
    ASSERT_EQ(summary(added), QStringList{"lod.add>all"});
    EXPECT_EQ(added[0].message.value("ref").toString(), "r1");
    EXPECT_EQ(item(added).value("total").toInteger(), 10000);
    EXPECT_EQ(item(added).value("owner").toInteger(), 2);
    // The path stays with its owner: nobody is told it.
    EXPECT_FALSE(QJsonDocument(added[0].message).toJson().contains("film.mkv"));
    EXPECT_EQ(summary(meeting.handle(3, req("lod.add", {{"name", "other"}, {"total", 5000}}))), QStringList{"refused>only-3"});
    meeting.handle(5, req("presenter.grant", {{"id", 3}}));
    meeting.handle(3, req("lod.add", {{"name", "other"}, {"total", 5000}}));
    EXPECT_EQ(meeting.media().mediaPlayer(), 0);

    EXPECT_EQ(summary(meeting.handle(2, req("lod.pause", {{"id", "lod-1"}}))), QStringList{"refused>only-2"});  // not playing
    EXPECT_EQ(summary(meeting.handle(1, req("lod.start", {{"id", "lod-1"}, {"time", 0}}))), QStringList{"refused>only-1"});
    Outbox out = meeting.handle(2, req("lod.start", {{"id", "lod-1"}, {"time", 2000}, {"times", 2}}));
    ASSERT_EQ(summary(out), QStringList{"lod.start>all"});
    EXPECT_EQ(item(out).value("times").toInteger(), 2);
    EXPECT_EQ(item(out).value("stream").toInteger(), MeetingMedia::mediaStream(2));
    EXPECT_EQ(meeting.media().mediaPlayer(), 2);
    now = 1500;
    out = meeting.handle(2, req("lod.pause", {{"id", "lod-1"}}));
    EXPECT_EQ(item(out).value("current").toInteger(), 3500);
    EXPECT_EQ(meeting.media().mediaPlayer(), 0);
    now = 9000;
    out = meeting.join(4, "late", 0x3, 0);
    QStringList lod;
    for (const Outgoing& o : out)
        if (o.message.value("op").toString().startsWith("lod.")) lod << o.message.value("op").toString() + " " + item(Outbox{o}).value("id").toString() + " " + QString::number(item(Outbox{o}).value("current").toInteger());
    EXPECT_EQ(lod, QStringList({"lod.add lod-1 3500", "lod.start lod-1 3500", "lod.pause lod-1 3500", "lod.add lod-2 0"}));

    out = meeting.handle(2, req("lod.skip", {{"id", "lod-1"}, {"time", 99999}}));
    EXPECT_EQ(item(out).value("current").toInteger(), 10000);  // not past its end
    out = meeting.handle(2, req("lod.start", {{"id", "lod-1"}, {"time", 1000}}));
    // The presenter who did not add it is refused like anyone else.
    EXPECT_EQ(summary(meeting.handle(3, req("lod.pause", {{"id", "lod-1"}}))), QStringList{"refused>only-3"});
    now = 10000;
    // A host starts another item: the one that plays stops first.
    nk::relay::test::claimHost(meeting, 1);
    out = meeting.handle(1, req("lod.start", {{"id", "lod-2"}, {"time", 0}}));
    ASSERT_EQ(summary(out), QStringList({"lod.stop>all", "lod.start>all"}));
    EXPECT_EQ(item(out).value("id").toString(), "lod-1");
    EXPECT_EQ(meeting.media().mediaPlayer(), 3);
    // Its owner leaves with its file: the item stops and leaves the meeting
    // for everyone, before the owner's departure is told.
    out = meeting.leave(3, false);
    ASSERT_EQ(summary(out), QStringList({"left>only-3", "lod.stop>all", "lod.remove>all", "user.leave>all"}));
    EXPECT_EQ(out[2].message.value("id").toString(), "lod-2");
    EXPECT_EQ(meeting.media().mediaPlayer(), 0);
    const Outbox refused = meeting.handle(1, req("lod.start", {{"id", "lod-2"}, {"time", 0}}));
    ASSERT_EQ(summary(refused), QStringList{"refused>only-1"});
    EXPECT_EQ(refused[0].message.value("reason").toString(), "no item lod-2");
    // A later joiner is told of the items whose owners are still here.
    QStringList told;
    for (const Outgoing& o : meeting.join(6, "later", 0x3, 0))
        if (o.message.value("op").toString().startsWith("lod."))
            told << o.message.value("op").toString() + " " + item(Outbox{o}).value("id").toString();
    EXPECT_EQ(told, QStringList({"lod.add lod-1"}));
    EXPECT_EQ(meeting.checkConsistency(), "");
}

// A departed owner's items leave the meeting, stopped or not, whether it
// left, was given up or stayed away past the reconnect window; a place
// held for its return keeps them; another's items stay.
TEST(MeetingMediaItems, ADepartedOwnersItemsLeaveTheMeetingAndAHeldPlaceKeepsThem) {
    struct Case {
        const char* name;
        std::function<Outbox(Meeting&, qint64& now)> depart;
    };
    const Case cases[] = {
        {"leaves", [](Meeting& m, qint64&) { return m.leave(2, false); }},
        {"given up", [](Meeting& m, qint64&) {
             m.drop(2);
             return m.giveUp(2);
         }},
        {"away past the window", [](Meeting& m, qint64& now) {
             m.drop(2);
             now += 3600 * 1000;
             return m.expireAway();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qint64 now = 0;
        Meeting meeting({"demo", "Demo", 10}, [&now] { return now; });
        meeting.join(1, "host", 0x3, 0, Standing::Host);
        meeting.join(2, "p2", 0x3, 0, Standing::Presenter);
        for (const char* name : {"film", "film", "other"}) meeting.handle(2, req("lod.add", {{"name", name}, {"total", 10000}}));
        meeting.handle(1, req("lod.add", {{"name", "film"}, {"total", 10000}}));
        ASSERT_EQ(summary(meeting.handle(2, req("lod.start", {{"id", "lod-2"}, {"time", 0}}))), QStringList{"lod.start>all"});
        QStringList lod;
        for (const Outgoing& o : c.depart(meeting, now)) {
            const QString op = o.message.value("op").toString();
            if (op.startsWith("lod.") || op == "user.leave")
                lod << op + " " + (o.message.contains("item") ? o.message.value("item").toObject().value("id") : o.message.value("id")).toVariant().toString();
        }
        // The one that plays stops before it goes; all go before the owner.
        EXPECT_EQ(lod, QStringList({"lod.remove lod-1", "lod.stop lod-2", "lod.remove lod-2", "lod.remove lod-3", "user.leave 2"}));
        QStringList told;
        for (const Outgoing& o : meeting.join(3, "later", 0x3, 0))
            if (o.message.value("op") == "lod.add") told << o.message.value("item").toObject().value("id").toString();
        EXPECT_EQ(told, QStringList({"lod-4"}));
        EXPECT_EQ(meeting.checkConsistency(), "");
    }
    // Inside the reconnect window the place is held, and its items with it.
    Meeting meeting({"demo", "Demo", 10});
    meeting.join(2, "p2", 0x3, 0, Standing::Presenter);
    meeting.handle(2, req("lod.add", {{"name", "film"}, {"total", 10000}}));
    for (const Outgoing& o : meeting.drop(2)) EXPECT_NE(o.message.value("op"), "lod.remove");
    QStringList told;
    for (const Outgoing& o : meeting.join(3, "later", 0x3, 0))
        if (o.message.value("op") == "lod.add") told << o.message.value("item").toObject().value("id").toString();
    EXPECT_EQ(told, QStringList({"lod-1"}));
}

// A film's passes follow one another on the meeting's clock, as every engine
// is told where it stands (the passes left, that one included); the owner's
// player beginning its next pass never adds passes; a film played out on the
// clock while its owner's place is held ends for everyone then, and not while
// the owner is there to end it.
TEST(MeetingMediaItems, AFilmsPassesFollowTheMeetingsClockAndOneWhoseOwnerIsAwayEndsOnIt) {
    qint64 now = 0;
    Meeting meeting({"demo", "Demo", 10}, [&now] { return now; });
    meeting.join(1, "host", 0x3, 0, Standing::Host);
    meeting.join(2, "owner", 0x3, 0, Standing::Presenter);
    auto item = [](const Outbox& out) {
        for (const Outgoing& o : out)
            if (o.message.contains("item")) return o.message.value("item").toObject();
        return QJsonObject{};
    };
    auto stands = [&](qint64 id) {
        // Where a newcomer (or an engine back in its place) is told it stands.
        const Outbox out = meeting.join(id, QString("p%1").arg(id), 0x3, 0);
        for (const Outgoing& o : out)
            if (o.message.value("op") == "lod.start") {
                const QJsonObject i = o.message.value("item").toObject();
                return QString("%1 of %2").arg(i.value("current").toInteger()).arg(i.value("times").toInteger()).toStdString();
            }
        return std::string("not playing");
    };
    meeting.handle(2, req("lod.add", {{"name", "film"}, {"total", 30000}}));
    meeting.handle(2, req("lod.start", {{"id", "lod-1"}, {"time", 0}, {"times", 3}}));
    now = 20000;
    EXPECT_EQ(stands(10), "20000 of 3");
    now = 35000;
    EXPECT_EQ(stands(11), "5000 of 2");  // the first pass ended on the clock
    // A pause holds the pass and the place in it; the start after it names them.
    Outbox out = meeting.handle(1, req("lod.pause", {{"id", "lod-1"}}));
    EXPECT_EQ(item(out).value("current").toInteger(), 5000);
    EXPECT_EQ(item(out).value("times").toInteger(), 2);
    now = 50000;
    EXPECT_EQ(item(meeting.handle(1, req("lod.start", {{"id", "lod-1"}, {"time", 5000}, {"times", 2}}))).value("times").toInteger(), 2);
    // The owner's player begins its next pass a little before the clock ends this one: one pass fewer, not two.
    now = 74900;
    out = meeting.handle(2, req("lod.skip", {{"id", "lod-1"}, {"time", 0}, {"times", 1}}));
    EXPECT_TRUE(out[0].message.value("pass").toBool());
    EXPECT_EQ(item(out).value("times").toInteger(), 1);
    now = 75000;
    EXPECT_EQ(stands(12), "100 of 1");
    // A move is no new pass; a next pass never adds passes.
    out = meeting.handle(1, req("lod.skip", {{"id", "lod-1"}, {"time", 0}}));
    EXPECT_FALSE(out[0].message.contains("pass"));
    EXPECT_EQ(item(out).value("times").toInteger(), 1);
    EXPECT_EQ(item(meeting.handle(2, req("lod.skip", {{"id", "lod-1"}, {"time", 0}, {"times", 7}}))).value("times").toInteger(), 1);

    // Past its last pass's end on the clock with its owner there: its owner's engine ends it.
    now = 110000;
    EXPECT_EQ(stands(13), "30000 of 1");
    EXPECT_TRUE(meeting.expireAway().empty());
    EXPECT_EQ(meeting.media().mediaPlayer(), 2);
    // Its owner's place held: the film ends for everyone on the clock.
    meeting.drop(2);
    out = meeting.expireAway();
    ASSERT_EQ(summary(out), QStringList{"lod.stop>all"});
    EXPECT_EQ(meeting.media().mediaPlayer(), 0);
    EXPECT_EQ(stands(14), "not playing");
    EXPECT_TRUE(meeting.expireAway().empty());

    // Started again while its owner is held, it plays on the clock until its end first.
    meeting.handle(1, req("lod.start", {{"id", "lod-1"}, {"time", 0}, {"times", 2}}));
    now += 59000;
    EXPECT_TRUE(meeting.expireAway().empty());
    // Back in its place, the owner is told of the film where the clock says it stands.
    EXPECT_EQ(stands(2), "29000 of 1");
    EXPECT_EQ(meeting.checkConsistency(), "");
}

// "phone.status" with its status and reason, so a sequence reads as the caller's client reads it.
QStringList phoneSummary(const Outbox& out) {
    QStringList lines;
    for (const Outgoing& o : out) {
        QString line = o.message.value("op").toString() + ">" + audience(o.to);
        if (o.message.value("op") == "phone.status")
            line += QString(":%1/%2").arg(o.message.value("status").toInt()).arg(o.message.value("reason").toInt());
        if (o.message.value("op") == "user.join")
            line += QString(":%1").arg(o.message.value("user").toObject().value("id").toInteger());
        lines << line;
    }
    return lines;
}

TEST(MeetingTelephone, EachOutcomeGivesTheStatusSequenceTheCallerReads) {
    MeetingSettings settings{"demo", "Demo", 10};
    settings.phoneOutcomes = {{"13800000001", "busy"}, {"13800000002", "no answer"}, {"13800000003", "silent"}};
    Meeting meeting(settings);
    meeting.join(1, "caller", 0x3, 0);
    meeting.join(2, "host", 0x3, 0);
    nk::relay::test::claimHost(meeting, 2);
    struct Case {
        const char* number;
        QStringList expected;
    };
    const Case cases[] = {
        // Connecting (3), then the line joins under its digits.
        {"010-12345678-1234", {"phone.status>only-1:3/0", "user.join>all:10123456781234"}},
        {"13800000001", {"phone.status>only-1:3/0", "phone.status>only-1:4/4"}},
        {"13800000002", {"phone.status>only-1:3/0", "phone.status>only-1:4/3"}},
        {"13800000003", {"phone.status>only-1:3/0"}},
        // One final report: not a number, more digits than a user id holds.
        {"not a number", {"phone.status>only-1:4/0"}},
        {"1; drop", {"phone.status>only-1:4/0"}},
        {"1234567890123456789", {"phone.status>only-1:4/9"}},
        {"+123456789012345678", {"phone.status>only-1:3/0", "user.join>all:123456789012345678"}},
    };
    for (const Case& c : cases) {
        // The host may hold any number of lines; each case starts with none of its own.
        EXPECT_EQ(phoneSummary(meeting.handle(2, req("phone.call", {{"number", c.number}}))).join(' ').toStdString(),
                  QStringList(c.expected).replaceInStrings("only-1", "only-2").join(' ').toStdString())
            << c.number;
    }
    const Participant* line = meeting.find(10123456781234);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->name, "010-12345678-1234");
    EXPECT_EQ(line->userType, 12);
    EXPECT_EQ(line->userData, "2");
    // The same number again is engaged.
    EXPECT_EQ(phoneSummary(meeting.handle(2, req("phone.call", {{"number", "010-12345678-1234"}}))).last(), "phone.status>only-2:4/4");

    EXPECT_EQ(phoneSummary(meeting.handle(2, req("phone.cancel", {{"number", "010-12345678-1234"}}))),
              QStringList({"phone.status>only-2:4/1", "user.leave>all"}));
    EXPECT_EQ(meeting.find(10123456781234), nullptr);

    // The caller hangs up its own line by ejecting it; another's line is the host's to end.
    ASSERT_EQ(phoneSummary(meeting.handle(1, req("phone.call", {{"number", "55501"}}))).last(), "user.join>all:55501");
    meeting.join(3, "other", 0x3, 0);
    EXPECT_EQ(summary(meeting.handle(3, req("user.eject", {{"id", 55501}}))), QStringList{"refused>only-3"});
    EXPECT_EQ(summary(meeting.handle(1, req("user.eject", {{"id", 3}}))), QStringList{"refused>only-1"});
    const QStringList hungUp = summary(meeting.handle(1, req("user.eject", {{"id", 55501}})));
    EXPECT_TRUE(hungUp.contains("user.leave>all")) << hungUp.join(' ').toStdString();
    EXPECT_EQ(meeting.find(55501), nullptr);
    EXPECT_EQ(meeting.checkConsistency(), "");

    // A caller who leaves takes its telephone participants along.
    meeting.handle(1, req("phone.call", {{"number", "12345"}}));
    const QStringList left = summary(meeting.leave(1, false));
    EXPECT_EQ(left.count("user.leave>all"), 2) << left.join(' ').toStdString();
}

TEST(MeetingTelephone, AMeetingWithoutTheServiceRefusesACallAndSaysSoOnJoin) {
    MeetingSettings settings{"demo", "Demo", 10};
    settings.telephoneService = false;
    Meeting meeting(settings);
    const Outbox joined = meeting.join(1, "caller", 0x3, 0);
    EXPECT_FALSE(joined.front().message.value("phoneService").toBool());
    EXPECT_EQ(summary(meeting.handle(1, req("phone.call", {{"number", "12345"}}))), QStringList{"refused>only-1"});
    EXPECT_TRUE(Meeting(MeetingSettings{"demo", "Demo", 10}).join(1, "c", 0, 0).front().message.value("phoneService").toBool());
}

TEST_F(MeetingMediaTest, MutingMyMicrophoneSetsMyStatusBitForEveryone) {
    const Outbox out = meeting.handle(2, req("audio.mute", {{"mute", true}}));
    ASSERT_EQ(summary(out), QStringList{"user.update>all"});
    EXPECT_EQ(meeting.find(2)->status & 0x10, 0x10u);
}

}  // namespace

TEST_F(MeetingMediaTest, ANewcomerIsToldOfOpenDocumentsTheirAnnotationsItemsAndTheShare) {
    nk::relay::test::claimHost(meeting, 1);
    meeting.handle(1, req("presenter.grant", {{"id", 2}}));
    meeting.handle(1, req("doc.open", {{"doc", QJsonObject{{"id", 5}, {"name", "a.pdf"}}}}));
    meeting.handle(1, req("doc.open", {{"doc", QJsonObject{{"id", 6}, {"name", "b.pdf"}}}}));
    meeting.handle(1, req("anno.add", {{"doc", 5}, {"page", 1}, {"anno", QJsonObject{{"id", 11}}}}));
    meeting.handle(2, req("anno.add", {{"doc", 5}, {"page", 1}, {"anno", QJsonObject{{"id", 12}}}}));
    meeting.handle(1, req("anno.remove", {{"doc", 5}, {"page", 1}, {"id", 11}}));
    meeting.handle(1, req("doc.close", {{"doc", 6}}));
    meeting.handle(1, req("lod.add", {{"name", "intro"}}));
    meeting.handle(2, req("as.begin"));

    // Each document, annotation and item comes in its own message, as first announced.
    const Outbox out = meeting.join(4, "late", 0x3, 0);
    ASSERT_EQ(summary(out), QStringList({"joined>only-4", "user.join>all-but-4", "doc.open>only-4", "anno.add>only-4", "lod.add>only-4"}));
    const QJsonObject media = out[0].message.value("media").toObject();
    EXPECT_EQ(media.value("sharer").toInteger(), 2);
    EXPECT_EQ(out[2].message.value("doc").toObject().value("name").toString(), "a.pdf");
    EXPECT_EQ(out[2].message.value("from").toInteger(), 1);
    EXPECT_EQ(out[3].message.value("doc").toInteger(), 5);
    EXPECT_EQ(out[3].message.value("page").toInteger(), 1);
    EXPECT_EQ(out[3].message.value("anno").toObject().value("id").toInteger(), 12);
    EXPECT_EQ(out[3].message.value("from").toInteger(), 2);
    EXPECT_EQ(out[4].message.value("item").toObject().value("name").toString(), "intro");
}

TEST_F(MeetingMediaTest, TheDefaultCapsHoldSixteenDocumentsOfTheLargestImagePage) {
    // A 4 MiB image page in base64, with its configuration text.
    const QString page((4 * 1024 * 1024 + 2) / 3 * 4, u'A');
    for (int id = 1; id <= 16; ++id) {
        const QJsonObject doc{{"id", id}, {"name", "p.png"},
                              {"pages", QJsonArray{QJsonObject{{"id", 1}, {"data", page}, {"aniCfg", ""}}}}};
        ASSERT_EQ(summary(meeting.handle(1, req("doc.open", {{"doc", doc}}))), QStringList{"doc.open>all"}) << id;
    }
    // A newcomer receives every page as it was sent.
    const Outbox out = meeting.join(4, "late", 0x3, 0);
    int documents = 0;
    for (const Outgoing& o : out) {
        if (o.message.value("op") != "doc.open") continue;
        ++documents;
        const QJsonObject first = o.message.value("doc").toObject().value("pages").toArray().at(0).toObject();
        EXPECT_EQ(first.value("data").toString().size(), page.size());
        EXPECT_TRUE(first.contains("aniCfg"));
    }
    EXPECT_EQ(documents, 16);
}

// A newcomer finds each document at the page it was last turned to, the
// one turned last current (its turn comes last); a refused turn, a closed
// document and one opened again under its id leave no turn behind.
TEST_F(MeetingMediaTest, ANewcomerFindsEachDocumentAtItsLastTurnedPage) {
    nk::relay::test::claimHost(meeting, 1);
    meeting.join(4, "attendee", 0x3, 0);
    for (const int id : {5, 6, 7}) meeting.handle(1, req("doc.open", {{"doc", QJsonObject{{"id", id}, {"name", QString("%1.pdf").arg(id)}}}}));
    const auto turns = [&] {
        QStringList out;
        for (const Outgoing& o : meeting.media().snapshotMessages(9))
            if (o.message.value("op") == "doc.page")
                out << QString("%1:%2:%3").arg(o.message.value("doc").toInteger()).arg(o.message.value("page").toInteger()).arg(o.message.value("step").toInteger());
        return out;
    };
    EXPECT_TRUE(turns().isEmpty()) << "no document was turned";
    meeting.handle(1, req("doc.page", {{"doc", 6}, {"page", 1}, {"step", 0}}));
    meeting.handle(1, req("doc.page", {{"doc", 5}, {"page", 3}, {"step", 0}}));
    meeting.handle(1, req("doc.page", {{"doc", 6}, {"page", 2}, {"step", 1}}));
    ASSERT_EQ(summary(meeting.handle(4, req("doc.page", {{"doc", 5}, {"page", 0}, {"step", 0}}))), QStringList{"refused>only-4"});
    EXPECT_EQ(turns(), QStringList({"5:3:0", "6:2:1"}));
    // The turns follow the documents' messages, and name who turned.
    const Outbox all = meeting.media().snapshotMessages(9);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back().message.value("op"), "doc.page");
    EXPECT_EQ(all.back().message.value("from").toInteger(), 1);

    meeting.handle(1, req("doc.close", {{"doc", 6}}));
    meeting.handle(1, req("doc.open", {{"doc", QJsonObject{{"id", 5}, {"name", "5.pdf"}}}}));
    EXPECT_TRUE(turns().isEmpty()) << turns().join(' ').toStdString();
}

TEST_F(MeetingMediaTest, ClearingAPageIsRefusedWithoutTheHostRoleAndKeepsItsAnnotations) {
    nk::relay::test::claimHost(meeting, 1);
    meeting.join(4, "presenter", 0x3, 0);
    meeting.handle(1, req("presenter.grant", {{"id", 4}}));
    ASSERT_TRUE(meeting.find(1)->isHost());
    ASSERT_FALSE(meeting.find(4)->isHost());
    meeting.handle(1, req("doc.open", {{"doc", QJsonObject{{"id", 5}, {"name", "a.pdf"}}}}));
    meeting.handle(4, req("anno.add", {{"doc", 5}, {"page", 0}, {"anno", QJsonObject{{"id", 41}}}}));

    const Outbox refused = meeting.handle(4, req("anno.clear", {{"doc", 5}, {"page", 0}}));
    ASSERT_EQ(summary(refused), QStringList{"refused>only-4"});
    EXPECT_EQ(refused[0].message.value("request").toString(), "anno.clear");
    EXPECT_EQ(summary(meeting.media().snapshotMessages(9)), QStringList({"doc.open>only-9", "anno.add>only-9"}));

    // Removing one annotation needs no role here; clearing the page does.
    EXPECT_EQ(summary(meeting.handle(4, req("anno.remove", {{"doc", 5}, {"page", 0}, {"id", 41}}))),
              QStringList{"anno.remove>all"});
    meeting.handle(4, req("anno.add", {{"doc", 5}, {"page", 0}, {"anno", QJsonObject{{"id", 42}}}}));
    EXPECT_EQ(summary(meeting.handle(1, req("anno.clear", {{"doc", 5}, {"page", 0}}))), QStringList{"anno.clear>all"});
    EXPECT_EQ(summary(meeting.media().snapshotMessages(9)), QStringList{"doc.open>only-9"});
}

// A stroke drawn in steps is one annotation: each step is passed on as it
// came, and a newcomer gets the stroke with every step's points.
TEST_F(MeetingMediaTest, AStrokesStepsExtendItForNewcomersAndOnlyItsAuthorMayExtendIt) {
    nk::relay::test::claimHost(meeting, 1);
    meeting.handle(1, req("presenter.grant", {{"id", 2}}));
    meeting.handle(1, req("doc.open", {{"doc", QJsonObject{{"id", 5}, {"name", "a.pdf"}}}}));
    auto step = [](int step, QJsonArray points, qint64 id = 21) {
        return req("anno.add", {{"doc", 5}, {"page", 1},
                                {"anno", QJsonObject{{"id", id}, {"type", 16}, {"step", step}, {"points", points}}}});
    };
    ASSERT_EQ(summary(meeting.handle(2, step(1, {QJsonArray{1, 1}}))), QStringList{"anno.add>all"});
    const Outbox more = meeting.handle(2, step(2, {QJsonArray{2, 2}, QJsonArray{3, 3}}));
    ASSERT_EQ(summary(more), QStringList{"anno.add>all"});
    EXPECT_EQ(more[0].message.value("anno").toObject().value("points").toArray().size(), 2) << "passed on as it came";
    ASSERT_EQ(summary(meeting.handle(2, step(3, {QJsonArray{4, 4}}))), QStringList{"anno.add>all"});

    // Refused: a step of another's stroke, a step with no stroke, an attendee's drawing,
    // a presenter's removal of the host's annotation.
    EXPECT_EQ(summary(meeting.handle(1, step(2, {QJsonArray{9, 9}}))), QStringList{"refused>only-1"});
    EXPECT_EQ(summary(meeting.handle(2, step(2, {QJsonArray{9, 9}}, 22))), QStringList{"refused>only-2"});
    EXPECT_EQ(summary(meeting.handle(3, step(1, {QJsonArray{9, 9}}, 23))), QStringList{"refused>only-3"});
    meeting.handle(1, step(0, {QJsonArray{5, 5}}, 24));
    EXPECT_EQ(summary(meeting.handle(2, req("anno.remove", {{"doc", 5}, {"page", 1}, {"id", 24}}))), QStringList{"refused>only-2"});

    const Outbox late = meeting.join(4, "late", 0x3, 0);
    QList<QJsonObject> annos;
    for (const Outgoing& o : late)
        if (o.message.value("op") == "anno.add") annos << o.message.value("anno").toObject();
    ASSERT_EQ(annos.size(), 2);
    EXPECT_EQ(annos[0].value("id").toInteger(), 21);
    EXPECT_EQ(annos[0].value("step").toInt(), 0) << "a whole stroke";
    EXPECT_EQ(annos[0].value("points").toArray(), (QJsonArray{QJsonArray{1, 1}, QJsonArray{2, 2}, QJsonArray{3, 3}, QJsonArray{4, 4}}));
    // The host removes anyone's.
    EXPECT_EQ(summary(meeting.handle(1, req("anno.remove", {{"doc", 5}, {"page", 1}, {"id", 21}}))), QStringList{"anno.remove>all"});
}
