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
#include <memory>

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

// Alice writes bob a private chat while her engine reconnects to a service
// that was killed; started again, the service gives bob's old id to dave,
// who joins before alice is back.
class HeldOverARestart : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(relay.started()) << relay.log().toStdString();
        alice.onLine = [&](const QString& line) {
            if (joinedOnce && EventRecord::parse(line).matches("OnInit", {{"connected", 1}})) alice.routine()->Join();
        };
        ASSERT_TRUE(alice.connectAndJoin(relay.launchCode("alice"))) << alice.lines().join('\n').toStdString();
        joinedOnce = true;
        bob = std::make_unique<RawPeer>(relay.port(), relay.launchCode("bob"));
        ASSERT_TRUE(bob->joined());
        ASSERT_TRUE(alice.waitFor("OnRoomUserJoin", {{"id", bob->userId()}}));
    }
    void TearDown() override { qunsetenv("NK_RECONNECT_WINDOW_MS"); }

    // The restart with alice's chat to bob held, until alice is in the new meeting.
    void restartWithTheChatHeld(const QByteArray& receiverWindowMs = {}) {
        relay.stop(true);
        ASSERT_TRUE(alice.waitFor("OnRoomReconnecting", {}, 20000));
        // Read at the rejoin; the reconnection under way keeps the window it started with.
        if (!receiverWindowMs.isEmpty()) qputenv("NK_RECONNECT_WINDOW_MS", receiverWindowMs);
        ASSERT_TRUE(alice.routine()->ChatWithPersion(text, rich, bob->userId()));
        // Alice's engine stands still until dave holds bob's old id.
        alice.hold(true);
        from = alice.lines().size();
        ASSERT_TRUE(relay.restart(true)) << relay.log().toStdString();
        carol = std::make_unique<RawPeer>(relay.port(), relay.launchCode("carol"));
        dave = std::make_unique<RawPeer>(relay.port(), relay.launchCode("dave"));
        ASSERT_TRUE(carol->joined() && dave->joined());
        ASSERT_EQ(dave->userId(), bob->userId()) << "the restarted service numbers from the start";
        alice.hold(false);
        ASSERT_TRUE(waitFor([&] {
            toDave();
            return EventRecord::indexOf(alice.lines(), "OnRoomJoin", {{"result", 0}, {"newMeeting", 1}}, from) >= 0;
        }, 30000)) << alice.lines().mid(from).join('\n').toStdString();
    }
    int toDave(const QString& what = QString::fromStdString(text)) { return privateChats(*dave, what, &cameToDave); }
    int notSent() const { return EventRecord::count(alice.lines().mid(from), "OnChatWithPersionFailed"); }

    static inline const std::string text = "only for bob";
    static inline const std::string rich = "<SPAN>only for bob</SPAN>";
    RelayProcess relay;
    EngineParticipant alice;
    bool joinedOnce = false;
    std::unique_ptr<RawPeer> bob, carol, dave;
    QList<QJsonObject> cameToDave;
    int from = 0;
};

}  // namespace

// The chat does not reach dave; it reaches bob once the service announces
// him back as who he was, once, and alice's client hears of no failure.
TEST_F(HeldOverARestart, APrivateChatReachesItsReceiverOnceBackAndNotTheNewHolderOfItsId) {
    const QJsonObject former{{"run", bob->joinedAnswer().value("run")}, {"id", bob->userId()}, {"ticket", bob->joinedAnswer().value("ticket")}};
    restartWithTheChatHeld();
    if (HasFatalFailure()) return;

    RawPeer bobBack(relay.port(), relay.launchCode("bob"), 0, -1, {}, {{"former", former}});
    ASSERT_TRUE(bobBack.joined());
    QList<QJsonObject> toBob;
    EXPECT_TRUE(waitFor([&] { return privateChats(bobBack, QString::fromStdString(text), &toBob) > 0; }, 15000));
    // Alice's engine handled bob's return and whatever came after it.
    alice.routine()->ChatWithPublic("mark", "mark");
    EXPECT_TRUE(waitFor([&] {
        toDave();
        return privateChats(bobBack, QStringLiteral("mark"), &toBob) > 0;
    }, 15000));
    EXPECT_EQ(privateChats(bobBack, QString::fromStdString(text), &toBob), 1);
    EXPECT_EQ(toDave(), 0);
    EXPECT_EQ(notSent(), 0);
}

// Bob does not come back within the window after alice's rejoin: the chat
// goes to nobody, and alice's client is told once that it was not sent,
// with the texts she gave it.
TEST_F(HeldOverARestart, APrivateChatWhoseReceiverDoesNotComeBackIsReportedNotSentOnce) {
    restartWithTheChatHeld("1500");
    if (HasFatalFailure()) return;
    const QJsonObject texts{{"text", QString::fromStdString(text)}, {"rich", QString::fromStdString(rich)}};
    EXPECT_TRUE(waitFor([&] {
        toDave();
        return EventRecord::indexOf(alice.lines(), "OnChatWithPersionFailed", texts, from) >= 0;
    }, 30000)) << alice.lines().mid(from).join('\n').toStdString();
    // Heartbeats past the report: what alice writes next reaches dave.
    alice.routine()->ChatWithPublic("mark", "mark");
    EXPECT_TRUE(waitFor([&] { return toDave(QStringLiteral("mark")) > 0; }, 15000));
    EXPECT_EQ(notSent(), 1) << alice.lines().mid(from).join('\n').toStdString();
    EXPECT_EQ(toDave(), 0);
}
