// What an engine holds while it reconnects, when the service it comes back
// to was restarted: its ids are new, and an id of the meeting before may be
// someone else's there.

#include "EngineParticipant.h"
#include "EventRecord.h"
#include "RawPeer.h"
#include "RelayProcess.h"
#include "TestSupport.h"

#include <QJsonObject>
#include <gtest/gtest.h>

using namespace nk::test;

namespace {

// The private chats that came to `peer` with text `text`, keeping it in the meeting.
int privateChats(RawPeer& peer, const QString& text, QList<QJsonObject>* came) {
    *came += peer.keepUp();
    int count = 0;
    for (const QJsonObject& m : *came)
        if (m.value("op") == "chat" && m.value("text") == text) ++count;
    return count;
}

}  // namespace

// Alice writes bob a private chat while her engine reconnects to a service
// that was killed; started again, the service gives bob's old id to dave,
// who joins before alice is back. The chat does not reach dave; it reaches
// bob once the service announces him back as who he was, once.
TEST(HeldOverARestart, APrivateChatReachesItsReceiverOnceBackAndNotTheNewHolderOfItsId) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    EngineParticipant alice;
    bool joinedOnce = false;
    alice.onLine = [&](const QString& line) {
        if (joinedOnce && EventRecord::parse(line).matches("OnInit", {{"connected", 1}})) alice.routine()->Join();
    };
    ASSERT_TRUE(alice.connectAndJoin(relay.launchCode("alice"))) << alice.lines().join('\n').toStdString();
    joinedOnce = true;
    RawPeer bob(relay.port(), relay.launchCode("bob"));
    ASSERT_TRUE(bob.joined());
    ASSERT_TRUE(alice.waitFor("OnRoomUserJoin", {{"id", bob.userId()}}));
    const QJsonObject former{{"run", bob.joinedAnswer().value("run")}, {"id", bob.userId()}, {"ticket", bob.joinedAnswer().value("ticket")}};

    relay.stop(true);
    ASSERT_TRUE(alice.waitFor("OnRoomReconnecting", {}, 20000));
    const std::string text = "only for bob";
    ASSERT_TRUE(alice.routine()->ChatWithPersion(text, text, bob.userId()));
    // Alice's engine stands still until dave holds bob's old id.
    alice.hold(true);
    const int from = alice.lines().size();
    ASSERT_TRUE(relay.restart(true)) << relay.log().toStdString();
    RawPeer carol(relay.port(), relay.launchCode("carol"));
    RawPeer dave(relay.port(), relay.launchCode("dave"));
    ASSERT_TRUE(carol.joined() && dave.joined());
    ASSERT_EQ(dave.userId(), bob.userId()) << "the restarted service numbers from the start";
    alice.hold(false);
    QList<QJsonObject> toDave, toBob;
    ASSERT_TRUE(waitFor([&] {
        privateChats(dave, QString::fromStdString(text), &toDave);
        return EventRecord::indexOf(alice.lines(), "OnRoomJoin", {{"result", 0}, {"newMeeting", 1}}, from) >= 0;
    }, 30000)) << alice.lines().mid(from).join('\n').toStdString();

    RawPeer bobBack(relay.port(), relay.launchCode("bob"), 0, -1, {}, {{"former", former}});
    ASSERT_TRUE(bobBack.joined());
    EXPECT_TRUE(waitFor([&] { return privateChats(bobBack, QString::fromStdString(text), &toBob) > 0; }, 15000));
    // Alice's engine handled bob's return and whatever came after it.
    alice.routine()->ChatWithPublic("mark", "mark");
    EXPECT_TRUE(waitFor([&] {
        privateChats(dave, QString::fromStdString(text), &toDave);
        return privateChats(bobBack, QStringLiteral("mark"), &toBob) > 0;
    }, 15000));
    EXPECT_EQ(privateChats(bobBack, QString::fromStdString(text), &toBob), 1);
    EXPECT_EQ(privateChats(dave, QString::fromStdString(text), &toDave), 0);
}
