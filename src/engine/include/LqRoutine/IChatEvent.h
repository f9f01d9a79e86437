#pragma once
// Chat events (rules of IRoomEvent.h). Every message arrives through
// OnChatMessage with the sender's id and name only; it is never echoed to its
// sender. The three sender-record forms OnChatWithPersion, OnChatWithPanelist
// and OnChatWithPublic (slots 4 to 6) are a sink's to take; the engine never
// calls them.

#include <cstdint>
#include <string>

struct UserInfo;

// Message kinds of OnChatMessage.
inline constexpr int32_t LQ_CHAT_PUBLIC = 0;
inline constexpr int32_t LQ_CHAT_PANELIST = 1;
inline constexpr int32_t LQ_CHAT_PRIVATE = 2;

class IChatEvent {
public:
    virtual void OnChatJoinConfirm(int8_t result) = 0;  // 0
    virtual void OnChatMessage(int64_t senderID, const std::string& userName, int32_t msgType,
                               const std::string& msg, const std::string& rich) = 0;  // 1
    virtual void OnChatMyselfEnable(int8_t enabled) = 0;                            // 2
    virtual void OnChatEmotionIconUpdate(const std::string& iconUrl) = 0;           // 3
    virtual void OnChatWithPersion(const UserInfo* /*sender*/, const std::string& /*msg*/,
                                   const std::string& /*rich*/) {}  // 4
    virtual void OnChatWithPanelist(const UserInfo* /*sender*/, const std::string& /*msg*/,
                                    const std::string& /*rich*/) {}  // 5
    virtual void OnChatWithPublic(const UserInfo* /*sender*/, const std::string& /*msg*/,
                                  const std::string& /*rich*/) {}  // 6
    // A private chat of mine (ChatWithPersion), with the text and rich text I
    // gave, that the engine will never send: it was kept over a restart of
    // the service for a receiver the new meeting did not announce back within
    // the reconnect window. Once for each such chat; no receiver is named, as
    // its id of before may be someone else's now.
    virtual void OnChatWithPersionFailed(const std::string& /*msg*/, const std::string& /*rich*/) {}  // 7

protected:
    ~IChatEvent() = default;
};
