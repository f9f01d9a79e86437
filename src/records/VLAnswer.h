/*
 * Carries one answer's fields between their writer and readers, storing each value as given,
 * without checks or locking.
 */
#pragma once
// One answer to a question of the question-and-answer feature. Plain storage.

#include <QString>

// A new object has null strings and zero numbers, so a null answerID tells an unset id from an
// empty one.
class VLAnswer {
public:
    QString answerID() const { return m_answerID; }
    void setAnswerID(const QString& value) { m_answerID = value; }
    qint64 ownerID() const { return m_ownerID; }
    void setOwnerID(qint64 value) { m_ownerID = value; }
    QString ownerName() const { return m_ownerName; }
    void setOwnerName(const QString& value) { m_ownerName = value; }
    quint64 answerTime() const { return m_answerTime; }
    void setAnswerTime(quint64 value) { m_answerTime = value; }
    QString answerContent() const { return m_answerContent; }
    void setAnswerContent(const QString& value) { m_answerContent = value; }

private:
    QString m_answerID;
    qint64 m_ownerID = 0;
    QString m_ownerName;
    quint64 m_answerTime = 0;
    QString m_answerContent;
};
