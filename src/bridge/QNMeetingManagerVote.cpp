/*
 * Carries surveys and answer cards between the client and the engine's IRoutine. Outgoing calls
 * pass through thin wrappers that answer false without an engine. Incoming events are converted
 * into the client's own types, offered unconverted to the raw controller, and then reported to the
 * investigation delegate. Card publications and card results reach the delegate only for single
 * and multiple choice, although the controller sees the other types too. Text from the engine is
 * decoded strictly in the URL and card handlers, so malformed bytes arrive at the delegate as a
 * null string.
 */
#include "QNMeetingManagerVote.h"

#include "platform/Log.h"
#include "records/VLCardAnswerInfo.h"
#include "records/VLConverter.h"
#include "records/VLInvestigationMyAnswer.h"
#include "util/StringBridge.h"
#include "util/ValueConversions.h"

#include <LqRoutine/IRoutine.h>

#include <QStringDecoder>
#include <cstring>

namespace {

// The bytes up to the first NUL as UTF-8; null when they are not UTF-8.
QString utf8OrNull(const std::string& bytes) {
    // The length comes from strlen and not from size(), so bytes after an embedded NUL are
    // dropped: "ab", NUL, "cd" gives "ab".
    const QByteArrayView view(bytes.c_str(), qsizetype(std::strlen(bytes.c_str())));
    // Stateless makes a sequence cut off at the end count as an error. Otherwise the decoder would
    // hold it back, waiting for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a lazy object, and the work is done when it is turned into a QString. The
    // type must stay spelled out: with auto, hasError() would be asked before anything had been
    // decoded.
    QString text = decoder.decode(view);
    if (decoder.hasError()) return {};
    // Null is reserved for malformed bytes, so valid but empty text is made empty and not null.
    // Callers can tell the two apart with isNull(), but not with isEmpty().
    return text.isNull() ? QStringLiteral("") : text;
}

// Card types other than single (1) and multiple (2) choice are not reported.
bool isReportedCardType(int32_t type) { return type == LQ_CARD_SINGLE || type == LQ_CARD_MULTI; }

}  // namespace

// ---- Wrappers --------------------------------------------------------------

bool QNMeetingManagerVote::VoteAdd(const CVoteGroup* group) {
    // A false result does not tell a missing engine from a refusal by the engine, here and in the
    // wrappers below.
    IRoutine* routine = this->routine();
    return routine ? routine->VoteAdd(group) : false;
}

bool QNMeetingManagerVote::VoteDel(const std::string& voteId) {
    IRoutine* routine = this->routine();
    return routine ? routine->VoteDel(voteId) : false;
}

bool QNMeetingManagerVote::VotePublish(const std::string& voteId, bool bForceAnswer) {
    IRoutine* routine = this->routine();
    return routine ? routine->VotePublish(voteId, bForceAnswer) : false;
}

bool QNMeetingManagerVote::VotePublishResult(const std::string& voteId) {
    IRoutine* routine = this->routine();
    return routine ? routine->VotePublishResult(voteId) : false;
}

bool QNMeetingManagerVote::VoteSubmit(const std::string& voteId, const std::list<CVoteResultItem>& answers) {
    IRoutine* routine = this->routine();
    return routine ? routine->VoteSubmit(voteId, answers) : false;
}

bool QNMeetingManagerVote::VoteDeadline(const std::string& voteId) {
    IRoutine* routine = this->routine();
    return routine ? routine->VoteDeadline(voteId) : false;
}

bool QNMeetingManagerVote::VoteAddThirdUrl(const std::string& url) {
    IRoutine* routine = this->routine();
    return routine ? routine->VoteAddThirdUrl(url) : false;
}

bool QNMeetingManagerVote::VoteImport(const std::string& text) {
    IRoutine* routine = this->routine();
    return routine ? routine->VoteImport(text) : false;
}

bool QNMeetingManagerVote::VoteExport(std::string* text) {
    IRoutine* routine = this->routine();
    // Without an engine the caller's string is left as it was, so its content means something only
    // after true.
    return routine ? routine->VoteExport(text) : false;
}

bool QNMeetingManagerVote::CardPublish(int32_t type, const CardItemList& items, const int32_t& timeout) {
    IRoutine* routine = this->routine();
    return routine ? routine->CardPublish(type, items, timeout) : false;
}

bool QNMeetingManagerVote::CardPublishResult(const CardIdList& correctItems) {
    IRoutine* routine = this->routine();
    return routine ? routine->CardPublishResult(correctItems) : false;
}

bool QNMeetingManagerVote::CardSubmit(const CardIdList& chosenItems) {
    IRoutine* routine = this->routine();
    return routine ? routine->CardSubmit(chosenItems) : false;
}

bool QNMeetingManagerVote::CardEnd() {
    IRoutine* routine = this->routine();
    return routine ? routine->CardEnd() : false;
}

// ---- Handlers: convert, raw observer, delegate ------------------------------

void QNMeetingManagerVote::OnVoteJoinConfirm(int8_t result) {
    if (auto controller = voteController()) controller->OnVoteJoinConfirm(result);
    if (auto* delegate = investigationDelegate())
        delegate->didReceiveInvestigationModuleInitResult(meetingManager(), result);
}

// Generates one handler per survey event. Handler names both the method defined here and the one
// called on the controller, so the two must be spelled alike. optUser reaches the controller only;
// the delegate is given the converted survey without it. The conversion runs before the controller
// is called.
#define NK_SURVEY_HANDLER(Handler, DelegateOperation)                                              \
    void QNMeetingManagerVote::Handler(const CVoteGroup* group, int64_t optUser) {                 \
        auto survey = VLConverter::convertFromVoteGroup(group);                                    \
        if (auto controller = voteController()) controller->Handler(group, optUser);               \
        if (auto* delegate = investigationDelegate()) delegate->DelegateOperation(meetingManager(), survey); \
    }

// The second name is the delegate's operation, which often uses another word for the event:
// OnVoteDeadline, for instance, is reported as didTerminateInvestigation.
NK_SURVEY_HANDLER(OnVoteAdd, didAddNewInvestigation)
NK_SURVEY_HANDLER(OnVoteDel, didRemoveInvestigation)
NK_SURVEY_HANDLER(OnVotePublish, didPublishInvestigation)
NK_SURVEY_HANDLER(OnVotePublishResult, didPublishInvestigationResult)
NK_SURVEY_HANDLER(OnVoteSubmit, didSubmitInvestigation)
NK_SURVEY_HANDLER(OnVoteDeadline, didTerminateInvestigation)

#undef NK_SURVEY_HANDLER

void QNMeetingManagerVote::OnVotePostUrl(const std::string& url, int64_t optUser) {
    // Malformed bytes do not stop the report: the delegate is still called, with a null address,
    // while the controller gets the bytes as they came.
    const QString address = utf8OrNull(url);
    if (auto controller = voteController()) controller->OnVotePostUrl(url, optUser);
    if (auto* delegate = investigationDelegate()) delegate->didPostInvestigationURL(meetingManager(), address);
}

void QNMeetingManagerVote::OnCardPublish(int32_t type, const CardItemList& items, int32_t timeout) {
    // The map is ordered by its text keys and not by number or arrival: items 1, 2 and 10 are
    // walked as "1", "10", "2". Code that shows them in numeric order must sort them itself.
    QMap<QString, QString> published;
    for (const auto& [number, text] : items) {
        const QString itemText = utf8OrNull(text);
        nk::log::write(QStringLiteral("aa=%1,%2").arg(number).arg(itemText));
        published.insert(intString(number), itemText);  // a later item of the same number wins
    }
    if (auto controller = voteController()) controller->OnCardPublish(type, items, timeout);
    // Stands after the controller's call on purpose of order: the raw observer is offered all card
    // types, the delegate only the two reported ones. Past this line type is 1 or 2, so the cast
    // to an unsigned number cannot wrap.
    if (!isReportedCardType(type)) return;
    if (auto* delegate = investigationDelegate()) delegate->didOnCardPublishType(meetingManager(), published, quint64(type));
}

void QNMeetingManagerVote::OnCardResultPublish(int32_t type, int32_t totalSubmitted, const CardResultList& items) {
    VLBroadcastInvestigationDelegate::CardResults results;
    // Rows are appended in the engine's order, one per item. Unlike the map in OnCardPublish, a
    // number that occurs twice keeps both of its rows.
    for (const auto& [number, correct] : items) {
        auto row = std::make_shared<VLCardAnswerInfo>();
        row->setChoosedNum(number);
        row->setIsRigth(correct);
        results.append(row);
    }
    if (auto controller = voteController()) controller->OnCardResultPublish(type, totalSubmitted, items);
    // The same filter as for a published card, so the delegate gets no results for a card type
    // that was never announced to it.
    if (!isReportedCardType(type)) return;
    if (auto* delegate = investigationDelegate())
        delegate->didOnCardResultPublishTypeTotalSubmitted(meetingManager(), results, quint64(type), totalSubmitted);
}

void QNMeetingManagerVote::OnCardSubmit(int64_t userId, const CardIdList& itemIds) {
    // The chosen item numbers become text in the order received, so 1 and 3 give "1" and "3", the
    // same form as the keys in OnCardPublish. The event carries no card type, so no filter applies
    // here.
    QStringList chosen;
    for (int32_t id : itemIds) chosen << intString(id);
    if (auto controller = voteController()) controller->OnCardSubmit(userId, itemIds);
    if (auto* delegate = investigationDelegate()) delegate->didOnCardSubmitUserId(meetingManager(), chosen, userId);
}

void QNMeetingManagerVote::OnCardEnd() {
    if (auto controller = voteController()) controller->OnCardEnd();
    if (auto* delegate = investigationDelegate()) delegate->didOnCardEnd(meetingManager(), meetingManager());
}

// ---- Object-level ------------------------------------------------------------

bool QNMeetingManagerVote::submitInvestigation(const QString& investigationID,
                                               const QList<std::shared_ptr<VLInvestigationMyAnswer>>* answers) {
    // The count is logged as 0 both for a null list and for an empty one.
    LQSDK_LOG(QStringLiteral("investigationID: %1, answersArrayCount:%2")
                  .arg(investigationID)
                  .arg(answers ? answers->size() : 0));
    NK_FAMILY_REQUIRE_ROUTINE(false);
    std::list<CVoteResultItem> items;
    // A null list is treated like an empty one: the survey is still submitted, with no answers.
    // Otherwise the items keep the order of the list.
    if (answers)
        for (const auto& answer : *answers) items.push_back(VLConverter::convertFromInvestigationMyAnswer(answer.get()));
    return VoteSubmit(stdString(investigationID), items);
}
