#pragma once
// The scroll table under the documents pane's lists: one column without a
// header or grid, rows of one height holding a cell widget each, selected
// by the owning list alone (a press lands on the cell, which reports it).
// For the page and zoom lists it also keeps their rows of QNDocSelectMenuCell
// (identifier "MainCell"), reused row by row. Main thread.

#include <QList>
#include <QObject>
#include <QString>

class QNDocSelectMenuCell;
class QNTableCellViewEventDelegate;
class QNTableView;
class QStandardItemModel;
class QWidget;

class QNDocSelectMenuTable : public QObject {
    Q_OBJECT

public:
    // A table in `owner` for rows `rowHeight` high.
    static QNTableView* makeTable(QWidget* owner, double rowHeight);

    QNDocSelectMenuTable(QWidget* owner, QNTableCellViewEventDelegate* delegate);
    ~QNDocSelectMenuTable() override;

    struct Row {
        qint64 tag = 0;
        QString title;
    };

    QNTableView* tableView() const { return m_table; }
    int rowCount() const;
    // Rows of centred titles; the cells already there are reused.
    void setRows(const QList<Row>& rows);
    QNDocSelectMenuCell* cellAt(int row) const;
    // The row that shows `cell`, or -1.
    int rowForCell(const QWidget* cell) const;
    // Selects `row` alone and scrolls it into view; nothing outside the rows.
    void selectRowAlone(int row);
    int selectedRow() const;
    // Fills the owner; every cell as wide as the owner.
    void fill();

private:
    QWidget* m_owner;
    QNTableCellViewEventDelegate* m_delegate;
    QNTableView* m_table = nullptr;
    QStandardItemModel* m_model = nullptr;
};
