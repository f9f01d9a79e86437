#pragma once
// The documents pane's list: the documents open in the meeting, the shared
// media items and my uploads still running (those first), one row each,
// shown in the document drop-down's menu. A document row chosen shows that
// document at its current page (for everyone while my page moves are
// synchronised) and posts "docSelectorCell:didSlideToPage:ofDoc:step:"; a
// media row chosen by a presenter posts
// "lodSelectorCell:didClickLod:lodID:liveodItem:"; both from a deferred
// call, and both only while the title manager's gate lets the choice
// through. Main thread.
//
// This is the list's first form: its entries, the name map and the
// choices; its row cells, deletions and events follow.

#include "ui/QNView.h"

#include <QList>
#include <QMap>
#include <QStringList>

class QNDocumentListTable;
class QNTableView;

// One row of the documents pane.
struct QNDocumentItem {
    enum Type : qint64 { kMedia = 1, kDocument = 2, kMediaUpload = 4, kDocumentUpload = 8 };
    QString itemID;
    qint64 itemType = 0;
    QString name;
    QString owner;
};

class QNDocumentItemView : public QNView {
    Q_OBJECT

public:
    explicit QNDocumentItemView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    void installAllSubviews() override;
    void layoutAllSubviews() override;

    QNTableView* documentTableView() const;
    // Uploads plus listed documents and media items.
    int numberOfRowsInTableView(QNTableView* table = nullptr) const;
    // Document name to document id of the documents open in the meeting.
    const QMap<QString, qint64>& nameMapList() const { return m_nameMapList; }
    const QList<QNDocumentItem>& itemList() const { return m_itemList; }
    const QList<QNDocumentItem>& uploadList() const { return m_uploadList; }
    // A pending-upload row for `fileName` ("上传中..."), unless one exists;
    // it goes when a document of that name is reported open.
    void insertItemListByDocUpload(const QString& fileName);
    // Rebuilds the list from the document and media managers.
    void reloadData();
    // The entry of `row` (uploads first), or none.
    const QNDocumentItem* getDocumentItem(int row) const;
    // The choice of row `row`, as a click makes it.
    void didSelectRow(int row);

private:
    void refuse(const QString& text);

    qint64 m_docUploadCount = 0;
    QString m_selectItemID;
    QList<QNDocumentItem> m_itemList;
    QList<QNDocumentItem> m_uploadList;
    QMap<QString, qint64> m_nameMapList;
    QNDocumentListTable* m_table = nullptr;
};
