/*
 * Stores a choice's text, its correct and selected marks and who chose it, as the leaf of the
 * survey tree.
 */
#pragma once
// One option of a survey's choice question. Plain storage.

#include <QList>
#include <QString>

class VLInvestigationOption {
public:
    QString ID() const { return m_ID; }
    void setID(const QString& value) { m_ID = value; }
    QString content() const { return m_content; }
    void setContent(const QString& value) { m_content = value; }
    bool isCorrectItem() const { return m_isCorrectItem; }
    void setIsCorrectItem(bool value) { m_isCorrectItem = value; }
    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool value) { m_isSelected = value; }
    quint64 totalSumOfUsers() const { return m_totalSumOfUsers; }
    void setTotalSumOfUsers(quint64 value) { m_totalSumOfUsers = value; }
    QList<qint64> users() const { return m_users; }
    void setUsers(const QList<qint64>& value) { m_users = value; }

private:
    QString m_ID;
    QString m_content;
    bool m_isCorrectItem = false;
    bool m_isSelected = false;
    // Kept apart from the user list: neither setter updates the other, so the count may differ
    // from users().size(). VLConverter sends only its low 32 bits to the engine.
    quint64 m_totalSumOfUsers = 0;
    QList<qint64> m_users;
};
