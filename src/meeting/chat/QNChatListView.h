#pragma once
// The chat panel's message table, virtual: row heights are asked once per
// row and width and summed into row offsets, and only the rows in view get
// a view, asked of the data source on every layout pass and placed over the
// visible strip; views of rows that left the view are hidden, and their
// owner (the data source) may drop them. Rows are only ever appended, so a
// reload after appends measures the new rows alone; a width change measures
// all again. The vertical scroller lies over the rows' right edge, as the
// platform's overlay scrollers do, so rows keep the table's whole width.
// Main thread.

#include <QPointer>
#include <QWidget>
#include <vector>

class QNChatListView;
class QScrollBar;

class QNChatListDataSource {
public:
    virtual ~QNChatListDataSource() = default;
    virtual qint64 numberOfRowsInTableView(QNChatListView* table) = 0;
    virtual double tableViewHeightOfRow(QNChatListView* table, qint64 row) = 0;
    // The view of a row in view, or null; owned by the data source.
    virtual QWidget* tableViewViewForRow(QNChatListView* table, qint64 row) = 0;
};

class QNChatListView : public QWidget {
    Q_OBJECT

public:
    explicit QNChatListView(QWidget* parent = nullptr);

    // Not owned; cleared by its owner before it goes.
    void setDataSource(QNChatListDataSource* source) { m_dataSource = source; }
    QNChatListDataSource* dataSource() const { return m_dataSource; }

    // Takes in the rows appended since the last reload (all rows after a
    // width change) and lays the rows in view out again.
    void reloadData();
    // Scrolls as little as needed to show the whole row (its top when it is
    // taller than the table).
    void scrollRowToVisible(qint64 row);
    qint64 numberOfRows() const { return qint64(m_offsets.size()) - 1; }
    // The top of a row and the height of all rows, in the table's terms (y down).
    double rowOffset(qint64 row) const;
    double contentHeight() const { return m_offsets.empty() ? 0 : m_offsets.back(); }
    double scrollOffset() const;
    void setScrollOffset(double y);
    // The rows that currently have a view, top to bottom.
    QList<qint64> rowsInView() const;
    QWidget* viewOfRowInView(qint64 row) const;
    QScrollBar* verticalScroller() const { return m_scroller; }
    // The content widget the row views are children of.
    QWidget* documentView() const { return m_content; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void measureRows(qint64 from, qint64 count);
    void updateScroller();
    void layoutRowsInView();
    qint64 rowAt(double y) const;

    QNChatListDataSource* m_dataSource = nullptr;
    QWidget* m_content = nullptr;
    QScrollBar* m_scroller = nullptr;
    std::vector<double> m_offsets{0.0};
    int m_measuredWidth = -1;
    QList<QPair<qint64, QPointer<QWidget>>> m_inView;
    bool m_laying = false;
};
