/*
 * Gives access to the fields of one chat message entry, passing every read and write through
 * m_fields instead of touching the members directly. A new accessor should take the same route.
 * Each call covers a single field, so nothing here makes a group of fields change together.
 */
#include "VLChatMessageInfo.h"

#include <utility>

// Returned by value, so a later setStrID does not alter a string the caller already holds.
QString VLChatMessageInfo::strID() const { return m_fields.get(m_strID); }

void VLChatMessageInfo::setStrID(const QString& value) { m_fields.set(m_strID, value); }

quint64 VLChatMessageInfo::idValue() const { return m_fields.get(m_idValue); }

void VLChatMessageInfo::setIdValue(quint64 value) { m_fields.set(m_idValue, value); }

qint64 VLChatMessageInfo::messageType() const { return m_fields.get(m_messageType); }

void VLChatMessageInfo::setMessageType(qint64 value) { m_fields.set(m_messageType, value); }

QDateTime VLChatMessageInfo::sendDate() const { return m_fields.get(m_sendDate); }

void VLChatMessageInfo::setSendDate(const QDateTime& value) { m_fields.set(m_sendDate, value); }

qint64 VLChatMessageInfo::senderUserID() const { return m_fields.get(m_senderUserID); }

void VLChatMessageInfo::setSenderUserID(qint64 value) { m_fields.set(m_senderUserID, value); }

QString VLChatMessageInfo::senderUserName() const { return m_fields.get(m_senderUserName); }

void VLChatMessageInfo::setSenderUserName(const QString& value) { m_fields.set(m_senderUserName, value); }

QString VLChatMessageInfo::receiveTime() const { return m_fields.get(m_receiveTime); }

void VLChatMessageInfo::setReceiveTime(const QString& value) { m_fields.set(m_receiveTime, value); }

qint64 VLChatMessageInfo::receiveUserID() const { return m_fields.get(m_receiveUserID); }

void VLChatMessageInfo::setReceiveUserID(qint64 value) { m_fields.set(m_receiveUserID, value); }

QString VLChatMessageInfo::receiveUserName() const { return m_fields.get(m_receiveUserName); }

void VLChatMessageInfo::setReceiveUserName(const QString& value) { m_fields.set(m_receiveUserName, value); }

// Answers a shared pointer, not a copy of the message: callers holding it see the same object.
// VLChatMessage takes no lock of its own, so leave it unchanged once it is set here.
std::shared_ptr<VLChatMessage> VLChatMessageInfo::chatMessage() const { return m_fields.get(m_chatMessage); }

void VLChatMessageInfo::setChatMessage(std::shared_ptr<VLChatMessage> value) { m_fields.set(m_chatMessage, std::move(value)); }

// Content and style are read by separate calls; a setter running between them can leave a reader
// with a mismatched pair.
QStringList VLChatMessageInfo::chatContent() const { return m_fields.get(m_chatContent); }

void VLChatMessageInfo::setChatContent(const QStringList& value) { m_fields.set(m_chatContent, value); }

QStringList VLChatMessageInfo::contentStyle() const { return m_fields.get(m_contentStyle); }

void VLChatMessageInfo::setContentStyle(const QStringList& value) { m_fields.set(m_contentStyle, value); }
