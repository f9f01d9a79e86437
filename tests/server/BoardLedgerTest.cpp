// What the service counts of the question board and the surveys: each bound
// per sender and per meeting at its figure and one over, the host's and the
// presenter's room of their own, the places a deleted or cleared survey
// frees, whose a record is to change, and that every request the ledger
// counts has the rules row that says so.

#include "BoardLedger.h"
#include "MeetingRules.h"
#include "engine/protocol/BoardLimits.h"

#include <QSet>
#include <functional>
#include <gtest/gtest.h>

using namespace nk::relay;
namespace limit = nk::proto;

namespace {

Participant attendee(qint64 id) {
    Participant p;
    p.id = id;
    return p;
}

Participant withRole(qint64 id, qint32 role) {
    Participant p;
    p.id = id;
    p.setRole(role, true);
    return p;
}

const Participant kHost = withRole(1, kRoleHost);
const Participant kPresenter = withRole(2, kRolePresenter);
// The asker of the question that answers answer, and the owner of the survey that submitters submit to.
constexpr qint64 kOwner = 3;
// Attendees' ids start here, one after another.
constexpr qint64 kFirstAttendee = 100;

QJsonObject request(const char* op, QJsonObject fields) {
    fields.insert("op", op);
    return fields;
}

// "{me}" in an id is the writer's id: "q{me}-1" is the writer's first question.
QString admit(BoardLedger& ledger, const Participant& writer, QJsonObject message) {
    const auto mine = [&](const QJsonValue& id) { return id.toString().replace("{me}", QString::number(writer.id)); };
    if (message.contains("id")) message.insert("id", mine(message.value("id")));
    if (message.contains("group")) {
        QJsonObject group = message.value("group").toObject();
        group.insert("id", mine(group.value("id")));
        message.insert("group", group);
    }
    message.insert("from", writer.id);
    return ledger.admit(writer, &message);
}

// One bound of the ledger, by the requests that fill it.
struct Bound {
    const char* what;
    std::function<QJsonObject(int n)> nth;       // a sender's n-th request
    std::function<void(BoardLedger&)> before;    // what must be there first
    int perSender;
    int perMeeting;
    int ofLeads;
    QString senderFull;
    QString meetingFull;
    QString leadsFull;
};

std::vector<Bound> bounds() {
    const auto noQuestion = [](BoardLedger&) {};
    const auto ownersQuestion = [](BoardLedger& ledger) {
        ASSERT_EQ(admit(ledger, attendee(kOwner), request("qa.add", {{"id", "q{me}-1"}, {"content", "?"}})), "");
    };
    return {
        {"questions", [](int n) { return request("qa.add", {{"id", QStringLiteral("q{me}-%1").arg(n + 1)}, {"content", "?"}}); },
         noQuestion, limit::kMaxQuestionsPerSender, limit::kMaxQuestionsPerMeeting, limit::kMaxLeadQuestionsPerMeeting,
         "a participant asks at most 64 questions", "the meeting holds at most 2048 questions of attendees",
         "the host and the presenter hold at most 128 questions of their own"},
        {"answers", [](int) { return request("qa.answer", {{"id", "q3-1"}, {"owner", kOwner}, {"answer", "!"}}); },
         ownersQuestion, limit::kMaxAnswersPerSender, limit::kMaxAnswersPerMeeting, limit::kMaxLeadAnswersPerMeeting,
         "a participant gives at most 64 answers", "the meeting holds at most 2048 answers of attendees",
         "the host and the presenter hold at most 128 answers of their own"},
        {"surveys", [](int n) { return request("vote.add", {{"group", QJsonObject{{"id", QStringLiteral("v{me}-%1").arg(n)}}}}); },
         noQuestion, limit::kMaxSurveysPerSender, limit::kMaxSurveysPerMeeting, limit::kMaxLeadSurveysPerMeeting,
         "a participant adds at most 16 surveys", "the meeting holds at most 64 surveys of attendees",
         "the host and the presenter hold at most 32 surveys of their own"},
    };
}

// Senders from `first` on, each making its most, until `total` requests went ahead.
void fill(BoardLedger& ledger, const Bound& bound, int total, const std::function<Participant(int)>& sender) {
    int made = 0;
    for (int k = 0; made < total; ++k)
        for (int n = 0; n < bound.perSender && made < total; ++n, ++made)
            ASSERT_EQ(admit(ledger, sender(k), bound.nth(n)), "") << bound.what << ": sender " << k << ", request " << n;
}

Participant nthAttendee(int k) { return attendee(kFirstAttendee + k); }

}  // namespace

TEST(BoardLedger, EachBoundPerSenderAndPerMeetingHoldsAtItsFigureAndRefusesOneMore) {
    for (const Bound& bound : bounds()) {
        SCOPED_TRACE(bound.what);
        // The figures the messages name are the bounds'.
        EXPECT_TRUE(bound.senderFull.contains(QString::number(bound.perSender)));
        EXPECT_TRUE(bound.meetingFull.contains(QString::number(bound.perMeeting)));
        {
            BoardLedger ledger;
            bound.before(ledger);
            fill(ledger, bound, bound.perSender, nthAttendee);
            EXPECT_EQ(admit(ledger, nthAttendee(0), bound.nth(bound.perSender)), bound.senderFull);
            // Another sender still has its own.
            EXPECT_EQ(admit(ledger, nthAttendee(1), bound.nth(0)), "");
        }
        BoardLedger ledger;
        bound.before(ledger);
        fill(ledger, bound, bound.perMeeting, nthAttendee);
        const Participant newcomer = attendee(9999);
        EXPECT_EQ(admit(ledger, newcomer, bound.nth(0)), bound.meetingFull);
        EXPECT_EQ(admit(ledger, newcomer, bound.nth(0)), bound.meetingFull);
    }
}

TEST(BoardLedger, TheHostAndThePresenterHaveRoomOfTheirOwnThatAttendeesCannotFill) {
    for (const Bound& bound : bounds()) {
        SCOPED_TRACE(bound.what);
        BoardLedger ledger;
        bound.before(ledger);
        fill(ledger, bound, bound.perMeeting, nthAttendee);
        ASSERT_EQ(admit(ledger, attendee(9999), bound.nth(0)), bound.meetingFull);
        // The host and the presenter, each at its own bound, then a presenter
        // after them (the role passed on) until the room is full.
        const Participant leads[] = {kHost, kPresenter, withRole(5, kRolePresenter), withRole(6, kRolePresenter)};
        fill(ledger, bound, bound.ofLeads, [&](int k) { return leads[k]; });
        EXPECT_EQ(admit(ledger, kHost, bound.nth(bound.perSender)), bound.senderFull);
        EXPECT_EQ(admit(ledger, leads[bound.ofLeads / bound.perSender], bound.nth(0)), bound.leadsFull);
        // The room's records are the leads' alone: an attendee is still refused by the meeting's bound.
        EXPECT_EQ(admit(ledger, attendee(9999), bound.nth(0)), bound.meetingFull);
    }
    BoardLedger ledger;
    EXPECT_EQ(admit(ledger, kHost, bounds()[0].nth(0)), "");
    EXPECT_EQ(ledger.leadQuestions(), 1);
    EXPECT_EQ(admit(ledger, kPresenter, bounds()[2].nth(0)), "");
    EXPECT_EQ(ledger.leadSurveys(), 1);
    EXPECT_EQ(ledger.questions() + ledger.surveys(), 2);
}

// What the engines are told of the room a record counts in, and of the
// record a request names: the service's word, never the sender's.
TEST(BoardLedger, TheServiceNamesTheRoomAndTheOwnerOfWhatItPassesOn) {
    BoardLedger ledger;
    QJsonObject attendeesQuestion = request("qa.add", {{"id", "q7-1"}, {"content", "?"}, {"reserved", true}, {"from", 7}});
    ASSERT_EQ(ledger.admit(attendee(7), &attendeesQuestion), "");
    EXPECT_FALSE(attendeesQuestion.contains("reserved"));
    EXPECT_EQ(ledger.leadQuestions(), 0);
    QJsonObject hostsSurvey = request("vote.add", {{"group", QJsonObject{{"id", "v1-v"}}}, {"from", kHost.id}});
    ASSERT_EQ(ledger.admit(kHost, &hostsSurvey), "");
    EXPECT_TRUE(hostsSurvey.value("reserved").toBool());
    // The host's survey again, after the host role went: it stays in the room it was counted in.
    Participant formerHost = attendee(kHost.id);
    hostsSurvey.remove("reserved");
    ASSERT_EQ(ledger.admit(formerHost, &hostsSurvey), "");
    EXPECT_TRUE(hostsSurvey.value("reserved").toBool());
    EXPECT_EQ(ledger.leadSurveys(), 1);

    // Without an owner, a request names the record its id names.
    QJsonObject answer = request("qa.answer", {{"id", "q7-1"}, {"answer", "!"}, {"reserved", true}});
    ASSERT_EQ(ledger.admit(kPresenter, &answer), "");
    EXPECT_EQ(answer.value("owner").toInteger(), 7);
    EXPECT_TRUE(answer.value("reserved").toBool());
    QJsonObject publish = request("vote.publish", {{"id", "v1-v"}});
    ASSERT_EQ(ledger.admit(kHost, &publish), "");
    EXPECT_EQ(publish.value("owner").toInteger(), kHost.id);
    QJsonObject none = request("vote.publish", {{"id", "v1-v"}, {"owner", 7}});
    EXPECT_EQ(ledger.admit(kHost, &none), "no such survey");
    QJsonObject noQuestion = request("qa.state", {{"id", "nothing"}, {"state", 3}});
    EXPECT_EQ(ledger.admit(kHost, &noQuestion), "no such question");
}

// An id names one record: a question's or survey's id carries its owner,
// and an add under an id of any other form is refused and counts nothing, so
// nobody takes the id another's engine chooses next.
TEST(BoardLedger, AnAddGoesAheadOnlyUnderAnIdOfItsSendersOwnForm) {
    const Participant ann = attendee(7);
    struct Case {
        const char* id;
        bool survey;
        bool admitted;
    };
    const Case cases[] = {
        {"q7-1", false, true},   {"q7-12", false, true},  {"q8-1", false, false}, {"q1-1", false, false},
        {"q7-0", false, false},  {"q07-1", false, false}, {"q7-", false, false},  {"q7-x", false, false},
        {"q7-1x", false, false}, {"q7", false, false},    {"7-1", false, false},  {"v7-1", false, false},
        {"q-7-1", false, false}, {"v7-r", true, true},    {"v7-1", true, true},   {"v7-v8-x", true, true},
        {"v8-r", true, false},   {"v1-r", true, false},   {"v7-", true, false},   {"v-r", true, false},
        {"q7-1", true, false},   {"r", true, false},      {"v+7-r", true, false}, {"v7", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + (c.survey ? " as a survey" : " as a question"));
        BoardLedger ledger;
        const QString reason = admit(ledger, ann, c.survey ? request("vote.add", {{"group", QJsonObject{{"id", c.id}}}})
                                                           : request("qa.add", {{"id", c.id}, {"content", "?"}}));
        if (c.admitted) {
            EXPECT_EQ(reason, "");
        } else {
            EXPECT_EQ(reason, c.survey ? "participant 7's surveys have ids v7-NAME"
                                       : "participant 7's questions have the ids q7-1, q7-2, ...");
        }
        EXPECT_EQ(ledger.questions() + ledger.surveys(), c.admitted ? 1 : 0);
        EXPECT_EQ(ledger.questionsOf(ann.id) + ledger.surveysOf(ann.id), c.admitted ? 1 : 0);
    }
    // The presenter's next id, tried first by an attendee, stays the presenter's.
    BoardLedger ledger;
    EXPECT_FALSE(admit(ledger, ann, request("qa.add", {{"id", "q2-1"}, {"content", "mine?"}})).isEmpty());
    EXPECT_FALSE(admit(ledger, ann, request("vote.add", {{"group", QJsonObject{{"id", "v2-s"}}}})).isEmpty());
    ASSERT_EQ(admit(ledger, kPresenter, request("qa.add", {{"id", "q2-1"}, {"content", "?"}})), "");
    ASSERT_EQ(admit(ledger, kPresenter, request("vote.add", {{"group", QJsonObject{{"id", "v2-s"}}}})), "");
    QJsonObject state = request("qa.state", {{"id", "q2-1"}, {"state", 3}});
    ASSERT_EQ(admit(ledger, kPresenter, state), "");
    QJsonObject answer = request("qa.answer", {{"id", "q2-1"}, {"answer", "!"}, {"from", ann.id}});
    ASSERT_EQ(ledger.admit(ann, &answer), "");
    EXPECT_EQ(answer.value("owner").toInteger(), kPresenter.id);
    EXPECT_EQ(admit(ledger, ann, request("vote.submit", {{"id", "v2-s"}})), "");
    EXPECT_EQ(ledger.submittersOf(kPresenter.id, "v2-s"), 1);
    EXPECT_EQ(ledger.questionsOf(ann.id) + ledger.surveysOf(ann.id), 0);
}

// Publishing a survey or its results, closing or deleting it, and changing a
// question's state: its owner's or the host's; the presenter and another
// attendee are refused and nothing changes.
TEST(BoardLedger, ARecordIsItsOwnersAndTheHostsToChange) {
    const Participant ann = attendee(7);
    const Participant bob = attendee(8);
    const char* changes[] = {"qa.state", "vote.publish", "vote.result", "vote.deadline", "vote.del"};
    for (const char* op : changes) {
        SCOPED_TRACE(op);
        const bool survey = QString(op).startsWith("vote.");
        const QString id = survey ? "v7-r" : "q7-1";
        const auto change = [&] { return request(op, {{"id", id}, {"owner", ann.id}, {"state", 3}}); };
        for (const Participant& writer : {bob, kPresenter, ann, kHost}) {
            BoardLedger ledger;
            ASSERT_EQ(admit(ledger, ann, survey ? request("vote.add", {{"group", QJsonObject{{"id", "v{me}-r"}}}})
                                                : request("qa.add", {{"id", "q{me}-1"}, {"content", "?"}})),
                      "");
            const QString reason = admit(ledger, writer, change());
            if (writer.id == ann.id || writer.isHost()) {
                EXPECT_EQ(reason, "") << writer.id;
            } else {
                EXPECT_EQ(reason, QStringLiteral("\"%1\" on another participant's %2 needs its owner or the host")
                                      .arg(QString(op), QString(survey ? "survey" : "question")))
                    << writer.id;
                // Without naming the owner too.
                EXPECT_FALSE(admit(ledger, writer, request(op, {{"id", id}, {"state", 3}})).isEmpty());
                EXPECT_EQ(ledger.questions() + ledger.surveys(), 1);
                EXPECT_EQ(ledger.surveysOf(ann.id), survey ? 1 : 0);
            }
        }
    }
    // Submitting and answering are anyone's.
    BoardLedger ledger;
    ASSERT_EQ(admit(ledger, ann, request("vote.add", {{"group", QJsonObject{{"id", "v{me}-r"}}}})), "");
    ASSERT_EQ(admit(ledger, ann, request("qa.add", {{"id", "q{me}-1"}, {"content", "?"}})), "");
    EXPECT_EQ(admit(ledger, bob, request("vote.submit", {{"id", "v7-r"}})), "");
    EXPECT_EQ(admit(ledger, bob, request("qa.answer", {{"id", "q7-1"}, {"answer", "!"}})), "");
}

TEST(BoardLedger, ADeletedOrClearedSurveyFreesItsPlaceInTheRoomItWasCountedIn) {
    const Bound surveys = bounds()[2];
    const auto del = [](int n, qint64 owner) {
        return request("vote.del", {{"id", QStringLiteral("v%1-%2").arg(owner).arg(n)}, {"owner", owner}});
    };
    BoardLedger ledger;
    fill(ledger, surveys, limit::kMaxSurveysPerMeeting, nthAttendee);
    const Participant first = nthAttendee(0);
    ASSERT_EQ(admit(ledger, first, surveys.nth(limit::kMaxSurveysPerSender)), surveys.senderFull);
    ASSERT_EQ(admit(ledger, attendee(9999), surveys.nth(0)), surveys.meetingFull);
    // Its owner deletes one: the place is free for its owner, or for another.
    ASSERT_EQ(admit(ledger, first, del(3, first.id)), "");
    EXPECT_EQ(ledger.surveysOf(first.id), limit::kMaxSurveysPerSender - 1);
    EXPECT_EQ(ledger.surveys(), limit::kMaxSurveysPerMeeting - 1);
    EXPECT_EQ(admit(ledger, attendee(9999), surveys.nth(0)), "");
    EXPECT_EQ(admit(ledger, first, surveys.nth(3)), surveys.meetingFull);
    // The host deletes an attendee's: a place in the meeting's room, not in the host's.
    ASSERT_EQ(admit(ledger, kHost, del(4, first.id)), "");
    EXPECT_EQ(ledger.leadSurveys(), 0);
    EXPECT_EQ(admit(ledger, first, surveys.nth(4)), "");
    EXPECT_EQ(admit(ledger, first, del(4, first.id)), "");
    EXPECT_EQ(admit(ledger, first, del(4, first.id)), "no such survey");

    // The leads' room: a deleted survey of theirs frees a place there.
    const Participant leads[] = {kHost, kPresenter};
    fill(ledger, surveys, limit::kMaxLeadSurveysPerMeeting, [&](int k) { return leads[k]; });
    const Participant next = withRole(5, kRolePresenter);
    ASSERT_EQ(admit(ledger, next, surveys.nth(0)), surveys.leadsFull);
    ASSERT_EQ(admit(ledger, kPresenter, del(0, kPresenter.id)), "");
    EXPECT_EQ(ledger.leadSurveys(), limit::kMaxLeadSurveysPerMeeting - 1);
    EXPECT_EQ(admit(ledger, next, surveys.nth(0)), "");
    EXPECT_EQ(admit(ledger, attendee(9998), surveys.nth(0)), "");
    EXPECT_EQ(admit(ledger, attendee(9997), surveys.nth(0)), surveys.meetingFull);

    // A cleared ledger (the meeting over) holds nothing and frees everything.
    ledger.clear();
    EXPECT_EQ(ledger.surveys() + ledger.leadSurveys() + ledger.questions() + ledger.answers(), 0);
    EXPECT_EQ(ledger.surveysOf(first.id), 0);
    fill(ledger, surveys, limit::kMaxSurveysPerMeeting, nthAttendee);
    fill(ledger, surveys, limit::kMaxLeadSurveysPerMeeting, [&](int k) { return leads[k]; });
}

TEST(BoardLedger, ASurveyTakesEachSubmitterOnceUpToItsFigure) {
    BoardLedger ledger;
    ASSERT_EQ(admit(ledger, attendee(kOwner), request("vote.add", {{"group", QJsonObject{{"id", "v{me}-v"}}}})), "");
    const QJsonObject submit = request("vote.submit", {{"id", "v3-v"}});
    for (int k = 0; k < limit::kMaxSubmittersPerSurvey; ++k) ASSERT_EQ(admit(ledger, nthAttendee(k), submit), "") << k;
    EXPECT_EQ(ledger.submittersOf(kOwner, "v3-v"), limit::kMaxSubmittersPerSurvey);
    // One submitter again counts once; one more is refused.
    EXPECT_EQ(admit(ledger, nthAttendee(5), submit), "");
    EXPECT_EQ(admit(ledger, attendee(1), submit), "a survey takes at most 4096 submitters");
    EXPECT_EQ(ledger.submittersOf(kOwner, "v3-v"), limit::kMaxSubmittersPerSurvey);
    EXPECT_EQ(admit(ledger, attendee(1), request("vote.submit", {{"id", "other"}})), "no such survey");
    // Its owner adds it again: the engines keep it anew, without submitters.
    ASSERT_EQ(admit(ledger, attendee(kOwner), request("vote.add", {{"group", QJsonObject{{"id", "v{me}-v"}}}})), "");
    EXPECT_EQ(ledger.submittersOf(kOwner, "v3-v"), 0);
    EXPECT_EQ(admit(ledger, attendee(1), submit), "");
}

// Every request the ledger acts on has its row, and the row says the ledger
// counts it (kCapBoard) or checks its record's owner (kNeedBoardRights); every
// such row is one the ledger acts on. A name in the ledger that no row has
// would let that request past its bound unseen.
TEST(BoardLedger, EveryRequestItCountsOrChecksIsOneTheRulesTableKnows) {
    QSet<QString> ruled;
    for (const OperationRule& rule : MeetingRules::table())
        if ((rule.caps & kCapBoard) || (rule.needs & kNeedBoardRights)) ruled << QString::fromLatin1(rule.op);
    QSet<QString> counted;
    for (const QString& name : BoardLedger::operations()) {
        counted << name;
        const OperationRule* rule = MeetingRules::find(name);
        ASSERT_NE(rule, nullptr) << name.toStdString();
        EXPECT_EQ(QString::fromLatin1(rule->op), name);
    }
    EXPECT_EQ(counted, ruled);
    EXPECT_EQ(counted.size(), 9);
}
