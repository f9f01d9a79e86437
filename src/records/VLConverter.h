#pragma once
// The one place where the engine's records and codes become the client's
// records and values, and where a few client records go back. Every
// operation is a pure function of its argument (no state, no lock; any
// thread). Engine strings are read up to their first NUL byte.
//
// Ownership: records made towards the client are new and belong to the
// caller; engine records made towards the engine are returned owned
// (std::unique_ptr) or by value. An engine record handed in is only read.

#include "records/VLInvestigation.h"
#include "records/VLInvestigationMyAnswer.h"
#include "records/VLLiveodItem.h"
#include "records/VLQuestion.h"
#include "records/VLUserInfo.h"

#include <LqRoutine/LiveodItem.h>
#include <LqRoutine/QaRecords.h>
#include <LqRoutine/RoomCodes.h>
#include <LqRoutine/UserInfo.h>
#include <LqRoutine/VoteRecords.h>

#include <QtGlobal>
#include <memory>

class VLConverter {
public:
    // The value unknown client kinds and leave reasons map to.
    static constexpr qint64 kUnknownCode = -2147483648LL;

    // Participants. Names and user data that are not UTF-8 become "".
    static std::shared_ptr<VLUserInfo> convertFromUserInfo(const UserInfo* info);
    static std::unique_ptr<UserInfo> convertFromVLUserInfo(const VLUserInfo* info);
    // 0 to 10 and 12 pass both ways; anything else (11, 16 and 17 among
    // them) becomes kUnknownCode, bit pattern 0x80000000 towards the engine.
    static qint64 convertFromUserType(int32_t userType);
    static int32_t convertFromVLUserType(qint64 userType);
    // The first of the bits 0x1, 0x2, 0x4, 0x8, 0x10 that is set; 8 for none.
    static qint64 convertFromRoleType(int32_t role);
    static qint64 hostPrivilege() { return 0; }
    static qint64 presentPrivilege() { return 0; }
    static qint64 panelistPrivilege() { return 0; }

    // Codes.
    static qint64 convertFromLeaveReason(LeaveReason reason);
    static LeaveReason convertFromVLLeaveReason(qint64 reason);
    static qint64 convertFromJoinResult(JoinResult result);
    // Broadcast status: 1 running, 2 stopped (or not yet started), 3 paused.
    static qint64 convertFromSTATE(const STATE& state);
    static STATE convertFromVLBroadcastStatus(qint64 status);
    // 1 to 4 pass through; anything else, 0 included, becomes 0.
    static qint64 convertFromUserUpdateFlag(UserUpdateFlag flag);

    // Question state: 0 to 8 pass through, anything else becomes -1.
    static qint64 convertFromState(QA_STATE state);

    // Media items; texts through platformString (Latin-1 when not UTF-8).
    static std::shared_ptr<VLLiveodItem> convertFromLiveodItem(const LiveodItem* item);
    static std::unique_ptr<LiveodItem> convertFromVLLiveodItem(const VLLiveodItem* item);

    // Questions and surveys towards the client; texts that are not UTF-8
    // become null.
    static std::shared_ptr<VLQuestion> convertFromQuestion(const CQaQuestion* question);
    static std::shared_ptr<VLInvestigation> convertFromVoteGroup(const CVoteGroup* group);
    static std::shared_ptr<VLInvestigationQuestion> convertFromVoteQuestion(CVoteQuestion question);
    static std::shared_ptr<VLInvestigationOption> convertFromVoteAnswer(CVoteAnwser answer);
    static std::shared_ptr<VLInvestigationMyAnswer> convertFromVoteResultItem(CVoteResultItem item);

    // Surveys towards the engine; a null record gives the default record.
    static CVoteGroup convertFromInvestigation(const VLInvestigation* investigation);
    static CVoteQuestion convertFromInvestigationQuestion(const VLInvestigationQuestion* question);
    static CVoteAnwser convertFromInvestigationOption(const VLInvestigationOption* option);
    static CVoteResultItem convertFromInvestigationMyAnswer(const VLInvestigationMyAnswer* answer);

private:
    VLConverter() = delete;
};
