// The document manager's engine event handlers.

#include "VLDocManager.h"

#include "document/DocumentCenterCalls.h"
#include "document/DocumentDefaultsKeys.h"
#include "document/DocumentViewCalls.h"
#include "document/MultiTitleCalls.h"
#include "document/VLAnnoBase.h"
#include "document/VLDocDocument.h"
#include "document/VLDocPage.h"
#include "bridge/QNMeetingManager.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "records/MeetingCenterQueries.h"
#include "util/QNDispatchThreadHelp.h"
#include "util/QNTimerUtility.h"
#include "util/ValueConversions.h"
#include "document/DocumentNotificationNames.h"

#include <QDateTime>
#include <utility>

namespace {

constexpr double kReconnectRedrawSeconds = 3.0;

}  // namespace

void VLDocManager::OnDocJoinConfirm(int8_t result) {
    LQSDK_LOG(QStringLiteral("result = %1").arg(int(result)));
    // Every confirmation, a reconnection's too, starts from no documents; the
    // engine reports the open ones again. Only a repeated one (a rejoin)
    // waits for things to settle before the shown page is redrawn: at the
    // first join the page and its annotations draw as they arrive.
    m_reconnected = m_joinConfirmed;
    m_joinConfirmed = true;
    const quint64 confirmation = ++m_confirmations;
    if (m_reconnected)
        for (const std::shared_ptr<VLDocDocument>& document : std::as_const(m_documents))
            if (document && !m_awaitedAfterRejoin.contains(quint64(document->docID())))
                m_awaitedAfterRejoin << quint64(document->docID());
    m_documents.clear();
    if (m_awaitedAfterRejoin.isEmpty()) return;
    // The rejoin reports right after this what the meeting still holds, under
    // the ids it had when my place was kept, so the shown ids stay as they
    // are; after a restart of the service its opener opens it again under a
    // new id, which the page change then shows. A document that has not come
    // back once things have settled has left the meeting (it closed while I
    // was away, or the service restarted and its opener is not back): it
    // closes as an engine's close does, so that the page, the selectors and
    // the list let it go, and its name may be opened again.
    QNTimerUtility::performBlockOnCallThread(
        [confirmation] { VLDocManager::shareDocumentManager()->closeDocumentsNotBackAfterRejoin(confirmation); },
        kReconnectRedrawSeconds, m_context.get());
}

void VLDocManager::closeDocumentsNotBackAfterRejoin(quint64 confirmation) {
    // A later confirmation waits for its own reports, these included.
    if (confirmation != m_confirmations) return;
    const QList<quint64> awaited = std::exchange(m_awaitedAfterRejoin, {});
    for (const quint64 docID : awaited) {
        if (getDocument(docID)) continue;
        LQSDK_LOG(QStringLiteral("docID : %1 did not come back after the rejoin").arg(docID));
        QNMeetingManager::sharedInstance()->OnDocClosed(quint32(docID));
    }
}

void VLDocManager::OnDocOpened(const std::shared_ptr<VLDocDocument>& document) {
    LQSDK_LOG(QStringLiteral("doc = %1").arg(document ? document->description() : QStringLiteral("(null)")));
    if (!document) return;
    if (checkDeleteDocumentName(document)) return;
    document->setDocReceiveDate(QDateTime::currentDateTime());
    m_documents.insert(VLDocDocument::idKey(quint64(document->docID())), document);
}

bool VLDocManager::checkDeleteDocumentName(const std::shared_ptr<VLDocDocument>& document) {
    if (!document || document->ownerID() != MeetingCenterQueries::current().myUserID()) return false;
    const QString name = document->docName();
    if (name.isEmpty()) return false;
    DocumentCenterCalls& center = DocumentCenterCalls::current();
    const QStringList pending = center.deleteDocumentNames();
    if (pending.isEmpty()) return false;
    // Whole names only: a removed "plan.ppt" must not take my later "plan.pptx".
    if (!pending.contains(name)) return false;
    const bool closed = QNMeetingManager::sharedInstance()->closeDocumentWithDocumentId(quint32(document->docID()), true);
    if (closed) center.removeDeleteDocumentName(name);
    return closed;
}

void VLDocManager::OnDocClosed(uint64_t docID) {
    LQSDK_LOG(QStringLiteral("docID : %1").arg(docID));
    m_documents.remove(VLDocDocument::idKey(docID));
    if (m_documents.isEmpty() || docID == m_currentDocID) {
        if (m_documentView) m_documentView->clearLastPageAndAnno();
        m_currentDocID = 0;
        m_currentPageID = 0;
    }
}

void VLDocManager::OnDocGotoPage(uint64_t docID, uint64_t pageID, int32_t step) {
    LQSDK_LOG(QStringLiteral("docID :%1, pageID :%2").arg(docID).arg(pageID));
    const std::shared_ptr<VLDocDocument> document = getDocument(docID);
    if (!document) return;
    document->setCurrentPageIndex(qint64(pageID));

    quint64 oldDocID = 0, oldPageID = 0;
    const bool changedDocument = m_currentDocID != docID;
    if (changedDocument) {
        oldDocID = m_currentDocID;
        m_currentDocID = docID;
    }
    const bool changedPage = m_currentPageID != pageID;
    if (changedPage) {
        oldPageID = m_currentPageID;
        m_currentPageID = pageID;
    }
    const std::shared_ptr<VLDocPage> page = document->pagesMap().value(VLDocDocument::idKey(pageID));
    clearMemoryWarning();
    if (changedDocument)
        DocumentCenterCalls::current().resetDefaults(QLatin1String(nk::document::kPageScaleKey),
                                                     QLatin1String(nk::document::kPageScaleFitPage));
    if (m_documentView) {
        m_documentView->drawPage(page, true);
        m_documentView->goToAnimationStep(step);
    }
    if (!changedDocument && !changedPage) return;

    // Posted after this handler has returned and the view has drawn.
    QNDispatchThreadHelp::callInMainThread([docID, pageID, oldDocID, oldPageID, changedDocument, changedPage] {
        const QVariantMap info{
            {QStringLiteral("docID"), longLongString(qint64(docID))},
            {QStringLiteral("pageID"), longLongString(qint64(pageID))},
            {QStringLiteral("oldDocID"), longLongString(qint64(oldDocID))},
            {QStringLiteral("oldPageID"), longLongString(qint64(oldPageID))},
            {QStringLiteral("isChangeDoc"), longLongString(changedDocument ? 1 : 0)},
            {QStringLiteral("isChangePage"), longLongString(changedPage ? 1 : 0)},
        };
        QString name = QLatin1String(DocumentNotificationName::docGotoPageChangedPage);
        if (changedDocument) {
            // The zoom chosen since the document changed (its default no
            // longer fit-page) holds: the selector follows the reset only
            // while nothing has replaced it.
            if (nk::UserDefaults::standard().stringForKey(QLatin1String(nk::document::kPageScaleKey)) ==
                QLatin1String(nk::document::kPageScaleFitPage))
                MultiTitleCalls::current().docSelectorCellResetScaleToPageOfDocStep();
            name = QLatin1String(DocumentNotificationName::docGotoPageChangedDocument);
        }
        QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(name, info, std::nullopt, false);
    });
}

void VLDocManager::OnDocPageReady(uint64_t docID, const std::shared_ptr<VLDocPage>& page) {
    LQSDK_LOG(QStringLiteral("docID: %1, pageID: %2").arg(docID).arg(page ? page->pageID() : 0));
    if (!page) return;
    page->setDocID(docID);
    const std::shared_ptr<VLDocDocument> document = getDocument(docID);
    if (!document) return;
    const std::shared_ptr<VLDocPage> stored = document->pagesMap().value(VLDocDocument::idKey(page->pageID()));
    if (stored) stored->resetInfoByPage(*page);
    if (!isShown(docID, page->pageID())) return;
    if (m_reconnected) {
        // After a reconnection the view redraws once things have settled; the
        // redraw reads the ids shown by then.
        QNTimerUtility::performBlockOnCallThread([] { VLDocManager::shareDocumentManager()->redrawCurrentPage(); },
                                                 kReconnectRedrawSeconds);
        m_reconnected = false;
        return;
    }
    clearMemoryWarning();
    if (m_documentView) m_documentView->drawPage(stored);
}

void VLDocManager::redrawCurrentPage() {
    LQSDK_LOG(QStringLiteral("docID: %1, pageID: %2").arg(m_currentDocID).arg(m_currentPageID));
    if (!getDocument(m_currentDocID)) return;
    const std::shared_ptr<VLDocPage> page = getDocPage(m_currentDocID, m_currentPageID);
    clearMemoryWarning();
    if (m_documentView) m_documentView->drawPage(page);
}

void VLDocManager::OnDocSavedOnServer(uint64_t docID, bool saved, bool bySelf) {
    LQSDK_LOG(QStringLiteral("docID: %1, bSaved: %2, bySelf: %3").arg(docID).arg(int(saved)).arg(int(bySelf)));
}

void VLDocManager::OnDocReceiveAnno(uint64_t docID, uint64_t pageID, const std::shared_ptr<VLAnnoBase>& anno) {
    LQSDK_LOG(QStringLiteral("anno: %1, docID: %2, pageID: %3")
                  .arg(anno ? anno->description() : QStringLiteral("(null)"))
                  .arg(docID)
                  .arg(pageID));
    const std::shared_ptr<VLDocDocument> document = getDocument(docID);
    if (!document || !anno) return;
    const std::shared_ptr<VLDocPage> page = document->pagesMap().value(VLDocDocument::idKey(pageID));
    if (!page) return;
    page->insertReceiveAnnotation(anno);
    const bool shown = isShown(docID, pageID) && m_documentView;

    const auto step = std::dynamic_pointer_cast<VLAnnoFreePenEx>(anno);
    const bool furtherStep = anno->type() == VLAnnoBase::kTypeFreePenEx && step &&
                             step->stepType() != VLAnnoFreePenEx::kStepFull &&
                             step->stepType() != VLAnnoFreePenEx::kStepBegin;
    if (!furtherStep) {
        if (shown) m_documentView->drawAnno(anno, page);
        return;
    }
    // The step went into its stroke; without a stroke there is nothing to draw.
    const auto stroke =
        std::dynamic_pointer_cast<VLAnnoFreePen>(page->annosMap().value(VLDocPage::annotationKey(anno->annoID())));
    if (!shown || !stroke) return;
    // A highlighter stroke is drawn under what follows it: the page is redrawn.
    if (stroke->isHighlight()) m_documentView->drawPage(page, true);
    else m_documentView->drawAnno(stroke, page);
}

void VLDocManager::OnDocRemoveAnno(uint64_t docID, uint64_t pageID, int64_t annoID) {
    LQSDK_LOG(QStringLiteral("annoID : %1, docID: %2, pageID: %3").arg(annoID).arg(docID).arg(pageID));
    const std::shared_ptr<VLDocDocument> document = getDocument(docID);
    if (!document) return;
    const std::shared_ptr<VLDocPage> page = document->pagesMap().value(VLDocDocument::idKey(pageID));
    if (!page) return;
    const bool held = annoID == 0 || page->annosMap().contains(VLDocPage::annotationKey(annoID));
    page->deleteRemoveAnnotation(annoID);
    if (held && isShown(docID, pageID) && m_documentView) m_documentView->drawPage(page, true);
}
