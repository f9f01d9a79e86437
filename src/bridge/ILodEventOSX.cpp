/*
 * Forwards playback and resource events synchronously and keeps no playback state, so the handler
 * sees them in the order the engine sends them. Some events carry an item record by pointer,
 * others only its string id.
 */
#include "ILodEventOSX.h"

#include "bridge/QNMeetingManagerLod.h"

void ILodEventOSX::OnLodJoinConfirm(int8_t result) {
    if (m_owner) m_owner->OnLodJoinConfirm(result);
}
void ILodEventOSX::OnLodFailed(const std::string& strID) {
    if (m_owner) m_owner->OnLodFailed(strID);
}
// The item pointer is forwarded unchecked, so a handler has to allow for null itself.
void ILodEventOSX::OnLodStart(const LiveodItem* item) {
    if (m_owner) m_owner->OnLodStart(item);
}
void ILodEventOSX::OnLodSkip(const LiveodItem* item) {
    if (m_owner) m_owner->OnLodSkip(item);
}
void ILodEventOSX::OnLodPause(const LiveodItem* item) {
    if (m_owner) m_owner->OnLodPause(item);
}
void ILodEventOSX::OnLodStop(const LiveodItem* item) {
    if (m_owner) m_owner->OnLodStop(item);
}
void ILodEventOSX::OnLodPlaying(const LiveodItem* item) {
    if (m_owner) m_owner->OnLodPlaying(item);
}
void ILodEventOSX::OnLodResourceAdd(const LiveodItem* item) {
    if (m_owner) m_owner->OnLodResourceAdd(item);
}
void ILodEventOSX::OnLodResourceRemove(const std::string& strID) {
    if (m_owner) m_owner->OnLodResourceRemove(strID);
}
// The request and the reason arrive as plain text and are not interpreted here.
void ILodEventOSX::OnLodRefused(const std::string& strID, const std::string& request, const std::string& reason) {
    if (m_owner) m_owner->OnLodRefused(strID, request, reason);
}
