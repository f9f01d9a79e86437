/*
 * Decides whether a board or survey request goes ahead and keeps the counts that decision rests
 * on. admit picks a handler by the request's op; the handler finds or validates the record,
 * compares the counts with the limits and changes them last, so a refused request alters no count,
 * though its message may already have lost "reserved" or gained "owner". The totals and the lead
 * counts have to move together, as the attendees' share is worked out by subtraction.
 */
#include "BoardLedger.h"

#include "MeetingRules.h"
#include "engine/protocol/BoardIds.h"
#include "engine/protocol/BoardLimits.h"

#include <algorithm>

namespace nk::relay {

namespace {
namespace limit = nk::proto;

QString opOf(const QJsonObject& message) { return message.value(QLatin1String("op")).toString(); }

// Why one more record of `what` does not fit the room it counts in: the
// host's and presenter's (`lead`) or the meeting's, where `all` are counted,
// `ofLeads` of them in the former. Empty when it fits.
QString room(bool lead, int all, int ofLeads, int meetingBound, int leadBound, const char* what) {
    // Each room is measured by itself. With 30 records in all, 10 of them of leads, a lead's
    // request compares 10 with leadBound and an attendee's compares 20 with meetingBound.
    if (lead && ofLeads >= leadBound)
        return QStringLiteral("the host and the presenter hold at most %1 %2 of their own").arg(leadBound).arg(QLatin1String(what));
    if (!lead && all - ofLeads >= meetingBound)
        return QStringLiteral("the meeting holds at most %1 %2 of attendees").arg(meetingBound).arg(QLatin1String(what));
    return {};
}

}  // namespace

const std::vector<std::pair<QString, BoardLedger::Handler>>& BoardLedger::handlers() {
    // Both operations() and admit read this table, so a new row is listed and dispatched at once.
    // The three operations on onSurvey need no more than the record and the right to it.
    static const std::vector<std::pair<QString, Handler>> table{
        {QStringLiteral("qa.add"), &BoardLedger::addQuestion},
        {QStringLiteral("qa.answer"), &BoardLedger::answer},
        {QStringLiteral("qa.state"), &BoardLedger::questionState},
        {QStringLiteral("vote.add"), &BoardLedger::addSurvey},
        {QStringLiteral("vote.del"), &BoardLedger::deleteSurvey},
        {QStringLiteral("vote.publish"), &BoardLedger::onSurvey},
        {QStringLiteral("vote.result"), &BoardLedger::onSurvey},
        {QStringLiteral("vote.deadline"), &BoardLedger::onSurvey},
        {QStringLiteral("vote.submit"), &BoardLedger::submit},
    };
    return table;
}

QStringList BoardLedger::operations() {
    QStringList names;
    for (const auto& [name, handler] : handlers()) names << name;
    return names;
}

bool BoardLedger::validId(const QJsonValue& id) {
    return id.isString() && !id.toString().isEmpty() && id.toString().size() <= limit::kMaxBoardIdLength;
}

bool BoardLedger::leads(const Participant& writer) { return writer.isHost() || (writer.role & kRolePresenter); }

// The map argument is not read; its type alone picks the overload, so that named can serve
// questions and surveys with the same code.
qint64 BoardLedger::ownerByForm(const std::map<Key, bool>&, const QString& id) { return limit::ownerOfQuestionId(id); }
qint64 BoardLedger::ownerByForm(const std::map<Key, Survey>&, const QString& id) { return limit::ownerOfSurveyId(id); }

template <typename Map>
typename Map::iterator BoardLedger::named(Map& records, const QJsonObject& request) {
    const QString id = request.value(QLatin1String("id")).toString();
    qint64 owner = request.value(QLatin1String("owner")).toInteger();
    // A missing or non-numeric owner reads as 0, and the id's form then supplies it. An owner that
    // was given is used as it stands, so one that does not fit the id finds no record.
    if (owner == 0) owner = ownerByForm(records, id);
    return records.find({owner, id});
}

template <typename Map>
QString BoardLedger::checked(Map& records, const Participant& writer, QJsonObject* message, const char* record) {
    const auto found = named(records, *message);
    if (found == records.end()) return QStringLiteral("no such %1").arg(QLatin1String(record));
    const qint64 owner = found->first.first;
    const QString op = opOf(*message);
    const OperationRule* rule = MeetingRules::find(op);
    // An op without a rules row, or whose row does not ask for board rights, passes for any writer
    // once the record exists.
    if (rule && (rule->needs & kNeedBoardRights) && owner != writer.id && !writer.isHost())
        return QStringLiteral("\"%1\" on another participant's %2 needs its owner or the host").arg(op, QLatin1String(record));
    // The owner comes from the key that was found, which fills it in for a request that named the
    // record by id alone.
    message->insert(QStringLiteral("owner"), owner);
    return {};
}

QString BoardLedger::admit(const Participant& writer, QJsonObject* message) {
    // This has to come before the dispatch, because the handlers insert the same field as the
    // ledger's own mark.
    message->remove(QStringLiteral("reserved"));
    const QString op = opOf(*message);
    for (const auto& [name, handler] : handlers())
        if (name == op) return (this->*handler)(writer, message);
    // An op that is not in the table goes ahead unchecked and uncounted.
    return {};
}

QString BoardLedger::addQuestion(const Participant& writer, QJsonObject* message) {
    const QJsonValue id = message->value(QLatin1String("id"));
    if (!validId(id)) return QStringLiteral("a question needs an id of 1 to %1 characters").arg(limit::kMaxBoardIdLength);
    if (limit::ownerOfQuestionId(id.toString()) != writer.id)
        return QStringLiteral("participant %1's questions have the ids q%1-1, q%1-2, ...").arg(writer.id);
    const Key key{writer.id, id.toString()};
    const auto known = m_questions.find(key);
    // The sender's own question, asked again, stays in the room it was counted in.
    const bool lead = known != m_questions.end() ? known->second : leads(writer);
    // Limits and counters concern a first ask only. A sender already at its limit may repeat a
    // known question, and no count moves.
    if (known == m_questions.end()) {
        if (questionsOf(writer.id) >= limit::kMaxQuestionsPerSender)
            return QStringLiteral("a participant asks at most %1 questions").arg(limit::kMaxQuestionsPerSender);
        if (QString full = room(lead, questions(), m_leadQuestions, limit::kMaxQuestionsPerMeeting,
                                limit::kMaxLeadQuestionsPerMeeting, "questions");
            !full.isEmpty())
            return full;
        m_questions.emplace(key, lead);
        ++m_questionsBy[writer.id];
        if (lead) ++m_leadQuestions;
    }
    // The mark follows the room on record, not the writer's present role: a question first asked
    // as an attendee stays unmarked when it is repeated as presenter.
    if (lead) message->insert(QStringLiteral("reserved"), true);
    return {};
}

QString BoardLedger::answer(const Participant& writer, QJsonObject* message) {
    if (QString refused = checked(m_questions, writer, message, "question"); !refused.isEmpty()) return refused;
    // Answers are kept as counts alone, so a second answer to the same question counts again, and
    // nothing but clear() brings the numbers down.
    if (answersOf(writer.id) >= limit::kMaxAnswersPerSender)
        return QStringLiteral("a participant gives at most %1 answers").arg(limit::kMaxAnswersPerSender);
    const bool lead = leads(writer);
    if (QString full = room(lead, answers(), m_leadAnswers, limit::kMaxAnswersPerMeeting, limit::kMaxLeadAnswersPerMeeting, "answers");
        !full.isEmpty())
        return full;
    ++m_answersBy[writer.id];
    ++m_answers;
    if (lead) ++m_leadAnswers;
    if (lead) message->insert(QStringLiteral("reserved"), true);
    return {};
}

QString BoardLedger::questionState(const Participant& writer, QJsonObject* message) {
    return checked(m_questions, writer, message, "question");
}

QString BoardLedger::addSurvey(const Participant& writer, QJsonObject* message) {
    // An add carries its id inside "group", while the later requests on a survey name it by a
    // top-level "id", which is where named looks.
    const QJsonValue id = message->value(QLatin1String("group")).toObject().value(QLatin1String("id"));
    if (!validId(id)) return QStringLiteral("a survey needs an id of 1 to %1 characters").arg(limit::kMaxBoardIdLength);
    if (limit::ownerOfSurveyId(id.toString()) != writer.id)
        return QStringLiteral("participant %1's surveys have ids v%1-NAME").arg(writer.id);
    const Key key{writer.id, id.toString()};
    const auto known = m_surveys.find(key);
    bool lead = leads(writer);
    if (known != m_surveys.end()) {
        // The sender's own survey, added again: the engines keep it anew, without submitters.
        lead = known->second.lead;
        known->second.submitters.clear();
    } else {
        if (surveysOf(writer.id) >= limit::kMaxSurveysPerSender)
            return QStringLiteral("a participant adds at most %1 surveys").arg(limit::kMaxSurveysPerSender);
        if (QString full = room(lead, surveys(), m_leadSurveys, limit::kMaxSurveysPerMeeting, limit::kMaxLeadSurveysPerMeeting, "surveys");
            !full.isEmpty())
            return full;
        m_surveys.emplace(key, Survey{lead, {}});
        ++m_surveysBy[writer.id];
        if (lead) ++m_leadSurveys;
    }
    if (lead) message->insert(QStringLiteral("reserved"), true);
    return {};
}

QString BoardLedger::onSurvey(const Participant& writer, QJsonObject* message) {
    return checked(m_surveys, writer, message, "survey");
}

QString BoardLedger::deleteSurvey(const Participant& writer, QJsonObject* message) {
    // This may be end(). It is used only after onSurvey has found the same record in the unchanged
    // map, so the refusal has to be tested first.
    const auto survey = named(m_surveys, *message);
    if (QString refused = onSurvey(writer, message); !refused.isEmpty()) return refused;
    // The engines let the survey go; so does its count, in the room it was counted in.
    const qint64 owner = survey->first.first;
    // The stored flag decides which room gets the place back, even if the owner's role has changed
    // since the add. It must be read before the erase.
    if (survey->second.lead) --m_leadSurveys;
    m_surveys.erase(survey);
    // An entry that reaches zero is removed, so the map lists only owners that still have surveys;
    // surveysOf gives 0 for the others either way.
    if (--m_surveysBy[owner] <= 0) m_surveysBy.remove(owner);
    return {};
}

QString BoardLedger::submit(const Participant& writer, QJsonObject* message) {
    const auto survey = named(m_surveys, *message);
    if (QString refused = onSurvey(writer, message); !refused.isEmpty()) return refused;
    std::vector<qint64>& submitters = survey->second.submitters;
    // The list is sorted, so one binary search finds both a duplicate and the place to insert. In
    // {3, 7, 9}, writer 7 is found, while writer 8 goes in before 9.
    const auto at = std::lower_bound(submitters.begin(), submitters.end(), writer.id);
    if (at != submitters.end() && *at == writer.id) return {};  // a submitter again, counted once
    // Tested after the duplicate check, so that a full survey still takes a repeated submission
    // from someone it has counted.
    if (int(submitters.size()) >= limit::kMaxSubmittersPerSurvey)
        return QStringLiteral("a survey takes at most %1 submitters").arg(limit::kMaxSubmittersPerSurvey);
    submitters.insert(at, writer.id);
    return {};
}

int BoardLedger::submittersOf(qint64 owner, const QString& id) const {
    const auto survey = m_surveys.find({owner, id});
    return survey == m_surveys.end() ? 0 : int(survey->second.submitters.size());
}

// Maps and counters have to be emptied together. With no questions left but m_leadQuestions still
// at 4, room would reckon -4 attendee questions and let in four too many.
void BoardLedger::clear() {
    m_questions.clear();
    m_surveys.clear();
    m_questionsBy.clear();
    m_answersBy.clear();
    m_surveysBy.clear();
    m_answers = 0;
    m_leadQuestions = 0;
    m_leadAnswers = 0;
    m_leadSurveys = 0;
}

}  // namespace nk::relay
