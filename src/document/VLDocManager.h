#pragma once
// The one holder of the documents the engine reports in the meeting and of
// the document and page shown. The bridge hands it every document event
// (converted) before anyone else hears of it; the manager keeps documents,
// pages and annotations up to date, draws into the document view and posts
// the page-change notifications. The user interface asks it for documents,
// paging, the sync and delete rules, and sends page, step and annotation
// requests through it.
//
// Main thread only, the engine's events included (they arrive inside the
// heartbeat); nothing is locked.

#include "bridge/DocumentManagerCalls.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>
#include <QtGlobal>
#include <memory>
#include <optional>

class DocumentViewCalls;
class QObject;
class VLAnnoBase;
class VLDocDocument;
class VLDocPage;

class VLDocManager final : public DocumentManagerCalls {
public:
    using Documents = QMap<QString, std::shared_ptr<VLDocDocument>>;

    // The one instance, created on first use (on the main thread).
    static VLDocManager* shareDocumentManager();
    static VLDocManager* sharedInstance() { return shareDocumentManager(); }
    // Tests: forgets the instance; the next call makes a fresh one.
    static void resetForTests();

    VLDocManager(const VLDocManager&) = delete;
    VLDocManager& operator=(const VLDocManager&) = delete;
    ~VLDocManager() override;

    bool reconnected() const { return m_reconnected; }
    void setReconnected(bool value) { m_reconnected = value; }
    quint64 currentDocID() const { return m_currentDocID; }
    void setCurrentDocID(quint64 value) { m_currentDocID = value; }
    quint64 currentPageID() const { return m_currentPageID; }
    void setCurrentPageID(quint64 value) { m_currentPageID = value; }
    const Documents& documents() const { return m_documents; }
    DocumentViewCalls* documentView() const { return m_documentView; }
    // Not owned; the view sets null before it goes.
    void setDocumentView(DocumentViewCalls* view) { m_documentView = view; }

    // Removes the page cache: at start-up, so that no document outlives a
    // crash on disk, and after each meeting.
    void removeDocumentCache();

    // ---- Queries and requests ------------------------------------------------

    std::shared_ptr<VLDocDocument> getDocument(quint64 docID) const;
    std::shared_ptr<VLDocPage> getDocPage(quint64 docID, quint64 pageID) const;
    // -1 when there is none.
    qint64 getPrevPageNumber() const;
    // The shown page itself while it has a further animation step (written
    // into `step`), the following page otherwise, or -1.
    qint64 getNextPageNumber(int32_t* step = nullptr) const;
    bool hasPrevPage() const;
    bool hasNextPage() const;
    // A page change I make is shown to everyone while I am the lecturer.
    bool getIsSync2Other() const;
    bool DocGotoPage(quint64 docID, quint64 pageID, bool sync2Other);
    bool DocGotoAnimation(quint64 docID, quint64 pageID, int32_t step, bool sync2Other);
    bool canDeleteDocumentByDocID(quint64 docID) const;
    // Asks the engine to close and delete every stored document; each leaves
    // the store when the engine reports it closed.
    void deleteAllDocumentsWhenMeetingTerminated();

    // ---- Annotations -----------------------------------------------------------

    bool canAddAnnotation(const std::shared_ptr<VLAnnoBase>& anno) const;
    bool canRemoveAnnotation(const std::shared_ptr<VLAnnoBase>& anno) const;
    // The engine's id of the added annotation, or -1.
    qint64 addAnnotation(const std::shared_ptr<VLAnnoBase>& anno, quint64 docID, quint64 pageID);
    // An empty map when the request went to the engine, otherwise none.
    std::optional<QVariantMap> removeAnnotation(const std::shared_ptr<VLAnnoBase>& anno, quint64 docID,
                                                quint64 pageID);
    // No permission test: the drawing view asks only when I am organizer.
    std::optional<QVariantMap> removeAllAnnotation(quint64 docID, quint64 pageID);

    // ---- Engine events -----------------------------------------------------------

    void OnDocJoinConfirm(int8_t result) override;
    void OnDocOpened(const std::shared_ptr<VLDocDocument>& document) override;
    void OnDocClosed(uint64_t docID) override;
    void OnDocGotoPage(uint64_t docID, uint64_t pageID, int32_t step) override;
    void OnDocPageReady(uint64_t docID, const std::shared_ptr<VLDocPage>& page) override;
    void OnDocSavedOnServer(uint64_t docID, bool saved, bool bySelf) override;
    void OnDocReceiveAnno(uint64_t docID, uint64_t pageID, const std::shared_ptr<VLAnnoBase>& anno) override;
    void OnDocRemoveAnno(uint64_t docID, uint64_t pageID, int64_t annoID) override;

    // True when the new document is one of my uploads removed before the
    // server had finished with it, and its close-and-delete was accepted.
    bool checkDeleteDocumentName(const std::shared_ptr<VLDocDocument>& document);
    // Draws the page shown now (the target of the delayed redraw).
    void redrawCurrentPage();
    // Once the rejoin of join confirmation number `confirmation` has settled,
    // and no later confirmation came: closes the documents held before it
    // that it has not reported again.
    void closeDocumentsNotBackAfterRejoin(quint64 confirmation);

    // "" when every document and page holds its lists and maps in step.
    QString checkConsistency() const;

private:
    VLDocManager();
    bool isShown(quint64 docID, quint64 pageID) const;
    void clearMemoryWarning();

    bool m_reconnected = false;
    bool m_joinConfirmed = false;  // the document module joined once already
    quint64 m_confirmations = 0;   // the document module's join confirmations so far
    QList<quint64> m_awaitedAfterRejoin;  // ids held before a rejoin, until it has settled
    quint64 m_currentDocID = 0;
    quint64 m_currentPageID = 0;
    Documents m_documents;
    DocumentViewCalls* m_documentView = nullptr;
    std::unique_ptr<QObject> m_context;  // ties the notification observers to the manager
};
