#include "BoardLedger.h"

#include "engine/protocol/BoardLimits.h"

#include <algorithm>

namespace nk::relay {

namespace {
namespace limit = nk::proto;
}

bool BoardLedger::validId(const QJsonValue& id) {
    return id.isString() && !id.toString().isEmpty() && id.toString().size() <= limit::kMaxBoardIdLength;
}

const BoardLedger::Key* BoardLedger::named(const std::set<Key>& records, const QJsonObject& request) {
    const QString id = request.value(QLatin1String("id")).toString();
    const qint64 owner = request.value(QLatin1String("owner")).toInteger();
    if (owner != 0) {
        const auto it = records.find({owner, id});
        return it == records.end() ? nullptr : &*it;
    }
    const auto it = std::find_if(records.begin(), records.end(), [&](const Key& key) { return key.second == id; });
    return it == records.end() ? nullptr : &*it;
}

QString BoardLedger::admit(qint64 from, const QJsonObject& request) {
    const QString op = request.value(QLatin1String("op")).toString();
    if (op == QLatin1String("qa.add")) {
        const QJsonValue id = request.value(QLatin1String("id"));
        if (!validId(id)) return QStringLiteral("a question needs an id of 1 to %1 characters").arg(limit::kMaxBoardIdLength);
        const Key key{from, id.toString()};
        if (m_questions.count(key)) return {};  // the sender's own question, asked again
        if (questionsOf(from) >= limit::kMaxQuestionsPerSender)
            return QStringLiteral("a participant asks at most %1 questions").arg(limit::kMaxQuestionsPerSender);
        if (questions() >= limit::kMaxQuestionsPerMeeting)
            return QStringLiteral("the meeting holds at most %1 questions").arg(limit::kMaxQuestionsPerMeeting);
        m_questions.insert(key);
        ++m_questionsBy[from];
        return {};
    }
    if (op == QLatin1String("qa.answer")) {
        if (!named(m_questions, request)) return QStringLiteral("no such question");
        if (answersOf(from) >= limit::kMaxAnswersPerSender)
            return QStringLiteral("a participant gives at most %1 answers").arg(limit::kMaxAnswersPerSender);
        if (answers() >= limit::kMaxAnswersPerMeeting)
            return QStringLiteral("the meeting holds at most %1 answers").arg(limit::kMaxAnswersPerMeeting);
        ++m_answersBy[from];
        ++m_answers;
        return {};
    }
    if (op == QLatin1String("vote.add")) {
        const QJsonValue id = request.value(QLatin1String("group")).toObject().value(QLatin1String("id"));
        if (!validId(id)) return QStringLiteral("a survey needs an id of 1 to %1 characters").arg(limit::kMaxBoardIdLength);
        const Key key{from, id.toString()};
        if (m_surveys.count(key)) return {};
        if (surveysOf(from) >= limit::kMaxSurveysPerSender)
            return QStringLiteral("a participant adds at most %1 surveys").arg(limit::kMaxSurveysPerSender);
        if (surveys() >= limit::kMaxSurveysPerMeeting)
            return QStringLiteral("the meeting holds at most %1 surveys").arg(limit::kMaxSurveysPerMeeting);
        m_surveys.insert(key);
        ++m_surveysBy[from];
        return {};
    }
    if (op == QLatin1String("vote.del")) {
        // The engines let the survey go; so does the count.
        if (const Key* found = named(m_surveys, request)) {
            const Key key = *found;
            const qint64 owner = key.first;
            m_surveys.erase(key);
            if (--m_surveysBy[owner] <= 0) m_surveysBy.remove(owner);
        }
        return {};
    }
    return {};
}

void BoardLedger::clear() {
    m_questions.clear();
    m_surveys.clear();
    m_questionsBy.clear();
    m_answersBy.clear();
    m_surveysBy.clear();
    m_answers = 0;
}

}  // namespace nk::relay
