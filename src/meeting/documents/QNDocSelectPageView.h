#pragma once
// The page list of the document title bar's page drop-down: one row per
// page of the document on show, each reading "page/pages". A row chosen
// turns the document to that page through the document manager (for every
// participant while my page moves are synchronised) and posts
// "docPageSelectorCell:didSelectToPage:ofDoc:step:" from a deferred call.
// Not flipped. Main thread.
//
// This is the list's first form: rows, selection and the choice; its row
// cells follow.

#include "ui/QNView.h"

#include <QStringList>
#include <QVariantMap>

class QNDocumentListTable;
class QNTableView;

class QNDocSelectPageView : public QNView {
    Q_OBJECT

public:
    explicit QNDocSelectPageView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    void installAllSubviews() override;
    void layoutAllSubviews() override;

    qint64 docID() const { return m_docID; }
    void setDocID(qint64 docID) { m_docID = docID; }
    qint64 pageCount() const { return m_pageCount; }
    qint64 pageSelect() const { return m_pageSelect; }
    const QStringList& itemList() const { return m_itemList; }
    const QVariantMap& itemInfos() const { return m_itemInfos; }
    QNTableView* selectTableView() const;
    int numberOfRowsInTableView(QNTableView* table = nullptr) const;

    // A count of 0 empties the list; another count rebuilds the rows when it
    // differs from the current one and selects `page` when it differs.
    void resetPageCount(qint64 count, qint64 page);
    // Selects `page` when the list is not empty and the page differs.
    void resetSelectPage(qint64 page);
    // "%ld/%ld": the selected page + 1 and the page count.
    QString titleWithPageSelect() const;
    // Reloads the rows and selects the current page's row.
    void reloadData();
    // The choice of row `row`, as a click makes it.
    void didSelectRow(int row);

private:
    qint64 m_docID = 0;
    qint64 m_pageCount = 0;
    qint64 m_pageSelect = -1;
    QString m_selectItemID;
    QStringList m_itemList;
    QVariantMap m_itemInfos;
    QNDocumentListTable* m_table = nullptr;
};
