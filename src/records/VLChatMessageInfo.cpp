#include "VLChatMessageInfo.h"

#include <utility>

using Lock = std::lock_guard<std::mutex>;

QString VLChatMessageInfo::strID() const {
    Lock lock(m_mutex);
    return m_strID;
}

void VLChatMessageInfo::setStrID(const QString& value) {
    Lock lock(m_mutex);
    m_strID = value;
}

quint64 VLChatMessageInfo::idValue() const {
    Lock lock(m_mutex);
    return m_idValue;
}

void VLChatMessageInfo::setIdValue(quint64 value) {
    Lock lock(m_mutex);
    m_idValue = value;
}

qint64 VLChatMessageInfo::messageType() const {
    Lock lock(m_mutex);
    return m_messageType;
}

void VLChatMessageInfo::setMessageType(qint64 value) {
    Lock lock(m_mutex);
    m_messageType = value;
}

QDateTime VLChatMessageInfo::sendDate() const {
    Lock lock(m_mutex);
    return m_sendDate;
}

void VLChatMessageInfo::setSendDate(const QDateTime& value) {
    Lock lock(m_mutex);
    m_sendDate = value;
}

qint64 VLChatMessageInfo::senderUserID() const {
    Lock lock(m_mutex);
    return m_senderUserID;
}

void VLChatMessageInfo::setSenderUserID(qint64 value) {
    Lock lock(m_mutex);
    m_senderUserID = value;
}

QString VLChatMessageInfo::senderUserName() const {
    Lock lock(m_mutex);
    return m_senderUserName;
}

void VLChatMessageInfo::setSenderUserName(const QString& value) {
    Lock lock(m_mutex);
    m_senderUserName = value;
}

QString VLChatMessageInfo::receiveTime() const {
    Lock lock(m_mutex);
    return m_receiveTime;
}

void VLChatMessageInfo::setReceiveTime(const QString& value) {
    Lock lock(m_mutex);
    m_receiveTime = value;
}

qint64 VLChatMessageInfo::receiveUserID() const {
    Lock lock(m_mutex);
    return m_receiveUserID;
}

void VLChatMessageInfo::setReceiveUserID(qint64 value) {
    Lock lock(m_mutex);
    m_receiveUserID = value;
}

QString VLChatMessageInfo::receiveUserName() const {
    Lock lock(m_mutex);
    return m_receiveUserName;
}

void VLChatMessageInfo::setReceiveUserName(const QString& value) {
    Lock lock(m_mutex);
    m_receiveUserName = value;
}

std::shared_ptr<VLChatMessage> VLChatMessageInfo::chatMessage() const {
    Lock lock(m_mutex);
    return m_chatMessage;
}

void VLChatMessageInfo::setChatMessage(std::shared_ptr<VLChatMessage> value) {
    Lock lock(m_mutex);
    m_chatMessage = std::move(value);
}

QStringList VLChatMessageInfo::chatContent() const {
    Lock lock(m_mutex);
    return m_chatContent;
}

void VLChatMessageInfo::setChatContent(const QStringList& value) {
    Lock lock(m_mutex);
    m_chatContent = value;
}

QStringList VLChatMessageInfo::contentStyle() const {
    Lock lock(m_mutex);
    return m_contentStyle;
}

void VLChatMessageInfo::setContentStyle(const QStringList& value) {
    Lock lock(m_mutex);
    m_contentStyle = value;
}
