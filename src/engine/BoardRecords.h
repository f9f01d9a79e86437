#pragma once
// What the engine's board keeps of the questions and surveys the relay passed
// on: each under its sender and the id that sender chose, so that one
// sender's id never replaces another's record, and bounded per sender and
// per meeting (engine/protocol/BoardLimits.h), the host's and the
// presenter's records (those the service marks "reserved") in a room of their
// own. What a bound does not let in is not kept; a sender adding again under
// one of its own ids replaces its own record, which stays in its room. The
// client presents none of this; the records are there so that a later event
// (an answer, a publish) carries its whole record.
//
// Owned by the board of one engine (heartbeat thread); no locking.

#include "LqRoutine/QaRecords.h"
#include "LqRoutine/VoteRecords.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace nk::engine {

class BoardRecords {
public:
    // Why a record was not kept.
    enum class Refusal { None, TooLarge, BadId, SenderFull, MeetingFull, Unknown };
    // The room a new record counts in: the meeting's, or the host's and presenter's.
    enum class Room { Meeting, Lead };

    // Question `id` of `owner` with its text, added or (the owner's own) replaced;
    // null when a bound does not let it in.
    CQaQuestion* addQuestion(int64_t owner, const std::string& id, const std::string& content, Refusal* why = nullptr,
                             Room room = Room::Meeting);
    // The question `id` of `owner`; null for none.
    CQaQuestion* question(int64_t owner, const std::string& id);
    // An answer of `from` to a kept question; null when a bound does not let it in.
    CQaAnswer* addAnswer(CQaQuestion& question, int64_t from, const std::string& content, Refusal* why = nullptr,
                         Room room = Room::Meeting);

    // A survey of its `ownerID` under its `ID`, added or (the owner's own) replaced.
    CVoteGroup* addSurvey(CVoteGroup group, Refusal* why = nullptr, Room room = Room::Meeting);
    CVoteGroup* survey(int64_t owner, const std::string& id);
    bool removeSurvey(int64_t owner, const std::string& id);
    // A submitter of a survey, once each; false when it cannot be added.
    bool addSubmitter(CVoteGroup& group, int64_t from);

    int questionCount() const { return int(m_questions.size()); }
    int questionCountOf(int64_t owner) const { return count(m_questionsBy, owner); }
    int leadQuestionCount() const { return m_leadQuestions; }
    int answerCount() const { return m_answers; }
    int answerCountOf(int64_t from) const { return count(m_answersBy, from); }
    int leadAnswerCount() const { return m_leadAnswers; }
    int surveyCount() const { return int(m_surveys.size()); }
    int surveyCountOf(int64_t owner) const { return count(m_surveysBy, owner); }
    int leadSurveyCount() const { return int(m_leadSurveys.size()); }

    void clear();

private:
    using Key = std::pair<int64_t, std::string>;
    static int count(const std::map<int64_t, int>& counts, int64_t id);
    static bool validId(const std::string& id);

    std::map<Key, CQaQuestion> m_questions;
    std::map<Key, CVoteGroup> m_surveys;
    std::map<int64_t, int> m_questionsBy;
    std::map<int64_t, int> m_answersBy;
    std::map<int64_t, int> m_surveysBy;
    std::set<Key> m_leadSurveys;  // the surveys counted in the host's and presenter's room
    int m_answers = 0;
    int m_leadQuestions = 0;
    int m_leadAnswers = 0;
};

}  // namespace nk::engine
