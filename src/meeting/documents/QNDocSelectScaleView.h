#pragma once
// The zoom list of the document title bar's zoom drop-down: its rows are
// its keys in order, each showing its record's "itemTitle", 21 high. A
// reload selects the row of the zoom mode stored under
// "save.doc.pageScale.value" (nothing new for a mode no row has). A row
// pressed posts "docPageScaleCell:didScaleToPage:ofDoc:step:" with the
// row's key, factor and title from a deferred call; the list stores
// nothing itself. Not flipped. Main thread.

#include "ui/QNTableCellView.h"
#include "ui/QNView.h"

#include <QStringList>
#include <QVariantMap>

class QNDocSelectMenuCell;
class QNDocSelectMenuTable;
class QNTableView;

class QNDocSelectScaleView : public QNView, public QNTableCellViewEventDelegate {
    Q_OBJECT

public:
    explicit QNDocSelectScaleView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~QNDocSelectScaleView() override;

    void installAllSubviews() override;
    void layoutAllSubviews() override;

    QString selectItemID() const { return m_selectItemID; }
    const QStringList& itemList() const { return m_itemList; }
    void setItemList(const QStringList& list) { m_itemList = list; }
    const QVariantMap& itemInfos() const { return m_itemInfos; }
    void setItemInfos(const QVariantMap& infos) { m_itemInfos = infos; }
    QNTableView* selectTableView() const;
    int numberOfRowsInTableView(QNTableView* table = nullptr) const;
    double currentTableHeight() const { return numberOfRowsInTableView() * 21.0; }
    QNDocSelectMenuCell* cellAtRow(qint64 row) const;
    qint64 selectedRow() const;

    // The stored zoom mode; 0 when missing or not a number.
    static qint64 savePageScaleSelectModeTag();
    // Rows from the keys; the row of the stored zoom mode is selected.
    void reloadData();
    // Selects the row of key `key` alone; nothing for an empty key or none.
    void selectScaleWithScaleIndex(const QString& key);

    void mouseDown(QNTableCellView* cell, QMouseEvent* event) override;
    void didSelectMenuCell(QNDocSelectMenuCell* cell);
    // The press on row `row`, as its cell reports it.
    void didSelectRow(qint64 row);

private:
    QString m_selectItemID;
    QStringList m_itemList;
    QVariantMap m_itemInfos;
    QNDocSelectMenuTable* m_table = nullptr;
};
