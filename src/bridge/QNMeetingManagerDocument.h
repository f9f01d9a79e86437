#pragma once
// The document family of QNMeetingManager: the wrappers of engine slots 52 to
// 65, the handlers of the document sink and the object-level document
// operations. Every event is converted first, then the document manager takes
// it, then the raw observer and the delegate hear of it.
//
// Annotation ownership: an engine annotation that a client record made for an
// add belongs to the engine once the add is accepted, so the record stops
// owning it; a remove names the annotation only, so the record keeps owning
// whatever it owned.

#include "bridge/DocDelegate.h"
#include "bridge/QNMeetingManagerFamily.h"
#include "bridge/VLBroadcastDocumentDelegate.h"

#include <LqRoutine/IDocEvent.h>

#include <QString>
#include <QtGlobal>
#include <memory>
#include <string>

class VLAnnoBase;
class VLDocDocument;

class QNMeetingManagerDocument : public virtual QNMeetingManagerFamily {
public:
    virtual VLBroadcastDocumentDelegate* documentDelegate() const = 0;
    virtual std::shared_ptr<DocDelegate> docController() const = 0;

    // Wrappers: false or null without an engine object.
    LqDocument* DocOpen(const std::string& path);
    bool DocRemoteOpen(const std::string& path);
    bool DocNewWhiteboard(const std::string& name, bool createOnce);
    bool DocGotoPage(uint32_t docId, uint32_t pageId, bool sync2other);
    bool DocGotoAnimation(uint32_t docId, uint32_t pageId, int32_t step, bool sync2other);
    bool DocSaveToServer(uint32_t docId);
    bool DocClose(uint32_t docId);  // keeps the document on the server
    bool DocClose(uint32_t docId, bool bDelOnServer);
    // Neither keeps nor deletes the record.
    bool DocAddAnnotation(uint32_t docId, uint32_t pageId, LqAnnoBase* pAnno);
    bool DocRemoveAnnotation(uint32_t docId, uint32_t pageId, LqAnnoBase* pAnno);
    bool DocRemoveAllAnnotation(uint32_t docId, uint32_t pageId);
    bool DocTranslateBegin(uint32_t docId);
    bool DocTranslataData(uint32_t docId, uint32_t pageHandle, uint32_t pageWidth, uint32_t pageHeight,
                          int32_t bitCount, const std::string* titleText, const std::string* fullText,
                          const std::string* aniCfg, const std::string* pageComment, const std::string* data);
    bool DocTranslateEnd(uint32_t docId, bool bSuccess);
    LqDocument* DocGetCurrentDoc();

    // Handlers, called by the document sink (OnDocGotoAnimation by nobody
    // yet: no engine event carries it). OnDocClosed is also the document
    // manager's, for a document that a rejoin did not report again.
    void OnDocJoinConfirm(int8_t result);
    void OnDocOpened(LqDocument* doc);
    void OnDocClosed(uint32_t docId);
    void OnDocGotoPage(uint32_t docId, uint32_t pageId, int32_t step);
    void OnDocGotoAnimation(uint32_t docId, uint32_t pageId, int32_t step);
    void OnDocSavedOnServer(uint32_t docId, int8_t bRet, int8_t savedByMyself);
    void OnDocPageReady(uint32_t docId, LqPage* pPage);
    void OnDocReceiveAnno(uint32_t docId, uint32_t pageId, LqAnnoBase* pAnno);
    void OnDocRemoveAnno(uint32_t docId, uint32_t pageId, int64_t llAnnoId);

    // Object-level operations.
    std::shared_ptr<VLDocDocument> openDocumentForPath(const QString& filePath);
    bool openRemoteDocumentForPath(const QString& filePath);
    bool createWhiteboardWithDocmentName(const QString& name, bool once);
    bool gotoDocumentWithDocumentId(quint32 documentId, quint32 pageId, bool sync2Other);
    bool documentGotoAnimationWithDocumentId(quint32 documentId, quint32 pageId, qint32 step, bool sync2Other);
    bool saveDocumentToServerWithDocumentId(quint32 documentId);
    bool closeDocumentWithDocumentId(quint32 documentId, bool deleteOnServer);
    bool addAnnotationWithDocumentId(quint32 documentId, quint32 pageId, VLAnnoBase* annotation);
    bool removeAnnotationWithDocumentId(quint32 documentId, quint32 pageId, VLAnnoBase* annotation);
    bool removeAllAnnotationWithDocumentId(quint32 documentId, quint32 pageId);
    std::shared_ptr<VLDocDocument> getCurrentDocument();
};
