// After a restart of the service (killed and started again within the
// engines' reconnect window), every engine joins a meeting the service knows
// nothing of, under a new id. The service vouches for who each one was (a
// ticket it signed at the join before), and the engines go by that: the
// host's engine gives the presenter role back to the participant it made
// presenter, whoever else holds a presenter code, and the opener of a
// document restates it with what was drawn on it, each drawing as its
// author's under the id the author has now.

#include "BotProcess.h"
#include "EngineParticipant.h"
#include "EventRecord.h"
#include "PenStroke.h"
#include "LinkCutter.h"
#include "RawPeer.h"
#include "RelayProcess.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace nk::test;

namespace {

constexpr int kRolePresenter = 0x2;

// The role the lines last reported for participant `id` (in a join burst, a
// join or an update) from line `from` on; -1 when none did.
qint64 roleIn(const QStringList& lines, qint64 id, int from = 0) {
    qint64 role = -1;
    for (int i = from; i < lines.size(); ++i) {
        const EventRecord r = EventRecord::parse(lines[i]);
        if ((r.event == QLatin1String("OnRoomUserJoin") || r.event == QLatin1String("OnRoomUserUpdate")) &&
            r.args.value(QLatin1String("id")).toInteger() == id)
            role = r.args.value(QLatin1String("role")).toInteger();
    }
    return role;
}

bool presenterIn(const QStringList& lines, qint64 id, int from = 0) {
    const qint64 role = roleIn(lines, id, from);
    return role >= 0 && (role & kRolePresenter);
}

// The id the lines' last successful join gave, from line `from` on; 0 for none.
qint64 lastJoinedId(const QStringList& lines, int from = 0) {
    qint64 id = 0;
    for (int i = from; i < lines.size(); ++i)
        if (const EventRecord r = EventRecord::parse(lines[i]); r.matches("OnRoomJoin", {{"result", 0}}))
            id = r.args.value(QLatin1String("me")).toInteger();
    return id;
}

class RestartIdentityTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(relay.started()) << relay.log().toStdString();
        // The client joins again whenever the engine has the relay back.
        alice.onLine = [this](const QString& line) {
            if (EventRecord::parse(line).matches("OnInit", {{"connected", 1}}) && joinedOnce) alice.routine()->Join();
        };
    }

    void joinAlice(const QString& code) {
        ASSERT_TRUE(alice.connectAndJoin(code)) << alice.lines().join('\n').toStdString();
        joinedOnce = true;
    }

    // A host bot's arguments: it opens plan.ppt and draws a line on it.
    QStringList hostDrawingALine() {
        return {"--launch-code", relay.launchCode("hanna", RelayProcess::Standing::Host), "--open-document", "plan.ppt", "--annotate", "line",
                "--leave-after", "180"};
    }

    // Waits for the bot's rejoin after line `from` and answers its new id.
    static qint64 rejoined(BotProcess& bot, int from) {
        nk::test::waitFor(
            [&] { return EventRecord::indexOf(bot.lines(), QStringLiteral("OnRoomJoin"), {{"result", 0}, {"failover", 1}}, from) >= 0; },
            30000);
        return lastJoinedId(bot.lines(), from);
    }

    // Alice's id after her rejoin following the last restart; 0 when none came.
    qint64 aliceRejoined() {
        if (!alice.waitFor("OnRoomJoin", {{"result", 0}, {"failover", 1}}, 30000, aliceRestartLine)) return 0;
        return lastJoinedId(alice.lines(), aliceRestartLine);
    }

    // The bot's last successful join line.
    static int lastJoinIndex(BotProcess& bot) {
        const QStringList lines = bot.lines();
        for (int i = int(lines.size()) - 1; i >= 0; --i)
            if (EventRecord::parse(lines[i]).matches("OnRoomJoin", {{"result", 0}})) return i;
        return 0;
    }

    RelayProcess relay;
    EngineParticipant alice;
    bool joinedOnce = false;
    // Alice's lines before the last restart.
    int aliceRestartLine = 0;
};

}  // namespace

// A host bot makes a plain bot presenter while a third bot holds a presenter
// code. Through two restarts, one in which the code's holder is back first
// and one in which it is back last, the role ends with the one the host made
// presenter, at every engine; its drawing reaches the others and the code
// holder's is refused.
TEST_F(RestartIdentityTest, TheHostsEngineGivesThePresenterBackWhoeverHoldsAPresenterCode) {
    joinAlice(relay.launchCode("alice"));
    BotProcess presenter(QStringList{"--launch-code", relay.launchCode("piet"), "--annotate", "line", "--annotate-each-document",
                                     "--leave-after", "180"});
    const qint64 presenterBefore = presenter.joinedUserId();
    ASSERT_NE(presenterBefore, 0);
    BotProcess holder(QStringList{"--launch-code", relay.launchCode("cora", RelayProcess::Standing::Presenter), "--annotate", "line",
                                  "--annotate-each-document", "--leave-after", "180"});
    const qint64 holderBefore = holder.joinedUserId();
    ASSERT_NE(holderBefore, 0);
    ASSERT_TRUE(nk::test::waitFor([&] { return presenterIn(alice.lines(), holderBefore); }, 10000)) << "the code makes cora presenter";
    BotProcess host(QStringList{"--launch-code", relay.launchCode("hanna", RelayProcess::Standing::Host), "--grant-presenter",
                                QString::number(presenterBefore), "--leave-after", "180"});
    ASSERT_NE(host.joinedUserId(), 0);
    ASSERT_TRUE(nk::test::waitFor([&] { return presenterIn(alice.lines(), presenterBefore) && !presenterIn(alice.lines(), holderBefore); },
                                  10000))
        << alice.lines().join('\n').toStdString();

    BotProcess* const bots[] = {&presenter, &holder, &host};
    // After a restart: the role is the host-made presenter's at every engine,
    // the code holder's at none; on a document opened then, the presenter's
    // line reaches the others and the holder's is refused.
    auto rolesAndDrawings = [&](qint64 presenterId, qint64 holderId, const char* round) {
        SCOPED_TRACE(round);
        QList<int> from;
        for (BotProcess* bot : bots) from << lastJoinIndex(*bot);
        const int aliceFrom = EventRecord::indexOf(alice.lines(), "OnRoomJoin", {{"result", 0}, {"failover", 1}}, aliceRestartLine);
        ASSERT_GE(aliceFrom, 0);
        auto settled = [&](const QStringList& lines, int start) {
            return presenterIn(lines, presenterId, start) && roleIn(lines, holderId, start) >= 0 && !presenterIn(lines, holderId, start);
        };
        EXPECT_TRUE(nk::test::waitFor([&] { return settled(alice.lines(), aliceFrom); }, 20000))
            << alice.lines().mid(aliceFrom).join('\n').toStdString();
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(nk::test::waitFor([&] { return settled(bots[i]->lines(), from[i]); }, 20000))
                << "bot " << i << ":\n" << bots[i]->lines().mid(from[i]).join('\n').toStdString();
        const UserInfo* mine = alice.routine()->GetUserInfoByID(presenterId);
        ASSERT_NE(mine, nullptr);
        EXPECT_TRUE(mine->role & kRolePresenter) << mine->role;

        LqDocument* doc = alice.routine()->DocOpen(std::string("plan-") + round + ".ppt");
        ASSERT_NE(doc, nullptr);
        const qint64 docId = doc->id();
        EXPECT_TRUE(alice.waitFor("OnDocReceiveAnno", {{"doc", docId}, {"owner", presenterId}}, 20000, aliceFrom))
            << presenter.lines().mid(from[0]).join('\n').toStdString();
        EXPECT_TRUE(host.waitFor("OnDocReceiveAnno", {{"doc", docId}, {"owner", presenterId}}, 20000));
        // The holder drew, and its line went again at its engine: the service refused it.
        EXPECT_TRUE(nk::test::waitFor([&] { return EventRecord::indexOf(holder.lines(), "OnDocRemoveAnno", {{"doc", docId}}, from[1]) >= 0; },
                                      20000))
            << holder.lines().mid(from[1]).join('\n').toStdString();
        nk::test::waitFor([] { return false; }, 500);
        EXPECT_EQ(EventRecord::count(alice.lines().mid(aliceFrom), "OnDocReceiveAnno", {{"doc", docId}, {"owner", holderId}}), 0);
        EXPECT_EQ(EventRecord::count(host.lines().mid(from[2]), "OnDocReceiveAnno", {{"doc", docId}, {"owner", holderId}}), 0);
        EXPECT_EQ(EventRecord::count(presenter.lines().mid(from[0]), "OnDocReceiveAnno", {{"doc", docId}, {"owner", holderId}}), 0);
    };

    // The code holder is back first and takes the free role with its code;
    // the host's engine gives it back to the one it made presenter, and the
    // holder hears that it lost it.
    aliceRestartLine = alice.lines().size();
    int holderFrom = holder.lines().size();
    presenter.freeze(true);
    host.freeze(true);
    ASSERT_TRUE(relay.restart()) << relay.log().toStdString();
    const qint64 holderFirst = rejoined(holder, holderFrom);
    ASSERT_NE(holderFirst, 0) << holder.lines().mid(holderFrom).join('\n').toStdString();
    EXPECT_TRUE(nk::test::waitFor([&] { return presenterIn(holder.lines(), holderFirst, holderFrom); }, 10000))
        << holder.lines().mid(holderFrom).join('\n').toStdString();
    int presenterFrom = presenter.lines().size();
    presenter.freeze(false);
    host.freeze(false);
    const qint64 presenterFirst = rejoined(presenter, presenterFrom);
    ASSERT_NE(presenterFirst, 0) << presenter.lines().mid(presenterFrom).join('\n').toStdString();
    rolesAndDrawings(presenterFirst, holderFirst, "holder-first");
    EXPECT_GE(EventRecord::indexOf(holder.lines(), "OnRoomUserUpdate", {{"id", holderFirst}, {"role", 8}}, holderFrom), 0)
        << "the holder hears its own role set to an attendee's";

    // The code holder is back last: its code does not take the role from the
    // one the host gave it back to.
    aliceRestartLine = alice.lines().size();
    holderFrom = holder.lines().size();
    presenterFrom = presenter.lines().size();
    holder.freeze(true);
    ASSERT_TRUE(relay.restart()) << relay.log().toStdString();
    const qint64 presenterLast = rejoined(presenter, presenterFrom);
    ASSERT_NE(presenterLast, 0);
    EXPECT_TRUE(nk::test::waitFor([&] { return presenterIn(presenter.lines(), presenterLast, presenterFrom); }, 20000))
        << presenter.lines().mid(presenterFrom).join('\n').toStdString();
    holder.freeze(false);
    const qint64 holderLast = rejoined(holder, holderFrom);
    ASSERT_NE(holderLast, 0);
    rolesAndDrawings(presenterLast, holderLast, "holder-last");
    EXPECT_FALSE(presenterIn(holder.lines(), holderLast, holderFrom)) << holder.lines().mid(holderFrom).join('\n').toStdString();
}

// The host opened a document and drew a line on it, alice (a presenter code)
// drew a freehand stroke in steps and turned to the second page. The service
// restarts while both stand still, and nina, new, takes alice's old id. The
// host restates the document with its line and its page at once and alice's
// stroke once alice is back: nina cannot remove that stroke as hers, alice
// can, and a newcomer's records name alice's new id and find the page.
TEST_F(RestartIdentityTest, RestatedDrawingsAreTheirAuthorsUnderTheIdsTheyHaveNow) {
    joinAlice(relay.launchCode("alice", RelayProcess::Standing::Presenter));
    const qint64 aliceBefore = alice.me();
    BotProcess host(hostDrawingALine());
    const qint64 hostBefore = host.joinedUserId();
    ASSERT_NE(hostBefore, 0);
    ASSERT_TRUE(alice.waitFor("OnDocReceiveAnno", {{"owner", hostBefore}}, 20000)) << alice.lines().join('\n').toStdString();
    LqDocument* doc = alice.routine()->DocGetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->owner(), hostBefore);
    const int64_t strokeId = drawPenStroke(alice.routine(), doc->id(), doc->pages().front()->id(), 2, 0x00a000, 2, 50, 20);
    ASSERT_NE(strokeId, 0);
    ASSERT_TRUE(host.waitFor("OnDocReceiveAnno", {{"owner", aliceBefore}, {"step", 3}}, 20000)) << host.lines().join('\n').toStdString();
    // Alice, the presenter, turns the host's document to its second page and
    // that page's second step; then she looks at the first page for herself.
    ASSERT_GE(doc->pages().size(), 2u);
    const qint64 secondPage = doc->pages()[1]->id();
    ASSERT_TRUE(alice.routine()->DocGotoAnimation(doc->id(), uint32_t(secondPage), 1, true));
    ASSERT_TRUE(host.waitFor("OnDocGotoPage", {{"doc", qint64(doc->id())}, {"page", secondPage}, {"step", 1}}, 20000));
    ASSERT_TRUE(alice.routine()->DocGotoPage(doc->id(), doc->pages()[0]->id(), false));

    const int hostFrom = host.lines().size();
    const int aliceFrom = alice.lines().size();
    host.freeze(true);
    alice.hold(true);
    ASSERT_TRUE(relay.restart()) << relay.log().toStdString();
    RawPeer nina(relay.port(), relay.launchCode("nina"), 0x1);
    ASSERT_TRUE(nina.joined());
    ASSERT_EQ(nina.userId(), aliceBefore) << "the first of the new run has alice's old id";
    QList<QJsonObject> ninaHeard;
    // Nina reads and pings as an engine does while the test waits for others.
    QTimer keepingUp;
    QObject::connect(&keepingUp, &QTimer::timeout, [&] { ninaHeard += nina.keepUp(); });
    keepingUp.start(200);
    auto heard = [&](const QString& op, const QJsonObject& subset) {
        ninaHeard += nina.keepUp();
        for (const QJsonObject& m : ninaHeard) {
            if (m.value("op").toString() != op) continue;
            bool all = true;
            for (auto it = subset.begin(); it != subset.end(); ++it) all = all && m.value(it.key()) == it.value();
            if (all) return m;
        }
        return QJsonObject();
    };
    host.freeze(false);
    const qint64 hostAfter = rejoined(host, hostFrom);
    ASSERT_NE(hostAfter, 0) << host.lines().mid(hostFrom).join('\n').toStdString();
    QJsonObject opened;
    ASSERT_TRUE(nk::test::waitFor([&] { return !(opened = heard("doc.open", {{"from", hostAfter}})).isEmpty(); }, 20000));
    const qint64 docAfter = opened.value("doc").toObject().value("id").toInteger();
    EXPECT_NE(docAfter, qint64(doc->id())) << "a new id of the opener's";
    EXPECT_EQ(opened.value("doc").toObject().value("owner").toInteger(), hostAfter);
    // The stroke, whoever's the service says it is.
    auto restatedStroke = [&] {
        heard("anno.add", {});
        for (const QJsonObject& m : ninaHeard)
            if (m.value("op") == "anno.add" && m.value("doc").toInteger() == docAfter &&
                m.value("anno").toObject().value("type").toInt() == int(LQ_ANNO_FREEPEN_EX))
                return m;
        return QJsonObject();
    };
    ASSERT_TRUE(nk::test::waitFor([&] { return !heard("anno.add", {{"from", hostAfter}, {"doc", docAfter}}).isEmpty(); }, 20000));
    // The opener says the page it was last turned to, though no presenter is back yet.
    ASSERT_TRUE(nk::test::waitFor([&] { return !heard("doc.page", {{"from", hostAfter}, {"doc", docAfter}}).isEmpty(); }, 20000))
        << host.lines().mid(hostFrom).join('\n').toStdString();
    EXPECT_EQ(heard("doc.page", {{"from", hostAfter}, {"doc", docAfter}}).value("page").toInteger(), secondPage);
    EXPECT_EQ(heard("doc.page", {{"from", hostAfter}, {"doc", docAfter}}).value("step").toInt(), 1);
    EXPECT_TRUE(host.waitFor("OnDocGotoPage", {{"doc", docAfter}, {"page", secondPage}, {"step", 1}}, 20000)) << "the opener's own page too";
    // The stroke's author is not back: nothing of it goes yet.
    nk::test::waitFor([] { return false; }, 1000);
    EXPECT_TRUE(restatedStroke().isEmpty());

    alice.hold(false);
    ASSERT_TRUE(alice.waitFor("OnRoomJoin", {{"result", 0}, {"failover", 1}, {"newMeeting", 1}}, 30000, aliceFrom))
        << alice.lines().mid(aliceFrom).join('\n').toStdString();
    const qint64 aliceAfter = lastJoinedId(alice.lines(), aliceFrom);
    ASSERT_NE(aliceAfter, aliceBefore);
    QJsonObject stroke;
    ASSERT_TRUE(nk::test::waitFor([&] { return !(stroke = restatedStroke()).isEmpty(); }, 20000))
        << host.lines().mid(hostFrom).join('\n').toStdString();
    EXPECT_EQ(stroke.value("from").toInteger(), aliceAfter);
    const QJsonObject strokeAnno = stroke.value("anno").toObject();
    EXPECT_EQ(strokeAnno.value("owner").toInteger(), aliceAfter);
    EXPECT_EQ(strokeAnno.value("type").toInt(), int(LQ_ANNO_FREEPEN_EX));
    EXPECT_EQ(strokeAnno.value("step").toInt(), 0) << "the stroke whole";
    EXPECT_EQ(strokeAnno.value("points").toArray().size(), 8);
    EXPECT_FALSE(stroke.contains("author"));
    const qint64 strokeAfter = strokeAnno.value("id").toInteger();
    EXPECT_NE(strokeAfter, strokeId);

    // A newcomer's records: the line is the host's, the stroke alice's, none nina's.
    BotProcess fresh(QStringList{"--launch-code", relay.launchCode("fred"), "--leave-after", "120"});
    ASSERT_NE(fresh.joinedUserId(), 0);
    EXPECT_TRUE(fresh.waitFor("OnDocReceiveAnno", {{"doc", docAfter}, {"owner", aliceAfter}, {"anno", strokeAfter}}, 20000))
        << fresh.lines().join('\n').toStdString();
    EXPECT_TRUE(fresh.waitFor("OnDocReceiveAnno", {{"doc", docAfter}, {"owner", hostAfter}}));
    EXPECT_EQ(fresh.count("OnDocReceiveAnno", {{"owner", nina.userId()}}), 0);
    EXPECT_EQ(fresh.count("OnDocReceiveAnno", {}), 2) << fresh.lines().join('\n').toStdString();
    EXPECT_TRUE(fresh.waitFor("OnDocGotoPage", {{"doc", docAfter}, {"page", secondPage}, {"step", 1}})) << "and the page";
    EXPECT_TRUE(alice.waitFor("OnDocGotoPage", {{"doc", docAfter}, {"page", secondPage}, {"step", 1}}, 20000, aliceFrom));

    // Nina holds alice's old id, and the stroke is not hers to remove.
    const qint64 page = stroke.value("page").toInteger();
    nina.send({{"op", "anno.remove"}, {"doc", docAfter}, {"page", page}, {"id", strokeAfter}});
    QJsonObject refusal;
    EXPECT_TRUE(nk::test::waitFor([&] { return !(refusal = heard("refused", {{"request", "anno.remove"}})).isEmpty(); }, 10000));
    EXPECT_TRUE(heard("anno.remove", {}).isEmpty());
    EXPECT_EQ(fresh.count("OnDocRemoveAnno", {}), 0);
    // Alice, back under her new id, removes her own stroke.
    LqAnnoFreepenEx mine;
    mine.id(strokeAfter);
    EXPECT_TRUE(alice.routine()->DocRemoveAnnotation(uint32_t(docAfter), uint32_t(page), &mine));
    EXPECT_TRUE(fresh.waitFor("OnDocRemoveAnno", {{"doc", docAfter}, {"anno", strokeAfter}}, 20000)) << relay.log().toStdString();
    EXPECT_FALSE(heard("anno.remove", {{"from", aliceAfter}, {"id", strokeAfter}}).isEmpty());
}

namespace {

// Whether the lines from line `from` on hold an annotation received on
// `doc` as `owner`'s that `restater`'s engine made (an engine makes an
// annotation's id of its own id and a count, so a restated one's id names
// its restater).
bool receivedRestated(const QStringList& lines, int from, qint64 doc, qint64 owner, qint64 restater) {
    for (int i = from; i < lines.size(); ++i)
        if (const EventRecord r = EventRecord::parse(lines[i]); r.matches("OnDocReceiveAnno", {{"doc", doc}, {"owner", owner}}) &&
                                                               (r.args.value(QLatin1String("anno")).toInteger() >> 32) == restater)
            return true;
    return false;
}

// The id of the document `owner` opened, from line `from` on; 0 for none.
qint64 openedBy(const QStringList& lines, qint64 owner, int from) {
    for (int i = from; i < lines.size(); ++i)
        if (const EventRecord r = EventRecord::parse(lines[i]); r.matches("OnDocOpened", {{"owner", owner}}))
            return r.args.value(QLatin1String("doc")).toInteger();
    return 0;
}

// Waits for the document `owner` opened to reach `bot`, from line `from` on; its id, 0 for none.
qint64 awaitOpenedBy(BotProcess& bot, qint64 owner, int from) {
    qint64 doc = 0;
    nk::test::waitFor([&] { return (doc = openedBy(bot.lines(), owner, from)) != 0; }, 20000);
    return doc;
}

// Draws a blue line on the first page of `doc` with `engine`.
bool drawLine(IRoutine* engine, LqDocument* doc) {
    auto* line = new LqAnnoLine;
    line->type(LQ_ANNO_LINE);
    line->color(0x0000ff);
    line->lineSize(3);
    line->rect({10, 20, 200, 120});
    return engine->DocAddAnnotation(doc->id(), doc->pages().front()->id(), line);
}

}  // namespace

// Alice, an attendee the host makes presenter, opens a document and draws on
// it; piet's presenter code then takes the role over, and he draws on it
// too. After a restart alice holds no role, but her ticket (the one the
// service gave her when she first became presenter) vouches that she held
// one: she restates her document with both strokes, and every engine gets
// each as its author's under the id the author has now.
TEST_F(RestartIdentityTest, AFormerPresentersDocumentComesBackWithItsOwnAndItsSuccessorsStrokes) {
    joinAlice(relay.launchCode("alice"));
    const qint64 aliceBefore = alice.me();
    BotProcess host(QStringList{"--launch-code", relay.launchCode("hanna", RelayProcess::Standing::Host), "--grant-presenter",
                                QString::number(aliceBefore), "--leave-after", "180"});
    ASSERT_NE(host.joinedUserId(), 0);
    ASSERT_TRUE(nk::test::waitFor([&] { return presenterIn(alice.lines(), aliceBefore); }, 20000)) << alice.lines().join('\n').toStdString();
    LqDocument* doc = alice.routine()->DocOpen("plan.ppt");
    ASSERT_NE(doc, nullptr);
    const qint64 docBefore = doc->id();
    ASSERT_TRUE(host.waitFor("OnDocOpened", {{"doc", docBefore}}, 20000)) << host.lines().join('\n').toStdString();
    ASSERT_TRUE(drawLine(alice.routine(), doc));
    ASSERT_TRUE(host.waitFor("OnDocReceiveAnno", {{"doc", docBefore}, {"owner", aliceBefore}}, 20000)) << host.lines().join('\n').toStdString();
    BotProcess piet(QStringList{"--launch-code", relay.launchCode("piet", RelayProcess::Standing::Presenter), "--annotate", "line",
                                "--annotate-each-document", "--leave-after", "180"});
    const qint64 pietBefore = piet.joinedUserId();
    ASSERT_NE(pietBefore, 0);
    ASSERT_TRUE(nk::test::waitFor([&] { return presenterIn(alice.lines(), pietBefore) && !presenterIn(alice.lines(), aliceBefore); }, 20000))
        << alice.lines().join('\n').toStdString();
    ASSERT_TRUE(host.waitFor("OnDocReceiveAnno", {{"doc", docBefore}, {"owner", pietBefore}}, 20000)) << piet.lines().join('\n').toStdString();

    const int hostFrom = host.lines().size();
    const int pietFrom = piet.lines().size();
    aliceRestartLine = alice.lines().size();
    ASSERT_TRUE(relay.restart(true)) << relay.log().toStdString();
    const qint64 hostAfter = rejoined(host, hostFrom);
    const qint64 pietAfter = rejoined(piet, pietFrom);
    ASSERT_NE(hostAfter, 0) << host.lines().mid(hostFrom).join('\n').toStdString();
    ASSERT_NE(pietAfter, 0) << piet.lines().mid(pietFrom).join('\n').toStdString();
    const qint64 aliceAfter = aliceRejoined();
    ASSERT_NE(aliceAfter, 0) << alice.lines().mid(aliceRestartLine).join('\n').toStdString();
    const qint64 docAfter = awaitOpenedBy(host, aliceAfter, hostFrom);
    ASSERT_NE(docAfter, 0) << host.lines().mid(hostFrom).join('\n').toStdString();
    struct Engine {
        const char* who;
        std::function<QStringList()> lines;
        int from;
    };
    const Engine engines[] = {{"host", [&] { return host.lines(); }, hostFrom},
                              {"piet", [&] { return piet.lines(); }, pietFrom},
                              {"alice", [&] { return alice.lines(); }, aliceRestartLine}};
    const auto all = [&] {
        for (const Engine& e : engines)
            for (const qint64 author : {aliceAfter, pietAfter})
                if (!receivedRestated(e.lines(), e.from, docAfter, author, aliceAfter)) return false;
        return true;
    };
    nk::test::waitFor(all, 30000);
    for (const Engine& e : engines) {
        SCOPED_TRACE(e.who);
        for (const qint64 author : {aliceAfter, pietAfter})
            EXPECT_TRUE(receivedRestated(e.lines(), e.from, docAfter, author, aliceAfter))
                << "the stroke of " << author << "\n"
                << e.lines().mid(e.from).join('\n').toStdString() << relay.log().toStdString();
    }
    EXPECT_FALSE(relay.log().contains("needs the host or the presenter role in the meeting before")) << relay.log().toStdString();
}

// Mallory, an attendee of the meeting before, comes back after a restart
// with her ticket and is announced as who she was. She opens a document of
// her own (which the service passes on) and restates on it a stroke as the
// host's, as the presenter's and as her own, an eraser, and a page: she is
// answered a refusal for each, and none reaches another engine.
TEST_F(RestartIdentityTest, AnAttendeeOfTheMeetingBeforeRestatesNothingOnADocumentOfHerOwn) {
    joinAlice(relay.launchCode("alice", RelayProcess::Standing::Presenter));
    const qint64 aliceBefore = alice.me();
    BotProcess host(hostDrawingALine());
    const qint64 hostBefore = host.joinedUserId();
    ASSERT_NE(hostBefore, 0);
    auto mallory = std::make_unique<RawPeer>(relay.port(), relay.launchCode("mallory"), 0x1);
    ASSERT_TRUE(mallory->joined());
    const qint64 malloryBefore = mallory->userId();
    const QJsonObject former{{"run", mallory->joinedAnswer().value("run")},
                             {"id", malloryBefore},
                             {"ticket", mallory->joinedAnswer().value("ticket")}};
    ASSERT_EQ(former.value("ticket").toString().size(), 32) << "an attendee's ticket";
    // What the host's engine sends, as models for hers.
    QList<QJsonObject> heard;
    auto find = [&](const QString& op) {
        heard += mallory->keepUp();
        for (const QJsonObject& m : heard)
            if (m.value("op").toString() == op && m.value("from").toInteger() == hostBefore) return m;
        return QJsonObject();
    };
    QJsonObject opened, drawn;
    ASSERT_TRUE(nk::test::waitFor([&] { return !(opened = find("doc.open")).isEmpty() && !(drawn = find("anno.add")).isEmpty(); }, 20000));
    ASSERT_TRUE(alice.waitFor("OnDocReceiveAnno", {{"owner", hostBefore}}, 20000)) << alice.lines().join('\n').toStdString();
    mallory.reset();

    const int hostFrom = host.lines().size();
    aliceRestartLine = alice.lines().size();
    ASSERT_TRUE(relay.restart(true)) << relay.log().toStdString();
    const qint64 hostAfter = rejoined(host, hostFrom);
    ASSERT_NE(hostAfter, 0) << host.lines().mid(hostFrom).join('\n').toStdString();
    ASSERT_TRUE(alice.waitFor("OnRoomJoin", {{"result", 0}, {"failover", 1}}, 30000, aliceRestartLine))
        << alice.lines().mid(aliceRestartLine).join('\n').toStdString();
    // The host's own restated document has come, so both are back as who they were.
    ASSERT_TRUE(nk::test::waitFor([&] { return openedBy(alice.lines(), hostAfter, aliceRestartLine) != 0; }, 20000));
    RawPeer back(relay.port(), relay.launchCode("mallory"), 0x1, -1, {}, {{"former", former}});
    ASSERT_TRUE(back.joined());
    QMap<qint64, qint64> formers;  // former id -> id now
    for (const QJsonValue& u : back.joinedAnswer().value("users").toArray())
        if (const QJsonObject user = u.toObject(); user.contains("former"))
            formers.insert(user.value("former").toObject().value("id").toInteger(), user.value("id").toInteger());
    ASSERT_EQ(formers.value(malloryBefore), back.userId()) << "announced as who she was";
    ASSERT_EQ(formers.value(hostBefore), hostAfter);
    ASSERT_NE(formers.value(aliceBefore), 0);
    QList<QJsonObject> backHeard;
    QTimer keepingUp;
    QObject::connect(&keepingUp, &QTimer::timeout, [&] { backHeard += back.keepUp(); });
    keepingUp.start(200);

    QJsonObject doc = opened.value("doc").toObject();
    const qint64 docId = 4242;
    doc.insert("id", docId);
    back.send({{"op", "doc.open"}, {"doc", doc}});
    ASSERT_TRUE(host.waitFor("OnDocOpened", {{"doc", docId}}, 20000)) << host.lines().mid(hostFrom).join('\n').toStdString();
    ASSERT_TRUE(alice.waitFor("OnDocOpened", {{"doc", docId}}, 20000, aliceRestartLine));
    const qint64 page = drawn.value("page").toInteger();
    const auto restated = [&](qint64 id, qint64 author, bool eraser = false) {
        QJsonObject anno = drawn.value("anno").toObject();
        anno.insert("id", (back.userId() << 32) | id);
        if (eraser) anno = QJsonObject{{"id", (back.userId() << 32) | id}, {"type", 3}, {"removedId", drawn.value("anno").toObject().value("id")}};
        return QJsonObject{{"op", "anno.add"}, {"doc", docId}, {"page", page}, {"anno", anno}, {"author", author}};
    };
    back.send(restated(1, hostBefore));
    back.send(restated(2, aliceBefore));
    back.send(restated(3, malloryBefore));
    back.send(restated(4, hostBefore, true));
    // The page: the document's second, where nobody's engine turns it by itself.
    const QJsonArray pages = doc.value("pages").toArray();
    ASSERT_GE(pages.size(), 2);
    const qint64 secondPage = pages[1].toObject().value("id").toInteger();
    back.send({{"op", "doc.page"}, {"doc", docId}, {"page", secondPage}, {"step", 1}, {"restated", true}});
    const auto refusals = [&](const QString& request) {
        int n = 0;
        for (const QJsonObject& m : backHeard)
            n += m.value("op") == "refused" && m.value("request") == request &&
                 m.value("reason").toString().endsWith("needs the host or the presenter role in the meeting before");
        return n;
    };
    EXPECT_TRUE(nk::test::waitFor([&] { return refusals("anno.add") == 4 && refusals("doc.page") == 1; }, 20000)) << [&] {
        QStringList all;
        for (const QJsonObject& m : backHeard) all << QString::fromUtf8(QJsonDocument(m).toJson(QJsonDocument::Compact));
        return all.join('\n').toStdString();
    }();
    // Her document closes after them: once the others have it closed, whatever she restated would have come.
    back.send({{"op", "doc.close"}, {"doc", docId}});
    ASSERT_TRUE(host.waitFor("OnDocClosed", {{"doc", docId}}, 20000));
    ASSERT_TRUE(alice.waitFor("OnDocClosed", {{"doc", docId}}, 20000, aliceRestartLine));
    for (const auto& [event, subset] : {std::pair{QStringLiteral("OnDocReceiveAnno"), QJsonObject{{"doc", docId}}},
                                        {QStringLiteral("OnDocRemoveAnno"), QJsonObject{{"doc", docId}}},
                                        {QStringLiteral("OnDocGotoPage"), QJsonObject{{"doc", docId}, {"page", secondPage}}}}) {
        EXPECT_EQ(EventRecord::count(host.lines().mid(hostFrom), event, subset), 0) << event.toStdString();
        EXPECT_EQ(EventRecord::count(alice.lines().mid(aliceRestartLine), event, subset), 0) << event.toStdString();
    }
    for (const QJsonObject& m : backHeard)
        EXPECT_FALSE(m.value("op") == "anno.add" && m.value("doc").toInteger() == docId) << "nor her own engine";
}

// Alice's link is cut and her place held when the host makes her presenter,
// her first role: what says so reaches her engine with her returning join's
// answer, the ticket among it. Back, she opens a document and draws on it;
// after a restart her engine restates it, and her stroke reaches the host's
// engine as hers.
TEST_F(RestartIdentityTest, AFirstRoleGivenWhileThePlaceIsHeldVouchesAfterARestart) {
    joinAlice(relay.launchCode("alice"));
    const qint64 aliceBefore = alice.me();
    const int heldFrom = alice.lines().size();
    // Her engine stands still, so that it takes no new connection before the grant.
    alice.hold(true);
    ASSERT_GE(cutTcpConnections(relay.port()), 1);
    ASSERT_TRUE(nk::test::waitFor([&] { return relay.log().contains(" closed: "); }, 20000)) << relay.log().toStdString();
    BotProcess host(QStringList{"--launch-code", relay.launchCode("hanna", RelayProcess::Standing::Host), "--grant-presenter",
                                QString::number(aliceBefore), "--leave-after", "180"});
    ASSERT_NE(host.joinedUserId(), 0);
    ASSERT_TRUE(host.waitFor("OnRoomUserUpdate", {{"id", aliceBefore}, {"role", kRolePresenter}}, 20000)) << host.lines().join('\n').toStdString();
    alice.hold(false);
    ASSERT_TRUE(alice.waitFor("OnRoomJoin", {{"result", 0}, {"failover", 1}}, 30000, heldFrom)) << alice.lines().mid(heldFrom).join('\n').toStdString();
    ASSERT_EQ(lastJoinedId(alice.lines(), heldFrom), aliceBefore) << "her place, resumed";
    ASSERT_TRUE(presenterIn(alice.lines(), aliceBefore, heldFrom)) << alice.lines().mid(heldFrom).join('\n').toStdString();
    LqDocument* doc = alice.routine()->DocOpen("plan.ppt");
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(drawLine(alice.routine(), doc));
    ASSERT_TRUE(host.waitFor("OnDocReceiveAnno", {{"doc", qint64(doc->id())}, {"owner", aliceBefore}}, 20000)) << host.lines().join('\n').toStdString();

    const int hostFrom = host.lines().size();
    aliceRestartLine = alice.lines().size();
    ASSERT_TRUE(relay.restart(true)) << relay.log().toStdString();
    ASSERT_NE(rejoined(host, hostFrom), 0) << host.lines().mid(hostFrom).join('\n').toStdString();
    const qint64 aliceAfter = aliceRejoined();
    ASSERT_NE(aliceAfter, 0) << alice.lines().mid(aliceRestartLine).join('\n').toStdString();
    const qint64 docAfter = awaitOpenedBy(host, aliceAfter, hostFrom);
    ASSERT_NE(docAfter, 0) << host.lines().mid(hostFrom).join('\n').toStdString();
    EXPECT_TRUE(nk::test::waitFor([&] { return receivedRestated(host.lines(), hostFrom, docAfter, aliceAfter, aliceAfter); }, 20000))
        << host.lines().mid(hostFrom).join('\n').toStdString() << relay.log().toStdString();
    EXPECT_FALSE(relay.log().contains("needs the host or the presenter role in the meeting before")) << relay.log().toStdString();
}

// Alice (a presenter code) opens a document, draws a line on it and turns
// it to its second page for everyone; piet's presenter code then takes the
// role over, and he draws on her document. Three times the service
// restarts with alice held back until piet is back and holds the free role
// with his code, so that alice holds no role in any run after the first:
// each time a watcher gets her document with every stroke as its author's
// under the id the author has now, and the page it was turned to.
TEST_F(RestartIdentityTest, AHandedOnPresentersDocumentKeepsItsStrokesAndPageThroughEveryRestart) {
    joinAlice(relay.launchCode("alice", RelayProcess::Standing::Presenter));
    LqDocument* doc = alice.routine()->DocOpen("plan.ppt");
    ASSERT_NE(doc, nullptr);
    ASSERT_GE(doc->pages().size(), 2u);
    const qint64 secondPage = doc->pages()[1]->id();
    ASSERT_TRUE(drawLine(alice.routine(), doc));
    ASSERT_TRUE(alice.routine()->DocGotoAnimation(doc->id(), uint32_t(secondPage), 1, true));
    BotProcess watcher(QStringList{"--launch-code", relay.launchCode("wanda"), "--leave-after", "300"});
    ASSERT_NE(watcher.joinedUserId(), 0);
    ASSERT_TRUE(watcher.waitFor("OnDocGotoPage", {{"doc", qint64(doc->id())}, {"page", secondPage}, {"step", 1}}, 20000))
        << watcher.lines().join('\n').toStdString();
    BotProcess piet(QStringList{"--launch-code", relay.launchCode("piet", RelayProcess::Standing::Presenter), "--annotate", "line",
                                "--annotate-each-document", "--leave-after", "300"});
    const qint64 pietBefore = piet.joinedUserId();
    ASSERT_NE(pietBefore, 0);
    ASSERT_TRUE(nk::test::waitFor([&] { return presenterIn(alice.lines(), pietBefore) && !presenterIn(alice.lines(), alice.me()); }, 20000))
        << alice.lines().join('\n').toStdString();
    ASSERT_TRUE(watcher.waitFor("OnDocReceiveAnno", {{"doc", qint64(doc->id())}, {"owner", pietBefore}}, 20000))
        << piet.lines().join('\n').toStdString();

    for (int restart = 1; restart <= 3; ++restart) {
        SCOPED_TRACE(restart);
        const int watcherFrom = watcher.lines().size();
        const int pietFrom = piet.lines().size();
        aliceRestartLine = alice.lines().size();
        alice.hold(true);
        ASSERT_TRUE(relay.restart(true)) << relay.log().toStdString();
        const qint64 pietAfter = rejoined(piet, pietFrom);
        ASSERT_NE(pietAfter, 0) << piet.lines().mid(pietFrom).join('\n').toStdString();
        ASSERT_TRUE(nk::test::waitFor([&] { return presenterIn(piet.lines(), pietAfter, pietFrom); }, 20000))
            << piet.lines().mid(pietFrom).join('\n').toStdString();
        ASSERT_NE(rejoined(watcher, watcherFrom), 0) << watcher.lines().mid(watcherFrom).join('\n').toStdString();
        alice.hold(false);
        const qint64 aliceAfter = aliceRejoined();
        ASSERT_NE(aliceAfter, 0) << alice.lines().mid(aliceRestartLine).join('\n').toStdString();
        const qint64 docAfter = awaitOpenedBy(watcher, aliceAfter, watcherFrom);
        ASSERT_NE(docAfter, 0) << watcher.lines().mid(watcherFrom).join('\n').toStdString() << relay.log().toStdString();
        const auto restated = [&] {
            return receivedRestated(watcher.lines(), watcherFrom, docAfter, aliceAfter, aliceAfter) &&
                   receivedRestated(watcher.lines(), watcherFrom, docAfter, pietAfter, aliceAfter);
        };
        EXPECT_TRUE(nk::test::waitFor(restated, 20000))
            << watcher.lines().mid(watcherFrom).join('\n').toStdString() << relay.log().toStdString();
        EXPECT_TRUE(nk::test::waitFor(
            [&] {
                return EventRecord::indexOf(watcher.lines(), "OnDocGotoPage", {{"doc", docAfter}, {"page", secondPage}, {"step", 1}}, watcherFrom) >= 0;
            },
            20000))
            << watcher.lines().mid(watcherFrom).join('\n').toStdString();
        EXPECT_FALSE(presenterIn(alice.lines(), aliceAfter, aliceRestartLine)) << "she holds no role in this run";
        EXPECT_FALSE(relay.log().contains("needs the host or the presenter role in the meeting before")) << relay.log().toStdString();
    }
}
