/*
 * Copies records field by field between the engine's structs and the client's classes, and maps
 * numeric codes through range checks. Each survey level calls the converter of the level below, so
 * one call on a group yields the whole tree of questions and options. Texts towards the client
 * pass through one of two UTF-8 helpers or platformString, and the choice decides whether
 * undecodable bytes end as null, "" or Latin-1 text. Towards the engine, several wider client
 * numbers are cut to their low 32 bits.
 */
#include "VLConverter.h"

#include "util/StringBridge.h"

#include <QStringDecoder>
#include <cstring>
#include <limits>

namespace {

// The bytes up to the first NUL, decoded as UTF-8; null when they are not
// valid UTF-8, "" for no bytes.
QString utf8Text(const std::string& bytes) {
    // The view borrows the string's own buffer, so it is valid only while `bytes` lives. strlen
    // ends it at the first NUL: the bytes "ab\0cd" give a view of length 2.
    const QByteArrayView view(bytes.c_str(), qsizetype(std::strlen(bytes.c_str())));
    // Empty input must return a non-null string here, because callers read null as "not valid
    // UTF-8".
    if (view.isEmpty()) return QStringLiteral("");
    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // later call. ConvertInitialBom keeps a leading byte order mark in the text instead of
    // dropping it.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // The decoding runs when the result is turned into a QString, so hasError() is meaningful only
    // after this line. Keeping the result in `auto` would postpone the decoding past that check.
    const QString text = decoder.decode(view);
    return decoder.hasError() ? QString() : text;
}

// For fields where the client must never see null: undecodable bytes and no bytes both give "", so
// the two cases can't be told apart afterwards.
QString utf8TextOrEmpty(const std::string& bytes) {
    const QString text = utf8Text(bytes);
    return text.isNull() ? QStringLiteral("") : text;
}

QList<qint64> userIDs(const std::vector<int64_t>& users) {
    QList<qint64> ids;
    ids.reserve(qsizetype(users.size()));
    for (int64_t id : users) ids.append(id);
    return ids;
}

std::vector<int64_t> userIDs(const QList<qint64>& users) { return std::vector<int64_t>(users.begin(), users.end()); }

// Keeps the low 32 bits without clamping: 4294967301 (0x100000005) becomes 5.
uint32_t low32(quint64 value) { return static_cast<uint32_t>(value & 0xFFFFFFFFu); }
// Goes through the unsigned form so that the bit pattern survives: -1 stays -1, while 4294967295
// also becomes -1.
int32_t low32Signed(qint64 value) { return static_cast<int32_t>(low32(static_cast<quint64>(value))); }

// The telephone kind stands apart from the run 0 to 10, so the value between them, 11, is refused.
// Both directions share this test, which keeps them accepting the same set.
bool isMappedUserType(qint64 userType) { return (userType >= 0 && userType <= 10) || userType == LQ_USER_TELEPHONE; }

}  // namespace

std::shared_ptr<VLUserInfo> VLConverter::convertFromUserInfo(const UserInfo* info) {
    if (info == nullptr) return nullptr;
    auto user = std::make_shared<VLUserInfo>();
    user->setUserID(info->userID);
    user->setUserName(utf8TextOrEmpty(info->userName));
    user->setStrUserData(utf8TextOrEmpty(info->userData));
    user->setRole(info->role);
    user->setStatus(info->status);
    user->setOrder(info->order);
    user->setPrivilege(info->privilege);
    user->setUserType(convertFromUserType(info->userType));
    return user;
}

// The result is the caller's to keep or release. Only the role is explicitly cut to 32 bits; a
// user type outside the mapped set goes out as the unknown pattern rather than being cut.
std::unique_ptr<UserInfo> VLConverter::convertFromVLUserInfo(const VLUserInfo* info) {
    if (info == nullptr) return nullptr;
    auto user = std::make_unique<UserInfo>();
    user->userID = info->userID();
    user->userName = stdString(info->userName());
    user->role = low32Signed(info->role());
    user->privilege = info->privilege();
    user->status = info->status();
    user->userType = convertFromVLUserType(info->userType());
    user->userData = stdString(info->strUserData());
    user->order = info->order();
    return user;
}

qint64 VLConverter::convertFromUserType(int32_t userType) {
    return isMappedUserType(userType) ? userType : kUnknownCode;
}

// The range is checked on the 64-bit value before the cast; otherwise 4294967297 would wrap to the
// valid kind 1. The fallback equals kUnknownCode numerically, so an unknown kind stays unknown on
// a round trip, but its original number is lost: 16 comes back as -2147483648.
int32_t VLConverter::convertFromVLUserType(qint64 userType) {
    return isMappedUserType(userType) ? static_cast<int32_t>(userType) : std::numeric_limits<int32_t>::min();
}

// A role word may carry several bits, and the lowest of the five wins: 0x6 gives 2, 0x18 gives 8.
// A word with only higher bits, such as 0x20, falls through to 8 just as 0 does.
qint64 VLConverter::convertFromRoleType(int32_t role) {
    for (int32_t bit : {0x1, 0x2, 0x4, 0x8, 0x10})
        if ((role & bit) != 0) return bit;
    return 8;
}

// The check relies on the enumerators forming one run from LEAVE_BY_SELF to LEAVE_ROOM_ENDED. A
// reason added after the last one reads as unknown until the bound is moved, here and in the
// reverse mapping.
qint64 VLConverter::convertFromLeaveReason(LeaveReason reason) {
    return (reason >= LEAVE_BY_SELF && reason <= LEAVE_ROOM_ENDED) ? qint64(reason) : kUnknownCode;
}

LeaveReason VLConverter::convertFromVLLeaveReason(qint64 reason) {
    if (reason >= LEAVE_BY_SELF && reason <= LEAVE_ROOM_ENDED) return static_cast<LeaveReason>(reason);
    return static_cast<LeaveReason>(std::numeric_limits<int32_t>::min());
}

// Unlike leave reasons, a result outside the range is reported as JOIN_FAILED, so callers see an
// ordinary failure and need no extra case for unknown codes.
qint64 VLConverter::convertFromJoinResult(JoinResult result) {
    return (result >= JOIN_OK && result <= JOIN_TIMEOUT) ? qint64(result) : qint64(JOIN_FAILED);
}

// Pause is what remains when the state is neither running nor stopped; it isn't tested for
// directly.
qint64 VLConverter::convertFromSTATE(const STATE& state) {
    if (state.IsRunning()) return 1;
    if (state.IsStopped()) return 2;
    return 3;
}

// A status other than 1, 2 or 3 sets nothing and returns STATE as its default constructor leaves
// it.
STATE VLConverter::convertFromVLBroadcastStatus(qint64 status) {
    STATE state;
    if (status == 1) state.SetRunning();
    else if (status == 2) state.SetStop();
    else if (status == 3) state.SetPause();
    return state;
}

qint64 VLConverter::convertFromUserUpdateFlag(UserUpdateFlag flag) {
    return (flag >= USER_UPDATE_ROLE && flag <= USER_UPDATE_ORDER) ? qint64(flag) : 0;
}

qint64 VLConverter::convertFromState(QA_STATE state) {
    return (state >= QA_STATE_NONE && state <= QA_STATE_REPLYING_BY_TEXT) ? qint64(state) : -1;
}

// The url and both state fields keep their defaults because nothing is copied into them, and the
// receive date is the moment of this call, set by the record's constructor.
std::shared_ptr<VLLiveodItem> VLConverter::convertFromLiveodItem(const LiveodItem* item) {
    if (item == nullptr) return nullptr;
    auto lod = std::make_shared<VLLiveodItem>();
    lod->setType(item->type);
    // The local flag is derived from the type. The reverse conversion therefore writes only the
    // type, and a flag set by hand on the client record doesn't reach the engine.
    lod->setBLocalFile(item->type == LQ_LOD_TYPE_LOCAL_FILE);
    lod->setNPlayTimes(item->nPlayTimes);
    lod->setDwCurrentTime(item->dwCurrentTime);
    lod->setDwTotalTime(item->dwTotalTime);
    lod->setStrID(platformString(item->strID));
    lod->setStrName(platformString(item->strName));
    return lod;
}

std::unique_ptr<LiveodItem> VLConverter::convertFromVLLiveodItem(const VLLiveodItem* item) {
    if (item == nullptr) return nullptr;
    auto lod = std::make_unique<LiveodItem>();
    lod->type = item->type();
    lod->nPlayTimes = low32Signed(item->nPlayTimes());
    // Client times are 64 bits wide and are cut, not clamped: 4294967296 would arrive as 0.
    lod->dwCurrentTime = low32(item->dwCurrentTime());
    lod->dwTotalTime = low32(item->dwTotalTime());
    lod->strID = stdString(item->strID());
    lod->strName = stdString(item->strName());
    return lod;
}

// Answers keep the engine's order, but null entries are dropped, so an index in the client list
// may differ from the engine's. Texts use the plain helper: null marks undecodable bytes, "" a
// text that was really empty.
std::shared_ptr<VLQuestion> VLConverter::convertFromQuestion(const CQaQuestion* question) {
    if (question == nullptr) return nullptr;
    auto result = std::make_shared<VLQuestion>();
    result->setQuestionID(utf8Text(question->id));
    result->setQuestionContent(utf8Text(question->content));
    result->setQuestionTime(question->time);
    result->setOwnerID(question->ownerID);
    result->setOwnerName(utf8Text(question->ownerName));
    result->setIsPublished(question->published != 0);
    result->setIsAssignedToPanelist(question->assignedToPanelist != 0);
    QList<std::shared_ptr<VLAnswer>> answers;
    for (const CQaAnswer* engineAnswer : question->answers) {
        if (engineAnswer == nullptr) continue;  // an array holds no absent element
        auto answer = std::make_shared<VLAnswer>();
        answer->setAnswerID(utf8Text(engineAnswer->id));
        answer->setAnswerContent(utf8Text(engineAnswer->content));
        answer->setAnswerTime(engineAnswer->time);
        answer->setOwnerID(engineAnswer->ownerID);
        answer->setOwnerName(utf8Text(engineAnswer->ownerName));
        answers.append(answer);
    }
    result->setAnswers(answers);
    return result;
}

// Builds the complete tree in one pass. The client's own "have answer" mark isn't touched and
// stays false in the new record.
std::shared_ptr<VLInvestigation> VLConverter::convertFromVoteGroup(const CVoteGroup* group) {
    if (group == nullptr) return nullptr;
    auto result = std::make_shared<VLInvestigation>();
    result->setID(utf8Text(group->ID));
    result->setOwnerID(group->ownerID);
    result->setTheme(utf8Text(group->theme));
    result->setIsPublished(group->isPublished != 0);
    result->setIsForce(group->isForce != 0);
    result->setIsResultPublished(group->isResultPublished != 0);
    result->setHasTerminated(group->hasTerminated != 0);
    QList<std::shared_ptr<VLInvestigationQuestion>> questions;
    for (const CVoteQuestion& question : group->questions) questions.append(convertFromVoteQuestion(question));
    result->setQuestions(questions);
    result->setUsers(userIDs(group->users));
    return result;
}

// The argument is a copy, so each question is duplicated once, with its options and user lists,
// before it is read.
std::shared_ptr<VLInvestigationQuestion> VLConverter::convertFromVoteQuestion(CVoteQuestion question) {
    auto result = std::make_shared<VLInvestigationQuestion>();
    result->setID(utf8Text(question.ID));
    result->setContent(utf8Text(question.content));
    result->setEssayAnswer(utf8Text(question.essayAnswer));
    // The match is exact and case-sensitive. With any other text no setter runs and the record
    // keeps its default 0, the same number as "single".
    if (question.type == "single") result->setQuestionType(0);
    else if (question.type == "multi") result->setQuestionType(1);
    else if (question.type == "text") result->setQuestionType(2);
    result->setScore(question.score);
    result->setUsers(userIDs(question.users));
    QList<std::shared_ptr<VLInvestigationOption>> options;
    for (const CVoteAnwser& option : question.options) options.append(convertFromVoteAnswer(option));
    result->setOptions(options);
    return result;
}

std::shared_ptr<VLInvestigationOption> VLConverter::convertFromVoteAnswer(CVoteAnwser answer) {
    auto result = std::make_shared<VLInvestigationOption>();
    result->setID(utf8Text(answer.ID));
    result->setContent(utf8Text(answer.content));
    result->setIsCorrectItem(answer.isCorrectItem != 0);
    result->setIsSelected(answer.isSelected != 0);
    result->setTotalSumOfUsers(answer.totalSumOfUsers);
    result->setUsers(userIDs(answer.users));
    return result;
}

std::shared_ptr<VLInvestigationMyAnswer> VLConverter::convertFromVoteResultItem(CVoteResultItem item) {
    auto result = std::make_shared<VLInvestigationMyAnswer>();
    result->setQuestionID(utf8Text(item.questionID));
    result->setOptionID(utf8Text(item.optionID));
    result->setEssayAnswer(utf8Text(item.essayAnswer));
    return result;
}

// Flags go out as 1 or 0. A null entry in the question list isn't skipped: it becomes a default
// CVoteQuestion, so count and positions match the client's list, unlike the null answers dropped
// in convertFromQuestion.
CVoteGroup VLConverter::convertFromInvestigation(const VLInvestigation* investigation) {
    CVoteGroup group;
    if (investigation == nullptr) return group;
    group.ownerID = investigation->ownerID();
    group.ID = stdString(investigation->ID());
    group.theme = stdString(investigation->theme());
    group.isForce = investigation->isForce() ? 1 : 0;
    group.isPublished = investigation->isPublished() ? 1 : 0;
    group.hasTerminated = investigation->hasTerminated() ? 1 : 0;
    group.isResultPublished = investigation->isResultPublished() ? 1 : 0;
    for (const auto& question : investigation->questions())
        group.questions.push_back(convertFromInvestigationQuestion(question.get()));
    group.users = userIDs(investigation->users());
    return group;
}

// Reverses the type mapping: 0, 1 and 2 become "single", "multi" and "text", and any other number
// leaves the type as a new CVoteQuestion has it. Null options turn into default records, as null
// questions do one level up.
CVoteQuestion VLConverter::convertFromInvestigationQuestion(const VLInvestigationQuestion* question) {
    CVoteQuestion result;
    if (question == nullptr) return result;
    result.ID = stdString(question->ID());
    result.content = stdString(question->content());
    result.essayAnswer = stdString(question->essayAnswer());
    result.score = low32(question->score());
    switch (question->questionType()) {
    case 0: result.type = "single"; break;
    case 1: result.type = "multi"; break;
    case 2: result.type = "text"; break;
    default: break;
    }
    result.totalSumOfUsers = low32(question->totalSumOfUsers());
    result.users = userIDs(question->users());
    for (const auto& option : question->options())
        result.options.push_back(convertFromInvestigationOption(option.get()));
    return result;
}

CVoteAnwser VLConverter::convertFromInvestigationOption(const VLInvestigationOption* option) {
    CVoteAnwser result;
    if (option == nullptr) return result;
    result.ID = stdString(option->ID());
    result.content = stdString(option->content());
    result.isSelected = option->isSelected() ? 1 : 0;
    result.isCorrectItem = option->isCorrectItem() ? 1 : 0;
    // The client counts in 64 bits, the engine field gets the low 32: 4294967297 would go out as
    // 1.
    result.totalSumOfUsers = low32(option->totalSumOfUsers());
    result.users = userIDs(option->users());
    return result;
}

CVoteResultItem VLConverter::convertFromInvestigationMyAnswer(const VLInvestigationMyAnswer* answer) {
    CVoteResultItem result;
    if (answer == nullptr) return result;
    result.optionID = stdString(answer->optionID());
    result.questionID = stdString(answer->questionID());
    result.essayAnswer = stdString(answer->essayAnswer());
    return result;
}
