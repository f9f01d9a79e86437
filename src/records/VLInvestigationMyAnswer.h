#pragma once
// One answer of mine to one survey question: one record per chosen option.
// Plain storage.

#include <QString>

class VLInvestigationMyAnswer {
public:
    QString questionID() const { return m_questionID; }
    void setQuestionID(const QString& value) { m_questionID = value; }
    QString optionID() const { return m_optionID; }
    void setOptionID(const QString& value) { m_optionID = value; }
    QString essayAnswer() const { return m_essayAnswer; }
    void setEssayAnswer(const QString& value) { m_essayAnswer = value; }

private:
    QString m_questionID;
    QString m_optionID;
    QString m_essayAnswer;
};
