#pragma once
// Survey and answer-card events (rules of IRoomEvent.h). Surveys come by
// pointer and may be null; optUser is the participant who acted. The four card
// events have empty default bodies.

#include <cstdint>
#include <string>

#include "LqRoutine/VoteRecords.h"

// Card types.
inline constexpr int32_t LQ_CARD_SINGLE = 1;
inline constexpr int32_t LQ_CARD_MULTI = 2;

class IVoteEvent {
public:
    virtual void OnVoteJoinConfirm(int8_t result) = 0;                              // 0
    virtual void OnVoteAdd(const CVoteGroup* group, int64_t optUser) = 0;           // 1
    virtual void OnVoteDel(const CVoteGroup* group, int64_t optUser) = 0;           // 2
    virtual void OnVotePublish(const CVoteGroup* group, int64_t optUser) = 0;       // 3
    virtual void OnVotePublishResult(const CVoteGroup* group, int64_t optUser) = 0; // 4
    virtual void OnVoteSubmit(const CVoteGroup* group, int64_t optUser) = 0;        // 5
    virtual void OnVoteDeadline(const CVoteGroup* group, int64_t optUser) = 0;      // 6
    virtual void OnVotePostUrl(const std::string& url, int64_t optUser) = 0;        // 7
    virtual void OnCardPublish(int32_t /*type*/, const CardItemList& /*items*/,
                               int32_t /*timeout*/) {}                              // 8
    virtual void OnCardResultPublish(int32_t /*type*/, int32_t /*totalSubmitted*/,
                                     const CardResultList& /*items*/) {}            // 9
    virtual void OnCardSubmit(int64_t /*userId*/, const CardIdList& /*itemIds*/) {} // 10
    virtual void OnCardEnd() {}                                                     // 11

protected:
    ~IVoteEvent() = default;
};
