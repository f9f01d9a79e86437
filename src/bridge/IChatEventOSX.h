#pragma once
// The chat sink: hands each chat event to the QNMeetingManager handler of the
// same name, on the engine's calling thread; without an owner it drops the
// event. It takes the interface's forms with a sender record too (slots 4 to
// 6), which the engine never calls.

#include <LqRoutine/IChatEvent.h>
#include <LqRoutine/UserInfo.h>

class QNMeetingManagerChat;

class IChatEventOSX final : public IChatEvent {
public:
    explicit IChatEventOSX(QNMeetingManagerChat* owner) : m_owner(owner) {}
    ~IChatEventOSX() { m_owner = nullptr; }
    IChatEventOSX(const IChatEventOSX&) = delete;
    IChatEventOSX& operator=(const IChatEventOSX&) = delete;

    QNMeetingManagerChat* owner() const { return m_owner; }

    void OnChatJoinConfirm(int8_t result) override;
    void OnChatMessage(int64_t senderID, const std::string& userName, int32_t msgType, const std::string& msg,
                       const std::string& rich) override;
    void OnChatMyselfEnable(int8_t enabled) override;
    void OnChatEmotionIconUpdate(const std::string& iconUrl) override;
    void OnChatWithPersion(const UserInfo* sender, const std::string& msg, const std::string& rich) override;
    void OnChatWithPanelist(const UserInfo* sender, const std::string& msg, const std::string& rich) override;
    void OnChatWithPublic(const UserInfo* sender, const std::string& msg, const std::string& rich) override;
    void OnChatWithPersionFailed(const std::string& msg, const std::string& rich) override;

private:
    QNMeetingManagerChat* m_owner;
};
