#pragma once
// The survey and answer-card sink: hands each event to the QNMeetingManager
// handler of the same name, on the engine's calling thread; without an owner
// it drops the event.

#include <LqRoutine/IVoteEvent.h>

class QNMeetingManagerVote;

class IVoteEventOSX final : public IVoteEvent {
public:
    explicit IVoteEventOSX(QNMeetingManagerVote* owner) : m_owner(owner) {}
    ~IVoteEventOSX() { m_owner = nullptr; }
    IVoteEventOSX(const IVoteEventOSX&) = delete;
    IVoteEventOSX& operator=(const IVoteEventOSX&) = delete;

    QNMeetingManagerVote* owner() const { return m_owner; }

    void OnVoteJoinConfirm(int8_t result) override;
    void OnVoteAdd(const CVoteGroup* group, int64_t optUser) override;
    void OnVoteDel(const CVoteGroup* group, int64_t optUser) override;
    void OnVotePublish(const CVoteGroup* group, int64_t optUser) override;
    void OnVotePublishResult(const CVoteGroup* group, int64_t optUser) override;
    void OnVoteSubmit(const CVoteGroup* group, int64_t optUser) override;
    void OnVoteDeadline(const CVoteGroup* group, int64_t optUser) override;
    void OnVotePostUrl(const std::string& url, int64_t optUser) override;
    void OnCardPublish(int32_t type, const CardItemList& items, int32_t timeout) override;
    void OnCardResultPublish(int32_t type, int32_t totalSubmitted, const CardResultList& items) override;
    void OnCardSubmit(int64_t userId, const CardIdList& itemIds) override;
    void OnCardEnd() override;

private:
    QNMeetingManagerVote* m_owner;
};
