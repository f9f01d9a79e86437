/*
 * Holds the top of the survey tree: a survey owns shared pointers to its questions, which in turn
 * hold their options. VLConverter fills it from the engine's group and reads it back when a survey
 * goes the other way. There is no lock, so threads that share a survey must coordinate access
 * themselves.
 */
#pragma once
// A survey (the engine's vote group) with its questions. Plain storage;
// `isHaveAnswer` is only ever set by a client.

#include "records/VLInvestigationQuestion.h"

#include <QList>
#include <QString>
#include <memory>

class VLInvestigation {
public:
    QString ID() const { return m_ID; }
    void setID(const QString& value) { m_ID = value; }
    qint64 ownerID() const { return m_ownerID; }
    void setOwnerID(qint64 value) { m_ownerID = value; }
    QString theme() const { return m_theme; }
    void setTheme(const QString& value) { m_theme = value; }
    bool isForce() const { return m_isForce; }
    void setIsForce(bool value) { m_isForce = value; }
    bool isPublished() const { return m_isPublished; }
    void setIsPublished(bool value) { m_isPublished = value; }
    bool isResultPublished() const { return m_isResultPublished; }
    void setIsResultPublished(bool value) { m_isResultPublished = value; }
    bool hasTerminated() const { return m_hasTerminated; }
    void setHasTerminated(bool value) { m_hasTerminated = value; }
    QList<qint64> users() const { return m_users; }
    void setUsers(const QList<qint64>& value) { m_users = value; }
    // The list is returned by value but its pointers are shared: changing a question through it
    // changes this survey, while appending to it has no effect until setQuestions() is called.
    QList<std::shared_ptr<VLInvestigationQuestion>> questions() const { return m_questions; }
    void setQuestions(const QList<std::shared_ptr<VLInvestigationQuestion>>& value) { m_questions = value; }
    bool isHaveAnswer() const { return m_isHaveAnswer; }
    void setIsHaveAnswer(bool value) { m_isHaveAnswer = value; }

private:
    QString m_ID;
    qint64 m_ownerID = 0;
    QString m_theme;
    bool m_isForce = false;
    bool m_isPublished = false;
    bool m_isResultPublished = false;
    bool m_hasTerminated = false;
    QList<qint64> m_users;
    QList<std::shared_ptr<VLInvestigationQuestion>> m_questions;
    // Not carried in either direction by VLConverter, so it is lost when a survey is converted
    // anew.
    bool m_isHaveAnswer = false;
};
