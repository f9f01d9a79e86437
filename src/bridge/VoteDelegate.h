#pragma once
// Raw observer of the survey and card events, with the engine's own values,
// before the delegate. No part of the client sets one.

#include <LqRoutine/IVoteEvent.h>

class VoteDelegate {
public:
    virtual ~VoteDelegate() = default;

    virtual void OnVoteJoinConfirm(int8_t) {}
    virtual void OnVoteAdd(const CVoteGroup*, int64_t) {}
    virtual void OnVoteDel(const CVoteGroup*, int64_t) {}
    virtual void OnVotePublish(const CVoteGroup*, int64_t) {}
    virtual void OnVotePublishResult(const CVoteGroup*, int64_t) {}
    virtual void OnVoteSubmit(const CVoteGroup*, int64_t) {}
    virtual void OnVoteDeadline(const CVoteGroup*, int64_t) {}
    virtual void OnVotePostUrl(const std::string&, int64_t) {}
    virtual void OnCardPublish(int32_t, const CardItemList&, int32_t) {}
    virtual void OnCardResultPublish(int32_t, int32_t, const CardResultList&) {}
    virtual void OnCardSubmit(int64_t, const CardIdList&) {}
    virtual void OnCardEnd() {}
};
