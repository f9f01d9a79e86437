#pragma once
// What the service counts of the question board and the surveys it passes
// on: every engine keeps the questions, answers and surveys, each under its
// sender and the id that sender chose, and the service holds the same
// bounds per sender and per meeting (engine/protocol/BoardLimits.h), so that
// no engine is asked to keep more. A request past a bound is refused with
// the reason; one that goes ahead is counted.
//
// Main-thread object of the relay, owned by its meeting's MeetingMedia.

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <set>
#include <utility>

namespace nk::relay {

class BoardLedger {
public:
    // Why `request` of participant `from` is refused; empty when it goes ahead.
    QString admit(qint64 from, const QJsonObject& request);

    int questions() const { return int(m_questions.size()); }
    int questionsOf(qint64 owner) const { return m_questionsBy.value(owner); }
    int answers() const { return m_answers; }
    int answersOf(qint64 from) const { return m_answersBy.value(from); }
    int surveys() const { return int(m_surveys.size()); }
    int surveysOf(qint64 owner) const { return m_surveysBy.value(owner); }
    void clear();

private:
    using Key = std::pair<qint64, QString>;
    // The record `request` names: its "owner" and "id", or without an owner
    // the first kept under that id; null when none is kept.
    static const Key* named(const std::set<Key>& records, const QJsonObject& request);
    static bool validId(const QJsonValue& id);

    std::set<Key> m_questions;
    std::set<Key> m_surveys;
    QMap<qint64, int> m_questionsBy;
    QMap<qint64, int> m_answersBy;
    QMap<qint64, int> m_surveysBy;
    int m_answers = 0;
};

}  // namespace nk::relay
