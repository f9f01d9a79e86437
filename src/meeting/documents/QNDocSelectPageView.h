#pragma once
// The page list of the document title bar's page drop-down: one row per
// page of the document on show, each reading "page/pages", 21 high. A row
// pressed turns the document to that page through the document manager
// (for everyone while my page moves are synchronised; the manager's answer
// is not looked at) and posts "docPageSelectorCell:didSelectToPage:ofDoc:step:"
// from a deferred call; without the document nothing but the row's
// selection happens. An empty list reads "1/0". Not flipped. Main thread.

#include "ui/QNTableCellView.h"
#include "ui/QNView.h"

#include <QStringList>
#include <QVariantMap>

class QNDocSelectMenuCell;
class QNDocSelectMenuTable;
class QNTableView;

class QNDocSelectPageView : public QNView, public QNTableCellViewEventDelegate {
    Q_OBJECT

public:
    explicit QNDocSelectPageView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~QNDocSelectPageView() override;

    void installAllSubviews() override;
    void layoutAllSubviews() override;

    qint64 docID() const { return m_docID; }
    void setDocID(qint64 docID) { m_docID = docID; }
    qint64 pageCount() const { return m_pageCount; }
    qint64 pageSelect() const { return m_pageSelect; }
    QString selectItemID() const { return m_selectItemID; }
    const QStringList& itemList() const { return m_itemList; }
    const QVariantMap& itemInfos() const { return m_itemInfos; }
    QNTableView* selectTableView() const;
    int numberOfRowsInTableView(QNTableView* table = nullptr) const;
    double currentTableHeight() const { return numberOfRowsInTableView() * 21.0; }
    // The cell of `row`, or none; the selected row, or -1.
    QNDocSelectMenuCell* cellAtRow(qint64 row) const;
    qint64 selectedRow() const;

    // A count of 0 empties the list (page 0); another count rebuilds the
    // rows when it differs from the current one; then `page` is selected
    // when it differs.
    void resetPageCount(qint64 count, qint64 page);
    // Selects `page` when the list is not empty and the page differs.
    void resetSelectPage(qint64 page);
    // "%ld/%ld": the selected page + 1 and the page count.
    QString titleWithPageSelect() const;
    void resetPageCountAndSelectPageInfos();
    // Selects row `index` alone when it is a page's.
    void selectPageWithPageIndex(qint64 index);
    // Reloads the rows and selects the current page's row.
    void reloadData();
    // The table asks before it selects row `row` itself.
    bool tableViewShouldSelectRow(qint64 row);

    void mouseDown(QNTableCellView* cell, QMouseEvent* event) override;
    void didSelectMenuCell(QNDocSelectMenuCell* cell);
    // The press on row `row`, as its cell reports it.
    void didSelectRow(qint64 row);

private:
    qint64 m_docID = 0;
    qint64 m_pageCount = 0;
    qint64 m_pageSelect = -1;
    QString m_selectItemID;
    QStringList m_itemList;
    QVariantMap m_itemInfos;
    QNDocSelectMenuTable* m_table = nullptr;
};
