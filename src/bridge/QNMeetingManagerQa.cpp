/*
 * Carries question-and-answer traffic both ways between the app and the engine. The object-level
 * calls at the end take Qt strings, write a log line, check for an engine and convert the text,
 * then go through the wrappers at the top, each of which makes one engine call. Events come back
 * through the On... handlers, where the controller hears the engine's raw values before the
 * delegate gets its own form of them. The history mode is the only state used here that belongs to
 * this class.
 */
#include "QNMeetingManagerQa.h"

#include "platform/Log.h"
#include "records/VLConverter.h"
#include "util/StringBridge.h"

#include <LqRoutine/IRoutine.h>

// The pointer is fetched once into a local, so the null test and the call use the same engine
// object. False can mean no engine or a refusal by the engine; the caller cannot tell which.
bool QNMeetingManagerQa::QaAddQuestion(const std::string& content) {
    IRoutine* routine = this->routine();
    return routine ? routine->QaAddQuestion(content) : false;
}

bool QNMeetingManagerQa::QaAddAnswer(const std::string& questionId, const std::string& answerContent) {
    IRoutine* routine = this->routine();
    return routine ? routine->QaAddAnswer(questionId, answerContent) : false;
}

bool QNMeetingManagerQa::QaPublish(const std::string& questionId, bool bPublish) {
    IRoutine* routine = this->routine();
    return routine ? routine->QaPublish(std::string(questionId), bPublish) : false;
}

bool QNMeetingManagerQa::QaPush2Panelist(const std::string& questionId) {
    IRoutine* routine = this->routine();
    return routine ? routine->QaPush2Panelist(questionId) : false;
}

bool QNMeetingManagerQa::QaAssign2Panelist(const std::string& questionId, int64_t userId) {
    IRoutine* routine = this->routine();
    return routine ? routine->QaAssign2Panelist(questionId, userId) : false;
}

bool QNMeetingManagerQa::QaSetReplyByVoice(const std::string& questionId, bool bReplyByVoice) {
    IRoutine* routine = this->routine();
    return routine ? routine->QaSetReplyByVoice(questionId, bReplyByVoice) : false;
}

bool QNMeetingManagerQa::QaNowReplyingByVoice(const std::string& questionId, bool bNowReplying) {
    IRoutine* routine = this->routine();
    return routine ? routine->QaNowReplyingByVoice(questionId, bNowReplying) : false;
}

bool QNMeetingManagerQa::QaNowReplyingByText(const std::string& questionId, uint32_t dwDuration) {
    IRoutine* routine = this->routine();
    return routine ? routine->QaNowReplyingByText(questionId, dwDuration) : false;
}

bool QNMeetingManagerQa::QaSetState(bool bAutoDispatch, bool bAutoPublishQuestion, bool bQAEnable) {
    IRoutine* routine = this->routine();
    return routine ? routine->QaSetState(bAutoDispatch, bAutoPublishQuestion, bQAEnable) : false;
}

// Unlike the wrappers this has no engine test: the mode is kept in the member and passed on
// through a free-standing call, not through the routine object.
void QNMeetingManagerQa::setQaHistoryMode(qint64 mode) {
    m_qaHistoryMode = mode;
    LQSDK_LOG(QStringLiteral("qaHistoryMode = %1").arg(int32_t(mode)));
    engineSetQaHistoryOff(int32_t(mode));
}

void QNMeetingManagerQa::OnQaJoinConfirm(int32_t result) {
    if (auto controller = qaController()) controller->OnQaJoinConfirm(result);
    if (auto* delegate = questionDelegate()) delegate->didReceiveQaModuleInitResult(meetingManager(), result);
}

// The controller gets the three bytes in engine order, the delegate gets booleans in its own
// order. For example (1, 0, 1) reaches the delegate as enabled true, auto dispatch true, auto
// publish false. All three are booleans there, so the compiler would not notice a swap.
void QNMeetingManagerQa::OnQaSettingUpdate(int8_t bAutoDispatch, int8_t bAutoPublishQuestion, int8_t bQAEnable) {
    if (auto controller = qaController()) controller->OnQaSettingUpdate(bAutoDispatch, bAutoPublishQuestion, bQAEnable);
    // The delegate takes "enabled" first.
    if (auto* delegate = questionDelegate())
        delegate->didSetQaEnabledQuestionAutoDispatchQuestionAutoPublish(meetingManager(), bQAEnable != 0,
                                                                         bAutoDispatch != 0, bAutoPublishQuestion != 0);
}

void QNMeetingManagerQa::OnQaQuestion(const CQaQuestion* question, QA_STATE state) {
    // Both conversions are done before the controller runs, so what the delegate receives does not
    // depend on what the controller does with the engine's question.
    auto converted = VLConverter::convertFromQuestion(question);
    const qint64 convertedState = VLConverter::convertFromState(state);
    if (auto controller = qaController()) controller->OnQaQuestion(question, state);
    if (auto* delegate = questionDelegate()) delegate->questionUpdatesOnStatus(meetingManager(), converted, convertedState);
}

bool QNMeetingManagerQa::askQuestion(const QString& questionContent) {
    // Logged before the engine check, so a request made without an engine still leaves its line.
    LQSDK_LOG(QStringLiteral("questionContent : %1").arg(questionContent));
    NK_FAMILY_REQUIRE_ROUTINE(false);
    return QaAddQuestion(stdString(questionContent));
}

bool QNMeetingManagerQa::answerQuestion(const QString& questionID, const QString& answer) {
    // The two-argument arg() fills both places in one pass, so a "%2" inside the question ID is
    // not taken for a placeholder.
    LQSDK_LOG(QStringLiteral("questionID : %1, answerContent : %2").arg(questionID, answer));
    NK_FAMILY_REQUIRE_ROUTINE(false);
    return QaAddAnswer(stdString(questionID), stdString(answer));
}

bool QNMeetingManagerQa::setQuestion(const QString& questionID, bool publish) {
    LQSDK_LOG(QStringLiteral("questionID : %1, isPublished : %2").arg(questionID).arg(int(publish)));
    NK_FAMILY_REQUIRE_ROUTINE(false);
    return QaPublish(stdString(questionID), publish);
}
