#pragma once
// One entry of the ordered list of raised hands. Plain storage; the state
// center keeps `userCallDate` from the first raise.

#include <QDateTime>
#include <QString>

class QNContactHandUpItem {
public:
    qint64 userID() const { return m_userID; }
    void setUserID(qint64 value) { m_userID = value; }
    QDateTime userCallDate() const { return m_userCallDate; }
    void setUserCallDate(const QDateTime& value) { m_userCallDate = value; }
    QString userExtraData() const { return m_userExtraData; }
    void setUserExtraData(const QString& value) { m_userExtraData = value; }

private:
    qint64 m_userID = 0;
    QDateTime m_userCallDate;
    QString m_userExtraData;
};
