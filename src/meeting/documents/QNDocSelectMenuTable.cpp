/*
 * Builds a one-column table whose visible rows are QNDocSelectMenuCell widgets laid over the
 * indexes of a QStandardItemModel, which here supplies the row count and nothing to read. setRows
 * sizes the model, reuses or creates the cells and gives each the delegate that receives its
 * presses. It leaves no row selected, so a list calls selectRowAlone after it. rowForCell turns a
 * pressed cell back into a row number.
 */
#include "meeting/documents/QNDocSelectMenuTable.h"

#include "meeting/documents/QNDocSelectMenuCell.h"
#include "ui/MyCommonView.h"
#include "ui/QNTableView.h"

#include <QHeaderView>
#include <QStandardItemModel>

QNTableView* QNDocSelectMenuTable::makeTable(QWidget* owner, double rowHeight) {
    QNTableView* table = MyCommonView::scrollTableViewWithRect(QRectF(0, 0, owner->width(), owner->height()), QString());
    table->setParent(owner);
    table->setShowGrid(false);
    table->setRowHeight(rowHeight);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The default minimum comes from the style and can be taller than a row; lowering it first
    // lets a section size of 21 take effect.
    table->verticalHeader()->setMinimumSectionSize(1);
    table->verticalHeader()->setDefaultSectionSize(int(rowHeight));
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The chosen row in a pale tone, apart from the lit row under the pointer.
    table->setStyleSheet(table->styleSheet() +
                         QStringLiteral(" QTableView { selection-background-color: rgb(214, 226, 242); }"));
    table->show();
    return table;
}

// The QObject base joins the owner's children before the table does. Qt deletes children from the
// front of that list, so the destructor can still reach the cells through m_table.
QNDocSelectMenuTable::QNDocSelectMenuTable(QWidget* owner, QNTableCellViewEventDelegate* delegate)
    : QObject(owner), m_owner(owner), m_delegate(delegate) {
    m_table = makeTable(owner, QNDocSelectMenuCell::cellHeight());
    m_model = qobject_cast<QStandardItemModel*>(m_table->model());
    fill();
}

QNDocSelectMenuTable::~QNDocSelectMenuTable() {
    // The cells go with the table; none may report to a list that is going.
    for (int r = 0; r < rowCount(); ++r)
        if (QNDocSelectMenuCell* cell = cellAt(r)) cell->setEventDelegate(nullptr);
}

int QNDocSelectMenuTable::rowCount() const { return m_model ? m_model->rowCount() : 0; }

void QNDocSelectMenuTable::setRows(const QList<Row>& rows) {
    if (!m_model) return;
    m_table->clearSelection();
    if (m_model->rowCount() != rows.size()) m_model->setRowCount(int(rows.size()));
    const QRectF frame(0, 0, m_owner->width(), QNDocSelectMenuCell::cellHeight());
    for (int r = 0; r < rows.size(); ++r) {
        const QModelIndex index = m_model->index(r, 0);
        QNDocSelectMenuCell* cell = cellAt(r);
        // Growing from 3 rows to 5 keeps the widgets of rows 0 to 2, with new tag, title and
        // width, and creates two more.
        const bool reused = cell && cell->objectName() == QLatin1String("MainCell");
        if (!reused) {
            cell = new QNDocSelectMenuCell(frame);
            cell->setObjectName(QStringLiteral("MainCell"));
        }
        cell->setFrame(frame);
        cell->setMenuTag(rows.at(r).tag);
        cell->setRowIndex(r);
        cell->setSelectLabelString(rows.at(r).title);
        cell->setEventDelegate(m_delegate);
        // The table takes ownership of the cell here, so a new cell needs no parent and a reused
        // one is already in place.
        if (!reused) m_table->setIndexWidget(index, cell);
        // Qualified because QNTableView has its own one-argument setRowHeight, used in makeTable;
        // this is the per-row call of QTableView.
        m_table->QTableView::setRowHeight(r, int(QNDocSelectMenuCell::cellHeight()));
    }
    m_table->viewport()->update();
}

QNDocSelectMenuCell* QNDocSelectMenuTable::cellAt(int row) const {
    if (!m_model || row < 0 || row >= m_model->rowCount()) return nullptr;
    return qobject_cast<QNDocSelectMenuCell*>(m_table->indexWidget(m_model->index(row, 0)));
}

int QNDocSelectMenuTable::rowForCell(const QWidget* cell) const {
    if (!cell) return -1;
    // Without a model rowCount() is 0, so the loop never touches m_model.
    for (int r = 0; r < rowCount(); ++r)
        if (m_table->indexWidget(m_model->index(r, 0)) == cell) return r;
    return -1;
}

void QNDocSelectMenuTable::selectRowAlone(int row) {
    if (row < 0 || row >= rowCount()) return;
    m_table->selectRow(row);
    m_table->scrollTo(m_model->index(row, 0));
}

int QNDocSelectMenuTable::selectedRow() const {
    const QModelIndexList rows = m_table->selectionModel() ? m_table->selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void QNDocSelectMenuTable::fill() {
    m_table->setGeometry(0, 0, m_owner->width(), m_owner->height());
    m_table->setColumnWidth(0, m_owner->width());
    for (int r = 0; r < rowCount(); ++r)
        if (QNDocSelectMenuCell* cell = cellAt(r)) cell->setFrame(QRectF(0, 0, m_owner->width(), QNDocSelectMenuCell::cellHeight()));
}
