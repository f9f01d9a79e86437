// The documents list's meeting events and the delete buttons of its rows.

#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "dispatch/QNNotificationNames.h"
#include "document/VLDocDocument.h"
#include "document/VLDocManager.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/documents/QNDocumentItemView.h"
#include "platform/NotificationCenter.h"
#include "records/VLLiveodItem.h"
#include "records/VLLodManager.h"

namespace {

// An absent payload becomes an empty map, so lookups in the handlers give an empty string or a
// null cell and need no separate test.
QVariantMap objectOf(const nk::Notification& n) { return n.object.value_or(QVariantMap()); }

// A user ID of 0 counts as being outside a meeting; the handlers that ask this then skip their
// reload.
bool inMeeting() { return QNMeetingCenter::sharedInstance()->myUserID() != 0; }

void warn(const QString& text) { QNMeetingDelegate::sharedInstance()->showMainWindowAlertWarningNew(text); }

}  // namespace

// Each observer is registered under this view, so the single removeObserver(this) in
// uninstallNotification covers the whole set. The closures hold a raw pointer to the view and must
// not outlive it.
void QNDocumentItemView::installNotification() {
    nk::NotificationCenter& center = nk::NotificationCenter::defaultCenter();
    const auto observe = [this, &center](const char* name, void (QNDocumentItemView::*handler)(const nk::Notification&)) {
        center.addObserver(QString::fromLatin1(name), this, [this, handler](const nk::Notification& n) { (this->*handler)(n); });
    };
    observe(QNNotificationName::didOpenDocument, &QNDocumentItemView::handleDidOpenDocument);
    observe(QNNotificationName::didCloseDocument, &QNDocumentItemView::handleDidCloseDocument);
    observe(QNNotificationName::didLodResourceAdd, &QNDocumentItemView::handleDidLodResourceAdd);
    observe(QNNotificationName::didLodResourceRemove, &QNDocumentItemView::handleDidLodResourceRemove);
    observe(MeetingNotificationName::documentLodCellDeletePressed, &QNDocumentItemView::handleDeleteLodCellPressed);
    observe(MeetingNotificationName::documentItemCellDeletePressed, &QNDocumentItemView::handleDeleteDocCellPressed);
    observe(MeetingNotificationName::documentUploadCellDeletePressed, &QNDocumentItemView::handleDeleteUploadCellPressed);
}

void QNDocumentItemView::uninstallNotification() { nk::NotificationCenter::defaultCenter().removeObserver(this); }

// The delete notifications carry the cell as a QObject pointer. Its row is looked up when the
// notification is handled, not taken from the row number in the payload, so the callers still test
// for a null entry and the wrong item type.
QNDocumentItemPtr QNDocumentItemView::itemOfCell(const QVariant& cell) const {
    return getDocumentItem(rowForView(qobject_cast<QWidget*>(cell.value<QObject*>())));
}

void QNDocumentItemView::handleDidOpenDocument(const nk::Notification& n) {
    const QVariantMap info = objectOf(n);
    const QString name = info.value(QStringLiteral("docName")).toString();
    const QString docID = info.value(QStringLiteral("docID")).toString();
    if (!name.isEmpty()) {
        // Remembers which document a name belongs to; handleDidCloseDocument later clears the pair
        // by its ID.
        if (!docID.isEmpty()) m_nameMapList.insert(name, docID);
        const QString banner = name + QStringLiteral(" 数据共享成功");
        if (m_uploadMapList.contains(name)) {
            QNMeetingDelegate::sharedInstance()->showMainWindowAlertMessageNew(banner);
            removeItemListByDocUpload(name);
        } else {
            // Without an exact match, an upload whose name begins with the document's name counts
            // as the same one: a document "plan" clears the upload "plan.pptx". keys() returns a
            // separate list, so the loop does not depend on what the removal does to the map.
            for (const QString& pending : m_uploadMapList.keys()) {
                if (!pending.startsWith(name)) continue;
                QNMeetingDelegate::sharedInstance()->showMainWindowAlertMessageNew(banner);
                removeItemListByDocUpload(pending);
            }
        }
        removeItemListByDocUpload(name);
    }
    if (inMeeting()) reloadData();
}

void QNDocumentItemView::handleDidCloseDocument(const nk::Notification& n) {
    const QString docID = objectOf(n).value(QStringLiteral("docID")).toString();
    // The map is keyed by name, so it is searched by value and each name with this ID goes.
    // erase() hands back the next iterator; advancing an erased one would be invalid. An empty ID
    // clears nothing, but the list still reloads.
    if (!docID.isEmpty())
        for (auto it = m_nameMapList.begin(); it != m_nameMapList.end();) it = it.value() == docID ? m_nameMapList.erase(it) : std::next(it);
    reloadData();
}

void QNDocumentItemView::handleDidLodResourceAdd(const nk::Notification&) {
    if (inMeeting()) reloadData();
}

void QNDocumentItemView::handleDidLodResourceRemove(const nk::Notification&) { reloadData(); }

void QNDocumentItemView::handleDeleteLodCellPressed(const nk::Notification& n) {
    const QNDocumentItemPtr entry = itemOfCell(objectOf(n).value(QStringLiteral("lodCell")));
    if (!entry || entry->itemType != QNDocumentItem::kMedia) return;
    VLLodManager* media = VLLodManager::shareLodMediaManager();
    const std::shared_ptr<VLLiveodItem> item = media->getLiveodItem(entry->itemID);
    // An item the media manager does not hold and one the user may not delete end in the same
    // warning, before any request is made.
    if (!item || !media->canDeleteLiveodItemWithLodID(entry->itemID)) return warn(QStringLiteral("插播删除失败，请检查权限"));
    QNMeetingManager* bridge = QNMeetingCenter::sharedInstance()->broadcastManager();
    if (!bridge || !bridge->LodRemove(item->strID().toStdString())) return warn(QStringLiteral("插播删除失败，请检查重试"));
    // Reached only after the removal request succeeded, so a failed delete keeps the selection.
    // Empty values are passed over because every string contains the empty string, and such an
    // entry would be erased for any item.
    QNMeetingCenter::TextMap& chosen = QNMeetingCenter::sharedInstance()->selectDocumentNameMap();
    for (auto it = chosen.begin(); it != chosen.end();)
        it = !it.value().isEmpty() && entry->itemID.contains(it.value()) ? chosen.erase(it) : std::next(it);
}

void QNDocumentItemView::handleDeleteDocCellPressed(const nk::Notification& n) {
    const QNDocumentItemPtr entry = itemOfCell(objectOf(n).value(QStringLiteral("docCell")));
    if (!entry || entry->itemType != QNDocumentItem::kDocument) return;
    // The entry keeps its ID as text; text that is not a number converts to 0.
    const qint64 docID = entry->itemID.toLongLong();
    QNMeetingManager* bridge = QNMeetingCenter::sharedInstance()->broadcastManager();
    if (!bridge || !bridge->closeDocumentWithDocumentId(quint32(docID), true))
        return warn(QStringLiteral("文档删除失败，请检查重试..."));
    // Selections are keyed by document name while the row knows only the ID, so the name comes
    // from the document manager. If it holds no such document, or the name is empty, the selection
    // map is left alone.
    if (const auto document = VLDocManager::shareDocumentManager()->getDocument(quint64(docID)))
        if (!document->docName().isEmpty()) QNMeetingCenter::sharedInstance()->selectDocumentNameMap().remove(document->docName());
    if (m_selectorCalls) m_selectorCalls->closeDocSelectorPopupButtonMenu();
}

void QNDocumentItemView::handleDeleteUploadCellPressed(const nk::Notification& n) {
    const QNDocumentItemPtr entry = itemOfCell(objectOf(n).value(QStringLiteral("uploadCell")));
    if (!entry || !entry->isUpload()) return;
    const QString name = entry->itemName;
    // An upload is identified by name: the same string clears the list entry and the selection and
    // marks the document for deletion. An unnamed entry changes none of these.
    if (!name.isEmpty()) {
        removeItemListByDocUpload(name);
        QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
        center->selectDocumentNameMap().remove(name);
        // The upload runs on: the document manager closes the document, deleted
        // on the server, when it arrives under this name.
        center->deleteDocumentNameMap().insert(name, name);
    }
    if (inMeeting()) reloadData();
}
