// A restart of the service (killed and started again) while a proxy stands
// between the host's engine and the service and loses what comes down at a
// join: the engine is never stuck, and what its person did comes back into
// the new meeting for a participant that joins it.

#include "BotProcess.h"
#include "EngineParticipant.h"
#include "EventRecord.h"
#include "PenStroke.h"
#include "RawPeer.h"
#include "RelayProxy.h"
#include "RelayProcess.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace nk::test;

namespace {

constexpr int kFreepen = 16;

// Whether `watcher` was told of a participant back as its former place `formerId` (in its join's answer or later).
bool toldOfReturn(RawPeer& watcher, qint64 formerId, QList<QJsonObject>* came) {
    *came += watcher.keepUp();
    auto isIt = [&](const QJsonObject& user) { return user.value("former").toObject().value("id").toInteger() == formerId; };
    for (const QJsonValue& user : watcher.joinedAnswer().value("users").toArray())
        if (isIt(user.toObject())) return true;
    for (const QJsonObject& m : *came)
        if (m.value("op") == "user.join" && isIt(m.value("user").toObject())) return true;
    return false;
}

// The id of the bot's last successful join from line `from` on; 0 for none.
qint64 lastJoinedId(BotProcess& bot, int from) {
    qint64 id = 0;
    const QStringList lines = bot.lines();
    for (int i = from; i < lines.size(); ++i)
        if (const EventRecord r = EventRecord::parse(lines[i]); r.matches("OnRoomJoin", {{"result", 0}}))
            id = r.args.value(QLatin1String("me")).toInteger();
    return id;
}

// The bot's id once it joined the new meeting after line `from`; 0 when it did not within 40 s.
qint64 backInTheNewMeeting(BotProcess& bot, int from) {
    waitFor([&] { return EventRecord::indexOf(bot.lines(), QStringLiteral("OnRoomJoin"), {{"result", 0}, {"newMeeting", 1}}, from) >= 0; },
            40000);
    return lastJoinedId(bot, from);
}

// A participant that joins the service now sees `owner`'s document named
// `name` open and a freehand stroke on it.
void aNewcomerSeesTheDocumentAndStroke(RelayProcess& relay, qint64 owner, const QString& name) {
    BotProcess watcher({"--launch-code", relay.launchCode("watcher"), "--leave-after", "60"});
    ASSERT_NE(watcher.joinedUserId(), 0) << watcher.errors().toStdString();
    EXPECT_TRUE(watcher.waitFor("OnDocOpened", {{"owner", owner}, {"name", name}}, 20000)) << watcher.lines().join('\n').toStdString();
    EXPECT_TRUE(watcher.waitFor("OnDocReceiveAnno", {{"type", kFreepen}}, 20000)) << watcher.lines().join('\n').toStdString();
}

}  // namespace

// After the restart the host's first return passes up and the service takes
// it, but its answer never comes down: the link goes dark right after the
// join and is cut once the service took the return. The engine's next
// connection is welcomed anew and joins; the service gives it the held
// return, and the engine restates its document and stroke.
TEST(RestartThroughAProxy, AFirstReturnWhoseAnswerIsLostComesBackWithItsDocumentAndStroke) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    RelayProxy proxy(relay.port());
    ASSERT_NE(proxy.port(), 0);
    BotProcess host({"--launch-code", relay.launchCode("hanna", RelayProcess::Standing::Host, "demo", proxy.port()), "--open-document",
                     "r.pdf", "--annotate", "pen", "--leave-after", "180"});
    const qint64 hostBefore = host.joinedUserId();
    ASSERT_NE(hostBefore, 0) << host.errors().toStdString();
    // The service has the stroke before it goes.
    ASSERT_NO_FATAL_FAILURE(aNewcomerSeesTheDocumentAndStroke(relay, hostBefore, "r.pdf"));

    proxy.after(QStringLiteral("join"), RelayProxy::Fault::Dark);
    const int from = host.lines().size();
    ASSERT_TRUE(relay.restart(true)) << relay.log().toStdString();
    RawPeer watcher(relay.port(), relay.launchCode("early"));
    ASSERT_TRUE(watcher.joined());
    QList<QJsonObject> came;
    ASSERT_TRUE(waitFor([&] { return toldOfReturn(watcher, hostBefore, &came); }, 30000)) << relay.log().toStdString();
    ASSERT_TRUE(proxy.struck());
    proxy.cut();
    const qint64 hostAfter = backInTheNewMeeting(host, from);
    ASSERT_NE(hostAfter, 0) << host.lines().mid(from).join('\n').toStdString() << relay.log().toStdString();
    EXPECT_TRUE(relay.log().contains("whose engine never had its join's answer")) << relay.log().toStdString();
    aNewcomerSeesTheDocumentAndStroke(relay, hostAfter, "r.pdf");
}


namespace {

constexpr qint64 kMuted = 0x10;
constexpr qint64 kHandUp = 0x8000;
constexpr qint64 kRolePresenter = 0x2;

// The latest status (or role) of participant `id` in `bot`'s lines (its join burst and its updates), or -1.
qint64 lastOf(BotProcess& bot, qint64 id, const char* field) {
    qint64 value = -1;
    for (const QString& line : bot.lines()) {
        const EventRecord r = EventRecord::parse(line);
        if ((r.event == "OnRoomUserJoin" || r.event == "OnRoomUserUpdate") && r.args.value("id").toInteger() == id)
            value = r.args.value(field).toInteger();
    }
    return value;
}

}  // namespace

// Alice, the host, joins through the proxy, and her link goes dark (nothing
// passes either way, no reset); into it she makes piet presenter, raises her
// hand, mutes her microphone, says a chat, opens a document and draws. The
// service is killed and started again before her engine's silence limit
// ends the link. Into the new meeting her engine restates what she did, none
// of which the service before confirmed: a watcher there, who holds piet's
// id of before, sees her hand raised and her microphone muted, the chat
// once, the document and the stroke, and is not made presenter by the grant
// meant for piet.
TEST(RestartThroughAProxy, WhatWasDoneIntoADarkLinkComesBackAfterARestart) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    RelayProxy proxy(relay.port());
    ASSERT_NE(proxy.port(), 0);
    BotProcess piet({"--launch-code", relay.launchCode("piet"), "--leave-after", "180"});
    const qint64 pietBefore = piet.joinedUserId();
    ASSERT_NE(pietBefore, 0) << piet.errors().toStdString();
    EngineParticipant alice;
    bool joinedOnce = false;
    alice.onLine = [&](const QString& line) {
        if (joinedOnce && EventRecord::parse(line).matches("OnInit", {{"connected", 1}})) alice.routine()->Join();
    };
    ASSERT_TRUE(alice.connectAndJoin(relay.launchCode("alice", RelayProcess::Standing::Host, "demo", proxy.port())))
        << alice.lines().join('\n').toStdString();
    joinedOnce = true;
    ASSERT_TRUE(alice.waitFor("OnRoomUserJoin", {{"id", pietBefore}}));
    proxy.dark();
    IRoutine* engine = alice.routine();
    ASSERT_TRUE(engine->RoomGrantPresentor(pietBefore));
    ASSERT_TRUE(engine->RoomHandup(""));
    engine->AudioMuteMic(true);
    ASSERT_TRUE(engine->ChatWithPublic("from the dark", "from the dark"));
    LqDocument* doc = engine->DocOpen("r.pdf");
    ASSERT_TRUE(doc && !doc->pages().empty());
    ASSERT_NE(drawPenStroke(engine, doc->id(), doc->pages().front()->id(), 1, 0x00a000, 2, 50, 0), 0);
    const int from = alice.lines().size();
    // Well inside the engine's 10 s silence limit; piet stands still until the watcher holds his id of before.
    piet.freeze(true);
    ASSERT_TRUE(relay.restart(true)) << relay.log().toStdString();
    BotProcess watcher({"--launch-code", relay.launchCode("watcher"), "--leave-after", "120"});
    const qint64 watcherId = watcher.joinedUserId();
    piet.freeze(false);
    ASSERT_EQ(watcherId, pietBefore) << "the restarted service numbers from the start";

    ASSERT_TRUE(alice.waitFor("OnRoomJoin", {{"result", 0}, {"newMeeting", 1}}, 40000, from)) << alice.lines().mid(from).join('\n').toStdString();
    const qint64 aliceAfter = EventRecord::parse(alice.lines()[EventRecord::indexOf(alice.lines(), "OnRoomJoin", {{"newMeeting", 1}}, from)])
                                  .args.value("me").toInteger();
    const QString seen = "\n";
    EXPECT_TRUE(watcher.waitFor("OnChatMessage", {{"from", aliceAfter}, {"text", "from the dark"}}, 20000)) << watcher.lines().join(seen).toStdString();
    EXPECT_EQ(lastOf(watcher, aliceAfter, "status") & (kHandUp | kMuted), kHandUp | kMuted) << watcher.lines().join(seen).toStdString();
    EXPECT_TRUE(watcher.waitFor("OnRoomHandup", {{"id", aliceAfter}}, 20000)) << watcher.lines().join(seen).toStdString();
    EXPECT_TRUE(watcher.waitFor("OnDocOpened", {{"owner", aliceAfter}, {"name", "r.pdf"}}, 20000)) << watcher.lines().join(seen).toStdString();
    EXPECT_TRUE(watcher.waitFor("OnDocReceiveAnno", {{"type", kFreepen}}, 20000)) << watcher.lines().join(seen).toStdString();
    EXPECT_EQ(watcher.count("OnChatMessage", {{"text", "from the dark"}}), 1);
    EXPECT_FALSE(lastOf(watcher, watcherId, "role") & kRolePresenter) << watcher.lines().join(seen).toStdString();
}
