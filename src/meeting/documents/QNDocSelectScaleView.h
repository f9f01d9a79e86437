#pragma once
// The zoom list of the document title bar's zoom drop-down: its rows are
// its keys in order, each showing its record's "itemTitle". A row chosen
// posts "docPageScaleCell:didScaleToPage:ofDoc:step:" with the row's record
// from a deferred call. Main thread.
//
// This is the list's first form: rows and the choice; its row cells follow.

#include "ui/QNView.h"

#include <QStringList>
#include <QVariantMap>

class QNDocumentListTable;
class QNTableView;

class QNDocSelectScaleView : public QNView {
    Q_OBJECT

public:
    explicit QNDocSelectScaleView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    void installAllSubviews() override;
    void layoutAllSubviews() override;

    const QStringList& itemList() const { return m_itemList; }
    void setItemList(const QStringList& list) { m_itemList = list; }
    const QVariantMap& itemInfos() const { return m_itemInfos; }
    void setItemInfos(const QVariantMap& infos) { m_itemInfos = infos; }
    QNTableView* selectTableView() const;
    int numberOfRowsInTableView(QNTableView* table = nullptr) const;
    // Rows from the keys; the row of the stored zoom mode is selected.
    void reloadData();
    // The choice of row `row`, as a click makes it.
    void didSelectRow(int row);

private:
    QStringList m_itemList;
    QVariantMap m_itemInfos;
    QNDocumentListTable* m_table = nullptr;
};
