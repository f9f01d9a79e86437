#pragma once
// The document delegate of QNMeetingManager (shape of VLBroadcastDelegate:
// optional operations, empty by default, named after the keywords of their
// event text). Page-turn and annotation operations name the page before the
// document. Called after the document manager has taken the change.

#include "bridge/VLWeakTarget.h"

#include <QtGlobal>
#include <cstdint>
#include <memory>

class QNMeetingManager;
class VLAnnoBase;
class VLDocDocument;
class VLDocPage;

class VLBroadcastDocumentDelegate : public VLWeakTarget {
public:
    using Document = std::shared_ptr<VLDocDocument>;
    using Page = std::shared_ptr<VLDocPage>;
    using Anno = std::shared_ptr<VLAnnoBase>;

    // "broadcastManager:didReceiveDocModuleInitResult:"
    virtual void didReceiveDocModuleInitResult(QNMeetingManager*, int8_t result) { Q_UNUSED(result); }
    // "broadcastManager:didOpenDocument:"
    virtual void didOpenDocument(QNMeetingManager*, const Document& document) { Q_UNUSED(document); }
    // "broadcastManager:didCloseDocument:"
    virtual void didCloseDocument(QNMeetingManager*, quint64 docID) { Q_UNUSED(docID); }
    // "broadcastManager:didSlideToPage:ofDoc:step:"
    virtual void didSlideToPageOfDocStep(QNMeetingManager*, quint64 pageID, quint64 docID, qint32 step) {
        Q_UNUSED(pageID);
        Q_UNUSED(docID);
        Q_UNUSED(step);
    }
    // "broadcastManager:didGotoAnimation:ofDoc:step:"
    virtual void didGotoAnimationOfDocStep(QNMeetingManager*, quint64 pageID, quint64 docID, qint32 step) {
        Q_UNUSED(pageID);
        Q_UNUSED(docID);
        Q_UNUSED(step);
    }
    // "broadcastManager:doc:savedOnServer:bySelf:"
    virtual void docSavedOnServerBySelf(QNMeetingManager*, quint64 docID, bool saved, bool bySelf) {
        Q_UNUSED(docID);
        Q_UNUSED(saved);
        Q_UNUSED(bySelf);
    }
    // "broadcastManager:didFinishLoadingPage:ofDoc:"
    virtual void didFinishLoadingPageOfDoc(QNMeetingManager*, const Page& page, quint64 docID) {
        Q_UNUSED(page);
        Q_UNUSED(docID);
    }
    // "broadcastManager:didReceiveAnno:onPage:ofDoc:"
    virtual void didReceiveAnnoOnPageOfDoc(QNMeetingManager*, const Anno& anno, quint64 pageID, quint64 docID) {
        Q_UNUSED(anno);
        Q_UNUSED(pageID);
        Q_UNUSED(docID);
    }
    // "broadcastManager:didRemoveAnno:onPage:ofDoc:"
    virtual void didRemoveAnnoOnPageOfDoc(QNMeetingManager*, qint64 annoID, quint64 pageID, quint64 docID) {
        Q_UNUSED(annoID);
        Q_UNUSED(pageID);
        Q_UNUSED(docID);
    }
};
