#pragma once
// One entry of the chat list: the message with its kind, sender, receiver,
// time and the display pieces read from its rich text. Each accessor is
// indivisible (nk::LockedFields: one mutex per entry), so a pane may read an
// entry while the event dispatch still sets a field.

#include "records/VLChatMessage.h"
#include "util/LockedFields.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

class VLChatMessageInfo {
public:
    // Kinds of entry (`messageType`).
    enum : qint64 {
        kPrivate = 1,
        kPublic = 2,
        kPanelist = 3,
        kSentByMe = 4,
        kSystem = 5,
    };

    QString strID() const;
    void setStrID(const QString& value);
    quint64 idValue() const;
    void setIdValue(quint64 value);
    qint64 messageType() const;
    void setMessageType(qint64 value);
    QDateTime sendDate() const;
    void setSendDate(const QDateTime& value);
    qint64 senderUserID() const;
    void setSenderUserID(qint64 value);
    QString senderUserName() const;
    void setSenderUserName(const QString& value);
    QString receiveTime() const;
    void setReceiveTime(const QString& value);
    qint64 receiveUserID() const;
    void setReceiveUserID(qint64 value);
    QString receiveUserName() const;
    void setReceiveUserName(const QString& value);
    std::shared_ptr<VLChatMessage> chatMessage() const;
    void setChatMessage(std::shared_ptr<VLChatMessage> value);
    // Text runs, "\n" line breaks and emoticon image file names, in reading order.
    QStringList chatContent() const;
    void setChatContent(const QStringList& value);
    QStringList contentStyle() const;
    void setContentStyle(const QStringList& value);

private:
    nk::LockedFields m_fields;
    QString m_strID;
    quint64 m_idValue = 0;
    qint64 m_messageType = 0;
    QDateTime m_sendDate;
    qint64 m_senderUserID = 0;
    QString m_senderUserName;
    QString m_receiveTime;
    qint64 m_receiveUserID = 0;
    QString m_receiveUserName;
    std::shared_ptr<VLChatMessage> m_chatMessage;
    QStringList m_chatContent;
    QStringList m_contentStyle;
};
