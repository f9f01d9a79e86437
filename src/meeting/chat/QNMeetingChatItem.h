#pragma once
// The rows of the chat list: a message row (kind 1) for every listed
// message, and a time row (kind 2) before a message that comes more than a
// minute after the one before it. Plain values; the panel's show list owns
// them. Main thread.

#include "records/VLChatMessageInfo.h"

#include <QDateTime>
#include <QString>
#include <memory>

class QNMeetingChatItem {
public:
    enum : qint64 { kMessageRow = 1, kTimeRow = 2 };
    virtual ~QNMeetingChatItem() = default;

    QString strID;
    quint64 idValue = 0;
    qint64 messageType = 0;
};

class QNMeetingChatMessage : public QNMeetingChatItem {
public:
    std::shared_ptr<VLChatMessageInfo> messageInfo;
};

class QNMeetingChatTimeLabel : public QNMeetingChatItem {
public:
    QString messageID;
    QDateTime messageDate;
};
