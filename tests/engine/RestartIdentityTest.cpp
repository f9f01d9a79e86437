// After a restart of the service (killed and started again within the
// engines' reconnect window), every engine joins a meeting the service knows
// nothing of, under a new id. The service vouches for who each one was (a
// ticket it signed at the join before), and the engines go by that: the
// host's engine gives the presenter role back to the participant it made
// presenter, whoever else holds a presenter code.

#include "BotProcess.h"
#include "EngineParticipant.h"
#include "EventRecord.h"
#include "RelayProcess.h"
#include "TestSupport.h"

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

    // Waits for the bot's rejoin after line `from` and answers its new id.
    static qint64 rejoined(BotProcess& bot, int from) {
        nk::test::waitFor(
            [&] { return EventRecord::indexOf(bot.lines(), QStringLiteral("OnRoomJoin"), {{"result", 0}, {"failover", 1}}, from) >= 0; },
            30000);
        return lastJoinedId(bot.lines(), from);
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
        << "the holder is told it no longer holds the role";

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
