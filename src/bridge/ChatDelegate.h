#pragma once
// Raw observer of the chat events, with the engine's own values, before the
// delegate. OnChatMessage has none. No part of the client sets one.

#include <LqRoutine/IChatEvent.h>
#include <LqRoutine/UserInfo.h>

class ChatDelegate {
public:
    virtual ~ChatDelegate() = default;

    virtual void OnChatJoinConfirm(int8_t) {}
    virtual void OnChatMyselfEnable(int8_t) {}
    virtual void OnChatEmotionIconUpdate(const std::string&) {}
    virtual void OnChatWithPersion(const UserInfo*, const std::string&, const std::string&) {}
    virtual void OnChatWithPanelist(const UserInfo*, const std::string&, const std::string&) {}
    virtual void OnChatWithPublic(const UserInfo*, const std::string&, const std::string&) {}
};
