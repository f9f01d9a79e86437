/*
 * Keeps the page list as string keys "0", "1" and so on, with one record per key, and shows it
 * through a QNDocSelectMenuTable that reports presses back to this view. Page changes from outside
 * come in through resetPageCount and resetSelectPage, which only move the selection. A press goes
 * through mouseDown to didSelectMenuCell, which selects the row, asks the document manager to turn
 * the page and posts a notification. m_pageSelect is shared by both paths and counts from 0, while
 * titles count from 1.
 */
#include "meeting/documents/QNDocSelectPageView.h"

#include "document/VLDocDocument.h"
#include "document/VLDocManager.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/documents/QNDocSelectMenuCell.h"
#include "meeting/documents/QNDocSelectMenuTable.h"
#include "meeting/shared/QNPostLater.h"

namespace {
QString titleOf(const QVariantMap& infos, const QString& key) {
    return infos.value(key).toMap().value(QStringLiteral("itemTitle")).toString();
}
}  // namespace

// Called from a constructor, installAllSubviews runs this class's version even when a subclass
// overrides it.
QNDocSelectPageView::QNDocSelectPageView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    installAllSubviews();
}

QNDocSelectPageView::~QNDocSelectPageView() = default;

void QNDocSelectPageView::installAllSubviews() {
    if (isInit()) return;
    QNView::installAllSubviews();
    m_table = new QNDocSelectMenuTable(this, this);
    layoutAllSubviews();
}

void QNDocSelectPageView::layoutAllSubviews() {
    // A layout that arrives before the table has been created does nothing.
    if (m_table) m_table->fill();
}

QNTableView* QNDocSelectPageView::selectTableView() const { return m_table ? m_table->tableView() : nullptr; }

int QNDocSelectPageView::numberOfRowsInTableView(QNTableView* table) const {
    // A null table stands for this list's own, which is what currentTableHeight relies on: 5 pages
    // give 5 * 21 = 105.
    if (table && table != selectTableView()) return 0;
    return int(m_itemList.size());
}

QNDocSelectMenuCell* QNDocSelectPageView::cellAtRow(qint64 row) const { return m_table ? m_table->cellAt(int(row)) : nullptr; }

qint64 QNDocSelectPageView::selectedRow() const { return m_table ? m_table->selectedRow() : -1; }

void QNDocSelectPageView::resetPageCount(qint64 count, qint64 page) {
    if (count <= 0) {
        m_pageCount = 0;
        m_pageSelect = 0;
        m_itemList.clear();
        m_itemInfos.clear();
        reloadData();
        return;
    }
    if (count != m_pageCount) {
        m_pageCount = count;
        resetPageCountAndSelectPageInfos();
    }
    // The rebuild above has already tried to select the old page. Going from 5 pages at page 4 to
    // 3 pages at page 1, reloadData finds 4 out of range and selects nothing, then page 1 is
    // selected here. On a new list m_pageSelect is -1, so page 0 counts as a change too.
    if (page != m_pageSelect) {
        m_pageSelect = page;
        selectPageWithPageIndex(page);
    }
}

void QNDocSelectPageView::resetSelectPage(qint64 page) {
    if (m_pageCount == 0 || page == m_pageSelect) return;
    m_pageSelect = page;
    selectPageWithPageIndex(page);
}

QString QNDocSelectPageView::titleWithPageSelect() const {
    // Page index 2 of 5 reads "3/5".
    return QStringLiteral("%1/%2").arg(m_pageSelect + 1).arg(m_pageCount);
}

void QNDocSelectPageView::resetPageCountAndSelectPageInfos() {
    m_itemList.clear();
    m_itemInfos.clear();
    QStringList keys;
    QVariantMap infos;
    for (qint64 i = 0; i < m_pageCount; ++i) {
        const QString key = QString::number(i);
        keys << key;
        infos.insert(key, QVariantMap{{QStringLiteral("itemValue"), key},
                                      {QStringLiteral("itemTag"), key},
                                      {QStringLiteral("itemTitle"), QStringLiteral("%1/%2").arg(i + 1).arg(m_pageCount)}});
    }
    // The order of the rows comes from this list, not from the map: a QVariantMap sorts its keys
    // as text, which puts "10" before "2".
    m_itemList = keys;
    m_itemInfos = infos;
    reloadData();
}

void QNDocSelectPageView::selectPageWithPageIndex(qint64 index) {
    if (index < 0 || index >= m_pageCount || index >= m_itemList.size()) return;
    const QString title = titleOf(m_itemInfos, m_itemList.at(index));
    m_selectItemID = title;
    if (!title.isEmpty() && m_table) m_table->selectRowAlone(int(index));
}

void QNDocSelectPageView::reloadData() {
    if (!m_table) return;
    QList<QNDocSelectMenuTable::Row> rows;
    for (const QString& key : m_itemList) rows.append({key.toLongLong(), titleOf(m_itemInfos, key)});
    m_table->setRows(rows);
    // setRows has cleared the selection, so the current page has to be selected again after every
    // reload.
    selectPageWithPageIndex(m_pageSelect);
}

bool QNDocSelectPageView::tableViewShouldSelectRow(qint64 row) {
    if (row >= m_itemList.size()) return false;
    m_pageSelect = row;
    m_selectItemID = QString::number(row);
    return true;
}

void QNDocSelectPageView::mouseDown(QNTableCellView* cell, QMouseEvent*) {
    if (auto* menu = qobject_cast<QNDocSelectMenuCell*>(cell)) didSelectMenuCell(menu);
}

void QNDocSelectPageView::didSelectRow(qint64 row) { didSelectMenuCell(cellAtRow(row)); }

void QNDocSelectPageView::didSelectMenuCell(QNDocSelectMenuCell* cell) {
    const int row = m_table ? m_table->rowForCell(cell) : -1;
    // A null cell, or one no longer in the table, gives row -1 and ends here.
    if (row < 0 || row >= m_itemList.size()) return;
    m_table->selectRowAlone(row);
    const QString key = m_itemList.at(row);
    const QVariantMap record = m_itemInfos.value(key).toMap();
    VLDocManager* docs = VLDocManager::shareDocumentManager();
    const std::shared_ptr<VLDocDocument> document = m_docID == 0 ? nullptr : docs->getDocument(quint64(m_docID));
    if (!document) return;
    // Stored before the manager is asked, so a later resetSelectPage with this same page returns
    // at once, while a different page still moves the selection.
    m_pageSelect = row;
    m_selectItemID = QString::number(row);
    // The answer is the engine's business: its page report moves the views.
    docs->DocGotoPage(document->docID(), quint64(row), docs->getIsSync2Other());
    // Ids and row numbers travel as decimal strings; itemValue and itemTitle come from the pressed
    // row's record.
    nk::meeting::postLater(MeetingNotificationName::docPageSelectorCellDidSelectToPage,
                           {{QStringLiteral("docID"), QString::number(m_docID)},
                            {QStringLiteral("pageID"), QString::number(row)},
                            {QStringLiteral("step"), QStringLiteral("0")},
                            {QStringLiteral("itemTag"), key},
                            {QStringLiteral("itemValue"), record.value(QStringLiteral("itemValue")).toString()},
                            {QStringLiteral("itemTitle"), record.value(QStringLiteral("itemTitle")).toString()}});
}
