/*
 * Forwards chat events synchronously, texts and sender records exactly as received. Strings travel
 * by reference and senders by pointer, with no copy made here, so a handler that defers its work
 * has to copy what it needs before returning.
 */
#include "IChatEventOSX.h"

#include "bridge/QNMeetingManagerChat.h"

void IChatEventOSX::OnChatJoinConfirm(int8_t result) {
    if (m_owner) m_owner->OnChatJoinConfirm(result);
}
void IChatEventOSX::OnChatMessage(int64_t senderID, const std::string& userName, int32_t msgType,
                                  const std::string& msg, const std::string& rich) {
    if (m_owner) m_owner->OnChatMessage(senderID, userName, msgType, msg, rich);
}
void IChatEventOSX::OnChatMyselfEnable(int8_t enabled) {
    if (m_owner) m_owner->OnChatMyselfEnable(enabled);
}
void IChatEventOSX::OnChatEmotionIconUpdate(const std::string& iconUrl) {
    if (m_owner) m_owner->OnChatEmotionIconUpdate(iconUrl);
}
// The failure carries the texts but no sender or recipient, so the handler cannot tell from the
// arguments whom it concerns.
void IChatEventOSX::OnChatWithPersionFailed(const std::string& msg, const std::string& rich) {
    if (m_owner) m_owner->OnChatWithPersionFailed(msg, rich);
}
// The sender is not checked here, so a null one reaches the handler.
void IChatEventOSX::OnChatWithPersion(const UserInfo* sender, const std::string& msg, const std::string& rich) {
    if (m_owner) m_owner->OnChatWithPersion(sender, msg, rich);
}
void IChatEventOSX::OnChatWithPanelist(const UserInfo* sender, const std::string& msg, const std::string& rich) {
    if (m_owner) m_owner->OnChatWithPanelist(sender, msg, rich);
}
void IChatEventOSX::OnChatWithPublic(const UserInfo* sender, const std::string& msg, const std::string& rich) {
    if (m_owner) m_owner->OnChatWithPublic(sender, msg, rich);
}
