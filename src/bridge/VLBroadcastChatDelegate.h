#pragma once
// The chat delegate of QNMeetingManager. Its operations follow the shape of
// VLBroadcastDelegate: optional, empty by default, named after the keywords
// of their event text (in the comment).

#include "bridge/VLWeakTarget.h"

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <memory>

class QNMeetingManager;
class VLChatMessage;
class VLUserInfo;

class VLBroadcastChatDelegate : public VLWeakTarget {
public:
    using Message = std::shared_ptr<VLChatMessage>;
    using User = std::shared_ptr<VLUserInfo>;

    // "broadcastManager:didReceiveChatModuleInitResult:"
    virtual void didReceiveChatModuleInitResult(QNMeetingManager*, int8_t result) { Q_UNUSED(result); }
    // "broadcastManager:didSetChattingEnabled:"
    virtual void didSetChattingEnabled(QNMeetingManager*, bool enabled) { Q_UNUSED(enabled); }
    // "broadcastManager:didChatEmotionIconUpdate:"
    virtual void didChatEmotionIconUpdate(QNMeetingManager*, const QString& iconUrl) { Q_UNUSED(iconUrl); }
    // "broadcastManager:didReceivePublicMessage:fromUser:"
    virtual void didReceivePublicMessageFromUser(QNMeetingManager*, const Message& message, const User& user) {
        Q_UNUSED(message);
        Q_UNUSED(user);
    }
    // "broadcastManager:didReceivePanelistMessage:fromUser:"
    virtual void didReceivePanelistMessageFromUser(QNMeetingManager*, const Message& message, const User& user) {
        Q_UNUSED(message);
        Q_UNUSED(user);
    }
    // "broadcastManager:didReceivePrivateMessage:fromUser:"
    virtual void didReceivePrivateMessageFromUser(QNMeetingManager*, const Message& message, const User& user) {
        Q_UNUSED(message);
        Q_UNUSED(user);
    }
    // "broadcastManager:didFailPrivateMessage:": a private chat of mine, with
    // the text I sent, that the engine will never deliver.
    virtual void didFailPrivateMessage(QNMeetingManager*, const QString& text) { Q_UNUSED(text); }
};
