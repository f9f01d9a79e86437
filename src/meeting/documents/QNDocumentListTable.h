#pragma once
// The scroll table shared by the documents pane's lists in their first form:
// one text row per entry (with an optional 16-point icon), rows of one
// height, the table filling its view. A row click runs `clicked` with the
// row. Main thread.

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QNTableView;
class QStandardItemModel;
class QWidget;

class QNDocumentListTable : public QObject {
    Q_OBJECT

public:
    struct Row {
        QString title;
        QImage icon;
    };

    QNDocumentListTable(QWidget* owner, double rowHeight);

    QNTableView* tableView() const { return m_table; }
    int rowCount() const;
    void setRows(const QList<Row>& rows);
    QString titleAt(int row) const;
    // Selects `row` (none for -1) and scrolls it into view.
    void selectRow(int row);
    int selectedRow() const;
    // Fills the owner (Qt coordinates, whole view).
    void fill();

    std::function<void(int row)> clicked;

private:
    QWidget* m_owner;
    QNTableView* m_table = nullptr;
    QStandardItemModel* m_model = nullptr;
    double m_rowHeight;
};
