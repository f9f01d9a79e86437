/*
 * Wraps a table view and its item model as a simple one-column list of titles with optional icons.
 * The constructor builds the table inside the owner, and setRows then replaces the whole content
 * at once. Clicks and selection are passed on as plain row numbers, with -1 for no selection. The
 * owner's size is read only in fill, which therefore has to run again after a resize.
 */
#include "meeting/documents/QNDocumentListTable.h"

#include "ui/MyCommonView.h"
#include "ui/QNTableView.h"

#include <QHeaderView>
#include <QStandardItemModel>

QNDocumentListTable::QNDocumentListTable(QWidget* owner, double rowHeight)
    : QObject(owner), m_owner(owner), m_rowHeight(rowHeight) {
    m_table = MyCommonView::scrollTableViewWithRect(QRectF(QPointF(0, 0), owner->size()), QString());
    m_table->setParent(owner);
    m_table->setRowHeight(rowHeight);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(int(rowHeight));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // The cast gives null for any other kind of model; the row methods then treat the list as
    // empty.
    m_model = qobject_cast<QStandardItemModel*>(m_table->model());
    QObject::connect(m_table, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (clicked && index.isValid()) clicked(index.row());
    });
    fill();
}

int QNDocumentListTable::rowCount() const { return m_model ? m_model->rowCount() : 0; }

void QNDocumentListTable::setRows(const QList<Row>& rows) {
    if (!m_model) return;
    // Dropping the old rows also drops their selection, so a caller that wants to keep it must
    // select again afterwards.
    m_model->setRowCount(0);
    for (const Row& row : rows) {
        auto* item = new QStandardItem(row.title);
        if (!row.icon.isNull()) item->setData(row.icon, Qt::DecorationRole);
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_model->appendRow(item);
    }
    // The base class is named because QNTableView has a one-argument setRowHeight of its own,
    // which would hide this per-row form.
    for (int r = 0; r < m_model->rowCount(); ++r) m_table->QTableView::setRowHeight(r, int(m_rowHeight));
}

QString QNDocumentListTable::titleAt(int row) const {
    if (!m_model || row < 0 || row >= m_model->rowCount()) return QString();
    return m_model->item(row)->text();
}

void QNDocumentListTable::selectRow(int row) {
    // Covers -1, a row past the end and a missing model, whose count is 0, so the model is not
    // touched below.
    if (row < 0 || row >= rowCount()) {
        m_table->clearSelection();
        return;
    }
    m_table->selectRow(row);
    m_table->scrollTo(m_model->index(row, 0));
}

int QNDocumentListTable::selectedRow() const {
    const QModelIndexList rows = m_table->selectionModel() ? m_table->selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void QNDocumentListTable::fill() {
    m_table->setGeometry(0, 0, m_owner->width(), m_owner->height());
    m_table->setColumnWidth(0, m_owner->width());
}
