// A restart of the service (killed and started again) while a proxy stands
// between the host's engine and the service and loses what comes down at a
// join: the engine is never stuck, and what its person did comes back into
// the new meeting for a participant that joins it.

#include "BotProcess.h"
#include "EventRecord.h"
#include "LinkProxy.h"
#include "RelayProcess.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace nk::test;

namespace {

constexpr int kFreepen = 16;
constexpr qint64 kMicrophoneOpen = 0x4;
constexpr qint64 kMuted = 0x10;
constexpr qint64 kHandUp = 0x8000;

// The latest status of participant `id` in `bot`'s lines (its join burst and its updates), or -1.
qint64 statusOf(BotProcess& bot, qint64 id) {
    qint64 status = -1;
    for (const QString& line : bot.lines()) {
        const EventRecord r = EventRecord::parse(line);
        if ((r.event == "OnRoomUserJoin" || r.event == "OnRoomUserUpdate") && r.args.value("id").toInteger() == id)
            status = r.args.value("status").toInteger();
    }
    return status;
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
// it, but its answer never comes down: the link is cut once the service sent
// it. The engine's next connection is welcomed anew and joins; the service
// gives it the held return, and the engine restates its document and stroke.
TEST(RestartThroughAProxy, AFirstReturnWhoseAnswerIsLostComesBackWithItsDocumentAndStroke) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    LinkProxy proxy(relay.port());
    ASSERT_TRUE(proxy.started());
    BotProcess host({"--launch-code", relay.launchCode("hanna", RelayProcess::Standing::Host, "demo", proxy.port()), "--open-document",
                     "r.pdf", "--annotate", "pen", "--leave-after", "180"});
    const qint64 hostBefore = host.joinedUserId();
    ASSERT_NE(hostBefore, 0) << host.errors().toStdString();
    // The service has the stroke before it goes.
    ASSERT_NO_FATAL_FAILURE(aNewcomerSeesTheDocumentAndStroke(relay, hostBefore, "r.pdf"));

    proxy.atNextJoined(LinkProxy::AtJoined::LoseAndCut);
    const int from = host.lines().size();
    ASSERT_TRUE(relay.restart(true)) << relay.log().toStdString();
    const qint64 hostAfter = backInTheNewMeeting(host, from);
    ASSERT_NE(hostAfter, 0) << host.lines().mid(from).join('\n').toStdString() << relay.log().toStdString();
    EXPECT_TRUE(proxy.joinedHandled()) << "the first return's answer was lost";
    EXPECT_TRUE(relay.log().contains("whose engine never had its join's answer")) << relay.log().toStdString();
    aNewcomerSeesTheDocumentAndStroke(relay, hostAfter, "r.pdf");
}

// The host's link goes dark right after its join (nothing passes either way,
// no reset) while it raises its hand, mutes its open microphone, opens a
// document and draws; the service is killed and started again before the
// engine's silence limit ends the link. Into the new meeting the engine
// restates what its person did, none of which the service before confirmed:
// a watcher there sees the hand raised, the microphone muted, the document
// and the stroke.
TEST(RestartThroughAProxy, WhatWasDoneIntoADarkLinkComesBackAfterARestart) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    LinkProxy proxy(relay.port());
    ASSERT_TRUE(proxy.started());
    proxy.atNextJoined(LinkProxy::AtJoined::DarkAfter);
    BotProcess host({"--launch-code", relay.launchCode("hanna", RelayProcess::Standing::Host, "demo", proxy.port()), "--hand", "--tone",
                     "300", "--mute-after", "0", "--open-document", "r.pdf", "--annotate", "pen", "--leave-after", "180"});
    ASSERT_NE(host.joinedUserId(), 0) << host.errors().toStdString();
    ASSERT_TRUE(proxy.joinedHandled());
    const int from = host.lines().size();
    // Well inside the engine's 10 s silence limit.
    ASSERT_TRUE(relay.restart(true)) << relay.log().toStdString();
    BotProcess watcher({"--launch-code", relay.launchCode("watcher"), "--leave-after", "120"});
    ASSERT_NE(watcher.joinedUserId(), 0) << watcher.errors().toStdString();

    const qint64 hostAfter = backInTheNewMeeting(host, from);
    ASSERT_NE(hostAfter, 0) << host.lines().mid(from).join('\n').toStdString() << relay.log().toStdString();
    EXPECT_TRUE(waitFor([&] { return statusOf(watcher, hostAfter) & kMicrophoneOpen; }, 20000)) << watcher.lines().join('\n').toStdString();
    EXPECT_EQ(statusOf(watcher, hostAfter) & (kHandUp | kMuted), kHandUp | kMuted) << watcher.lines().join('\n').toStdString();
    EXPECT_TRUE(watcher.waitFor("OnRoomHandup", {{"id", hostAfter}}, 20000)) << watcher.lines().join('\n').toStdString();
    EXPECT_TRUE(watcher.waitFor("OnDocOpened", {{"owner", hostAfter}, {"name", "r.pdf"}}, 20000)) << watcher.lines().join('\n').toStdString();
    EXPECT_TRUE(watcher.waitFor("OnDocReceiveAnno", {{"type", kFreepen}}, 20000)) << watcher.lines().join('\n').toStdString();
}
