#pragma once
// What the service counts of the question board and the surveys it passes
// on: every engine keeps the questions, answers and surveys, each under its
// sender and the id that sender's engine chose, an id of its sender's own
// form (engine/protocol/BoardIds.h: an add under any other id is refused, so
// that an id names one record in the meeting), and the service holds the same
// bounds per sender and per meeting (engine/protocol/BoardLimits.h), so that
// no engine is asked to keep more. The host's and the presenter's records
// count in a room of their own, which attendees cannot fill. A request
// naming another's record needs its owner or the host where its rules row
// says so (kNeedBoardRights). A request past a bound or a right is refused
// with the reason; one that goes ahead is counted.
//
// Main-thread object of the relay, owned by its meeting's MeetingMedia.

#include "Participant.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

namespace nk::relay {

class BoardLedger {
public:
    // The requests the ledger counts or checks.
    static QStringList operations();
    // Why `writer`'s request is refused; empty when it goes ahead. `message`
    // is the request as it is passed on: one that names a question or survey
    // gets the record's "owner", so that every engine acts on the record
    // checked here, and an add or answer gets "reserved" when it counts in
    // the host's and presenter's room (no sender's own "reserved" stays).
    QString admit(const Participant& writer, QJsonObject* message);

    int questions() const { return int(m_questions.size()); }
    int questionsOf(qint64 owner) const { return m_questionsBy.value(owner); }
    int leadQuestions() const { return m_leadQuestions; }
    int answers() const { return m_answers; }
    int answersOf(qint64 from) const { return m_answersBy.value(from); }
    int leadAnswers() const { return m_leadAnswers; }
    int surveys() const { return int(m_surveys.size()); }
    int surveysOf(qint64 owner) const { return m_surveysBy.value(owner); }
    int leadSurveys() const { return m_leadSurveys; }
    // The submitters of `owner`'s survey `id`, each once.
    int submittersOf(qint64 owner, const QString& id) const;
    void clear();

private:
    using Key = std::pair<qint64, QString>;
    struct Survey {
        bool lead = false;               // counted in the host's and presenter's room
        std::vector<qint64> submitters;  // sorted
    };
    using Handler = QString (BoardLedger::*)(const Participant&, QJsonObject*);
    static const std::vector<std::pair<QString, Handler>>& handlers();
    // The record `request` names: its "owner" and "id", without an owner the
    // one its id names by its form (engine/protocol/BoardIds.h); end() when
    // none is kept.
    template <typename Map>
    static typename Map::iterator named(Map& records, const QJsonObject& request);
    static qint64 ownerByForm(const std::map<Key, bool>& questions, const QString& id);
    static qint64 ownerByForm(const std::map<Key, Survey>& surveys, const QString& id);
    static bool validId(const QJsonValue& id);
    static bool leads(const Participant& writer);
    // Why `writer` may not act by `message` on the record it names: none is
    // kept, or its rules row needs the record's owner or the host. Empty when
    // it may, and the record's owner is then written into `message`.
    template <typename Map>
    static QString checked(Map& records, const Participant& writer, QJsonObject* message, const char* record);

    QString addQuestion(const Participant& writer, QJsonObject* message);
    QString answer(const Participant& writer, QJsonObject* message);
    QString questionState(const Participant& writer, QJsonObject* message);
    QString addSurvey(const Participant& writer, QJsonObject* message);
    QString onSurvey(const Participant& writer, QJsonObject* message);
    QString deleteSurvey(const Participant& writer, QJsonObject* message);
    QString submit(const Participant& writer, QJsonObject* message);

    std::map<Key, bool> m_questions;  // -> counted in the host's and presenter's room
    std::map<Key, Survey> m_surveys;
    QMap<qint64, int> m_questionsBy;
    QMap<qint64, int> m_answersBy;
    QMap<qint64, int> m_surveysBy;
    int m_answers = 0;
    int m_leadQuestions = 0;
    int m_leadAnswers = 0;
    int m_leadSurveys = 0;
};

}  // namespace nk::relay
