/*
 * Keeps the entries of the documents list, turns them into table cells and routes clicks on those
 * cells to the engine or to notifications. Uploads live in a list of their own, shown ahead of the
 * documents and media, and each entry is also held in a map by id or file name that turns
 * duplicates away. Inserting or removing an entry changes only these lists and maps; the table
 * follows when it is reloaded. A reload collects documents and media from their managers again,
 * sorts them, fills one cell per row and restores the remembered selection. Clicks come back
 * through the cells' event delegate and are matched to a row by widget.
 */
#include "meeting/documents/QNDocumentItemView.h"

#include "center/QNMeetingCenter.h"
#include "document/VLDocDocument.h"
#include "document/VLDocManager.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/documents/QNDocSelectMenuTable.h"
#include "meeting/documents/QNDocumentItemCell.h"
#include "meeting/documents/QNDocumentLodCell.h"
#include "meeting/documents/QNDocumentUploadCell.h"
#include "meeting/shared/QNPostLater.h"
#include "records/VLLiveodItem.h"
#include "records/VLLodManager.h"
#include "ui/QNTableView.h"

#include <QStandardItemModel>

#include <algorithm>

namespace {

constexpr double kRowHeight = QNDocumentItemCell::cellHeight();
// These strings become the cells' object names, by which a cell is recognised for reuse.
// makeCellForRow also compares the pointers themselves, which works because identifierOf hands out
// these same constants.
const char* const kMediaCell = "LodMediaItemCell";
const char* const kDocumentCell = "DocumentItemCell";
const char* const kUploadCell = "DocumentUploadCell";

// Both upload kinds share one identifier, so a cell can pass from a media upload to a document
// upload. An unknown type gives null, and its row then gets no cell.
const char* identifierOf(qint64 type) {
    switch (type) {
    case QNDocumentItem::kMedia: return kMediaCell;
    case QNDocumentItem::kDocument: return kDocumentCell;
    case QNDocumentItem::kMediaUpload:
    case QNDocumentItem::kDocumentUpload: return kUploadCell;
    default: return nullptr;
    }
}

// A cell leaving the table: its animation stops and it reports no more.
void retire(QWidget* widget) {
    // The cast also takes a null widget, so callers may pass whatever indexWidget returns for a
    // row without a cell.
    auto* cell = qobject_cast<QNDocumentItemCell*>(widget);
    if (!cell) return;
    cell->setEventDelegate(nullptr);
    if (auto* upload = qobject_cast<QNDocumentUploadCell*>(cell)) upload->stopImageAnimation();
}

}  // namespace

// Document and media rows store no name: it is looked up in the manager at each call, and is a
// null string once the manager no longer holds the item. Upload rows have nothing to look up and
// return the file name they were created with.
QString QNDocumentItem::itemNameString() const {
    switch (itemType) {
    case kDocument: {
        const auto document = VLDocManager::shareDocumentManager()->getDocument(itemID.toULongLong());
        return document ? document->docName() : QString();
    }
    case kMedia: {
        const auto item = VLLodManager::shareLodMediaManager()->getLiveodItem(itemID);
        return item ? item->strName() : QString();
    }
    case kMediaUpload:
    case kDocumentUpload: return itemName;
    default: return QString();
    }
}

QNDocumentItemView::QNDocumentItemView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    installAllSubviews();
    installNotification();
}

QNDocumentItemView::~QNDocumentItemView() {
    uninstallNotification();
    // The cells hold a pointer to this view as their delegate, so they are cut off before the
    // lists they would ask about are emptied.
    if (m_model)
        for (int r = 0; r < m_model->rowCount(); ++r) retire(m_documentTableView->indexWidget(m_model->index(r, 0)));
    m_uploadIndexList.clear();
    m_uploadMapList.clear();
    m_uploadList.clear();
    m_docIndexList.clear();
    m_docMapList.clear();
    m_itemList.clear();
}

void QNDocumentItemView::installAllSubviews() {
    if (isInit()) return;
    QNView::installAllSubviews();
    m_documentTableView = QNDocSelectMenuTable::makeTable(this, kRowHeight);
    // Stays null if the table's model is of another class, which is why the methods below test
    // m_model before they use it.
    m_model = qobject_cast<QStandardItemModel*>(m_documentTableView->model());
    layoutAllSubviews();
}

void QNDocumentItemView::layoutAllSubviews() {
    QNView::layoutAllSubviews();
    // A layout can be asked for before installAllSubviews has made the table; there is nothing to
    // place then.
    if (!m_documentTableView) return;
    m_documentTableView->setGeometry(0, 0, qRound(frame().width()), qRound(frame().height()));
    m_documentTableView->setColumnWidth(0, qRound(frame().width()));
    if (!m_model) return;
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (auto* cell = cellAtRow(r)) cell->setFrame(QRectF(0, 0, frame().width(), kRowHeight));
}

// ---- the model ----

QStringList QNDocumentItemView::getCurrentLodListArray() const {
    return VLLodManager::shareLodMediaManager()->lodmedias().keys();
}

QStringList QNDocumentItemView::getCurrentDocumentListArray() const {
    return VLDocManager::shareDocumentManager()->documents().keys();
}

// Only adds what the maps lack and takes nothing away, so entries the managers have dropped stay
// until the caller clears the lists. Media go in before documents, an order the stable sort keeps
// for rows with equal or missing dates.
void QNDocumentItemView::updateCurrentDocumentListInfo() {
    for (const QString& lodID : getCurrentLodListArray())
        if (!lodID.isEmpty() && !m_lodMapList.contains(lodID)) insertItemListByLodID(lodID);
    for (const QString& key : getCurrentDocumentListArray()) {
        // A key that is not a number converts to 0 and is skipped, just like a real 0.
        const qint64 docID = key.toLongLong();
        if (docID != 0 && !m_docMapList.contains(key)) insertItemListByDocumentID(docID);
    }
}

QNDocumentItemPtr QNDocumentItemView::newRow(const QString& id, qint64 type) const {
    auto row = std::make_shared<QNDocumentItem>();
    row->itemID = id;
    row->itemType = type;
    row->itemState = 0;
    return row;
}

void QNDocumentItemView::insertItemListByLodID(const QString& lodID) {
    if (lodID.isEmpty() || m_lodMapList.contains(lodID)) return;
    insertItemListByLodItem(newRow(lodID, QNDocumentItem::kMedia));
}

// The list gives the order and the map the lookup by id, so both must change together. The
// duplicate test is repeated here because callers can come in without passing through
// insertItemListByLodID.
void QNDocumentItemView::insertItemListByLodItem(const QNDocumentItemPtr& item) {
    if (!item || m_lodMapList.contains(item->itemID)) return;
    m_itemList.append(item);
    m_lodMapList.insert(item->itemID, item);
}

void QNDocumentItemView::removeItemListByLodID(const QString& lodID) {
    if (lodID.isEmpty()) return;
    if (const QNDocumentItemPtr row = m_lodMapList.value(lodID)) removeItemListByLodItem(row);
}

void QNDocumentItemView::removeItemListByLodItem(const QNDocumentItemPtr& item) {
    if (!item || !m_lodMapList.contains(item->itemID)) return;
    // Removes by pointer, not by id, so `item` has to be the object the map holds;
    // removeItemListByLodID fetches exactly that one.
    m_itemList.removeAll(item);
    m_lodMapList.remove(item->itemID);
}

void QNDocumentItemView::insertItemListByDocumentID(qint64 docID) {
    if (docID == 0) return;
    // The map key is the plain decimal form of the id, for example "42"; every lookup by document
    // id has to build it the same way.
    const QString key = QString::number(docID);
    if (m_docMapList.contains(key)) return;
    insertItemListByDocumentItem(newRow(key, QNDocumentItem::kDocument));
}

void QNDocumentItemView::insertItemListByDocumentItem(const QNDocumentItemPtr& item) {
    if (!item || m_docMapList.contains(item->itemID)) return;
    m_itemList.append(item);
    m_docMapList.insert(item->itemID, item);
}

void QNDocumentItemView::removeItemListByDocumentID(qint64 docID) {
    if (docID == 0) return;
    if (const QNDocumentItemPtr row = m_docMapList.value(QString::number(docID))) removeItemListByDocumentItem(row);
}

void QNDocumentItemView::removeItemListByDocumentItem(const QNDocumentItemPtr& item) {
    if (!item || !m_docMapList.contains(item->itemID)) return;
    m_itemList.removeAll(item);
    m_docMapList.remove(item->itemID);
}

// The counter goes up before use, so the first id is "doc1". The "doc" and "lod" prefixes keep the
// two counters apart in m_uploadIndexList, which holds the cells of both kinds.
QString QNDocumentItemView::getOneDocumentUploadID() { return QStringLiteral("doc%1").arg(++m_docUploadID); }

QString QNDocumentItemView::getOneLodUploadID() { return QStringLiteral("lod%1").arg(++m_lodUploadID); }

void QNDocumentItemView::insertUpload(const QString& fileName, qint64 type, const QString& id) {
    // The map is keyed by file name for both kinds together, so a media upload and a document
    // upload of the same name cannot be pending side by side.
    if (m_uploadMapList.contains(fileName)) return;
    QNDocumentItemPtr row = newRow(id, type);
    row->itemName = fileName;
    row->itemOwnerName = QStringLiteral("上传中...");
    m_uploadList.prepend(row);
    m_uploadMapList.insert(fileName, row);
}

void QNDocumentItemView::insertItemListByDocUpload(const QString& fileName) {
    // An empty name must never become pending: every string starts with it, so the prefix search
    // in removeItemListByDocUpload would match it for any name.
    if (fileName.isEmpty()) return;
    insertUpload(fileName, QNDocumentItem::kDocumentUpload, getOneDocumentUploadID());
}

void QNDocumentItemView::insertItemListByLodUpload(const QString& fileName) {
    if (fileName.isEmpty()) return;
    insertUpload(fileName, QNDocumentItem::kMediaUpload, getOneLodUploadID());
}

void QNDocumentItemView::dropUpload(const QString& name) {
    const QNDocumentItemPtr row = m_uploadMapList.take(name);
    if (!row) return;
    m_uploadList.removeAll(row);
    // The cell stays in the table until the next reload, so its animation is stopped here at once.
    // The guarded pointer is null if the cell has already been deleted.
    if (QNDocumentUploadCell* cell = m_uploadIndexList.value(row->itemID).data()) cell->stopImageAnimation();
}

void QNDocumentItemView::removeItemListByDocUpload(const QString& name) {
    if (name.isEmpty()) return;
    dropUpload(name);
    // With "plan" pending, removing "plan.pdf" drops "plan". keys() is a copy, so dropUpload may
    // change the map inside the loop. The keys come in ascending order, which puts a shorter
    // prefix first: of "pl" and "plan", "pl" is the one dropped.
    for (const QString& pending : m_uploadMapList.keys()) {
        if (name.startsWith(pending)) {
            dropUpload(pending);
            break;
        }
    }
}

QNDocumentItemPtr QNDocumentItemView::getViewByDocUpload(const QString& fileName) const {
    if (fileName.isEmpty()) return nullptr;
    return m_uploadMapList.value(fileName);
}

QDateTime QNDocumentItemView::getItemDataByItem(const QNDocumentItem& item) {
    if (item.itemType == QNDocumentItem::kMedia) {
        const auto media = VLLodManager::shareLodMediaManager()->getLiveodItem(item.itemID);
        return media ? media->lodReceiveDate() : QDateTime();
    }
    if (item.itemType == QNDocumentItem::kDocument) {
        const auto document = VLDocManager::shareDocumentManager()->getDocument(item.itemID.toULongLong());
        return document ? document->docReceiveDate() : QDateTime();
    }
    return QDateTime();
}

QList<QNDocumentItemPtr> QNDocumentItemView::sortWithMyItemListArray(const QList<QNDocumentItemPtr>& rows) {
    if (rows.isEmpty()) return {};
    // Each date is read once before sorting, so the comparisons work on fixed values and do not
    // ask the managers again.
    QList<std::pair<QDateTime, QNDocumentItemPtr>> dated;
    for (const QNDocumentItemPtr& row : rows) dated.append({row ? getItemDataByItem(*row) : QDateTime(), row});
    // Dated rows go before undated ones, and two undated rows count as equal and keep their order.
    // Rows dated 10:00, none and 09:00 come out as 09:00, 10:00, none.
    std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) {
        if (a.first.isValid() != b.first.isValid()) return a.first.isValid();
        return a.first.isValid() && a.first < b.first;
    });
    QList<QNDocumentItemPtr> sorted;
    for (const auto& entry : dated) sorted.append(entry.second);
    // Assigned only after `rows` has been read to the end, because the reload passes m_itemList
    // itself as `rows`.
    m_itemList = sorted;
    return sorted;
}

// ---- the view ----

void QNDocumentItemView::reloadDocumentUserListIfNeeded(bool) {
    // The maps must be emptied with the list: updateCurrentDocumentListInfo skips every id still
    // in a map, so a leftover one would be missing from the new list. Uploads are left alone,
    // since no manager could supply them again.
    m_itemList.clear();
    m_docMapList.clear();
    m_lodMapList.clear();
    updateCurrentDocumentListInfo();
    sortWithMyItemListArray(m_itemList);
    // Cleared before reloadTable, which fills both again as it makes the cells.
    m_docIndexList.clear();
    m_lodIndexList.clear();
    reloadTable();
    updateDocumentItemSelectRowToVisible();
    layoutAllSubviews();
    update();
}

int QNDocumentItemView::numberOfRowsInTableView(QNTableView* table) const {
    if (table && table != m_documentTableView) return 0;
    return int(m_uploadList.size() + m_itemList.size());
}

QNDocumentItemPtr QNDocumentItemView::getDocumentItem(qint64 row) const {
    if (row < 0) return nullptr;
    if (row < m_uploadList.size()) return m_uploadList.at(row);
    // Past the uploads the row counts from the start of m_itemList. With 2 uploads and 3 items,
    // row 3 becomes item 1, and row 5 becomes 3, which is out of range and gives null.
    row -= m_uploadList.size();
    return row < m_itemList.size() ? m_itemList.at(row) : nullptr;
}

QNDocumentItemCell* QNDocumentItemView::cellAtRow(qint64 row) const {
    // Checked against the model's rows, not the entries: after an insert or removal the two counts
    // differ until the table is reloaded.
    if (!m_model || row < 0 || row >= m_model->rowCount()) return nullptr;
    return qobject_cast<QNDocumentItemCell*>(m_documentTableView->indexWidget(m_model->index(int(row), 0)));
}

qint64 QNDocumentItemView::rowForView(const QWidget* cell) const {
    if (!m_model || !cell) return -1;
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (m_documentTableView->indexWidget(m_model->index(r, 0)) == cell) return r;
    return -1;
}

qint64 QNDocumentItemView::selectedRow() const {
    if (!m_documentTableView || !m_documentTableView->selectionModel()) return -1;
    const QModelIndexList rows = m_documentTableView->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QNDocumentUploadCell* QNDocumentItemView::uploadCellOf(const QString& uploadID) const {
    return m_uploadIndexList.value(uploadID).data();
}

void QNDocumentItemView::reloadTable() {
    if (!m_model) return;
    const int rows = numberOfRowsInTableView();
    // Surplus cells are retired while their index is still valid, since indexWidget cannot reach
    // them once the rows are gone. Going from 5 rows to 3 retires rows 3 and 4 and then shrinks
    // the model.
    for (int r = rows; r < m_model->rowCount(); ++r) retire(m_documentTableView->indexWidget(m_model->index(r, 0)));
    if (m_model->rowCount() != rows) m_model->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const QModelIndex index = m_model->index(r, 0);
        if (QStandardItem* item = m_model->item(r, 0)) {
            item->setEditable(false);
        } else {
            // Rows added by setRowCount have no item yet, and a standard item is editable by
            // default, so each one gets an item with editing turned off.
            auto* blank = new QStandardItem();
            blank->setEditable(false);
            m_model->setItem(r, 0, blank);
        }
        QWidget* reusable = m_documentTableView->indexWidget(index);
        QWidget* cell = makeCellForRow(r, reusable);
        // The view deletes a widget it replaces, so a cell refilled in place must not be set
        // again. A null cell does go on to setIndexWidget, which clears the old widget from the
        // row.
        if (cell == reusable) continue;
        retire(reusable);
        // The table takes ownership of the cell here; until then a new one has no parent.
        m_documentTableView->setIndexWidget(index, cell);
    }
    for (int r = 0; r < rows; ++r) m_documentTableView->QTableView::setRowHeight(r, int(kRowHeight));
    m_documentTableView->viewport()->update();
}

QWidget* QNDocumentItemView::makeCellForRow(qint64 row, QWidget* reusable) {
    const QNDocumentItemPtr entry = getDocumentItem(row);
    const char* identifier = entry ? identifierOf(entry->itemType) : nullptr;
    if (!identifier) return nullptr;
    const QRectF frame(0, 0, m_documentTableView ? m_documentTableView->width() : 0, kRowHeight);
    QNDocumentItemCell* cell = nullptr;
    // A cell is reused only when it was made for the same identifier; otherwise a new one is built
    // and reloadTable retires the old one.
    if (reusable && reusable->objectName() == QLatin1String(identifier)) cell = qobject_cast<QNDocumentItemCell*>(reusable);
    if (!cell) {
        if (identifier == kMediaCell) cell = new QNDocumentLodCell(frame);
        else if (identifier == kDocumentCell) cell = new QNDocumentItemCell(frame);
        else cell = new QNDocumentUploadCell(frame);
        cell->setObjectName(QLatin1String(identifier));
    }
    cell->setFrame(frame);
    cell->setItemType(entry->itemType);
    cell->setRowIndex(row);
    cell->setEventDelegate(this);
    // The two derived kinds are tried first, because the last branch takes every remaining cell as
    // a plain document row.
    if (auto* media = qobject_cast<QNDocumentLodCell*>(cell)) {
        media->setLodID(entry->itemID);
        media->resetDocumentByLodID(entry->itemID);
    } else if (auto* upload = qobject_cast<QNDocumentUploadCell*>(cell)) {
        upload->resetDeleteButtonState();
        upload->setUploadID(entry->itemID);
        upload->setUploadName(entry->itemName);
        upload->setDocNameString(entry->itemName);
        upload->setOwnerNameString(entry->itemOwnerName);
    } else {
        const qint64 docID = entry->itemID.toLongLong();
        cell->setDocID(docID);
        cell->resetDocumentByDocID(quint64(docID));
    }
    // A reused cell may still show the delete button from the entry it held before.
    cell->hideDeleteButtonView();
    if (entry->itemType == QNDocumentItem::kMedia) {
        // Stores the table row, uploads included, as text: with 2 uploads ahead of it, the first
        // listed item is stored as "2".
        m_lodIndexList.insert(entry->itemID, QString::number(row));
    } else if (entry->itemType == QNDocumentItem::kDocument) {
        m_docIndexList.insert(entry->itemID, QString::number(row));
    } else if (auto* upload = qobject_cast<QNDocumentUploadCell*>(cell)) {
        m_uploadIndexList.insert(entry->itemID, upload);
        upload->startImageAnimation();
    }
    return cell;
}

void QNDocumentItemView::selectRowAlone(qint64 row) {
    if (!m_documentTableView || row < 0 || row >= numberOfRowsInTableView()) return;
    m_documentTableView->selectRow(int(row));
}

void QNDocumentItemView::refuseAt(QNTableCellView* cell, const QString& text) {
    if (cell) cell->showDismissPopoverForciblyMessage(text, 1);
}

void QNDocumentItemView::mouseDown(QNTableCellView* cell, QMouseEvent*) { tableCell(cell); }

void QNDocumentItemView::tableCell(QNTableCellView* view) {
    // Null for a missing cell, so didSelectRow with a row outside the table does nothing.
    auto* cell = qobject_cast<QNDocumentItemCell*>(view);
    if (!cell) return;
    switch (cell->itemType()) {
    case QNDocumentItem::kMedia:
        if (auto* media = qobject_cast<QNDocumentLodCell*>(cell)) didSelectLodItemCell(media);
        break;
    case QNDocumentItem::kDocument: didSelectDocumentItemCell(cell); break;
    case QNDocumentItem::kMediaUpload:
    case QNDocumentItem::kDocumentUpload:
        if (auto* upload = qobject_cast<QNDocumentUploadCell*>(cell)) didSelectUploadItemCell(upload);
        break;
    default: break;
    }
}

void QNDocumentItemView::didSelectRow(qint64 row) { tableCell(cellAtRow(row)); }

void QNDocumentItemView::didSelectDocumentItemCell(QNDocumentItemCell* cell) {
    // A cell no longer in the table gives -1; nothing is then selected, the entry is null and the
    // click ends in the refusal below.
    const qint64 row = rowForView(cell);
    selectRowAlone(row);
    const QNDocumentItemPtr entry = getDocumentItem(row);
    // The entry comes from the current lists while the cell dates from the last reload, so the row
    // may meanwhile belong to another kind.
    if (!entry || entry->itemType != QNDocumentItem::kDocument)
        return refuseAt(cell, QStringLiteral("数据资源选择出错，请检查后重试"));
    if (m_selectorCalls && !m_selectorCalls->isCanSetDocSelectorByDocumentChange())
        return refuseAt(cell, QStringLiteral("检查到有共享在运行，请检查关闭后重试"));
    // Remembered only after the gate has agreed. A refused click leaves its row highlighted, but
    // the next reload goes back to the earlier choice if that is still listed.
    m_selectItemID = entry->itemID;
    const qint64 docID = entry->itemID.toLongLong();
    VLDocManager* docs = VLDocManager::shareDocumentManager();
    const std::shared_ptr<VLDocDocument> document = docID == 0 ? nullptr : docs->getDocument(quint64(docID));
    if (!document) return refuseAt(cell, QStringLiteral("数据资源选择出错，请检查后重试"));
    const bool sync = docs->getIsSync2Other();
    // Read once, so that the engine call and the posted notification name the same page.
    const qint64 page = document->currentPageIndex();
    // The answer is the engine's business: its page report moves the views.
    docs->DocGotoPage(document->docID(), quint64(page), sync);
    nk::meeting::postLater(MeetingNotificationName::docSelectorCellDidSlideToPage,
                           {{QStringLiteral("docID"), QString::number(docID)},
                            {QStringLiteral("pageID"), QString::number(page)},
                            {QStringLiteral("step"), QStringLiteral("0")}});
}

void QNDocumentItemView::didSelectLodItemCell(QNDocumentLodCell* cell) {
    const qint64 row = rowForView(cell);
    selectRowAlone(row);
    const QNDocumentItemPtr entry = getDocumentItem(row);
    if (!entry || entry->itemType != QNDocumentItem::kMedia)
        return refuseAt(cell, QStringLiteral("数据资源选择出错，请检查后重试"));
    // The role is tested before the gate, so someone who is not the presenter gets the message
    // about the role even while a share is running.
    if (!QNMeetingCenter::sharedInstance()->isMyUserRoleLecturer())
        return refuseAt(cell, QStringLiteral("需要主讲人权限，请检查权限后重试"));
    if (m_selectorCalls && !m_selectorCalls->isCanSetDocSelectorByLiveodItemChange())
        return refuseAt(cell, QStringLiteral("检查到有共享在运行，请检查关闭后重试"));
    m_selectItemID = entry->itemID;
    const std::shared_ptr<VLLiveodItem> media = VLLodManager::shareLodMediaManager()->getLiveodItem(entry->itemID);
    if (!media) return refuseAt(cell, QStringLiteral("数据资源选择出错，请检查后重试"));
    // The payload carries a shared pointer, which keeps the media item alive for the receiver even
    // if the manager drops it in the meantime.
    nk::meeting::postLater(MeetingNotificationName::lodSelectorCellDidClickLod,
                           {{QStringLiteral("lodID"), entry->itemID},
                            {QStringLiteral("liveodItem"), QVariant::fromValue(media)}});
}

void QNDocumentItemView::didSelectUploadItemCell(QNDocumentUploadCell* cell) {
    // An upload row can be highlighted but is not remembered in m_selectItemID, so the highlight
    // does not count as a choice at the next reload.
    selectRowAlone(rowForView(cell));
    refuseAt(cell, QStringLiteral("数据资源正在上传中，请完成后重试"));
}

void QNDocumentItemView::updateDocumentItemSelectRowToVisible() {
    if (!m_documentTableView || !m_model) return;
    const qint64 selected = selectedRow();
    if (selected >= 0) {
        // Nothing has been chosen yet, so a highlight left by a refused click or an upload row is
        // removed.
        if (m_selectItemID.isNull()) {
            m_documentTableView->clearSelection();
            return;
        }
        const QNDocumentItemPtr entry = getDocumentItem(selected);
        // After a reload the highlight can sit on a row that now holds another entry. It is kept
        // only if the ids agree; otherwise the search below moves it to the remembered entry, or
        // leaves it where it is when that entry is gone.
        if (entry && entry->itemID == m_selectItemID) {
            m_documentTableView->scrollTo(m_model->index(int(selected), 0));
            return;
        }
    }
    if (m_selectItemID.isEmpty()) return;
    for (qint64 r = 0; r < numberOfRowsInTableView(); ++r) {
        const QNDocumentItemPtr entry = getDocumentItem(r);
        if (entry && entry->itemID == m_selectItemID) {
            selectRowAlone(r);
            m_documentTableView->scrollTo(m_model->index(int(r), 0));
            return;
        }
    }
}
