/*
 * Forwards question events synchronously; the question record goes on by pointer, neither copied
 * nor checked for null, with its state beside it.
 */
#include "IQaEventOSX.h"

#include "bridge/QNMeetingManagerQa.h"

void IQaEventOSX::OnQaJoinConfirm(int32_t result) {
    if (m_owner) m_owner->OnQaJoinConfirm(result);
}
void IQaEventOSX::OnQaSettingUpdate(int8_t bAutoDispatch, int8_t bAutoPublishQuestion, int8_t bQAEnable) {
    if (m_owner) m_owner->OnQaSettingUpdate(bAutoDispatch, bAutoPublishQuestion, bQAEnable);
}
void IQaEventOSX::OnQaQuestion(const CQaQuestion* question, QA_STATE state) {
    if (m_owner) m_owner->OnQaQuestion(question, state);
}
