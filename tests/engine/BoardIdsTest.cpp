// An id names one question or survey, its owner's: an attendee who asks or
// adds a survey first under the id the presenter's engine uses next is
// refused, and the presenter's own changes, the host's and the others'
// answers reach the presenter's records, between real engines (this
// process's and bots') and a netkorvel-meetingd. Against a relay the test
// plays, which passes on two records under one id as no service does, the
// engine's requests still name the record the id names, never another kept
// under the same id.

#include "BotProcess.h"
#include "EngineParticipant.h"
#include "EventRecord.h"
#include "PlayedRelay.h"
#include "RawPeer.h"
#include "RelayProcess.h"
#include "TestSupport.h"
#include "engine/protocol/BoardIds.h"
#include "engine/protocol/FrameReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace nk::test;

namespace {

// The next control message of `op` that `peer` gets, past any other; empty when none comes.
QJsonObject nextOf(RawPeer& peer, const QString& op, int timeoutMs = 30000) {
    nk::proto::Frame frame;
    while (peer.nextFrame(&frame, timeoutMs))
        if (frame.kind == nk::proto::FrameKind::Control && frame.control.value("op").toString() == op) return frame.control;
    return {};
}

QStringList shown(const QStringList& lines, const QString& event) {
    QStringList out;
    for (const QString& line : lines)
        if (EventRecord::parse(line).event == event) out << line;
    return out;
}

}  // namespace

TEST(BoardIds, TheFormsOfAQuestionsAndASurveysIdAndTheOwnerEachNames) {
    using namespace nk::proto;
    EXPECT_EQ(questionId(10003, 2), "q10003-2");
    EXPECT_EQ(surveyId(10003, "满意吗"), "v10003-满意吗");
    EXPECT_EQ(ownerOfQuestionId(questionId(10003, 2)), 10003);
    EXPECT_EQ(ownerOfSurveyId(surveyId(9223372036854775807LL, "s")), 9223372036854775807LL);
    const struct {
        const char* id;
        std::int64_t question;
        std::int64_t survey;
    } cases[] = {
        {"q7-1", 7, 0},        {"q7-10", 7, 0},   {"v7-1", 0, 7},       {"v7-v8-x", 0, 7},   {"v7-", 0, 0},
        {"q7-0", 0, 0},        {"q7-01", 0, 0},   {"q07-1", 0, 0},      {"q0-1", 0, 0},      {"q-1", 0, 0},
        {"q7", 0, 0},          {"q7-x", 0, 0},    {"q+7-1", 0, 0},      {"q 7-1", 0, 0},     {"7-1", 0, 0},
        {"", 0, 0},            {"v", 0, 0},       {"Q7-1", 0, 0},       {"q٧-1", 0, 0},      {"q7-1 ", 0, 0},
        {"q9223372036854775808-1", 0, 0},         {"v99999999999999999999-s", 0, 0},        {"q1-9223372036854775808", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ownerOfQuestionId(QString::fromUtf8(c.id)), c.question) << c.id;
        EXPECT_EQ(ownerOfSurveyId(QString::fromUtf8(c.id)), c.survey) << c.id;
    }
}

// An attendee (joined first, so the lower id) asks and adds a survey under
// the ids the presenter's engine is about to use: both refused. Then the
// presenter asks and adds the survey, changes both as their owner, the host
// (a bot) publishes the question and closes the survey, and an attendee (a
// bot) answers and submits, both joining after the records were added: the
// presenter's engine and an observer's (a bot there from the start) have
// each change on the presenter's records, and nothing of the attendee's.
TEST(BoardIds, AnAttendeeCannotTakeTheIdsThePresentersEngineUsesNext) {
    RelayProcess relay;
    ASSERT_TRUE(relay.started()) << relay.log().toStdString();
    RawPeer mallory(relay.port(), relay.launchCode("mallory"));
    ASSERT_TRUE(mallory.joined());
    EngineParticipant presenter;
    ASSERT_TRUE(presenter.connectAndJoin(relay.launchCode("presenter", RelayProcess::Standing::Presenter)))
        << presenter.lines().join('\n').toStdString();
    const qint64 me = presenter.me();
    ASSERT_GT(me, mallory.userId());
    const QString question = QStringLiteral("q%1-1").arg(me);
    const QString survey = QStringLiteral("v%1-s1").arg(me);
    BotProcess observer(QStringList{"--launch-code", relay.launchCode("observer"), "--leave-after", "120"});
    ASSERT_NE(observer.joinedUserId(), 0) << observer.errors().toStdString();

    mallory.send({{"op", "qa.add"}, {"id", question}, {"content", "taken"}});
    QJsonObject refused = nextOf(mallory, "refused");
    EXPECT_EQ(refused.value("request").toString(), "qa.add");
    EXPECT_EQ(refused.value("reason").toString(),
              QStringLiteral("participant %1's questions have the ids q%1-1, q%1-2, ...").arg(mallory.userId()));
    mallory.send({{"op", "vote.add"}, {"group", QJsonObject{{"id", survey}, {"theme", "taken"}}}});
    refused = nextOf(mallory, "refused");
    EXPECT_EQ(refused.value("request").toString(), "vote.add");
    EXPECT_EQ(refused.value("reason").toString(), QStringLiteral("participant %1's surveys have ids v%1-NAME").arg(mallory.userId()));

    // The presenter's own: asked, added under the name "s1", and changed by
    // its owner (the survey named by that name).
    IRoutine* engine = presenter.routine();
    ASSERT_TRUE(engine->QaAddQuestion("为什么?"));
    CVoteGroup group;
    group.ID = "s1";
    group.theme = "满意吗";
    ASSERT_TRUE(engine->VoteAdd(&group));
    ASSERT_TRUE(presenter.waitFor("OnQaQuestion", {{"id", question}, {"state", QA_STATE_ADDED}, {"owner", me}}));
    ASSERT_TRUE(presenter.waitFor("OnVoteAdd", {{"id", survey}, {"by", me}, {"owner", me}}));
    ASSERT_TRUE(observer.waitFor("OnVoteAdd", {{"id", survey}, {"by", me}, {"owner", me}}, 30000));
    ASSERT_TRUE(engine->QaPush2Panelist(question.toStdString()));
    ASSERT_TRUE(engine->VotePublish("s1", false));

    BotProcess host(QStringList{"--launch-code", relay.launchCode("host", RelayProcess::Standing::Host), "--publish-question",
                                question, "--close-survey", survey, "--leave-after", "120"});
    ASSERT_NE(host.joinedUserId(), 0) << host.errors().toStdString();
    ASSERT_TRUE(presenter.waitFor("OnQaQuestion", {{"id", question}, {"state", QA_STATE_PUBLISHED}, {"owner", me}}, 30000))
        << shown(presenter.lines(), "OnQaQuestion").join('\n').toStdString();
    BotProcess attendee(QStringList{"--launch-code", relay.launchCode("attendee"), "--answer-question", question + ":因为",
                                    "--submit-survey", survey, "--leave-after", "120"});
    ASSERT_NE(attendee.joinedUserId(), 0) << attendee.errors().toStdString();
    ASSERT_TRUE(presenter.waitFor("OnQaQuestion", {{"id", question}, {"state", QA_STATE_ANSWERED}, {"owner", me}, {"answers", 1}}, 30000))
        << shown(presenter.lines(), "OnQaQuestion").join('\n').toStdString();
    ASSERT_TRUE(presenter.waitFor("OnVoteSubmit", {{"id", survey}, {"by", attendee.joinedUserId()}, {"owner", me}, {"submitters", 1}}, 30000))
        << shown(presenter.lines(), "OnVoteSubmit").join('\n').toStdString();

    // Each change reached the presenter's records at the presenter and at the observer.
    const struct {
        const char* event;
        QJsonObject subset;
    } changes[] = {
        {"OnQaQuestion", {{"id", question}, {"state", QA_STATE_PUSHED}, {"owner", me}}},
        {"OnQaQuestion", {{"id", question}, {"state", QA_STATE_PUBLISHED}, {"owner", me}, {"published", true}}},
        {"OnQaQuestion", {{"id", question}, {"state", QA_STATE_ANSWERED}, {"owner", me}, {"answers", 1}}},
        {"OnVotePublish", {{"id", survey}, {"by", me}, {"owner", me}}},
        {"OnVoteDeadline", {{"id", survey}, {"by", host.joinedUserId()}, {"owner", me}}},
        {"OnVoteSubmit", {{"id", survey}, {"by", attendee.joinedUserId()}, {"owner", me}, {"submitters", 1}}},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(QJsonDocument(change.subset).toJson(QJsonDocument::Compact).toStdString());
        EXPECT_TRUE(presenter.waitFor(change.event, change.subset, 30000)) << presenter.lines().join('\n').toStdString();
        EXPECT_TRUE(observer.waitFor(change.event, change.subset, 30000)) << observer.lines().join('\n').toStdString();
    }
    // Nothing anyone saw is the attendee's: no record of its, no event without one.
    for (const QStringList& lines : {presenter.lines(), observer.lines()}) {
        EXPECT_EQ(EventRecord::count(lines, "OnQaQuestion", {{"owner", mallory.userId()}}), 0);
        EXPECT_EQ(EventRecord::count(lines, "OnQaQuestion", {{"id", ""}}), 0);
        for (const char* event : {"OnVoteAdd", "OnVotePublish", "OnVoteDeadline", "OnVoteSubmit"}) {
            EXPECT_EQ(EventRecord::count(lines, event, {{"owner", mallory.userId()}}), 0) << event;
            EXPECT_EQ(EventRecord::count(lines, event, {{"id", ""}}), 0) << event;
        }
    }
}

// Participant 3 holds a question and a survey under participant 5's ids, and
// 5 its own (3 is the lower id, so it comes first among the records under
// each id): what my engine asks about an id names 5's record, and a name of
// no owner's form means my own survey.
TEST(BoardIds, TheEngineNamesTheRecordTheIdNamesAmongOthersUnderTheSameId) {
    PlayedRelay relay;
    ASSERT_NE(relay.port(), 0);
    relay.users = {PlayedRelay::participant(7, "alice"), PlayedRelay::participant(3, "mallory"),
                   PlayedRelay::participant(5, "presenter")};
    EngineParticipant alice;
    ASSERT_TRUE(alice.joinRejoining(relay.port())) << alice.lines().join('\n').toStdString();
    for (const qint64 from : {3, 5}) {
        relay.send({{"op", "qa.add"}, {"id", "q5-1"}, {"content", QString::number(from)}, {"from", from}, {"n", from}});
        relay.send({{"op", "vote.add"}, {"group", QJsonObject{{"id", "v5-s"}, {"theme", "t"}}}, {"from", from}, {"n", from + 1}});
    }
    ASSERT_TRUE(alice.waitFor("OnVoteAdd", {{"id", "v5-s"}, {"owner", 5}}));
    IRoutine* engine = alice.routine();
    const int from = relay.received.size();
    ASSERT_TRUE(engine->QaAddAnswer("q5-1", "!"));
    ASSERT_TRUE(engine->QaPublish("q5-1", true));
    ASSERT_TRUE(engine->VoteSubmit("v5-s", {}));
    ASSERT_TRUE(engine->VotePublish("s", false));
    // Nothing names a question whose id has no owner's form, nor adds a survey under another's id.
    EXPECT_FALSE(engine->QaAddAnswer("q1", "!"));
    EXPECT_FALSE(engine->QaPublish("5-1", true));
    CVoteGroup others;
    others.ID = "v5-x";
    EXPECT_FALSE(engine->VoteAdd(&others));
    CVoteGroup mine;
    mine.ID = "s";
    ASSERT_TRUE(engine->VoteAdd(&mine));
    ASSERT_TRUE(engine->QaAddQuestion("?"));
    ASSERT_TRUE(waitFor([&] { return !relay.sent("qa.add", from).isEmpty(); }, 10000));

    const auto one = [&](const QString& op) {
        const QList<QJsonObject> all = relay.sent(op, from);
        EXPECT_EQ(all.size(), 1) << op.toStdString();
        return all.value(0);
    };
    EXPECT_EQ(one("qa.answer").value("owner").toInteger(), 5);
    EXPECT_EQ(one("qa.state").value("owner").toInteger(), 5);
    EXPECT_EQ(one("qa.state").value("id").toString(), "q5-1");
    const QList<QJsonObject> surveyRequests = relay.sent("vote.submit", from) + relay.sent("vote.publish", from);
    ASSERT_EQ(surveyRequests.size(), 2);
    EXPECT_EQ(surveyRequests[0].value("id").toString(), "v5-s");
    EXPECT_EQ(surveyRequests[0].value("owner").toInteger(), 5);
    EXPECT_EQ(surveyRequests[1].value("id").toString(), "v7-s");
    EXPECT_EQ(surveyRequests[1].value("owner").toInteger(), 7);
    EXPECT_EQ(one("vote.add").value("group").toObject().value("id").toString(), "v7-s");
    EXPECT_EQ(one("qa.add").value("id").toString(), "q7-1");

    // What the service says of 5's records reaches 5's, and 3's stays as it was.
    relay.send({{"op", "qa.answer"}, {"id", "q5-1"}, {"owner", 5}, {"answer", "!"}, {"from", 9}, {"n", 10}});
    relay.send({{"op", "vote.submit"}, {"id", "v5-s"}, {"owner", 5}, {"from", 9}, {"n", 11}});
    EXPECT_TRUE(alice.waitFor("OnQaQuestion", {{"id", "q5-1"}, {"state", QA_STATE_ANSWERED}, {"owner", 5}, {"answers", 1}}))
        << alice.lines().join('\n').toStdString();
    EXPECT_TRUE(alice.waitFor("OnVoteSubmit", {{"id", "v5-s"}, {"owner", 5}, {"submitters", 1}})) << alice.lines().join('\n').toStdString();
    EXPECT_EQ(alice.count("OnQaQuestion", {{"owner", 3}, {"state", QA_STATE_ANSWERED}}), 0);
}
