/*
 * Passes document requests down to the engine object and engine events up to the listeners. A
 * client request enters through an object-level operation, which logs it, gives up without an
 * engine object, turns Qt strings and client records into engine forms and then calls the matching
 * wrapper. Where an event carries an engine object, the document manager and the delegate share
 * one converted record, while the raw observer gets the engine's own pointer. The class keeps no
 * document state of its own; the one thing it changes on a client record is a mark or an ownership
 * flag.
 */
#include "QNMeetingManagerDocument.h"

#include "bridge/DocumentManagerCalls.h"
#include "bridge/DocumentRecordCalls.h"
#include "platform/Log.h"
#include "util/StringBridge.h"

#include <LqRoutine/IRoutine.h>

namespace {

// Formats a pointer for the request log: address 255 reads 0xff and null reads (null). The object
// behind it is not touched.
QString describe(const void* object) {
    return object ? QStringLiteral("0x%1").arg(quintptr(object), 0, 16) : QStringLiteral("(null)");
}

}  // namespace

// ---- Wrappers --------------------------------------------------------------

LqDocument* QNMeetingManagerDocument::DocOpen(const std::string& path) {
    // The pointer is fetched once, so the null test and the call use the same object. The other
    // wrappers follow this pattern, because routine() can answer null at any point before creation
    // or after invalidate.
    IRoutine* routine = this->routine();
    return routine ? routine->DocOpen(path) : nullptr;
}

bool QNMeetingManagerDocument::DocRemoteOpen(const std::string& path) {
    IRoutine* routine = this->routine();
    return routine ? routine->DocRemoteOpen(path) : false;
}

bool QNMeetingManagerDocument::DocNewWhiteboard(const std::string& name, bool createOnce) {
    IRoutine* routine = this->routine();
    return routine ? routine->DocNewWhiteboard(name, createOnce) : false;
}

bool QNMeetingManagerDocument::DocGotoPage(uint32_t docId, uint32_t pageId, bool sync2other) {
    IRoutine* routine = this->routine();
    return routine ? routine->DocGotoPage(docId, pageId, sync2other) : false;
}

bool QNMeetingManagerDocument::DocGotoAnimation(uint32_t docId, uint32_t pageId, int32_t step, bool sync2other) {
    IRoutine* routine = this->routine();
    return routine ? routine->DocGotoAnimation(docId, pageId, step, sync2other) : false;
}

bool QNMeetingManagerDocument::DocSaveToServer(uint32_t docId) {
    IRoutine* routine = this->routine();
    return routine ? routine->DocSaveToServer(docId) : false;
}

bool QNMeetingManagerDocument::DocClose(uint32_t docId) { return DocClose(docId, false); }

bool QNMeetingManagerDocument::DocClose(uint32_t docId, bool bDelOnServer) {
    IRoutine* routine = this->routine();
    return routine ? routine->DocClose(docId, bDelOnServer) : false;
}

// Ownership is not settled here. A caller that uses this wrapper directly must itself see to it
// that an accepted annotation is no longer deleted on the client side, as
// addAnnotationWithDocumentId does.
bool QNMeetingManagerDocument::DocAddAnnotation(uint32_t docId, uint32_t pageId, LqAnnoBase* pAnno) {
    IRoutine* routine = this->routine();
    return routine ? routine->DocAddAnnotation(docId, pageId, pAnno) : false;
}

bool QNMeetingManagerDocument::DocRemoveAnnotation(uint32_t docId, uint32_t pageId, LqAnnoBase* pAnno) {
    IRoutine* routine = this->routine();
    return routine ? routine->DocRemoveAnnotation(docId, pageId, pAnno) : false;
}

bool QNMeetingManagerDocument::DocRemoveAllAnnotation(uint32_t docId, uint32_t pageId) {
    IRoutine* routine = this->routine();
    return routine ? routine->DocRemoveAllAnnotation(docId, pageId) : false;
}

bool QNMeetingManagerDocument::DocTranslateBegin(uint32_t docId) {
    IRoutine* routine = this->routine();
    return routine ? routine->DocTranslateBegin(docId) : false;
}

// The five texts travel as pointers and are not looked at here, so a null one reaches the engine
// as null.
bool QNMeetingManagerDocument::DocTranslataData(uint32_t docId, uint32_t pageHandle, uint32_t pageWidth,
                                                uint32_t pageHeight, int32_t bitCount,
                                                const std::string* titleText, const std::string* fullText,
                                                const std::string* aniCfg, const std::string* pageComment,
                                                const std::string* data) {
    IRoutine* routine = this->routine();
    return routine ? routine->DocTranslataData(docId, pageHandle, pageWidth, pageHeight, bitCount, titleText,
                                               fullText, aniCfg, pageComment, data)
                   : false;
}

bool QNMeetingManagerDocument::DocTranslateEnd(uint32_t docId, bool bSuccess) {
    IRoutine* routine = this->routine();
    return routine ? routine->DocTranslateEnd(docId, bSuccess) : false;
}

LqDocument* QNMeetingManagerDocument::DocGetCurrentDoc() {
    IRoutine* routine = this->routine();
    return routine ? routine->DocGetCurrentDoc() : nullptr;
}

// ---- Handlers: convert, document manager, raw observer, delegate -----------

void QNMeetingManagerDocument::OnDocJoinConfirm(int8_t result) {
    // The manager's call returns before any listener runs, so whatever it changes in that call is
    // already visible to a listener that reads the manager from its callback. The other handlers
    // depend on the same order.
    DocumentManagerCalls::current().OnDocJoinConfirm(result);
    // The shared pointer lives as long as this statement, so the observer survives its own
    // callback even if it is uninstalled there. The delegate is fetched only afterwards, so a
    // delegate exchanged in that callback is the one that gets called.
    if (auto controller = docController()) controller->OnDocJoinConfirm(result);
    if (auto* delegate = documentDelegate()) delegate->didReceiveDocModuleInitResult(meetingManager(), result);
}

void QNMeetingManagerDocument::OnDocOpened(LqDocument* doc) {
    // Converted once per event: manager and delegate receive the same record, not two copies that
    // could drift apart.
    auto document = DocumentRecordCalls::current().convertFromLqDoc(doc);
    DocumentManagerCalls::current().OnDocOpened(document);
    if (auto controller = docController()) controller->OnDocOpened(doc);
    if (auto* delegate = documentDelegate()) delegate->didOpenDocument(meetingManager(), document);
}

void QNMeetingManagerDocument::OnDocClosed(uint32_t docId) {
    DocumentManagerCalls::current().OnDocClosed(docId);
    if (auto controller = docController()) controller->OnDocClosed(docId);
    if (auto* delegate = documentDelegate()) delegate->didCloseDocument(meetingManager(), docId);
}

void QNMeetingManagerDocument::OnDocGotoPage(uint32_t docId, uint32_t pageId, int32_t step) {
    DocumentManagerCalls::current().OnDocGotoPage(docId, pageId, step);
    if (auto controller = docController()) controller->OnDocGotoPage(docId, pageId, step);
    // The delegate takes the page before the document, the reverse of the two calls above:
    // document 3, page 5, step 1 goes out as 5, 3, 1. Both ids have the same type, so a swap would
    // compile without complaint.
    if (auto* delegate = documentDelegate()) delegate->didSlideToPageOfDocStep(meetingManager(), pageId, docId, step);
}

void QNMeetingManagerDocument::OnDocGotoAnimation(uint32_t docId, uint32_t pageId, int32_t step) {
    DocumentManagerCalls::current().OnDocGotoAnimation(docId, pageId, step);
    if (auto controller = docController()) controller->OnDocGotoAnimation(docId, pageId, step);
    if (auto* delegate = documentDelegate())
        delegate->didGotoAnimationOfDocStep(meetingManager(), pageId, docId, step);
}

void QNMeetingManagerDocument::OnDocSavedOnServer(uint32_t docId, int8_t bRet, int8_t savedByMyself) {
    // The engine's flags are bytes, and any non-zero value counts as true here, so 1 and -1 read
    // alike. The raw observer still gets the bytes unchanged.
    DocumentManagerCalls::current().OnDocSavedOnServer(docId, bRet != 0, savedByMyself != 0);
    if (auto controller = docController()) controller->OnDocSavedOnServer(docId, bRet, savedByMyself);
    if (auto* delegate = documentDelegate())
        delegate->docSavedOnServerBySelf(meetingManager(), docId, bRet != 0, savedByMyself != 0);
}

void QNMeetingManagerDocument::OnDocPageReady(uint32_t docId, LqPage* pPage) {
    // The page conversion is given the document id as well, which the handler receives separately
    // from the page.
    auto page = DocumentRecordCalls::current().convertFromPage(pPage, docId);
    DocumentManagerCalls::current().OnDocPageReady(docId, page);
    if (auto controller = docController()) controller->OnDocPageReady(docId, pPage);
    if (auto* delegate = documentDelegate()) delegate->didFinishLoadingPageOfDoc(meetingManager(), page, docId);
}

void QNMeetingManagerDocument::OnDocReceiveAnno(uint32_t docId, uint32_t pageId, LqAnnoBase* pAnno) {
    DocumentRecordCalls& records = DocumentRecordCalls::current();
    // The conversion may yield null. Only the marking below is skipped then; the event still goes
    // out, with a null record for manager and delegate. The mark has to be set before the
    // manager's call, since both share this record.
    auto anno = records.convertFromAnnoBase(pAnno);
    // Every received annotation is marked so, mine included; the manager
    // recognises my own pending add by the annotation itself.
    if (anno) records.setAddBySelf(*anno, false);
    DocumentManagerCalls::current().OnDocReceiveAnno(docId, pageId, anno);
    if (auto controller = docController()) controller->OnDocReceiveAnno(docId, pageId, pAnno);
    if (auto* delegate = documentDelegate())
        delegate->didReceiveAnnoOnPageOfDoc(meetingManager(), anno, pageId, docId);
}

// A removal carries only ids, so there is nothing to convert. For the delegate the order is turned
// round: document 3, page 5, annotation 90 arrives as 90, 5, 3.
void QNMeetingManagerDocument::OnDocRemoveAnno(uint32_t docId, uint32_t pageId, int64_t llAnnoId) {
    DocumentManagerCalls::current().OnDocRemoveAnno(docId, pageId, llAnnoId);
    if (auto controller = docController()) controller->OnDocRemoveAnno(docId, pageId, llAnnoId);
    if (auto* delegate = documentDelegate())
        delegate->didRemoveAnnoOnPageOfDoc(meetingManager(), llAnnoId, pageId, docId);
}

// ---- Object-level operations -----------------------------------------------

std::shared_ptr<VLDocDocument> QNMeetingManagerDocument::openDocumentForPath(const QString& filePath) {
    // Logged ahead of the engine check, so that a request turned down for want of an engine object
    // still leaves its line. The macro after it hides a return from this function; nothing below
    // it runs without an engine object.
    LQSDK_LOG(QStringLiteral("filePath: %1").arg(filePath));
    NK_FAMILY_REQUIRE_ROUTINE(nullptr);
    // A null from DocOpen is not tested here but handed to the conversion, whose result is the
    // answer.
    return DocumentRecordCalls::current().convertFromLqDoc(DocOpen(stdString(filePath)));
}

bool QNMeetingManagerDocument::openRemoteDocumentForPath(const QString& filePath) {
    LQSDK_LOG(QStringLiteral("filePath: %1").arg(filePath));
    NK_FAMILY_REQUIRE_ROUTINE(false);
    return DocRemoteOpen(stdString(filePath));
}

bool QNMeetingManagerDocument::createWhiteboardWithDocmentName(const QString& name, bool once) {
    // The flag is cast so that it prints as a number: the name Board with true gives "name: Board,
    // once : 1".
    LQSDK_LOG(QStringLiteral("name: %1, once : %2").arg(name).arg(int(once)));
    NK_FAMILY_REQUIRE_ROUTINE(false);
    return DocNewWhiteboard(stdString(name), once);
}

bool QNMeetingManagerDocument::gotoDocumentWithDocumentId(quint32 documentId, quint32 pageId, bool sync2Other) {
    LQSDK_LOG(QStringLiteral("docId: %1, aPageId : %2, sync2Other : %3")
                  .arg(documentId)
                  .arg(pageId)
                  .arg(int(sync2Other)));
    NK_FAMILY_REQUIRE_ROUTINE(false);
    return DocGotoPage(documentId, pageId, sync2Other);
}

// Page and step are not range-checked here, negative steps included; the engine's answer decides.
bool QNMeetingManagerDocument::documentGotoAnimationWithDocumentId(quint32 documentId, quint32 pageId, qint32 step,
                                                                   bool sync2Other) {
    LQSDK_LOG(QStringLiteral("docId: %1, aPageId : %2, step : %3, sync2Other : %4")
                  .arg(documentId)
                  .arg(pageId)
                  .arg(step)
                  .arg(int(sync2Other)));
    NK_FAMILY_REQUIRE_ROUTINE(false);
    return DocGotoAnimation(documentId, pageId, step, sync2Other);
}

bool QNMeetingManagerDocument::saveDocumentToServerWithDocumentId(quint32 documentId) {
    LQSDK_LOG(QStringLiteral("docId: %1").arg(documentId));
    NK_FAMILY_REQUIRE_ROUTINE(false);
    return DocSaveToServer(documentId);
}

bool QNMeetingManagerDocument::closeDocumentWithDocumentId(quint32 documentId, bool deleteOnServer) {
    LQSDK_LOG(QStringLiteral("docId: %1, isDelete : %2").arg(documentId).arg(int(deleteOnServer)));
    NK_FAMILY_REQUIRE_ROUTINE(false);
    // Uses the two-argument wrapper, so the caller's choice is passed on and the false of the
    // short overload does not come into play.
    return DocClose(documentId, deleteOnServer);
}

// There are three outcomes once an engine object exists. Without an engine form the answer is
// false and the engine is not asked. If the engine refuses, the answer is false and the record's
// delete flag stays as it was. If it accepts, the answer is true and the flag ends up off.
bool QNMeetingManagerDocument::addAnnotationWithDocumentId(quint32 documentId, quint32 pageId,
                                                           VLAnnoBase* annotation) {
    LQSDK_LOG(QStringLiteral("docId: %1, aPageId : %2, eAnnotation : %3")
                  .arg(documentId)
                  .arg(pageId)
                  .arg(describe(annotation)));
    NK_FAMILY_REQUIRE_ROUTINE(false);
    DocumentRecordCalls& records = DocumentRecordCalls::current();
    LqAnnoBase* engineAnno = records.convertFromVLAnnoBase(annotation);
    // A null annotation is not caught earlier: it is logged as (null), goes through the conversion
    // and ends here if that yields null.
    if (!engineAnno) return false;
    // The answer is kept because the flag may change only after the engine has accepted. Clearing
    // it beforehand would leave a refused annotation with nobody to delete it.
    const bool accepted = DocAddAnnotation(documentId, pageId, engineAnno);
    // The engine keeps an accepted annotation until its document closes; the
    // record must no longer delete it.
    if (accepted && annotation && records.deletePtr(*annotation)) records.setDeletePtr(*annotation, false);
    return accepted;
}

bool QNMeetingManagerDocument::removeAnnotationWithDocumentId(quint32 documentId, quint32 pageId,
                                                              VLAnnoBase* annotation) {
    LQSDK_LOG(QStringLiteral("docId: %1, aPageId : %2, eAnnotation : %3")
                  .arg(documentId)
                  .arg(pageId)
                  .arg(describe(annotation)));
    NK_FAMILY_REQUIRE_ROUTINE(false);
    LqAnnoBase* engineAnno = DocumentRecordCalls::current().convertFromVLAnnoBase(annotation);
    // This false looks the same to the caller as a missing engine object or the engine's own
    // refusal.
    if (!engineAnno) return false;
    // The engine reads the record only to know which annotation goes; the
    // record keeps owning what it owned, so nothing leaks and nothing dangles.
    return DocRemoveAnnotation(documentId, pageId, engineAnno);
}

bool QNMeetingManagerDocument::removeAllAnnotationWithDocumentId(quint32 documentId, quint32 pageId) {
    LQSDK_LOG(QStringLiteral("docId: %1, aPageId : %2").arg(documentId).arg(pageId));
    NK_FAMILY_REQUIRE_ROUTINE(false);
    // No client record takes part, so no delete flag changes here; records whose add was accepted
    // gave up ownership at that time.
    return DocRemoveAllAnnotation(documentId, pageId);
}

std::shared_ptr<VLDocDocument> QNMeetingManagerDocument::getCurrentDocument() {
    LQSDK_LOG(QString());
    NK_FAMILY_REQUIRE_ROUTINE(nullptr);
    // The engine is asked on each call, and nothing is cached in this class.
    return DocumentRecordCalls::current().convertFromLqDoc(DocGetCurrentDoc());
}
