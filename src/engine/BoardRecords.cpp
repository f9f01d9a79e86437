/*
 * Keeps questions and surveys in maps keyed by sender and id, with counters beside them that the
 * bounds are checked against. Each add first works out a refusal, reports it through `why`, and
 * changes records and counters only when there is none, so a refused call leaves everything as it
 * was. The pointers handed out lead into the maps and stay good until the record is removed or
 * clear() runs.
 */
#include "BoardRecords.h"

#include "engine/protocol/BoardLimits.h"

#include <QString>
#include <algorithm>

namespace nk::engine {

namespace {

// Counts the bytes of the text alone; scores and flags are left out. An ID of 3 and a theme of 5
// bytes, one question of 2 + 10 + 6 and two options of 1 + 4 each make 8 + 18 + 10 = 36.
size_t surveyBytes(const CVoteGroup& g) {
    size_t bytes = g.ID.size() + g.theme.size();
    for (const CVoteQuestion& question : g.questions) {
        bytes += question.ID.size() + question.content.size() + question.type.size();
        for (const CVoteAnwser& option : question.options) bytes += option.ID.size() + option.content.size();
    }
    return bytes;
}

// One more record in `room` is past its bound: `all` are kept, `ofLeads` of them in the lead room.
bool full(BoardRecords::Room room, int all, int ofLeads, int meetingBound, int leadBound) {
    // With 10 records of which 3 are in the lead room, a lead record is held against its bound
    // with 3 and a meeting record with 7, so neither room can use up the other's places.
    return room == BoardRecords::Room::Lead ? ofLeads >= leadBound : all - ofLeads >= meetingBound;
}

}  // namespace

int BoardRecords::count(const std::map<int64_t, int>& counts, int64_t id) {
    const auto it = counts.find(id);
    return it == counts.end() ? 0 : it->second;
}

bool BoardRecords::validId(const std::string& id) {
    // The length is in UTF-16 units, not bytes: an id of two "é" is four bytes long but counts as
    // 2.
    return !id.empty() && QString::fromStdString(id).size() <= nk::proto::kMaxBoardIdLength;
}

CQaQuestion* BoardRecords::addQuestion(int64_t owner, const std::string& id, const std::string& content, Refusal* why,
                                       Room room) {
    Refusal refusal = Refusal::None;
    const Key key{owner, id};
    const bool known = m_questions.count(key) != 0;
    // The first failing check names the reason. The id and size checks apply to a replacement too;
    // the two count checks are for new records, so a sender at the bound can still change a
    // question of its own.
    if (!validId(id)) refusal = Refusal::BadId;
    else if (content.size() > size_t(nk::proto::kMaxBoardTextBytes)) refusal = Refusal::TooLarge;
    else if (!known && questionCountOf(owner) >= nk::proto::kMaxQuestionsPerSender) refusal = Refusal::SenderFull;
    else if (!known && full(room, questionCount(), m_leadQuestions, nk::proto::kMaxQuestionsPerMeeting,
                            nk::proto::kMaxLeadQuestionsPerMeeting))
        refusal = Refusal::MeetingFull;
    if (why) *why = refusal;
    if (refusal != Refusal::None) return nullptr;
    if (!known) ++m_questionsBy[owner];
    if (!known && room == Room::Lead) ++m_leadQuestions;
    // On a replacement this finds the existing record, and only the id, text and owner are
    // written: its answers, published flag and owner name remain.
    CQaQuestion& question = m_questions[key];
    question.id = id;
    question.content = content;
    question.ownerID = owner;
    return &question;
}

CQaQuestion* BoardRecords::question(int64_t owner, const std::string& id) {
    const auto it = m_questions.find({owner, id});
    return it == m_questions.end() ? nullptr : &it->second;
}

CQaAnswer* BoardRecords::addAnswer(CQaQuestion& question, int64_t from, const std::string& content, Refusal* why,
                                   Room room) {
    Refusal refusal = Refusal::None;
    if (content.size() > size_t(nk::proto::kMaxBoardTextBytes)) refusal = Refusal::TooLarge;
    else if (answerCountOf(from) >= nk::proto::kMaxAnswersPerSender) refusal = Refusal::SenderFull;
    else if (full(room, m_answers, m_leadAnswers, nk::proto::kMaxAnswersPerMeeting, nk::proto::kMaxLeadAnswersPerMeeting))
        refusal = Refusal::MeetingFull;
    if (why) *why = refusal;
    if (refusal != Refusal::None) return nullptr;
    auto* reply = new CQaAnswer;
    // Numbered from the answers already there, so the third answer to question "x" is "x-a3".
    // Answers are only ever appended here, which keeps the numbers distinct. One sender may answer
    // the same question repeatedly, and each answer counts.
    reply->id = question.id + "-a" + std::to_string(question.answers.size() + 1);
    reply->content = content;
    reply->ownerID = from;
    question.answers.push_back(reply);
    ++m_answersBy[from];
    ++m_answers;
    if (room == Room::Lead) ++m_leadAnswers;
    return reply;
}

CVoteGroup* BoardRecords::addSurvey(CVoteGroup group, Refusal* why, Room room) {
    Refusal refusal = Refusal::None;
    const Key key{group.ownerID, group.ID};
    const bool known = m_surveys.count(key) != 0;
    if (!validId(group.ID)) refusal = Refusal::BadId;
    else if (surveyBytes(group) > size_t(nk::proto::kMaxSurveyBytes)) refusal = Refusal::TooLarge;
    else if (!known && surveyCountOf(group.ownerID) >= nk::proto::kMaxSurveysPerSender) refusal = Refusal::SenderFull;
    else if (!known && full(room, surveyCount(), leadSurveyCount(), nk::proto::kMaxSurveysPerMeeting,
                            nk::proto::kMaxLeadSurveysPerMeeting))
        refusal = Refusal::MeetingFull;
    if (why) *why = refusal;
    if (refusal != Refusal::None) return nullptr;
    if (!known) ++m_surveysBy[group.ownerID];
    // The key is remembered, not just a number, because removeSurvey has to know which room a
    // survey leaves.
    if (!known && room == Room::Lead) m_leadSurveys.insert(key);
    CVoteGroup& kept = m_surveys[key];
    // The whole record is replaced, so submitters and published flags of an earlier survey under
    // this key are gone, unlike with a question.
    kept = std::move(group);
    return &kept;
}

CVoteGroup* BoardRecords::survey(int64_t owner, const std::string& id) {
    const auto it = m_surveys.find({owner, id});
    return it == m_surveys.end() ? nullptr : &it->second;
}

bool BoardRecords::removeSurvey(int64_t owner, const std::string& id) {
    const auto it = m_surveys.find({owner, id});
    if (it == m_surveys.end()) return false;
    m_surveys.erase(it);
    // `id` is read again after the record is erased, so it must not be a reference to that
    // record's own ID.
    m_leadSurveys.erase({owner, id});
    if (--m_surveysBy[owner] <= 0) m_surveysBy.erase(owner);
    return true;
}

bool BoardRecords::addSubmitter(CVoteGroup& group, int64_t from) {
    // Looked up before the bound is checked, so a user already listed gets true even when the list
    // is full.
    if (std::find(group.users.begin(), group.users.end(), from) != group.users.end()) return true;
    if (group.users.size() >= size_t(nk::proto::kMaxSubmittersPerSurvey)) return false;
    group.users.push_back(from);
    return true;
}

// The counters go together with the maps; one left standing would hold later records against
// places that are no longer taken.
void BoardRecords::clear() {
    m_questions.clear();
    m_surveys.clear();
    m_questionsBy.clear();
    m_answersBy.clear();
    m_surveysBy.clear();
    m_leadSurveys.clear();
    m_answers = 0;
    m_leadQuestions = 0;
    m_leadAnswers = 0;
}

}  // namespace nk::engine
