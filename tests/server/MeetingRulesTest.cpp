// The meeting service's rules: every request against every kind of actor,
// checked against the permission table, and the limits of a meeting.

#include "Meeting.h"
#include "MeetingRules.h"
#include "MeetingTestSupport.h"
#include "engine/protocol/BoardLimits.h"
#include "engine/protocol/ChatLimits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <map>

using namespace nk::relay;
using namespace nk::relay::test;

namespace {

constexpr qint64 kHost = 1;
constexpr qint64 kPresenter = 2;
constexpr qint64 kAnn = 3;
constexpr qint64 kBob = 4;

// A meeting of a host, a presenter and two attendees.
struct Room {
    explicit Room(MeetingSettings settings = {"demo", "Demo", 10}) : meeting(std::move(settings)) {
        for (auto [id, name] : {std::pair{kHost, "host"}, {kPresenter, "pres"}, {kAnn, "ann"}, {kBob, "bob"}})
            meeting.join(id, name, 0x3, 0);
        claimHost(meeting, kHost);
        meeting.handle(kHost, req("presenter.grant", {{"id", kPresenter}}));
    }
    Meeting meeting;
};

// Who makes the request, and on whom ("id") it acts.
enum class Actor { Host, Presenter, Self, Other, Ejected, ChatForbidden };
struct ActorCase {
    Actor actor;
    char letter;
    qint64 writer;
    qint64 target;
};
const ActorCase kActors[] = {
    {Actor::Host, 'H', kHost, kBob},      {Actor::Presenter, 'P', kPresenter, kBob}, {Actor::Self, 'S', kAnn, kAnn},
    {Actor::Other, 'O', kAnn, kBob},      {Actor::Ejected, 'E', kAnn, kAnn},         {Actor::ChatForbidden, 'C', kAnn, kAnn},
};

// The requests that act on the participant their "id" names.
const QSet<QString> kTargeted{"user.audio", "user.video", "video.active", "user.top", "user.eject", "user.rename",
                              "host.grant", "presenter.grant", "chat.enable", "video.display"};

struct RuleCase {
    const char* op;
    QJsonObject fields;  // a targeted request gets the actor's target as "id" unless given
    const char* allowed; // the actors' letters that may make the request
    std::vector<std::pair<qint64, QJsonObject>> before = {};  // requests made first, by whom
};

const QJsonObject kDoc{{"id", 5}, {"name", "a.pdf"}};

std::vector<RuleCase> ruleCases() {
    const auto bobOpens = std::vector<std::pair<qint64, QJsonObject>>{{kBob, req("doc.open", {{"doc", kDoc}})}};
    const auto annOpens = std::vector<std::pair<qint64, QJsonObject>>{{kAnn, req("doc.open", {{"doc", kDoc}})}};
    const auto hostOpens = std::vector<std::pair<qint64, QJsonObject>>{{kHost, req("doc.open", {{"doc", kDoc}})}};
    const auto hostDraws = std::vector<std::pair<qint64, QJsonObject>>{
        {kBob, req("doc.open", {{"doc", kDoc}})},
        {kHost, req("anno.add", {{"doc", 5}, {"page", 1}, {"anno", QJsonObject{{"id", 7}}}})}};
    // A media item is controlled by its owner (who added it) or a host.
    using Requests = std::vector<std::pair<qint64, QJsonObject>>;
    const auto presenterItem = Requests{{kPresenter, req("lod.add", {{"name", "intro"}})}};
    const auto hostItem = Requests{{kHost, req("lod.add", {{"name", "intro"}})}};
    const auto presenterPlays = Requests{presenterItem[0], {kPresenter, req("lod.start", {{"id", "lod-1"}, {"time", 0}})}};
    const auto hostPlays = Requests{hostItem[0], {kHost, req("lod.start", {{"id", "lod-1"}, {"time", 0}})}};
    const auto muteAll = Requests{{kHost, req("data.set", {{"key", "mute.all"}, {"value", 1}})}};
    // A question's and a survey's id names its owner (bob is 4, ann 3).
    const auto bobAsks = Requests{{kBob, req("qa.add", {{"id", "q4-1"}, {"content", "?"}})}};
    const auto annAsks = Requests{{kAnn, req("qa.add", {{"id", "q3-1"}, {"content", "?"}})}};
    const auto bobSurveys = Requests{{kBob, req("vote.add", {{"group", QJsonObject{{"id", "v4-s"}, {"theme", "t"}}}})}};
    const auto annSurveys = Requests{{kAnn, req("vote.add", {{"group", QJsonObject{{"id", "v3-s"}, {"theme", "t"}}}})}};
    return {
        {"data.set", {{"key", "x"}, {"value", 1}}, "HPSOC"},
        {"data.set", {{"key", "room.lock"}, {"value", 1}}, "H"},
        {"lock.set", {{"locked", true}}, "H"},
        {"publish.set", {{"state", 1}}, "HPSOC"},
        {"record.set", {{"state", 1}}, "H"},
        {"user.audio", {{"open", true}}, "HSC"},
        {"user.audio", {{"open", true}}, "H", muteAll},
        {"user.audio", {{"open", false}}, "HSC", muteAll},
        {"user.video", {{"open", true}}, "HSC"},
        {"video.active", {{"active", true}}, "HSC"},
        {"video.sync", {{"sync", true}}, "HPSOC"},
        {"user.top", {{"top", true}}, "H"},
        {"user.eject", {}, "H"},
        {"user.rename", {{"name", "x"}, {"data", ""}}, "HSC"},
        {"hand.up", {{"extra", ""}}, "HPSOC"},
        {"hand.down", {{"all", false}}, "HPSOC"},
        {"hand.down", {{"all", true}}, "H"},
        {"rollcall.start", {{"count", 10}}, "HPSOC"},
        {"rollcall.ack", {}, "HPSOC", {{kBob, req("rollcall.start", {{"count", 10}})}}},
        {"token.get", {{"token", 1}}, "HPSOC"},
        {"token.release", {}, "HPSOC"},
        {"host.grant", {}, "H"},  // on oneself only with host standing (MeetingTest)
        {"presenter.grant", {}, "H"},
        {"chat.public", {{"text", "hi"}}, "HPSO"},
        {"chat.public", {{"text", "hi"}}, "H", {{kHost, req("data.set", {{"key", "room.enable.public.chat"}, {"value", 0}})}}},
        {"chat.panelist", {{"text", "hi"}}, "HPSO"},
        {"chat.private", {{"to", kBob}, {"text", "hi"}}, "HPSO"},
        {"chat.private", {{"to", kBob}, {"text", "hi"}}, "H", {{kHost, req("data.set", {{"key", "room.enable.private.chat"}, {"value", 0}})}}},
        {"chat.enable", {{"enable", true}}, "H"},
        {"lottery.begin", {}, "HPSOC"},
        {"lottery.end", {{"text", "1"}}, "HPSOC", {{kHost, req("lottery.begin")}}},
        {"lottery.cancel", {}, "HPSOC", {{kHost, req("lottery.begin")}}},
        {"notice.send", {{"text", "n"}}, "HPSOC"},
        {"web.layout", {{"layout", 1}}, "HPSOC"},
        {"web.pushQuantity", {{"on", true}}, "HPSOC"},
        {"web.pushList", {{"on", true}}, "HPSOC"},
        {"phone.call", {{"number", "12345"}}, "HPSOC"},
        {"phone.cancel", {{"number", "12345"}}, "HPSOC"},
        {"audio.mute", {{"mute", true}}, "HPSOC"},
        {"video.display", {{"on", true}}, "HPSOC"},
        {"as.begin", {}, "P"},
        {"as.end", {}, "P", {{kPresenter, req("as.begin")}}},
        {"doc.open", {{"doc", kDoc}}, "HPSOC"},
        {"doc.open", {{"doc", kDoc}}, "HP", bobOpens},  // replacing another's document
        {"doc.open", {{"doc", kDoc}}, "HPSOC", annOpens},
        // A page turn for everyone is the presenter's and the host's, on one's own document too.
        {"doc.page", {{"doc", 5}, {"page", 2}}, "HP", bobOpens},
        {"doc.page", {{"doc", 5}, {"page", 2}, {"step", 1}}, "HP", annOpens},
        {"doc.save", {{"doc", 5}}, "HP", bobOpens},
        {"doc.save", {{"doc", 5}}, "HPSOC", annOpens},
        {"doc.close", {{"doc", 5}}, "HP", bobOpens},
        {"doc.close", {{"doc", 5}}, "HPSOC", annOpens},
        {"anno.add", {{"doc", 5}, {"page", 1}, {"anno", QJsonObject{{"id", 7}}}}, "HP", bobOpens},
        // Restatements after a restart need the host or the presenter role
        // in the meeting before; nobody here was anywhere before, and the
        // roles held now do not count.
        {"anno.add", {{"doc", 5}, {"page", 1}, {"anno", QJsonObject{{"id", 7}}}, {"author", 1}}, "", hostOpens},
        {"doc.page", {{"doc", 5}, {"page", 2}, {"restated", true}}, "", hostOpens},
        {"anno.remove", {{"doc", 5}, {"page", 1}, {"id", 7}}, "HPSOC", bobOpens},
        {"anno.remove", {{"doc", 5}, {"page", 1}, {"id", 7}}, "H", hostDraws},  // another's annotation
        {"anno.clear", {{"doc", 5}, {"page", 1}}, "H", bobOpens},
        {"lod.add", {{"name", "x"}}, "HP"},
        {"lod.remove", {{"id", "lod-1"}}, "HP", presenterItem},
        {"lod.remove", {{"id", "lod-1"}}, "H", hostItem},
        {"lod.start", {{"id", "lod-1"}, {"time", 0}}, "HP", presenterItem},
        {"lod.start", {{"id", "lod-1"}, {"time", 0}}, "H", hostItem},
        {"lod.start", {{"id", "lod-1"}, {"time", 0}}, "", {presenterItem[0], {kPresenter, req("lod.fail", {{"id", "lod-1"}})}}},
        {"lod.skip", {{"id", "lod-1"}, {"time", 10}}, "HP", presenterPlays},
        {"lod.skip", {{"id", "lod-1"}, {"time", 10}}, "H", hostPlays},
        {"lod.pause", {{"id", "lod-1"}}, "HP", presenterPlays},
        {"lod.pause", {{"id", "lod-1"}}, "H", hostPlays},
        {"lod.stop", {{"id", "lod-1"}}, "HP", presenterPlays},
        {"lod.stop", {{"id", "lod-1"}}, "H", hostPlays},
        {"lod.fail", {{"id", "lod-1"}}, "HP", presenterItem},
        {"lod.fail", {{"id", "lod-1"}}, "H", hostItem},
        // "{me}" is the writer's id: an add under another's id is refused.
        {"qa.add", {{"id", "q{me}-1"}, {"content", "?"}}, "HPSOC"},
        {"qa.add", {{"id", "q4-1"}, {"content", "?"}}, ""},
        {"qa.answer", {{"id", "q4-1"}, {"answer", "!"}}, "HPSOC", bobAsks},
        {"qa.answer", {{"id", "q4-1"}, {"answer", "!"}}, ""},  // no such question
        // A question's state and a survey's publishing, results, close and
        // deletion are its owner's or the host's.
        {"qa.state", {{"id", "q4-1"}, {"state", 2}}, "H", bobAsks},
        {"qa.state", {{"id", "q3-1"}, {"state", 2}}, "HSOC", annAsks},
        {"qa.state", {{"id", "q4-1"}, {"state", 2}}, ""},  // no such question
        {"qa.board", {{"dispatch", true}, {"publish", true}, {"enabled", true}}, "HPSOC"},
        {"vote.add", {{"group", QJsonObject{{"id", "v{me}-s"}, {"theme", "t"}}}}, "HPSOC"},
        {"vote.add", {{"group", QJsonObject{{"id", "v4-s"}, {"theme", "t"}}}}, ""},
        {"vote.del", {{"id", "v4-s"}}, "H", bobSurveys},
        {"vote.del", {{"id", "v3-s"}}, "HSOC", annSurveys},
        {"vote.publish", {{"id", "v4-s"}}, "H", bobSurveys},
        {"vote.publish", {{"id", "v3-s"}}, "HSOC", annSurveys},
        {"vote.result", {{"id", "v4-s"}}, "H", bobSurveys},
        {"vote.result", {{"id", "v3-s"}}, "HSOC", annSurveys},
        {"vote.submit", {{"id", "v4-s"}}, "HPSOC", bobSurveys},
        {"vote.submit", {{"id", "v4-s"}}, ""},  // no such survey
        {"vote.deadline", {{"id", "v4-s"}}, "H", bobSurveys},
        {"vote.deadline", {{"id", "v3-s"}}, "HSOC", annSurveys},
        {"vote.url", {{"url", "https://example.org/"}}, "HPSOC"},
        {"card.publish", {{"type", 1}, {"items", QJsonArray{QJsonArray{1, "A"}}}, {"timeout", 30}}, "HPSOC"},
        {"card.result", {{"items", QJsonArray{1}}}, "HPSOC"},
        {"card.submit", {{"items", QJsonArray{1}}}, "HPSOC"},
        {"card.end", {}, "HPSOC"},
    };
}

// The request of `c` as `writer` makes it: "{me}" in it is the writer's id.
QJsonObject requestOf(const RuleCase& c, qint64 writer) {
    const QByteArray written = QJsonDocument(req(c.op, c.fields)).toJson(QJsonDocument::Compact);
    return QJsonDocument::fromJson(QByteArray(written).replace("{me}", QByteArray::number(writer))).object();
}

// The participants' records, the media state and the board's counts, to see that a refusal changes nothing.
QString state(const Meeting& meeting) {
    QStringList parts;
    meeting.forEachParticipant([&](qint64 id) { parts << QString::fromUtf8(QJsonDocument(meeting.find(id)->toJson()).toJson()); });
    parts << QString::number(meeting.media().documentCount()) << QString::number(meeting.media().snapshotBytes())
          << QString::number(meeting.media().sharer()) << QString::number(meeting.size())
          << QString::number(meeting.media().board().questions()) << QString::number(meeting.media().board().answers())
          << QString::number(meeting.media().board().surveys());
    return parts.join('|');
}

}  // namespace

TEST(MeetingRules, EveryRequestAgainstEveryActorIsAllowedOrRefusedAsTheRulesSay) {
    for (const RuleCase& c : ruleCases()) {
        for (const ActorCase& a : kActors) {
            Room room;
            Meeting& m = room.meeting;
            for (const auto& [who, request] : c.before) {
                const Outbox done = m.handle(who, request);
                ASSERT_TRUE(done.empty() || done[0].message.value("op") != "refused") << c.op << " " << (done.empty() ? "" : done[0].message.value("reason").toString().toStdString());
            }
            if (a.actor == Actor::Ejected) m.handle(kHost, req("user.eject", {{"id", kAnn}}));
            if (a.actor == Actor::ChatForbidden) m.handle(kHost, req("chat.enable", {{"id", kAnn}, {"enable", false}}));
            QJsonObject request = requestOf(c, a.writer);
            if (kTargeted.contains(c.op) && !request.contains("id")) request.insert("id", a.target);
            const QString before = state(m);
            const Outbox out = m.handle(a.writer, request);
            const bool allowed = std::strchr(c.allowed, a.letter) != nullptr;
            const std::string where = std::string(c.op) + " by " + a.letter + " " + QString::fromUtf8(QJsonDocument(c.fields).toJson(QJsonDocument::Compact)).toStdString();
            if (allowed) {
                EXPECT_FALSE(!out.empty() && out[0].message.value("op") == "refused")
                    << where << ": " << out[0].message.value("reason").toString().toStdString();
            } else {
                EXPECT_TRUE(refusedOnlyTo(out, a.writer)) << where << ": " << summary(out).join(' ').toStdString();
                EXPECT_EQ(state(m), before) << where;
            }
            EXPECT_EQ(m.checkConsistency(), "") << where;
        }
    }
}

TEST(MeetingRules, EveryRowOfThePermissionTableHasItsCasesAndEveryHandlerItsRow) {
    QSet<QString> tested;
    for (const RuleCase& c : ruleCases()) tested << QString::fromLatin1(c.op);
    for (const OperationRule& rule : MeetingRules::table()) {
        const QString op = QString::fromLatin1(rule.op);
        const bool covered = op.endsWith('.') ? std::any_of(tested.cbegin(), tested.cend(), [&](const QString& t) { return t.startsWith(op); })
                                              : tested.contains(op);
        EXPECT_TRUE(covered) << rule.op;
    }
    for (QString op : Meeting::operations()) {
        if (op.endsWith('.')) op += "add";
        EXPECT_NE(MeetingRules::find(op), nullptr) << op.toStdString();
    }
    EXPECT_EQ(MeetingRules::find("nothing.known"), nullptr);
    EXPECT_EQ(MeetingRules::find("qa."), nullptr);
}

// A restatement after a restart is judged by a row of its own, which names
// the role needed in the meeting before; the same operation without the
// restating field keeps its own row.
TEST(MeetingRules, TheRestatingFormsHaveRowsOfTheirOwnThatNameTheRoleBefore) {
    const struct {
        const char* op;
        const char* form;
        Who live;
    } forms[] = {{"anno.add", "author", Who::HostOrPresenter}, {"doc.page", "restated", Who::HostOrPresenter}};
    for (const auto& f : forms) {
        SCOPED_TRACE(f.op);
        const OperationRule* restating = MeetingRules::find(req(f.op, {{f.form, 1}}));
        ASSERT_NE(restating, nullptr);
        EXPECT_EQ(QString::fromLatin1(restating->op), f.op);
        ASSERT_NE(restating->form, nullptr);
        EXPECT_EQ(QString::fromLatin1(restating->form), f.form);
        EXPECT_EQ(restating->who, Who::FormerHostOrPresenter);
        const OperationRule* live = MeetingRules::find(req(f.op));
        ASSERT_NE(live, nullptr);
        EXPECT_EQ(live, MeetingRules::find(QString::fromLatin1(f.op)));
        EXPECT_EQ(live->form, nullptr);
        EXPECT_EQ(live->who, f.live);
        EXPECT_EQ(restating->maxBytes, live->maxBytes);
    }
    // No other request has a restating form.
    int forms_ = 0;
    for (const OperationRule& rule : MeetingRules::table()) forms_ += rule.form ? 1 : 0;
    EXPECT_EQ(forms_, 2);
}

// The host disabled ann's chat: neither public nor private chat gets through,
// and she cannot lift the ban herself.
TEST(MeetingRules, AParticipantWhoseChatIsDisabledCannotChatNorLiftTheBan) {
    Room room;
    Meeting& m = room.meeting;
    m.handle(kHost, req("chat.enable", {{"id", kAnn}, {"enable", false}}));
    EXPECT_TRUE(refusedOnlyTo(m.handle(kAnn, req("chat.public", {{"text", "hi"}})), kAnn));
    EXPECT_TRUE(refusedOnlyTo(m.handle(kAnn, req("chat.private", {{"to", kBob}, {"text", "hi"}})), kAnn));
    EXPECT_TRUE(refusedOnlyTo(m.handle(kAnn, req("chat.panelist", {{"text", "hi"}})), kAnn));
    EXPECT_TRUE(refusedOnlyTo(m.handle(kAnn, req("chat.enable", {{"id", kAnn}, {"enable", true}})), kAnn));
    EXPECT_TRUE(m.find(kAnn)->status & kStatusChatForbidden);
    // The room's switch stops everyone but the host.
    m.handle(kHost, req("chat.enable", {{"id", kAnn}, {"enable", true}}));
    m.handle(kHost, req("data.set", {{"key", "room.enable.public.chat"}, {"value", 0}}));
    EXPECT_TRUE(refusedOnlyTo(m.handle(kAnn, req("chat.public", {{"text", "hi"}})), kAnn));
    EXPECT_EQ(summary(m.handle(kHost, req("chat.public", {{"text", "hi"}}))), QStringList{"chat>all-but-1"});
    EXPECT_EQ(summary(m.handle(kAnn, req("chat.private", {{"to", kBob}, {"text", "hi"}}))), QStringList{"chat>only-4"});
}

// The ejected participant's connection closes after its leave; with blockIP
// its name stays out for the rest of the meeting.
TEST(MeetingRules, AnEjectedParticipantIsClosedAndWithBlockIpItsNameStaysOut) {
    Room room;
    Meeting& m = room.meeting;
    const Outbox out = m.handle(kHost, req("user.eject", {{"id", kAnn}, {"blockIP", true}}));
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(summary(out).first(), "left>only-3");
    EXPECT_TRUE(out[0].closeAfter);
    for (size_t i = 1; i < out.size(); ++i) EXPECT_FALSE(out[i].closeAfter);
    EXPECT_TRUE(m.isBlocked("ann"));
    EXPECT_EQ(m.join(kAnn, "ann", 0x3, 0)[0].message.value("result").toInt(), 1);
    EXPECT_EQ(m.join(9, "ann", 0x3, 0)[0].message.value("result").toInt(), 1) << "another connection, the same name";
    EXPECT_FALSE(m.contains(9));

    // Without blockIP the name may come back.
    m.handle(kHost, req("user.eject", {{"id", kBob}}));
    EXPECT_FALSE(m.isBlocked("bob"));
    EXPECT_EQ(m.join(kBob, "bob", 0x3, 0)[0].message.value("result").toInt(), 0);

    // The block ends with the meeting.
    for (qint64 id : {kHost, kPresenter, kBob}) m.leave(id, false);
    EXPECT_FALSE(m.isBlocked("ann"));
}

// One telephone line of one's own without the host role, and every line counts
// against the participant cap.
TEST(MeetingRules, TelephoneLinesNeedTheHostBeyondOneAndCountAgainstTheCap) {
    Room room({"demo", "Demo", 6});
    Meeting& m = room.meeting;
    EXPECT_EQ(summary(m.handle(kAnn, req("phone.call", {{"number", "12345"}}))).last(), "user.join>all");
    EXPECT_TRUE(refusedOnlyTo(m.handle(kAnn, req("phone.call", {{"number", "12346"}})), kAnn));
    EXPECT_EQ(summary(m.handle(kHost, req("phone.call", {{"number", "22222"}}))).last(), "user.join>all");
    EXPECT_EQ(m.size(), 6);
    EXPECT_TRUE(refusedOnlyTo(m.handle(kHost, req("phone.call", {{"number", "22223"}})), kHost)) << "the meeting is full";
    EXPECT_EQ(m.join(20, "late", 0x3, 0)[0].message.value("result").toInt(), 4);
    // A line that ends frees both the caller's line and the seat.
    m.handle(kAnn, req("phone.cancel", {{"number", "12345"}}));
    EXPECT_EQ(summary(m.handle(kAnn, req("phone.call", {{"number", "12346"}}))).last(), "user.join>all");
    EXPECT_EQ(m.size(), 6);
}

// A meeting's documents, annotations per page, media items and what a newcomer
// is sent of them are bounded by its settings.
TEST(MeetingRules, DocumentsAnnotationsItemsAndSnapshotBytesHaveTheirCaps) {
    MeetingSettings settings{"demo", "Demo", 10};
    settings.maxDocuments = 2;
    settings.maxAnnotationsPerPage = 2;
    settings.maxMediaItems = 1;
    settings.maxSnapshotBytes = 400;
    Room room(settings);
    Meeting& m = room.meeting;
    auto doc = [](qint64 id, const QString& name) { return req("doc.open", {{"doc", QJsonObject{{"id", id}, {"name", name}}}}); };
    auto anno = [](qint64 page, qint64 id) { return req("anno.add", {{"doc", 1}, {"page", page}, {"anno", QJsonObject{{"id", id}}}}); };

    EXPECT_EQ(summary(m.handle(kAnn, doc(1, "a"))), QStringList{"doc.open>all"});
    EXPECT_EQ(summary(m.handle(kAnn, doc(2, "b"))), QStringList{"doc.open>all"});
    const Outbox third = m.handle(kAnn, doc(3, "c"));
    ASSERT_TRUE(refusedOnlyTo(third, kAnn));
    EXPECT_EQ(third[0].message.value("doc").toInteger(), 3) << "the refusal names the document";
    EXPECT_EQ(summary(m.handle(kAnn, doc(2, "b2"))), QStringList{"doc.open>all"}) << "replacing is not a new document";

    EXPECT_EQ(summary(m.handle(kPresenter, anno(1, 1))), QStringList{"anno.add>all"});
    EXPECT_EQ(summary(m.handle(kPresenter, anno(1, 2))), QStringList{"anno.add>all"});
    const Outbox full = m.handle(kPresenter, anno(1, 3));
    ASSERT_TRUE(refusedOnlyTo(full, kPresenter));
    EXPECT_EQ(full[0].message.value("id").toInteger(), 3) << "the refusal names the annotation";
    EXPECT_EQ(summary(m.handle(kPresenter, anno(1, 2))), QStringList{"anno.add>all"}) << "replacing is not a new annotation";
    EXPECT_EQ(summary(m.handle(kPresenter, anno(2, 3))), QStringList{"anno.add>all"}) << "another page";

    // The snapshot: a document too large for what is left is refused whole.
    EXPECT_TRUE(refusedOnlyTo(m.handle(kAnn, doc(2, QString(400, 'x'))), kAnn));
    EXPECT_EQ(m.media().documentCount(), 2);
    EXPECT_LE(m.media().snapshotBytes(), 400);

    EXPECT_EQ(summary(m.handle(kPresenter, req("lod.add", {{"name", "a"}}))), QStringList{"lod.add>all"});
    EXPECT_TRUE(refusedOnlyTo(m.handle(kPresenter, req("lod.add", {{"name", "b"}})), kPresenter));

    // Closing frees the room it took.
    m.handle(kAnn, req("doc.close", {{"doc", 1}}));
    m.handle(kAnn, req("doc.close", {{"doc", 2}}));
    EXPECT_EQ(m.media().snapshotBytes(), 0);
    EXPECT_EQ(m.checkConsistency(), "");
}

// Watching a video needs a source in the meeting, so no made-up id takes room.
TEST(MeetingRules, AVideoOfSomeoneAbsentCannotBeDisplayed) {
    Room room;
    Meeting& m = room.meeting;
    EXPECT_TRUE(refusedOnlyTo(m.handle(kAnn, req("video.display", {{"id", 99}, {"on", true}})), kAnn));
    EXPECT_TRUE(m.media().videoViewers(99).isEmpty());
    EXPECT_TRUE(m.handle(kAnn, req("video.display", {{"id", kBob}, {"on", true}})).empty());
    EXPECT_EQ(m.media().videoViewers(kBob), QList<qint64>{kAnn});
}

// Only the opener, the presenter or the host closes or replaces a document.
TEST(MeetingRules, AnotherOnesDocumentIsNeitherClosedNorReplacedByAnAttendee) {
    Room room;
    Meeting& m = room.meeting;
    m.handle(kBob, req("doc.open", {{"doc", kDoc}}));
    const Outbox closed = m.handle(kAnn, req("doc.close", {{"doc", 5}}));
    ASSERT_TRUE(refusedOnlyTo(closed, kAnn));
    EXPECT_EQ(closed[0].message.value("doc").toInteger(), 5);
    EXPECT_TRUE(refusedOnlyTo(m.handle(kAnn, req("doc.open", {{"doc", QJsonObject{{"id", 5}, {"name", "mine"}}}})), kAnn));
    const Outbox late = m.join(9, "late", 0x3, 0);
    ASSERT_EQ(summary(late).count("doc.open>only-9"), 1);
    EXPECT_EQ(late[2].message.value("doc").toObject().value("name").toString(), "a.pdf");
    EXPECT_EQ(summary(m.handle(kPresenter, req("doc.close", {{"doc", 5}}))), QStringList{"doc.close>all"});
}

// Mute-all is the relay's own state: it closes the open microphones of all but
// the host and the presenter, and holds them closed against their own opening.
TEST(MeetingRules, MuteAllClosesTheAttendeesMicrophonesAndHoldsThemClosed) {
    Room room;
    Meeting& m = room.meeting;
    for (qint64 id : {kHost, kPresenter, kAnn, kBob}) m.handle(id, req("user.audio", {{"id", id}, {"open", true}}));
    // The telephone lines of the host, the presenter and an attendee, open as they answer.
    for (auto [caller, number] : {std::pair{kHost, "901"}, {kPresenter, "902"}, {kAnn, "903"}})
        ASSERT_EQ(summary(m.handle(caller, req("phone.call", {{"number", number}}))).last(), "user.join>all");
    const Outbox muted = m.handle(kHost, req("data.set", {{"key", "mute.all"}, {"value", 1}}));
    EXPECT_EQ(summary(muted), (QStringList{"data>all", "user.update>all", "user.update>all", "user.update>all"}));
    for (auto [id, open] : {std::pair{kHost, true}, {kPresenter, true}, {kAnn, false}, {kBob, false},
                            {qint64(901), true}, {qint64(902), true}, {qint64(903), false}})
        EXPECT_EQ(bool(m.find(id)->status & kStatusMicOpen), open) << id;

    const Outbox refused = m.handle(kAnn, req("user.audio", {{"id", kAnn}, {"open", true}}));
    ASSERT_TRUE(refusedOnlyTo(refused, kAnn));
    EXPECT_EQ(refused[0].message.value("reason").toString(), "the host has muted everyone (mute-all)");
    EXPECT_FALSE(m.find(kAnn)->status & kStatusMicOpen);
    // The presenter may open its own again, the host anyone's.
    m.handle(kPresenter, req("user.audio", {{"id", kPresenter}, {"open", false}}));
    EXPECT_EQ(summary(m.handle(kPresenter, req("user.audio", {{"id", kPresenter}, {"open", true}}))), QStringList{"user.update>all"});
    EXPECT_EQ(summary(m.handle(kHost, req("user.audio", {{"id", kBob}, {"open", true}}))), QStringList{"user.update>all"});
    // Setting it again closes nothing more; lifting it frees the attendees' own opening.
    EXPECT_EQ(summary(m.handle(kHost, req("data.set", {{"key", "mute.all"}, {"value", 1}}))), QStringList{"data>all"});
    m.handle(kHost, req("data.set", {{"key", "mute.all"}, {"value", 0}}));
    EXPECT_EQ(summary(m.handle(kAnn, req("user.audio", {{"id", kAnn}, {"open", true}}))), QStringList{"user.update>all"});
}

// The host's open of another's camera is a request to its owner: the camera
// is open for everyone only once the owner's engine says it opened one.
TEST(MeetingRules, TheHostsOpenOfAnothersCameraIsARequestToItsOwner) {
    Room room;
    Meeting& m = room.meeting;
    const Outbox asked = m.handle(kHost, req("user.video", {{"id", kBob}, {"open", true}}));
    ASSERT_EQ(summary(asked), QStringList{"user.video>only-4"});
    EXPECT_EQ(asked[0].message.value("from").toInteger(), kHost);
    EXPECT_TRUE(asked[0].message.value("open").toBool());
    EXPECT_FALSE(m.find(kBob)->status & kStatusCameraOpen);
    EXPECT_EQ(summary(m.handle(kBob, req("user.video", {{"id", kBob}, {"open", true}}))), QStringList{"user.update>all"});
    EXPECT_TRUE(m.find(kBob)->status & kStatusCameraOpen);
    // Closing another's camera is the host's to do at once.
    EXPECT_EQ(summary(m.handle(kHost, req("user.video", {{"id", kBob}, {"open", false}}))), QStringList{"user.update>all"});
    EXPECT_FALSE(m.find(kBob)->status & kStatusCameraOpen);
    EXPECT_TRUE(refusedOnlyTo(m.handle(kAnn, req("user.video", {{"id", kBob}, {"open", true}})), kAnn));
}

// A host's activation of a closed camera waits at the service for it to
// open; its owner's taking it back (a declined camera) drops it and tells
// nobody, so the owner's own later open is an open and no active video. An
// activation not taken back comes with the open.
TEST(MeetingRules, AHeldActivationTakenBackByItsOwnerLeavesTheOpenWithoutTheActiveVideo) {
    for (const bool takenBack : {true, false}) {
        SCOPED_TRACE(takenBack ? "taken back" : "kept");
        Room room;
        Meeting& m = room.meeting;
        EXPECT_EQ(summary(m.handle(kHost, req("video.active", {{"id", kBob}, {"active", true}}))), QStringList{});
        if (takenBack) {
            EXPECT_EQ(summary(m.handle(kBob, req("video.active", {{"id", kBob}, {"active", false}}))), QStringList{});
        }
        const Outbox opened = m.handle(kBob, req("user.video", {{"id", kBob}, {"open", true}}));
        const QStringList told = takenBack ? QStringList{"user.update>all"} : QStringList{"user.update>all", "video.active>all"};
        EXPECT_EQ(summary(opened), told);
        EXPECT_TRUE(m.find(kBob)->status & kStatusCameraOpen);
        EXPECT_EQ(bool(m.find(kBob)->status & kStatusVideoActive), !takenBack);
    }
}

// A camera opens only where its owner's join reported one: an owner without
// a camera reporting its camera open is refused, and neither anyone's record
// nor a newcomer's snapshot shows an open camera without one.
TEST(MeetingRules, AnOwnerWithoutACameraCannotReportItOpen) {
    Room room;
    Meeting& m = room.meeting;
    constexpr qint64 kMicOnly = 7;
    m.join(kMicOnly, "mic", kStatusHasMic, 0);
    const Outbox out = m.handle(kMicOnly, req("user.video", {{"id", kMicOnly}, {"open", true}}));
    ASSERT_TRUE(refusedOnlyTo(out, kMicOnly)) << summary(out).join(' ').toStdString();
    EXPECT_EQ(out[0].message.value("request").toString(), "user.video");
    // The host's open of that camera stays a request to its owner, and
    // changes no record; an owner with a camera opens its own.
    EXPECT_EQ(summary(m.handle(kHost, req("user.video", {{"id", kMicOnly}, {"open", true}}))), QStringList{"user.video>only-7"});
    EXPECT_EQ(summary(m.handle(kAnn, req("user.video", {{"id", kAnn}, {"open", true}}))), QStringList{"user.update>all"});
    EXPECT_TRUE(m.find(kAnn)->status & kStatusCameraOpen);

    const auto showsCameraWithoutOne = [](const QJsonObject& user) {
        const qint64 status = user.value("status").toInteger();
        return (status & kStatusCameraOpen) && !(status & kStatusHasCamera);
    };
    m.forEachParticipant([&](qint64 id) { EXPECT_FALSE(showsCameraWithoutOne(m.find(id)->toJson())) << id; });
    const Outbox late = m.join(9, "late", 0x3, 0);
    ASSERT_EQ(late[0].message.value("op").toString(), "joined");
    const QJsonArray users = late[0].message.value("users").toArray();
    ASSERT_EQ(users.size(), 6);
    for (const QJsonValue& user : users)
        EXPECT_FALSE(showsCameraWithoutOne(user.toObject())) << user.toObject().value("id").toInteger();
    EXPECT_EQ(m.checkConsistency(), "");
}

// A chat message is at most what a client's 512-unit input can write: every
// unit an emoticon's IMG element in the rich text, its bracketed name in the plain text.
TEST(MeetingRules, AChatMessageLongerThanAnyInputCanWriteIsRefused) {
    Room room;
    Meeting& m = room.meeting;
    const QString longestRich = QString(nk::proto::kMaxChatRichLength, 'x');
    const QString longestText = QString(nk::proto::kMaxChatPlainLength, 'x');
    for (const char* op : {"chat.public", "chat.panelist", "chat.private"}) {
        const QJsonObject fields{{"to", kBob}, {"text", longestText}, {"rich", longestRich}};
        EXPECT_NE(summary(m.handle(kAnn, req(op, fields))).first(), "refused>only-3") << op;
        for (const auto& [field, text] : {std::pair{"rich", longestRich}, {"text", longestText}}) {
            QJsonObject longer = fields;
            longer.insert(field, text + 'x');
            const Outbox out = m.handle(kAnn, req(op, longer));
            ASSERT_TRUE(refusedOnlyTo(out, kAnn)) << op << " " << field;
            EXPECT_TRUE(out[0].message.value("reason").toString().startsWith("a chat message is at most 42591 characters"));
        }
    }
}

// Every request has its largest size: one byte more is refused with an
// answer to its writer, whoever writes it; at the size it is judged as ever.
// Documents and annotations are held to one frame before they get here.
TEST(MeetingRules, EveryRequestLargerThanItsRowAllowsIsRefused) {
    const auto encoded = [](const QJsonObject& request) { return int(QJsonDocument(request).toJson(QJsonDocument::Compact).size()); };
    for (const RuleCase& c : ruleCases()) {
        const OperationRule* rule = MeetingRules::find(c.op);
        ASSERT_NE(rule, nullptr) << c.op;
        ASSERT_GT(rule->maxBytes, 0) << c.op;
        if (rule->maxBytes >= kPassOnBytes) continue;
        for (const int size : {rule->maxBytes, rule->maxBytes + 1}) {
            Room room;
            Meeting& m = room.meeting;
            for (const auto& [who, request] : c.before) m.handle(who, request);
            QJsonObject request = requestOf(c, kHost);
            if (kTargeted.contains(c.op) && !request.contains("id")) request.insert("id", kHost);
            request.insert("pad", "");
            const int padding = size - encoded(request);
            ASSERT_GE(padding, 0) << c.op;
            request.insert("pad", QString(padding, 'p'));
            ASSERT_EQ(encoded(request), size) << c.op;
            const Outbox out = m.handle(kHost, request);
            const bool tooLarge = !out.empty() && out[0].message.value("reason").toString().contains("is at most");
            if (size > rule->maxBytes) {
                EXPECT_TRUE(refusedOnlyTo(out, kHost)) << c.op << " of " << size << " bytes";
                EXPECT_TRUE(tooLarge) << c.op;
            } else {
                EXPECT_FALSE(tooLarge) << c.op << " of " << size << " bytes";
            }
        }
    }
    // The longest chat message fits its row.
    const QJsonObject longest = req("chat.public", {{"text", QString(nk::proto::kMaxChatPlainLength, QChar(0x1))},
                                                    {"rich", QString(nk::proto::kMaxChatRichLength, QChar(0x1))}});
    EXPECT_LE(encoded(longest), MeetingRules::find("chat.public")->maxBytes);
}

// The longest room-key request the key rule admits, in the widest form the
// service measures (its own compact JSON: each key character a control
// character's 6-byte escape, the value at its longest), fits its row and is
// kept; a key one character longer is refused by the key rule.
TEST(MeetingRules, TheLongestRoomKeyRequestFitsItsRow) {
    const auto encoded = [](const QJsonObject& request) { return int(QJsonDocument(request).toJson(QJsonDocument::Compact).size()); };
    const QString key(kMaxRoomKeyLength, QChar(0x1));
    QJsonObject longest;
    // Integral values only (the largest 64-bit one is no double's), written as integers.
    for (const QJsonValue value : {QJsonValue(std::numeric_limits<qint64>::min()), QJsonValue(-9.2233720368547748e18),
                                   QJsonValue(-1.2345678901234567e18)}) {
        Room room;
        const QJsonObject request = req("data.set", {{"key", key}, {"value", value}});
        const Outbox out = room.meeting.handle(kAnn, request);
        ASSERT_EQ(summary(out), QStringList{"data>all"})
            << encoded(request) << " bytes: " << (out.empty() ? std::string() : out[0].message.value("reason").toString().toStdString());
        if (encoded(request) > encoded(longest)) longest = request;
    }
    // 1,591 bytes.
    EXPECT_GT(encoded(longest), 6 * kMaxRoomKeyLength + 50);
    EXPECT_LE(encoded(longest), MeetingRules::find("data.set")->maxBytes);
    Room room;
    const Outbox past = room.meeting.handle(kAnn, req("data.set", {{"key", key + QChar(0x1)}, {"value", 1}}));
    ASSERT_TRUE(refusedOnlyTo(past, kAnn));
    EXPECT_EQ(past[0].message.value("reason").toString(), "bad key or value");
}

// The questions one participant asks stop at its bound, each refusal answered;
// another participant's question under the same id is its own; a question far
// larger than a request may be is refused.
TEST(MeetingRules, TheBoardsQuestionsAreBoundedPerSenderAndKeptUnderTheirSender) {
    Room room;
    Meeting& m = room.meeting;
    const auto ask = [&](qint64 who, const QString& id, const QString& content = QStringLiteral("?")) {
        return m.handle(who, req("qa.add", {{"id", id}, {"content", content}}));
    };
    // Ann's questions are q3-1, q3-2, ...
    const auto annsQuestion = [](int n) { return QStringLiteral("q%1-%2").arg(kAnn).arg(n); };
    for (int n = 1; n <= nk::proto::kMaxQuestionsPerSender; ++n)
        ASSERT_EQ(summary(ask(kAnn, annsQuestion(n))), QStringList{"qa.add>all"}) << n;
    const Outbox past = ask(kAnn, annsQuestion(nk::proto::kMaxQuestionsPerSender + 1));
    ASSERT_TRUE(refusedOnlyTo(past, kAnn));
    EXPECT_EQ(past[0].message.value("reason").toString(), QStringLiteral("a participant asks at most %1 questions").arg(nk::proto::kMaxQuestionsPerSender));
    EXPECT_EQ(m.media().board().questionsOf(kAnn), nk::proto::kMaxQuestionsPerSender);
    // Her own id again is her own question asked again.
    EXPECT_EQ(summary(ask(kAnn, annsQuestion(1), QStringLiteral("again?"))), QStringList{"qa.add>all"});
    EXPECT_EQ(m.media().board().questionsOf(kAnn), nk::proto::kMaxQuestionsPerSender);

    // Bob cannot ask under her id; his own is his.
    const Outbox taken = ask(kBob, annsQuestion(1), QStringLiteral("bob's"));
    ASSERT_TRUE(refusedOnlyTo(taken, kBob));
    EXPECT_EQ(taken[0].message.value("reason").toString(), "participant 4's questions have the ids q4-1, q4-2, ...");
    const Outbox bobs = ask(kBob, QStringLiteral("q4-1"), QStringLiteral("bob's"));
    ASSERT_EQ(summary(bobs), QStringList{"qa.add>all"});
    EXPECT_EQ(bobs[0].message.value("from").toInteger(), kBob);
    EXPECT_EQ(m.media().board().questionsOf(kBob), 1);
    EXPECT_EQ(m.media().board().questions(), nk::proto::kMaxQuestionsPerSender + 1);
    // An answer names its question's owner, or its id does; an answer to no question is refused.
    EXPECT_EQ(summary(m.handle(kHost, req("qa.answer", {{"id", "q4-1"}, {"owner", kBob}, {"answer", "!"}}))), QStringList{"qa.answer>all"});
    const Outbox toAnn = m.handle(kHost, req("qa.answer", {{"id", annsQuestion(1)}, {"answer", "!"}}));
    ASSERT_EQ(summary(toAnn), QStringList{"qa.answer>all"});
    EXPECT_EQ(toAnn[0].message.value("owner").toInteger(), kAnn);
    EXPECT_TRUE(refusedOnlyTo(m.handle(kHost, req("qa.answer", {{"id", "q4-1"}, {"owner", kHost}, {"answer", "!"}})), kHost));

    // Ten megabytes of question: refused, answered, and nothing counted.
    const Outbox huge = ask(kBob, QStringLiteral("q4-2"), QString(10 * 1024 * 1024, 'x'));
    ASSERT_TRUE(refusedOnlyTo(huge, kBob));
    EXPECT_EQ(huge[0].message.value("reason").toString(), QStringLiteral("\"qa.add\" is at most %1 bytes").arg(nk::proto::kMaxBoardTextBytes));
    EXPECT_EQ(m.media().board().questionsOf(kBob), 1);
    EXPECT_EQ(m.checkConsistency(), "");
}
