/*
 * Stores a question's text, type, score and options as the middle level of the survey tree. The
 * setters check nothing and don't adjust one another, so the caller must keep type, options and
 * answer text consistent.
 */
#pragma once
// One question of a survey. `questionType`: 0 single choice, 1 multiple
// choice, 2 text answer. Plain storage.

#include "records/VLInvestigationOption.h"

#include <QList>
#include <QString>
#include <memory>

class VLInvestigationQuestion {
public:
    QString ID() const { return m_ID; }
    void setID(const QString& value) { m_ID = value; }
    QString content() const { return m_content; }
    void setContent(const QString& value) { m_content = value; }
    QString essayAnswer() const { return m_essayAnswer; }
    void setEssayAnswer(const QString& value) { m_essayAnswer = value; }
    quint64 questionType() const { return m_questionType; }
    void setQuestionType(quint64 value) { m_questionType = value; }
    // Hands out a copy of the list with shared options, so edits to an option are seen by each
    // holder of it.
    QList<std::shared_ptr<VLInvestigationOption>> options() const { return m_options; }
    void setOptions(const QList<std::shared_ptr<VLInvestigationOption>>& value) { m_options = value; }
    quint64 totalSumOfUsers() const { return m_totalSumOfUsers; }
    void setTotalSumOfUsers(quint64 value) { m_totalSumOfUsers = value; }
    QList<qint64> users() const { return m_users; }
    void setUsers(const QList<qint64>& value) { m_users = value; }
    quint64 score() const { return m_score; }
    void setScore(quint64 value) { m_score = value; }

private:
    QString m_ID;
    QString m_content;
    QString m_essayAnswer;
    // The default 0 already means single choice, so a question whose type was never set can't be
    // told from one.
    quint64 m_questionType = 0;
    QList<std::shared_ptr<VLInvestigationOption>> m_options;
    quint64 m_totalSumOfUsers = 0;
    QList<qint64> m_users;
    // Only the low 32 bits reach the engine: 4294967296 would be sent as 0.
    quint64 m_score = 0;
};
