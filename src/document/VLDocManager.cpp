/*
 * Keeps the meeting's documents in a map under their decimal ids and answers lookups, paging
 * questions and the delete rule from that map and the two ids of the page shown. Requests to
 * change page, play a step or close a document are passed to QNMeetingManager and alter neither
 * the map nor the shown ids here. The single instance is built on first use, and from then on it
 * clears the page cache whenever the notification of my own leave arrives.
 */
#include "VLDocManager.h"

#include "bridge/QNMeetingManager.h"
#include "document/DocumentViewCalls.h"
#include "document/QNDocCacheData.h"
#include "document/VLDocDocument.h"
#include "document/VLDocPage.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "records/MeetingCenterQueries.h"
#include "pageplayer/SwfPlayerManager.h"
#include "util/ValueConversions.h"
#include "document/DocumentNotificationNames.h"
#include "platform/TestReset.h"

#include <QObject>

namespace {

// Never destroyed at exit: the notification centre may be gone by then.
VLDocManager*& instanceSlot() {
    static VLDocManager* instance = nullptr;
    return instance;
}

// The dispatch posts it after my own leave from a meeting.

}  // namespace

VLDocManager* VLDocManager::shareDocumentManager() {
    VLDocManager*& slot = instanceSlot();
    if (!slot) {
        // The slot is filled only after the constructor has returned. Nothing the constructor runs
        // may ask for the instance, or it would start building another one.
        slot = new VLDocManager;
        nk::addTestReset("VLDocManager", nk::TestResetKind::Singleton, &VLDocManager::resetForTests);
    }
    return slot;
}

void VLDocManager::resetForTests() {
    VLDocManager*& slot = instanceSlot();
    // Withdrawn before the delete, so that current() does not go on referring to a destroyed
    // manager. Another installed implementation is left in place.
    if (slot && &DocumentManagerCalls::current() == slot) DocumentManagerCalls::install(nullptr);
    delete slot;
    slot = nullptr;
}

VLDocManager::VLDocManager() : m_context(std::make_unique<QObject>()) {
    auto& center = nk::NotificationCenter::defaultCenter();
    // The observer captures nothing and looks the instance up when it runs. m_context is a
    // separate QObject because the manager is not one itself.
    center.addObserver(QLatin1String(DocumentNotificationName::didSelfLeaveBroadcastFor), m_context.get(),
                       [](const nk::Notification&) { VLDocManager::shareDocumentManager()->removeDocumentCache(); });
}

// Defined here because the header only declares QObject, and unique_ptr needs the full type to
// delete it.
VLDocManager::~VLDocManager() = default;

void VLDocManager::removeDocumentCache() {
    const bool removed = QNDocCacheData::removeAllDocumentData();
    nk::log::write(QStringLiteral("[doc-cache] page cache %1").arg(removed ? "removed" : "could not be removed"));
}

// ---- Lookups and paging ----------------------------------------------------------

std::shared_ptr<VLDocDocument> VLDocManager::getDocument(quint64 docID) const {
    // An unknown id gives a null pointer and adds no entry.
    return m_documents.value(VLDocDocument::idKey(docID));
}

std::shared_ptr<VLDocPage> VLDocManager::getDocPage(quint64 docID, quint64 pageID) const {
    const std::shared_ptr<VLDocDocument> document = getDocument(docID);
    return document ? document->pagesMap().value(VLDocDocument::idKey(pageID)) : nullptr;
}

qint64 VLDocManager::getPrevPageNumber() const {
    if (m_currentDocID == 0 || !getDocument(m_currentDocID)) return -1;
    // Signed, because 0 - 1 in quint64 would wrap to a huge page number. Page 3 gives 2; page 0
    // gives max(-1, 0) = 0, which equals p and so becomes -1.
    const qint64 p = qint64(m_currentPageID);
    const qint64 q = std::max<qint64>(p - 1, 0);
    return q == p ? -1 : q;
}

qint64 VLDocManager::getNextPageNumber(int32_t* step) const {
    if (m_currentDocID == 0) return -1;
    const std::shared_ptr<VLDocDocument> document = getDocument(m_currentDocID);
    if (!document) return -1;
    const int32_t next = SwfPlayerManager::shareSwfPlayerManager()->nextAnimation();
    // Written even when negative, which means no further step. The early returns above leave the
    // caller's variable untouched.
    if (step) *step = next;
    const qint64 page = qint64(m_currentPageID);
    if (next >= 0) return page;
    // With 5 pages, page 3 leads to 4, while page 4 fails 4 < 4 and gives -1. An empty list gives
    // -1 too.
    return page < qint64(document->pages().size()) - 1 ? page + 1 : -1;
}

bool VLDocManager::hasPrevPage() const { return getPrevPageNumber() >= 0; }

bool VLDocManager::hasNextPage() const {
    int32_t scratch = -1;
    // Also true on the last page while it still has an animation step to play.
    return getNextPageNumber(&scratch) >= 0;
}

bool VLDocManager::getIsSync2Other() const { return MeetingCenterQueries::current().isMyUserRoleLecturer(); }

bool VLDocManager::DocGotoPage(quint64 docID, quint64 pageID, bool sync2Other) {
    return QNMeetingManager::sharedInstance()->gotoDocumentWithDocumentId(quint32(docID), quint32(pageID), sync2Other);
}

bool VLDocManager::DocGotoAnimation(quint64 docID, quint64 pageID, int32_t step, bool sync2Other) {
    return QNMeetingManager::sharedInstance()->documentGotoAnimationWithDocumentId(quint32(docID), quint32(pageID),
                                                                                   step, sync2Other);
}

bool VLDocManager::canDeleteDocumentByDocID(quint64 docID) const {
    const MeetingCenterQueries& center = MeetingCenterQueries::current();
    // The role decides before the store is consulted, so organizer and lecturer get true even for
    // an id that is not stored. Anyone else needs a stored document that they own.
    if (center.isMyUserRoleOrganizer() || center.isMyUserRoleLecturer()) return true;
    const std::shared_ptr<VLDocDocument> document = getDocument(docID);
    return document && document->ownerID() == center.myUserID();
}

void VLDocManager::deleteAllDocumentsWhenMeetingTerminated() {
    // A copy of the keys, so the loop holds no iterator into m_documents and entries may leave the
    // map while the closes are being requested.
    const QStringList keys = m_documents.keys();
    for (const QString& key : keys) {
        const qint64 id = longLongValue(key);
        if (id != 0) QNMeetingManager::sharedInstance()->DocClose(quint32(id), true);
    }
}

// ---- Helpers ---------------------------------------------------------------------

bool VLDocManager::isShown(quint64 docID, quint64 pageID) const {
    return docID == m_currentDocID && pageID == m_currentPageID;
}

void VLDocManager::clearMemoryWarning() {
    // The setter is called only when the flag is on, and not at all without a view.
    if (m_documentView && m_documentView->memoryWarning()) m_documentView->setMemoryWarning(false);
}

// Stops at the first mismatch and returns its description. Pages are checked from list to map,
// annotations from map to list.
QString VLDocManager::checkConsistency() const {
    for (auto it = m_documents.cbegin(); it != m_documents.cend(); ++it) {
        const std::shared_ptr<VLDocDocument>& document = it.value();
        if (!document) return QStringLiteral("document %1 is null").arg(it.key());
        if (VLDocDocument::idKey(quint64(document->docID())) != it.key())
            return QStringLiteral("document %1 stored under %2").arg(document->docID()).arg(it.key());
        for (const std::shared_ptr<VLDocPage>& page : document->pages()) {
            if (!page) return QStringLiteral("document %1 lists a null page").arg(it.key());
            // Compares pointers, not ids: if two listed pages share an id, the map can hold only
            // one of them and the other is reported here.
            if (document->pagesMap().value(VLDocDocument::idKey(page->pageID())) != page)
                return QStringLiteral("page %1 of document %2 is not in its map").arg(page->pageID()).arg(it.key());
            const struct {
                const VLDocPage::AnnotationList& list;
                const VLDocPage::AnnotationMap& map;
            } sets[] = {{page->annos(), page->annosMap()}, {page->ownerAnnos(), page->ownerAnnosMap()}};
            // The same test serves both pairs, all annotations and the owner's; contains()
            // compares pointers as well.
            for (const auto& set : sets) {
                for (auto entry = set.map.cbegin(); entry != set.map.cend(); ++entry)
                    if (!set.list.contains(entry.value()))
                        return QStringLiteral("annotation %1 of page %2 is mapped but not listed")
                            .arg(entry.key())
                            .arg(page->pageID());
            }
        }
    }
    return {};
}
