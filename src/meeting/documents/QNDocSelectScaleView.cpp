/*
 * Shows the zoom choices given by setItemList and setItemInfos, whose setters only store; the rows
 * change when reloadData runs, so both must be set before it. The selection after a reload follows
 * the zoom mode kept in the user defaults. A press selects its row and announces the choice, but
 * leaves m_selectItemID and the stored mode as they are.
 */
#include "meeting/documents/QNDocSelectScaleView.h"

#include "center/QNCoreUtility.h"
#include "center/QNMeetingCenter.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/documents/QNDocSelectMenuCell.h"
#include "meeting/documents/QNDocSelectMenuTable.h"
#include "meeting/shared/QNPostLater.h"
#include "document/DocumentDefaultsKeys.h"

QNDocSelectScaleView::QNDocSelectScaleView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    installAllSubviews();
}

QNDocSelectScaleView::~QNDocSelectScaleView() = default;

void QNDocSelectScaleView::installAllSubviews() {
    if (isInit()) return;
    QNView::installAllSubviews();
    m_table = new QNDocSelectMenuTable(this, this);
    layoutAllSubviews();
}

void QNDocSelectScaleView::layoutAllSubviews() {
    if (m_table) m_table->fill();
}

QNTableView* QNDocSelectScaleView::selectTableView() const { return m_table ? m_table->tableView() : nullptr; }

int QNDocSelectScaleView::numberOfRowsInTableView(QNTableView* table) const {
    if (table && table != selectTableView()) return 0;
    return int(m_itemList.size());
}

QNDocSelectMenuCell* QNDocSelectScaleView::cellAtRow(qint64 row) const { return m_table ? m_table->cellAt(int(row)) : nullptr; }

qint64 QNDocSelectScaleView::selectedRow() const { return m_table ? m_table->selectedRow() : -1; }

qint64 QNDocSelectScaleView::savePageScaleSelectModeTag() {
    // The number is turned back into text by reloadData to be matched against the keys, so a key
    // must be plain decimal: "1" matches, "01" would not.
    return QNCoreUtility::longlongForString(QNMeetingCenter::userDefaults(QString::fromLatin1(nk::document::kPageScaleKey)));
}

void QNDocSelectScaleView::reloadData() {
    if (!m_table) return;
    QList<QNDocSelectMenuTable::Row> rows;
    for (const QString& key : m_itemList)
        rows.append({key.toLongLong(), m_itemInfos.value(key).toMap().value(QStringLiteral("itemTitle")).toString()});
    m_table->setRows(rows);
    // Until the stored mode has changed, a reload moves the selection from a pressed row back to
    // the stored one.
    selectScaleWithScaleIndex(QString::number(savePageScaleSelectModeTag()));
}

void QNDocSelectScaleView::selectScaleWithScaleIndex(const QString& key) {
    if (key.isEmpty()) return;
    // Kept even when no row has this key; the table's selection then stays as it was, which right
    // after setRows means none.
    m_selectItemID = key;
    const int row = int(m_itemList.indexOf(key));
    if (row >= 0 && m_table) m_table->selectRowAlone(row);
}

void QNDocSelectScaleView::mouseDown(QNTableCellView* cell, QMouseEvent*) {
    if (auto* menu = qobject_cast<QNDocSelectMenuCell*>(cell)) didSelectMenuCell(menu);
}

void QNDocSelectScaleView::didSelectRow(qint64 row) { didSelectMenuCell(cellAtRow(row)); }

void QNDocSelectScaleView::didSelectMenuCell(QNDocSelectMenuCell* cell) {
    // The row is found by looking for the widget in the table, so a null cell or one from
    // elsewhere ends as -1 and posts nothing.
    const int row = m_table ? m_table->rowForCell(cell) : -1;
    if (row < 0 || row >= m_itemList.size()) return;
    m_table->selectRowAlone(row);
    const QString key = m_itemList.at(row);
    const QVariantMap record = m_itemInfos.value(key).toMap();
    nk::meeting::postLater(MeetingNotificationName::docPageScaleCellDidScaleToPage,
                           {{QStringLiteral("itemTag"), key},
                            {QStringLiteral("itemValue"), record.value(QStringLiteral("itemValue")).toString()},
                            {QStringLiteral("itemTitle"), record.value(QStringLiteral("itemTitle")).toString()}});
}
