/*
 * Holds one question with its owner, time, state flags and answers, for other code to fill in and
 * read. The setters store what they are given without checks, and none of them touches another
 * field, so setting the answers leaves the flags as they were.
 */
#pragma once
// A question of the question-and-answer feature with its answers. Plain
// storage; the two voice flags are only ever set by a client.

#include "records/VLAnswer.h"

#include <QList>
#include <QString>
#include <memory>

class VLQuestion {
public:
    QString questionID() const { return m_questionID; }
    void setQuestionID(const QString& value) { m_questionID = value; }
    QString questionContent() const { return m_questionContent; }
    void setQuestionContent(const QString& value) { m_questionContent = value; }
    qint64 ownerID() const { return m_ownerID; }
    void setOwnerID(qint64 value) { m_ownerID = value; }
    QString ownerName() const { return m_ownerName; }
    void setOwnerName(const QString& value) { m_ownerName = value; }
    quint64 questionTime() const { return m_questionTime; }
    void setQuestionTime(quint64 value) { m_questionTime = value; }
    // Returns a copy of the list, which QList makes cheaply by sharing its data. Adding to the
    // copy leaves the question as it was, but the VLAnswer objects are shared, so a change to one
    // of them shows here too.
    QList<std::shared_ptr<VLAnswer>> answers() const { return m_answers; }
    void setAnswers(const QList<std::shared_ptr<VLAnswer>>& value) { m_answers = value; }
    bool isPublished() const { return m_isPublished; }
    void setIsPublished(bool value) { m_isPublished = value; }
    bool isAssignedToPanelist() const { return m_isAssignedToPanelist; }
    void setIsAssignedToPanelist(bool value) { m_isAssignedToPanelist = value; }
    bool isNowReplyingByVoice() const { return m_isNowReplyingByVoice; }
    void setIsNowReplyingByVoice(bool value) { m_isNowReplyingByVoice = value; }
    bool isRepliedByVoice() const { return m_isRepliedByVoice; }
    void setIsRepliedByVoice(bool value) { m_isRepliedByVoice = value; }

private:
    QString m_questionID;
    QString m_questionContent;
    // Numbers and flags need a start value written out; the strings and the list start empty by
    // themselves.
    qint64 m_ownerID = 0;
    QString m_ownerName;
    quint64 m_questionTime = 0;
    QList<std::shared_ptr<VLAnswer>> m_answers;
    bool m_isPublished = false;
    bool m_isAssignedToPanelist = false;
    bool m_isNowReplyingByVoice = false;
    bool m_isRepliedByVoice = false;
};
