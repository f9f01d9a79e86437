#include "meeting/documents/QNDocumentItemView.h"

#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "document/VLDocDocument.h"
#include "document/VLDocManager.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/documents/QNDocumentListTable.h"
#include "meeting/multiview/QNMultiTitleViewManage.h"
#include "meeting/multiview/QNPostLater.h"
#include "records/QNUserSession.h"
#include "records/VLLiveodItem.h"
#include "records/VLLodManager.h"
#include "ui/QNImageData.h"

#include <algorithm>

namespace {

constexpr double kRowHeight = 45.0;

}  // namespace

QNDocumentItemView::QNDocumentItemView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    installAllSubviews();
}

void QNDocumentItemView::installAllSubviews() {
    if (isInit()) return;
    QNView::installAllSubviews();
    m_table = new QNDocumentListTable(this, kRowHeight);
    m_table->clicked = [this](int row) { didSelectRow(row); };
    layoutAllSubviews();
}

void QNDocumentItemView::layoutAllSubviews() {
    if (m_table) m_table->fill();
}

QNTableView* QNDocumentItemView::documentTableView() const { return m_table ? m_table->tableView() : nullptr; }

int QNDocumentItemView::numberOfRowsInTableView(QNTableView*) const {
    return int(m_uploadList.size() + m_itemList.size());
}

void QNDocumentItemView::insertItemListByDocUpload(const QString& fileName) {
    if (fileName.isEmpty()) return;
    for (const QNDocumentItem& upload : m_uploadList)
        if (upload.name == fileName) return;
    m_uploadList.append({QStringLiteral("doc%1").arg(++m_docUploadCount), QNDocumentItem::kDocumentUpload, fileName,
                         QStringLiteral("上传中...")});
}

void QNDocumentItemView::reloadData() {
    m_itemList.clear();
    m_nameMapList.clear();
    QList<std::shared_ptr<VLDocDocument>> documents = VLDocManager::shareDocumentManager()->documents().values();
    std::stable_sort(documents.begin(), documents.end(), [](const auto& a, const auto& b) {
        return a->docReceiveDate() < b->docReceiveDate();
    });
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    for (const auto& document : documents) {
        const auto owner = center->getUserSessionByID(document->ownerID());
        m_itemList.append({QString::number(document->docID()), QNDocumentItem::kDocument, document->docName(),
                           owner ? owner->userName() : QString()});
        m_nameMapList.insert(document->docName(), document->docID());
    }
    for (const auto& item : VLLodManager::sharedInstance()->lodmedias())
        if (item) m_itemList.append({item->strID(), QNDocumentItem::kMedia, item->strName(), QString()});
    m_uploadList.erase(std::remove_if(m_uploadList.begin(), m_uploadList.end(),
                                      [this](const QNDocumentItem& upload) { return m_nameMapList.contains(upload.name); }),
                       m_uploadList.end());
    if (!m_table) return;
    QList<QNDocumentListTable::Row> rows;
    QNMultiTitleViewManage* titles = QNMultiTitleViewManage::sharedInstance();
    for (const QNDocumentItem& upload : m_uploadList) rows.append({upload.name + QStringLiteral("  ") + upload.owner, {}});
    int selected = -1;
    for (const QNDocumentItem& item : m_itemList) {
        QImage icon;
        if (item.itemType == QNDocumentItem::kDocument) {
            const auto document = VLDocManager::shareDocumentManager()->getDocument(item.itemID.toULongLong());
            if (const QNImageDataPtr data = titles->sourceDataWithDocumentType(document ? document->docType() : 0))
                icon = data->imageData;
            if (item.itemID.toULongLong() == VLDocManager::shareDocumentManager()->currentDocID())
                selected = int(rows.size());
        } else if (const QNImageDataPtr data = titles->sourceDataWithLiveodItem(nullptr)) {
            icon = data->imageData;
        }
        rows.append({item.name, icon});
    }
    m_table->setRows(rows);
    m_table->selectRow(selected);
}

const QNDocumentItem* QNDocumentItemView::getDocumentItem(int row) const {
    if (row < 0) return nullptr;
    if (row < m_uploadList.size()) return &m_uploadList.at(row);
    row -= int(m_uploadList.size());
    return row < m_itemList.size() ? &m_itemList.at(row) : nullptr;
}

void QNDocumentItemView::refuse(const QString& text) {
    QNMeetingDelegate::sharedInstance()->showMainWindowAlertWarning(text);
}

void QNDocumentItemView::didSelectRow(int row) {
    const QNDocumentItem* item = getDocumentItem(row);
    if (!item) return;
    QNMultiTitleViewManage* titles = QNMultiTitleViewManage::sharedInstance();
    if (item->itemType == QNDocumentItem::kDocument) {
        if (!titles->isCanSetDocSelectorByDocumentChange())
            return refuse(QStringLiteral("检查到有共享在运行，请检查关闭后重试"));
        VLDocManager* docs = VLDocManager::shareDocumentManager();
        const quint64 docID = item->itemID.toULongLong();
        const auto document = docs->getDocument(docID);
        if (!document) return;
        const qint64 page = std::max<qint64>(0, document->currentPageIndex());
        m_selectItemID = item->itemID;
        docs->DocGotoPage(docID, quint64(page), docs->getIsSync2Other());
        nk::meeting::postLater(MeetingNotificationName::docSelectorCellDidSlideToPage,
                  {{QStringLiteral("docID"), item->itemID},
                   {QStringLiteral("pageID"), QString::number(page)},
                   {QStringLiteral("step"), QStringLiteral("0")}});
        return;
    }
    if (item->itemType == QNDocumentItem::kMedia) {
        QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
        if (!center->isMyUserRoleLecturer() && !center->isMyUserRoleOrganizer()) return;
        if (!titles->isCanSetDocSelectorByLiveodItemChange())
            return refuse(QStringLiteral("检查到有共享在运行，请检查关闭后重试"));
        const auto media = VLLodManager::sharedInstance()->getLiveodItem(item->itemID);
        if (!media) return;
        m_selectItemID = item->itemID;
        nk::meeting::postLater(MeetingNotificationName::lodSelectorCellDidClickLod,
                  {{QStringLiteral("lodID"), item->itemID}, {QStringLiteral("liveodItem"), QVariant::fromValue(media)}});
        return;
    }
    refuse(QStringLiteral("文档正在上传中，请稍后"));
}
