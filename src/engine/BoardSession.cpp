/*
 * Carries questions, surveys and answer cards between the client and the meeting. The calls on the
 * sending side build JSON fields and end in send, which adds the operation's name and hands them
 * to the request queue; they touch no record. Incoming messages go through onMessage, which
 * updates m_records first and then tells the qa or vote sink, if one is set. Ids carry their
 * owner, so a request on a question or survey can name whose it is. Apart from the records, only
 * the card type and the number of card submissions are remembered.
 */
#include "BoardSession.h"

#include "EngineLog.h"
#include "RoomSession.h"
#include "engine/protocol/BoardIds.h"
#include "engine/protocol/FrameWriter.h"

#include <QJsonArray>

namespace nk::engine {

namespace {

// Each of these names works both ways: it is the "op" of a request and the name onMessage compares
// with. The remaining vote operations have no constant; their names reach vote() from its caller
// and are compared as literals in onMessage.
constexpr char kQaAdd[] = "qa.add";          // id, content
constexpr char kQaAnswer[] = "qa.answer";    // id, answer
constexpr char kQaState[] = "qa.state";      // id, state
constexpr char kQaBoard[] = "qa.board";      // dispatch, publish, enabled
constexpr char kVoteAdd[] = "vote.add";      // group
constexpr char kVoteUrl[] = "vote.url";      // url
constexpr char kCardPublish[] = "card.publish";  // type, items [[n, text]], timeout
constexpr char kCardResult[] = "card.result";    // items [n]
constexpr char kCardSubmit[] = "card.submit";    // items [n]
constexpr char kCardEnd[] = "card.end";

// A missing field, or one of another kind, reads as 0 here and as an empty string in text(), so
// the handlers need no separate check for presence.
int64_t integer(const QJsonObject& m, const char* field) { return m.value(QLatin1String(field)).toInteger(); }
std::string text(const QJsonObject& m, const char* field) { return m.value(QLatin1String(field)).toString().toStdString(); }
QString q(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Carries only what the survey's author sets. Owner, submitters and the published, result and
// terminated flags are not sent; the receiver builds those up from the messages.
QJsonObject groupObject(const CVoteGroup& g) {
    QJsonArray questions;
    for (const CVoteQuestion& question : g.questions) {
        QJsonArray options;
        for (const CVoteAnwser& option : question.options)
            options.append(QJsonObject{{"id", q(option.ID)}, {"content", q(option.content)}, {"correct", option.isCorrectItem != 0}});
        questions.append(QJsonObject{{"id", q(question.ID)}, {"content", q(question.content)}, {"type", q(question.type)},
                                     {"score", qint64(question.score)}, {"options", options}});
    }
    return {{"id", q(g.ID)}, {"theme", q(g.theme)}, {"force", g.isForce != 0}, {"questions", questions}};
}

// The owner is the caller's argument and is never read from the object, so a survey's contents
// cannot say whose it is.
CVoteGroup groupOf(const QJsonObject& o, int64_t owner) {
    CVoteGroup g;
    g.ID = text(o, "id");
    g.theme = text(o, "theme");
    g.isForce = o.value("force").toBool() ? 1 : 0;
    g.ownerID = owner;
    for (const QJsonValue& qv : o.value("questions").toArray()) {
        const QJsonObject qo = qv.toObject();
        CVoteQuestion question;
        question.ID = text(qo, "id");
        question.content = text(qo, "content");
        question.type = text(qo, "type");
        question.score = uint32_t(integer(qo, "score"));
        for (const QJsonValue& ov : qo.value("options").toArray()) {
            CVoteAnwser option;
            option.ID = text(ov.toObject(), "id");
            option.content = text(ov.toObject(), "content");
            option.isCorrectItem = ov.toObject().value("correct").toBool() ? 1 : 0;
            question.options.push_back(std::move(option));
        }
        g.questions.push_back(std::move(question));
    }
    return g;
}

QJsonArray idArray(const CardIdList& ids) {
    QJsonArray a;
    for (int32_t id : ids) a.append(id);
    return a;
}

}  // namespace

BoardSession::BoardSession(const EventSinks& sinks, OwnRequests& requests, const RoomSession& room)
    : m_sinks(sinks), m_requests(requests), m_room(room) {}

// m_nextQuestion is not set back, so questions asked after a reset get new numbers and not the ids
// of earlier ones.
void BoardSession::reset() {
    m_records.clear();
    m_refusals.clear();
    m_cardType = 0;
    m_cardSubmissions = 0;
}

// False covers both being outside a meeting and any result of take() other than Sent. The
// operation's name is inserted last and so replaces an "op" among the fields.
bool BoardSession::send(const char* name, QJsonObject fields) {
    if (!m_room.inMeeting()) return false;
    fields.insert(QStringLiteral("op"), QLatin1String(name));
    return m_requests.take(std::move(fields)) == OwnRequests::Taken::Sent;
}

bool BoardSession::ask(const std::string& content) {
    // send checks this as well, but only after the id is built; checking here keeps a question
    // number from being used up outside a meeting.
    if (!m_room.inMeeting()) return false;
    return send(kQaAdd, {{"id", nk::proto::questionId(m_room.myId(), m_nextQuestion++)}, {"content", q(content)}});
}

bool BoardSession::answer(const std::string& questionId, const std::string& answerText) {
    QJsonObject fields{{"answer", q(answerText)}};
    return named(kQaAnswer, questionId, fields);
}

bool BoardSession::questionState(const std::string& questionId, QA_STATE state, QJsonObject extra) {
    // Inserted after the caller's extra fields, so `state` wins over an entry of the same name.
    extra.insert("state", int(state));
    return named(kQaState, questionId, extra);
}

// Common path of the requests about an existing question. The owner is worked out from the id, and
// 0 means the id names nobody, which is logged and not sent. The meeting is checked later, in
// send, so a bad id is logged outside a meeting too.
bool BoardSession::named(const char* name, const std::string& questionId, QJsonObject fields) {
    const QString id = q(questionId);
    const int64_t owner = nk::proto::ownerOfQuestionId(id);
    if (owner == 0) {
        EngineLog::write(EngineLog::Warning, QStringLiteral("%1 not sent: no question has the id \"%2\"").arg(QLatin1String(name), id));
        return false;
    }
    fields.insert("id", id);
    fields.insert("owner", qint64(owner));
    return send(name, fields);
}

// Accepts a full survey id or a bare name. A full id, also another user's, is kept as it is; a
// bare name such as "lunch" becomes the id of my own survey "lunch". An empty name stays empty,
// which vote() takes as a refusal.
QString BoardSession::surveyIdOf(const std::string& name) const {
    const QString given = q(name);
    if (given.isEmpty()) return {};
    return nk::proto::ownerOfSurveyId(given) != 0 ? given : nk::proto::surveyId(m_room.myId(), given);
}

bool BoardSession::setBoard(bool autoDispatch, bool autoPublish, bool enabled) {
    return send(kQaBoard, {{"dispatch", autoDispatch}, {"publish", autoPublish}, {"enabled", enabled}});
}

bool BoardSession::voteAdd(const CVoteGroup* group) {
    if (!group || !m_room.inMeeting()) return false;
    const QString id = surveyIdOf(group->ID);
    // Only a survey of my own may be added. A bare name passes because surveyIdOf has just put my
    // id into it, while a full id of another user's survey is refused here.
    if (nk::proto::ownerOfSurveyId(id) != m_room.myId()) {
        EngineLog::write(EngineLog::Warning,
                         QStringLiteral("vote.add not sent: \"%1\" is no id of a survey of mine").arg(q(group->ID)));
        return false;
    }
    QJsonObject fields = groupObject(*group);
    // Replaces the id groupObject wrote, which may still be the bare name.
    fields.insert("id", id);
    return send(kVoteAdd, {{"group", fields}});
}

// For requests on a survey that already exists. Unlike voteAdd it lets another user's survey
// through and sends that user as the owner, since a submission, for one, goes to someone else's
// survey.
bool BoardSession::vote(const char* name, const std::string& voteId, QJsonObject extra) {
    if (!m_room.inMeeting()) return false;
    const QString id = surveyIdOf(voteId);
    if (id.isEmpty()) return false;
    extra.insert("id", id);
    extra.insert("owner", qint64(nk::proto::ownerOfSurveyId(id)));
    return send(name, extra);
}

bool BoardSession::voteUrl(const std::string& url) { return send(kVoteUrl, {{"url", q(url)}}); }

bool BoardSession::cardPublish(int32_t type, const CardItemList& items, int32_t timeout) {
    QJsonArray list;
    // Each item is a pair by position, so (1, "Yes") becomes [1, "Yes"]; onMessage reads the two
    // by index.
    for (const auto& [n, t] : items) list.append(QJsonArray{n, q(t)});
    return send(kCardPublish, {{"type", type}, {"items", list}, {"timeout", timeout}});
}

bool BoardSession::cardResult(const CardIdList& correct) { return send(kCardResult, {{"items", idArray(correct)}}); }
bool BoardSession::cardSubmit(const CardIdList& chosen) { return send(kCardSubmit, {{"items", idArray(chosen)}}); }
bool BoardSession::cardEnd() { return send(kCardEnd, {}); }

void BoardSession::notKept(int64_t from, const char* what, BoardRecords::Refusal why) {
    const char* reason = "";
    switch (why) {
    case BoardRecords::Refusal::TooLarge: reason = "too large"; break;
    case BoardRecords::Refusal::BadId: reason = "without a usable id"; break;
    case BoardRecords::Refusal::SenderFull: reason = "past its sender's bound"; break;
    case BoardRecords::Refusal::MeetingFull: reason = "past the meeting's bound"; break;
    case BoardRecords::Refusal::Unknown: reason = "for no record kept"; break;
    // Nothing was refused, so nothing is noted.
    case BoardRecords::Refusal::None: return;
    }
    m_refusals.refuse({from, 0}, QStringLiteral("a %1 of user %2 %3 is not kept").arg(QLatin1String(what)).arg(from).arg(QLatin1String(reason)));
}

// Returns true for every name that belongs to the board, also when the record was refused, and
// false for other names. `from` is the user who acts and `owner` the one whose record is meant:
// when user 5 answers a question of user 3, the question is looked up under 3 and the answer is
// counted for 5.
bool BoardSession::onMessage(const QString& name, const QJsonObject& m) {
    const int64_t from = integer(m, "from");
    // The owner of the question or survey a request names, as the service
    // found it: the one its id names.
    const int64_t owner = integer(m, "owner");
    // The room an add or answer counts in, as the service counted it.
    const auto room = m.value("reserved").toBool() ? BoardRecords::Room::Lead : BoardRecords::Room::Meeting;
    if (name == QLatin1String(kQaAdd)) {
        BoardRecords::Refusal why = BoardRecords::Refusal::None;
        CQaQuestion* question = m_records.addQuestion(from, text(m, "id"), text(m, "content"), &why, room);
        if (!question) {
            notKept(from, "question", why);
            return true;
        }
        // The name is filled in only while the asker is among the participants. Otherwise a new
        // record keeps its initial name and a replaced one the name it had.
        if (const UserInfo* asker = m_room.participants().find(from)) question->ownerName = asker->userName;
        if (m_sinks.qa) m_sinks.qa->OnQaQuestion(question, QA_STATE_ADDED);
        return true;
    }
    if (name == QLatin1String(kQaAnswer)) {
        // An answer needs its question on record. Without one, or past a bound, the refusal is
        // noted and the sink hears nothing.
        CQaQuestion* question = m_records.question(owner, text(m, "id"));
        if (!question) {
            notKept(from, "answer", BoardRecords::Refusal::Unknown);
            return true;
        }
        BoardRecords::Refusal why = BoardRecords::Refusal::None;
        CQaAnswer* reply = m_records.addAnswer(*question, from, text(m, "answer"), &why, room);
        if (!reply) {
            notKept(from, "answer", why);
            return true;
        }
        if (const UserInfo* author = m_room.participants().find(from)) reply->ownerName = author->userName;
        if (m_sinks.qa) m_sinks.qa->OnQaQuestion(question, QA_STATE_ANSWERED);
        return true;
    }
    if (name == QLatin1String(kQaState)) {
        CQaQuestion* question = m_records.question(owner, text(m, "id"));
        const auto state = QA_STATE(integer(m, "state"));
        // Only these two states change the record; any other is just passed on. The sink is told
        // even when no such question is kept, and then gets null for it.
        if (question && state == QA_STATE_PUBLISHED) question->published = 1;
        if (question && state == QA_STATE_UNPUBLISHED) question->published = 0;
        if (m_sinks.qa) m_sinks.qa->OnQaQuestion(question, state);
        return true;
    }
    if (name == QLatin1String(kQaBoard)) {
        if (m_sinks.qa)
            m_sinks.qa->OnQaSettingUpdate(m.value("dispatch").toBool(), m.value("publish").toBool(),
                                          m.value("enabled").toBool());
        return true;
    }
    // Has to come before the "vote." branch below, which claims every name with that prefix and
    // would swallow this one.
    if (name == QLatin1String(kVoteAdd)) {
        BoardRecords::Refusal why = BoardRecords::Refusal::None;
        CVoteGroup* group = m_records.addSurvey(groupOf(m.value("group").toObject(), from), &why, room);
        if (!group) {
            notKept(from, "survey", why);
            return true;
        }
        if (m_sinks.vote) m_sinks.vote->OnVoteAdd(group, from);
        return true;
    }
    if (name.startsWith(QLatin1String("vote."))) {
        if (name == QLatin1String(kVoteUrl)) {
            if (m_sinks.vote) m_sinks.vote->OnVotePostUrl(text(m, "url"), from);
            return true;
        }
        const std::string id = text(m, "id");
        // Null when the survey is not kept. The branches below then skip the record but still tell
        // the sink, with null in its place.
        CVoteGroup* g = m_records.survey(owner, id);
        if (name == QLatin1String("vote.del")) {
            // The sink goes first because g points into the record that the next line destroys.
            // `id` is a copy of its own and outlives the erase.
            if (m_sinks.vote) m_sinks.vote->OnVoteDel(g, from);
            if (g) m_records.removeSurvey(g->ownerID, id);
            return true;
        }
        if (name == QLatin1String("vote.publish")) {
            if (g) g->isPublished = 1;
            if (m_sinks.vote) m_sinks.vote->OnVotePublish(g, from);
        } else if (name == QLatin1String("vote.result")) {
            if (g) g->isResultPublished = 1;
            if (m_sinks.vote) m_sinks.vote->OnVotePublishResult(g, from);
        } else if (name == QLatin1String("vote.submit")) {
            // A repeated submission adds no second entry. Neither a repeat nor a full list holds
            // back the sink's call below.
            if (g && !m_records.addSubmitter(*g, from)) notKept(from, "submission", BoardRecords::Refusal::MeetingFull);
            if (m_sinks.vote) m_sinks.vote->OnVoteSubmit(g, from);
        } else if (name == QLatin1String("vote.deadline")) {
            if (g) g->hasTerminated = 1;
            if (m_sinks.vote) m_sinks.vote->OnVoteDeadline(g, from);
        }
        // A "vote." name matched by no branch also ends here: it counts as handled and has no
        // effect.
        return true;
    }
    if (name == QLatin1String(kCardPublish)) {
        CardItemList items;
        // at() gives an undefined value past the end of an array, so a short pair yields 0 or an
        // empty text.
        for (const QJsonValue& v : m.value("items").toArray())
            items.emplace_back(v.toArray().at(0).toInt(), v.toArray().at(1).toString().toStdString());
        // Kept because the result message does not carry the type, yet OnCardResultPublish is to
        // be given it. The submission count starts over with each card.
        m_cardType = int32_t(integer(m, "type"));
        m_cardSubmissions = 0;
        if (m_sinks.vote) m_sinks.vote->OnCardPublish(m_cardType, items, int32_t(integer(m, "timeout")));
        return true;
    }
    if (name == QLatin1String(kCardResult)) {
        CardResultList result;
        // The message lists only the correct items, hence the constant true. After two
        // submissions, items [1, 3] reach the sink as a count of 2 with (1, true) and (3, true).
        for (const QJsonValue& v : m.value("items").toArray()) result.emplace_back(v.toInt(), true);
        if (m_sinks.vote) m_sinks.vote->OnCardResultPublish(m_cardType, m_cardSubmissions, result);
        return true;
    }
    if (name == QLatin1String(kCardSubmit)) {
        CardIdList chosen;
        for (const QJsonValue& v : m.value("items").toArray()) chosen.push_back(v.toInt());
        // Counts messages, not users: two submissions from one sender make 2.
        ++m_cardSubmissions;
        if (m_sinks.vote) m_sinks.vote->OnCardSubmit(from, chosen);
        return true;
    }
    if (name == QLatin1String(kCardEnd)) {
        // Type and count are left standing, so a result that arrives after the end still reports
        // this card's values.
        if (m_sinks.vote) m_sinks.vote->OnCardEnd();
        return true;
    }
    return false;
}

}  // namespace nk::engine
