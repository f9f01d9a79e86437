/*
 * Relays the engine's survey and answer-card callbacks to the vote part of the bridge, one call in
 * and at most one call out. Nothing is queued, copied or converted on the way, so the handler has
 * finished before the engine's call returns. The owner pointer is the only state, and it is tested
 * on every call.
 */
#include "IVoteEventOSX.h"

#include "bridge/QNMeetingManagerVote.h"

void IVoteEventOSX::OnVoteJoinConfirm(int8_t result) {
    if (m_owner) m_owner->OnVoteJoinConfirm(result);
}
// The group pointer is passed on as received, null included; checking it is left to the handler.
void IVoteEventOSX::OnVoteAdd(const CVoteGroup* group, int64_t optUser) {
    if (m_owner) m_owner->OnVoteAdd(group, optUser);
}
void IVoteEventOSX::OnVoteDel(const CVoteGroup* group, int64_t optUser) {
    if (m_owner) m_owner->OnVoteDel(group, optUser);
}
void IVoteEventOSX::OnVotePublish(const CVoteGroup* group, int64_t optUser) {
    if (m_owner) m_owner->OnVotePublish(group, optUser);
}
void IVoteEventOSX::OnVotePublishResult(const CVoteGroup* group, int64_t optUser) {
    if (m_owner) m_owner->OnVotePublishResult(group, optUser);
}
void IVoteEventOSX::OnVoteSubmit(const CVoteGroup* group, int64_t optUser) {
    if (m_owner) m_owner->OnVoteSubmit(group, optUser);
}
void IVoteEventOSX::OnVoteDeadline(const CVoteGroup* group, int64_t optUser) {
    if (m_owner) m_owner->OnVoteDeadline(group, optUser);
}
void IVoteEventOSX::OnVotePostUrl(const std::string& url, int64_t optUser) {
    if (m_owner) m_owner->OnVotePostUrl(url, optUser);
}
// The item list is a reference to the caller's object, so a handler that needs it after returning
// has to copy it.
void IVoteEventOSX::OnCardPublish(int32_t type, const CardItemList& items, int32_t timeout) {
    if (m_owner) m_owner->OnCardPublish(type, items, timeout);
}
void IVoteEventOSX::OnCardResultPublish(int32_t type, int32_t totalSubmitted, const CardResultList& items) {
    if (m_owner) m_owner->OnCardResultPublish(type, totalSubmitted, items);
}
void IVoteEventOSX::OnCardSubmit(int64_t userId, const CardIdList& itemIds) {
    if (m_owner) m_owner->OnCardSubmit(userId, itemIds);
}
void IVoteEventOSX::OnCardEnd() {
    if (m_owner) m_owner->OnCardEnd();
}
