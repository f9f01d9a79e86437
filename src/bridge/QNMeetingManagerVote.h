#pragma once
// The survey and answer-card family of QNMeetingManager: the wrappers of
// engine slots 92 to 104, the handlers of the survey sink and the
// object-level survey submission.

#include "bridge/QNMeetingManagerFamily.h"
#include "bridge/VLBroadcastInvestigationDelegate.h"
#include "bridge/VoteDelegate.h"

#include <LqRoutine/IVoteEvent.h>

#include <QList>
#include <QString>
#include <memory>
#include <string>

class VLInvestigationMyAnswer;

class QNMeetingManagerVote : public virtual QNMeetingManagerFamily {
public:
    virtual VLBroadcastInvestigationDelegate* investigationDelegate() const = 0;
    virtual std::shared_ptr<VoteDelegate> voteController() const = 0;

    // Wrappers: false without an engine object.
    bool VoteAdd(const CVoteGroup* group);
    bool VoteDel(const std::string& voteId);
    bool VotePublish(const std::string& voteId, bool bForceAnswer);
    bool VotePublishResult(const std::string& voteId);
    bool VoteSubmit(const std::string& voteId, const std::list<CVoteResultItem>& answers);
    bool VoteDeadline(const std::string& voteId);
    bool VoteAddThirdUrl(const std::string& url);
    bool VoteImport(const std::string& text);
    bool VoteExport(std::string* text);
    bool CardPublish(int32_t type, const CardItemList& items, const int32_t& timeout);
    bool CardPublishResult(const CardIdList& correctItems);
    bool CardSubmit(const CardIdList& chosenItems);
    bool CardEnd();

    // Handlers, called by the survey sink.
    void OnVoteJoinConfirm(int8_t result);
    void OnVoteAdd(const CVoteGroup* group, int64_t optUser);
    void OnVoteDel(const CVoteGroup* group, int64_t optUser);
    void OnVotePublish(const CVoteGroup* group, int64_t optUser);
    void OnVotePublishResult(const CVoteGroup* group, int64_t optUser);
    void OnVoteSubmit(const CVoteGroup* group, int64_t optUser);
    void OnVoteDeadline(const CVoteGroup* group, int64_t optUser);
    void OnVotePostUrl(const std::string& url, int64_t optUser);
    void OnCardPublish(int32_t type, const CardItemList& items, int32_t timeout);
    void OnCardResultPublish(int32_t type, int32_t totalSubmitted, const CardResultList& items);
    void OnCardSubmit(int64_t userId, const CardIdList& itemIds);
    void OnCardEnd();

    // Object-level: my answers of one survey, in order.
    bool submitInvestigation(const QString& investigationID,
                             const QList<std::shared_ptr<VLInvestigationMyAnswer>>* answers);
};
