// Requests that carry a message number of their writer's ("n": 2^53, 2^63,
// a string, a negative) in a real meeting: a host and an attendee speaking
// the wire protocol themselves open, turn, save, annotate and close
// documents and add questions, surveys and cards, each request with such a
// number; the service passes on what its rules let through and refuses the
// rest. Both listeners, the windowed client and a bot, then get each of the
// 20 chat messages that follow, once, in order.

#include "ChatHeard.h"
#include "MeetingFixture.h"
#include "RawPeer.h"
#include "TestSupport.h"
#include "dispatch/QNMeetingDelegate.h"
#include "meeting/chat/QNChatWindowController.h"
#include "records/VLTransferString.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

using nk::test::MeetingFixture;
using nk::test::RawPeer;

// A document of two blank pages, as an engine opens one.
QJsonObject document(qint64 id, qint64 owner) {
    QJsonArray pages;
    for (int page = 0; page < 2; ++page)
        pages.append(QJsonObject{{"id", page}, {"name", QString::number(page + 1)}, {"width", 800}, {"height", 600}, {"data", ""}});
    return {{"id", id}, {"name", QStringLiteral("计划%1").arg(id)}, {"type", 7}, {"owner", owner}, {"pages", pages}};
}

}  // namespace

TEST(ChatAfterForgedNumbers, EveryListenerGetsTheChatThatFollowsRequestsCarryingTheirWritersNumbers) {
    MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("林一"), MeetingFixture::attendeePassword())) << meeting.failure().toStdString();
    auto* controller = qobject_cast<QNChatWindowController*>(QNMeetingDelegate::sharedInstance()->chatWindowController());
    ASSERT_TRUE(controller);
    QNMeetingChatView* panel = controller->chatView();
    ASSERT_TRUE(panel);
    nk::test::BotProcess& bot = meeting.addBot(QStringLiteral("听众"), {QStringLiteral("--leave-after"), QStringLiteral("300")});
    ASSERT_NE(bot.joinedUserId(), 0) << bot.errors().toStdString();
    RawPeer host(meeting.service().port(), meeting.service().launchCode(QStringLiteral("主持"), MeetingFixture::Standing::Host));
    ASSERT_TRUE(host.joined());
    RawPeer attendee(meeting.service().port(), meeting.service().launchCode(QStringLiteral("旁听")));
    ASSERT_TRUE(attendee.joined());
    QList<QJsonObject> attendeeGot;
    auto keepUp = [&] {
        host.keepUp();
        attendeeGot << attendee.keepUp();
    };

    const QJsonValue forged[] = {QJsonValue(qint64(1) << 53), QJsonValue(9223372036854775808.0), QJsonValue(QStringLiteral("42")),
                                 QJsonValue(-3)};
    int round = 0;
    for (const QJsonValue& n : forged) {
        SCOPED_TRACE(QJsonDocument(QJsonArray{n}).toJson().toStdString());
        const qint64 shared = 7100 + round;
        const qint64 own = 7200 + round;
        const QString id = QString::number(round++);
        const qint64 anno = (host.userId() << 32) | round;
        std::vector<std::pair<RawPeer*, QJsonObject>> requests{
            {&host, {{"op", "doc.open"}, {"doc", document(shared, host.userId())}}},
            {&host, {{"op", "doc.page"}, {"doc", shared}, {"page", 1}, {"step", 0}}},
            {&host, {{"op", "doc.save"}, {"doc", shared}}},
            {&host,
             {{"op", "anno.add"},
              {"doc", shared},
              {"page", 1},
              {"anno", QJsonObject{{"id", anno}, {"type", 7}, {"owner", host.userId()}, {"rect", QJsonArray{10, 10, 90, 60}},
                                   {"color", 255}, {"lineSize", 2}}}}},
            {&host, {{"op", "anno.remove"}, {"doc", shared}, {"page", 1}, {"id", anno}}},
            {&host, {{"op", "anno.clear"}, {"doc", shared}, {"page", 1}}},
            {&host, {{"op", "doc.close"}, {"doc", shared}, {"delete", false}}},
            // The attendee's own document, with no other open; its page turn for everyone is refused.
            {&attendee, {{"op", "doc.open"}, {"doc", document(own, attendee.userId())}}},
            {&attendee, {{"op", "doc.page"}, {"doc", own}, {"page", 1}, {"step", 0}}},
            {&attendee, {{"op", "doc.save"}, {"doc", own}}},
            {&attendee, {{"op", "anno.clear"}, {"doc", own}, {"page", 0}}},
            // A question's and a survey's id name the attendee, as its engine writes them.
            {&attendee, {{"op", "qa.add"}, {"id", QStringLiteral("q%1-%2").arg(attendee.userId()).arg(round)}, {"content", QStringLiteral("问题")}}},
            {&attendee,
             {{"op", "vote.add"}, {"group", QJsonObject{{"id", QStringLiteral("v%1-%2").arg(attendee.userId()).arg(id)}, {"theme", QStringLiteral("调查")}}}}},
            {&attendee, {{"op", "card.publish"}, {"type", 1}, {"items", QJsonArray{QJsonArray{1, "A"}}}, {"timeout", 30}}},
            {&attendee, {{"op", "card.end"}}},
            {&attendee, {{"op", "doc.close"}, {"doc", own}, {"delete", false}}},
        };
        for (auto& [who, request] : requests) {
            request.insert("n", n);
            who->send(request);
        }
        // The last request reached the bot: the service handled all before it.
        ASSERT_TRUE(nk::test::waitFor(
            [&] {
                keepUp();
                return bot.count(QStringLiteral("OnDocClosed"), {{"doc", own}}) == 1;
            },
            20000))
            << bot.lines().join('\n').toStdString();
        EXPECT_EQ(bot.count(QStringLiteral("OnDocGotoPage"), {{"doc", shared}, {"page", 1}}), 1);
        EXPECT_EQ(bot.count(QStringLiteral("OnDocGotoPage"), {{"doc", own}, {"page", 1}}), 0);
        EXPECT_EQ(bot.count(QStringLiteral("OnQaQuestion"), {{"id", QStringLiteral("q%1-%2").arg(attendee.userId()).arg(round)}}), 1);
        EXPECT_EQ(bot.count(QStringLiteral("OnVoteAdd"), {{"id", QStringLiteral("v%1-%2").arg(attendee.userId()).arg(id)}}), 1);
    }
    // The answers to the attendee come on its own connection, which a busy
    // machine may serve after the bot's.
    int refusals = 0;
    nk::test::waitFor(
        [&] {
            keepUp();
            refusals = 0;
            for (const QJsonObject& m : attendeeGot)
                if (m.value("op") == "refused" && m.value("request") == "doc.page") ++refusals;
            return refusals >= 4;
        },
        20000);
    EXPECT_EQ(refusals, 4) << "the attendee's page turns are answered";

    QStringList written;
    for (int i = 0; i < 20; ++i) {
        written << QStringLiteral("消息%1").arg(i);
        host.send({{"op", "chat.public"},
                   {"text", written.last()},
                   {"rich", VLTransferString::getChatRichText({VLChatRun{written.last(), {}}}, {})}});
    }
    auto clientHeard = [&] { return nk::chattest::heardBy(*panel); };
    auto botHeard = [&] { return nk::chattest::heardBy(bot); };
    EXPECT_TRUE(nk::test::waitFor(
        [&] {
            keepUp();
            return clientHeard().size() >= written.size() && botHeard().size() >= written.size();
        },
        20000))
        << "the client heard " << clientHeard().size() << ", the bot " << botHeard().size() << " of " << written.size();
    EXPECT_EQ(clientHeard().join(u' ').toStdString(), written.join(u' ').toStdString());
    EXPECT_EQ(botHeard().join(u' ').toStdString(), written.join(u' ').toStdString());
}
