#pragma once
// A raised hand as the hand-up information table keeps it. Plain storage.

#include <QDateTime>
#include <QString>
#include <memory>
#include <utility>

class QNUserSession;

class QNHandUpInfo {
public:
    qint64 userID() const { return m_userID; }
    void setUserID(qint64 value) { m_userID = value; }
    // The participant's session when the record was made; null when none.
    std::shared_ptr<QNUserSession> userSession() const { return m_userSession; }
    void setUserSession(std::shared_ptr<QNUserSession> value) { m_userSession = std::move(value); }
    QString extraData() const { return m_extraData; }
    void setExtraData(const QString& value) { m_extraData = value; }
    QDateTime date() const { return m_date; }
    void setDate(const QDateTime& value) { m_date = value; }

private:
    qint64 m_userID = 0;
    std::shared_ptr<QNUserSession> m_userSession;
    QString m_extraData;
    QDateTime m_date;
};
