#pragma once
// The chat family of QNMeetingManager: the wrappers of engine slots 66 to 69,
// the handlers of the chat sink (which build the client's message and
// participant records) and the object-level send operations.

#include "bridge/ChatDelegate.h"
#include "bridge/QNMeetingManagerFamily.h"
#include "bridge/VLBroadcastChatDelegate.h"

#include <LqRoutine/IChatEvent.h>
#include <LqRoutine/UserInfo.h>

#include <QString>
#include <QtGlobal>
#include <memory>
#include <string>

class VLChatMessage;

class QNMeetingManagerChat : public virtual QNMeetingManagerFamily {
public:
    virtual VLBroadcastChatDelegate* chatDelegate() const = 0;
    virtual std::shared_ptr<ChatDelegate> chatController() const = 0;

    // Wrappers: false without an engine object.
    bool ChatWithPersion(const std::string& text, const std::string& richText, int64_t userId);
    bool ChatWithPanelist(const std::string& text, const std::string& richText);
    bool ChatWithPublic(const std::string& text, const std::string& richText);
    bool ChatEnable(int64_t userId, bool enable);

    // The message of a received event: the content of the last span element
    // of the plain text (also when it runs over line breaks) and the SPAN run
    // of the rich text.
    static std::shared_ptr<VLChatMessage> ChatMessageWithText(const std::string& text, const std::string& richText);

    // Handlers, called by the chat sink.
    void OnChatJoinConfirm(int8_t result);
    void OnChatMessage(int64_t senderID, const std::string& userName, int32_t msgType, const std::string& msg,
                       const std::string& rich);
    void OnChatMyselfEnable(int8_t enabled);
    void OnChatEmotionIconUpdate(const std::string& iconUrl);
    void OnChatWithPersionFailed(const std::string& msg, const std::string& rich);
    void OnChatWithPersion(const UserInfo* sender, const std::string& msg, const std::string& rich);
    void OnChatWithPanelist(const UserInfo* sender, const std::string& msg, const std::string& rich);
    void OnChatWithPublic(const UserInfo* sender, const std::string& msg, const std::string& rich);

    // Object-level operations; a null message sends empty texts.
    bool sendMessage(const VLChatMessage* message, qint64 toUser);
    bool sendMessageToPanelist(const VLChatMessage* message);
    bool sendMessageToPublic(const VLChatMessage* message);
    bool sendMessageToPrivate(const VLChatMessage* message, qint64 userID);
    bool setUser(qint64 userID, bool chatEnabled);
};
