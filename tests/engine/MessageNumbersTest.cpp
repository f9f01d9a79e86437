// The engine's half of the relay's message numbers, against a relay played
// by the test: every hello names the last number handled, in the meeting
// the engine acknowledges what it handled, a number handled already is not
// handled again (a resumed place may be sent what it had), and a new place
// counts from the start. Only the relay's numbers count: an "n" on a message
// the relay does not number, or a number no relay gives, leaves the count
// where it was.

#include "EngineParticipant.h"
#include "EventRecord.h"
#include "PlayedRelay.h"
#include "TestSupport.h"
#include "engine/protocol/FamilyOps.h"
#include "engine/protocol/LaunchCode.h"
#include "engine/protocol/MessageNumbers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include <memory>

using namespace nk::test;

namespace {

// Which numbers count: a table of what "n" may hold.
TEST(MessageNumbers, OnlyIntegersTheRelayCouldGiveAreNumbers) {
    const struct {
        QJsonValue n;
        qint64 number;
    } cases[] = {
        {QJsonValue(1), 1},
        {QJsonValue(41.0), 41},
        {QJsonValue(nk::proto::kMaxMessageNumber), nk::proto::kMaxMessageNumber},
        {QJsonValue(nk::proto::kMaxMessageNumber + 1), 0},  // 2^53
        {QJsonValue(9223372036854775807LL), 0},             // 2^63 - 1
        {QJsonValue(9223372036854775808.0), 0},             // 2^63, a double
        {QJsonValue(1e300), 0},
        {QJsonValue(0), 0},
        {QJsonValue(-7), 0},
        {QJsonValue(2.5), 0},
        {QJsonValue(QStringLiteral("12")), 0},
        {QJsonValue(true), 0},
        {QJsonValue(QJsonValue::Null), 0},
        {QJsonValue(QJsonValue::Undefined), 0},
        {QJsonValue(QJsonArray{3}), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(nk::proto::messageNumber(c.n), c.number) << QJsonDocument(QJsonArray{c.n}).toJson().toStdString();
}

// Which messages carry a number: every operation of the protocol, each
// where it belongs. A message the relay numbers and a returning join also
// restates would reach a resumed place twice; one it restates and numbers
// not would be lost to it.
enum class Numbering {
    Numbered,   // a message of the meeting that a returning join does not restate
    Restated,   // the join's answer, the roster, the room's state and the families'
    Link,       // the connection's own, written outside the meeting's deliveries
    Request,    // from engines only
};

const std::map<QString, Numbering>& numberingTable() {
    using N = Numbering;
    static const std::map<QString, Numbering> table{
        {"joined", N::Restated},         {"ticket", N::Restated},         {"user.join", N::Restated},
        {"user.update", N::Restated},
        {"user.leave", N::Restated},     {"data", N::Restated},           {"lock", N::Restated},
        {"publish", N::Restated},        {"record", N::Restated},         {"token", N::Restated},
        {"audio.mute", N::Restated},     {"video.display", N::Restated},  {"as.begin", N::Restated},
        {"as.end", N::Restated},         {"doc.open", N::Restated},       {"doc.page", N::Restated},
        {"doc.save", N::Restated},       {"doc.close", N::Restated},      {"anno.add", N::Restated},
        {"anno.remove", N::Restated},    {"anno.clear", N::Restated},     {"lod.add", N::Restated},
        {"lod.remove", N::Restated},     {"lod.start", N::Restated},      {"lod.skip", N::Restated},
        {"lod.pause", N::Restated},      {"lod.stop", N::Restated},       {"lod.fail", N::Restated},

        {"refused", N::Numbered},        {"left", N::Numbered},           {"hand.raised", N::Numbered},
        {"hand.lowered", N::Numbered},   {"rollcall", N::Numbered},       {"rollcall.acked", N::Numbered},
        {"chat", N::Numbered},           {"chat.self", N::Numbered},      {"lottery", N::Numbered},
        {"notice", N::Numbered},         {"phone.status", N::Numbered},   {"user.video", N::Numbered},
        {"video.active", N::Numbered},   {"video.sync", N::Numbered},     {"web.layout", N::Numbered},
        {"web.pushQuantity", N::Numbered}, {"web.pushList", N::Numbered},
        {"qa.add", N::Numbered},         {"qa.answer", N::Numbered},      {"qa.state", N::Numbered},
        {"qa.board", N::Numbered},       {"vote.add", N::Numbered},       {"vote.del", N::Numbered},
        {"vote.publish", N::Numbered},   {"vote.result", N::Numbered},    {"vote.submit", N::Numbered},
        {"vote.deadline", N::Numbered},  {"vote.url", N::Numbered},       {"card.publish", N::Numbered},
        {"card.result", N::Numbered},    {"card.submit", N::Numbered},    {"card.end", N::Numbered},

        {"hello", N::Link},              {"welcome", N::Link},            {"probe", N::Link},
        {"probe.ok", N::Link},           {"ping", N::Link},               {"pong", N::Link},
        {"video.key", N::Link},          {"video.congestion", N::Link},   {"video.watched", N::Link},

        {"join", N::Request},            {"leave", N::Request},           {"data.set", N::Request},
        {"lock.set", N::Request},        {"publish.set", N::Request},     {"record.set", N::Request},
        {"user.audio", N::Request},      {"user.top", N::Request},        {"user.eject", N::Request},
        {"user.rename", N::Request},     {"hand.up", N::Request},         {"hand.down", N::Request},
        {"rollcall.start", N::Request},  {"rollcall.ack", N::Request},    {"token.get", N::Request},
        {"token.release", N::Request},   {"host.grant", N::Request},      {"presenter.grant", N::Request},
        {"chat.public", N::Request},     {"chat.panelist", N::Request},   {"chat.private", N::Request},
        {"chat.enable", N::Request},     {"lottery.begin", N::Request},   {"lottery.end", N::Request},
        {"lottery.cancel", N::Request},  {"notice.send", N::Request},     {"phone.call", N::Request},
        {"phone.cancel", N::Request},
    };
    return table;
}

// The operation texts of ProtocolOps.h, as its constants spell them (the
// sound codec's name, the one other text there, aside).
QStringList protocolOps() {
    QFile header(QStringLiteral(NK_SOURCE_DIR "/src/engine/protocol/ProtocolOps.h"));
    if (!header.open(QIODevice::ReadOnly)) return {};
    static const QRegularExpression constant(QStringLiteral("inline\\s+constexpr\\s+char\\s+(k\\w+)\\[\\]\\s*=\\s*\"([^\"]+)\""));
    QStringList ops;
    for (auto it = constant.globalMatch(QString::fromUtf8(header.readAll())); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(1) != QLatin1String("kAudioCodec")) ops << match.captured(2);
    }
    return ops;
}

TEST(MessageNumbers, EveryOperationIsNumberedOrRestatedAsItsTableSays) {
    for (const auto& [op, numbering] : numberingTable()) {
        if (numbering == Numbering::Numbered) {
            EXPECT_TRUE(nk::proto::relayNumbers(op)) << op.toStdString() << " is numbered";
        } else if (numbering == Numbering::Restated) {
            EXPECT_FALSE(nk::proto::relayNumbers(op)) << op.toStdString() << " is restated";
        }
    }
    // The families' list, which the service's media part carries out, is restated whole.
    for (const QString& op : nk::proto::familyOps()) {
        const auto it = numberingTable().find(op);
        EXPECT_TRUE(it != numberingTable().end() && it->second == Numbering::Restated) << op.toStdString();
        EXPECT_TRUE(nk::proto::isFamilyOp(op)) << op.toStdString();
    }
    for (const char* op : {"chat", "user.update", "qa.add", "video.active", "lod"}) EXPECT_FALSE(nk::proto::isFamilyOp(QLatin1String(op))) << op;
    // Each operation the protocol names has its place in the table.
    const QStringList ops = protocolOps();
    EXPECT_GE(ops.size(), 80) << "the reader found the constants of ProtocolOps.h";
    for (const QString& op : ops) EXPECT_TRUE(numberingTable().count(op)) << op.toStdString() << " is not in the table";
}

QStringList chats(const QStringList& lines, int from = 0) {
    QStringList texts;
    for (const QString& line : lines.mid(from)) {
        const EventRecord record = EventRecord::parse(line);
        if (record.event == QLatin1String("OnChatMessage")) texts << record.args.value("text").toString();
    }
    return texts;
}

}  // namespace

TEST(MessageNumbers, TheEngineNamesAcknowledgesAndHandlesEachNumberOnceAndANewPlaceCountsAfresh) {
    PlayedRelay relay;
    ASSERT_NE(relay.port(), 0);
    EngineParticipant alice;
    ASSERT_TRUE(alice.joinRejoining(relay.port())) << alice.lines().join('\n').toStdString();
    EXPECT_GE(relay.find("hello", {{"got", 0}}), 0) << "a first hello had nothing";

    // A repeated number is handled once; what was handled is acknowledged.
    relay.chat(1, "a");
    relay.chat(2, "b");
    relay.chat(2, "b");
    relay.chat(3, "c");
    ASSERT_TRUE(waitFor([&] { return relay.find("ping", {{"got", 3}}) >= 0; }, 10000));
    EXPECT_EQ(chats(alice.lines()).join(' ').toStdString(), "a b c");

    // Back on a new connection with the place kept: the hello names 3, and a
    // resent 3 is not handled again.
    int from = relay.received.size();
    int lines = alice.lines().size();
    relay.cut();
    ASSERT_TRUE(waitFor([&] { return relay.find("hello", {}, from) >= 0; }, 10000));
    EXPECT_EQ(relay.received[relay.find("hello", {}, from)].value("got").toInteger(), 3);
    EXPECT_EQ(relay.received[relay.find("hello", {}, from)].value("resume").toString(), relay.resume);
    ASSERT_TRUE(alice.waitFor("OnRoomJoin", {{"result", 0}, {"failover", 1}}, 10000, lines)) << alice.lines().join('\n').toStdString();
    relay.chat(3, "c");
    relay.chat(4, "d");
    ASSERT_TRUE(waitFor([&] { return relay.find("ping", {{"got", 4}}, from) >= 0; }, 10000));
    EXPECT_EQ(chats(alice.lines(), lines).join(' ').toStdString(), "d");

    // A new place (the relay lost the meeting): its numbers start again.
    from = relay.received.size();
    lines = alice.lines().size();
    relay.resume = QStringLiteral("fedcba9876543210fedcba9876543210");
    relay.cut();
    ASSERT_TRUE(waitFor([&] { return relay.find("hello", {{"got", 4}}, from) >= 0; }, 10000));
    ASSERT_TRUE(alice.waitFor("OnRoomJoin", {{"result", 0}, {"failover", 1}}, 10000, lines));
    relay.chat(1, "e");
    ASSERT_TRUE(waitFor([&] { return relay.find("ping", {{"got", 1}}, from) >= 0; }, 10000));
    EXPECT_EQ(chats(alice.lines(), lines).join(' ').toStdString(), "e");
}

// Messages with an "n" the relay never gives, a relay that passes a writer's
// number on among them: the documents' and annotations' messages, which the
// relay does not number, with any "n", and numbered ones with a number out of
// range, are handled and counted by nobody. The chat that follows is handled
// whole, and the acknowledgement and the next hello name its last number.
TEST(MessageNumbers, ANumberTheRelayDidNotGiveNeitherDropsNorHidesWhatFollows) {
    PlayedRelay relay;
    ASSERT_NE(relay.port(), 0);
    EngineParticipant alice;
    ASSERT_TRUE(alice.joinRejoining(relay.port())) << alice.lines().join('\n').toStdString();

    const QJsonValue forged[] = {QJsonValue(qint64(1) << 53), QJsonValue(9223372036854775808.0), QJsonValue(QStringLiteral("99")),
                                 QJsonValue(-5)};
    const QJsonObject page{{"id", 0}, {"name", "1"}, {"width", 800}, {"height", 600}, {"data", ""}};
    int round = 0;
    for (const QJsonValue& n : forged) {
        SCOPED_TRACE(QJsonDocument(QJsonArray{n}).toJson().toStdString());
        const qint64 doc = 500 + round++;
        const int lines = alice.lines().size();
        auto with = [&](QJsonObject m) {
            m.insert("n", n);
            m.insert("from", 9);
            relay.send(m);
        };
        with({{"op", "doc.open"}, {"doc", QJsonObject{{"id", doc}, {"name", "a"}, {"type", 7}, {"owner", 9}, {"pages", QJsonArray{page}}}}});
        with({{"op", "doc.page"}, {"doc", doc}, {"page", 0}, {"step", 1}});
        with({{"op", "doc.save"}, {"doc", doc}});
        with({{"op", "anno.add"}, {"doc", doc}, {"page", 0}, {"anno", QJsonObject{{"id", 77}, {"type", 2}, {"owner", 9}}}});
        with({{"op", "anno.remove"}, {"doc", doc}, {"page", 0}, {"id", 77}});
        with({{"op", "anno.clear"}, {"doc", doc}, {"page", 0}});
        with({{"op", "user.update"}, {"flag", 1}, {"user", QJsonObject{{"id", 9}, {"name", "bob"}, {"role", 0}, {"status", 0}, {"userType", 1}}}});
        // Numbered messages whose number no relay gives.
        with({{"op", "notice"}, {"text", "forged"}});
        with({{"op", "doc.close"}, {"doc", doc}});
        ASSERT_TRUE(alice.waitFor("OnDocClosed", {{"doc", doc}}, 10000, lines)) << alice.lines().join('\n').toStdString();
        EXPECT_TRUE(alice.waitFor("OnDocSavedOnServer", {{"doc", doc}}, 10000, lines));
        EXPECT_EQ(alice.count("OnRoomBroadcastMsg"), round);
    }
    for (int i = 1; i <= 20; ++i) relay.chat(i, QString::number(i));
    ASSERT_TRUE(waitFor([&] { return relay.find("ping", {{"got", 20}}) >= 0; }, 10000)) << alice.lines().join('\n').toStdString();
    QStringList expected;
    for (int i = 1; i <= 20; ++i) expected << QString::number(i);
    EXPECT_EQ(chats(alice.lines()).join(' ').toStdString(), expected.join(' ').toStdString());
    EXPECT_EQ(relay.find("ping", {{"got", qint64(1) << 53}}), -1);

    // The hello that resumes the place names the last number handled.
    const int from = relay.received.size();
    relay.cut();
    ASSERT_TRUE(waitFor([&] { return relay.find("hello", {}, from) >= 0; }, 10000));
    EXPECT_EQ(relay.received[relay.find("hello", {}, from)].value("got").toInteger(), 20);
}
