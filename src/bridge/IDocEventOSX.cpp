/*
 * Forwards document events within the engine's call, so the handler has finished before the engine
 * continues. Ids stay 32 bits wide at this step, and flags stay raw int8_t values; converting
 * either is left to the handler.
 */
#include "IDocEventOSX.h"

#include "bridge/QNMeetingManagerDocument.h"

void IDocEventOSX::OnDocJoinConfirm(int8_t result) {
    if (m_owner) m_owner->OnDocJoinConfirm(result);
}
// The engine's record is passed on as it is, null included, and nothing here takes ownership.
void IDocEventOSX::OnDocOpened(LqDocument* doc) {
    if (m_owner) m_owner->OnDocOpened(doc);
}
void IDocEventOSX::OnDocClosed(uint32_t docId) {
    if (m_owner) m_owner->OnDocClosed(docId);
}
void IDocEventOSX::OnDocGotoPage(uint32_t docId, uint32_t pageId, int32_t step) {
    if (m_owner) m_owner->OnDocGotoPage(docId, pageId, step);
}
void IDocEventOSX::OnDocSavedOnServer(uint32_t docId, int8_t bRet, int8_t savedByMyself) {
    if (m_owner) m_owner->OnDocSavedOnServer(docId, bRet, savedByMyself);
}
void IDocEventOSX::OnDocPageReady(uint32_t docId, LqPage* page) {
    if (m_owner) m_owner->OnDocPageReady(docId, page);
}
void IDocEventOSX::OnDocReceiveAnno(uint32_t docId, uint32_t pageId, LqAnnoBase* anno) {
    if (m_owner) m_owner->OnDocReceiveAnno(docId, pageId, anno);
}
void IDocEventOSX::OnDocRemoveAnno(uint32_t docId, uint32_t pageId, int64_t annoId) {
    if (m_owner) m_owner->OnDocRemoveAnno(docId, pageId, annoId);
}
