#pragma once
// The documents pane's list, shown in the document drop-down's menu: my
// uploads still running first (newest first), then the shared media items
// and the documents open in the meeting, oldest received first (rows
// without a date last). One table row per entry, 45 high, with the row
// cell of its kind, reused by its identifier.
//
// Choices: a document row shows that document at its current page (for
// everyone while my page moves are synchronised) and posts
// "docSelectorCell:didSlideToPage:ofDoc:step:"; a presenter's media row
// posts "lodSelectorCell:didClickLod:lodID:liveodItem:"; both from a
// deferred call and only while the title manager's gate lets the choice
// through. Refusals are popover messages at the clicked row.
//
// Events: a document opened drops the pending uploads of its name (with a
// banner) and is remembered by name until it closes; openings, closes and
// media arriving or going rebuild the list. The rows' delete buttons close
// a document (deleted on the server) or remove a media item through the
// engine bridge, whose report then takes the row away; a pending upload's
// row goes at once and its name is marked so that the document is deleted
// as soon as it arrives. Nothing asks for confirmation. Main thread.

#include "meeting/documents/QNDocumentItem.h"
#include "meeting/shared/QNDocumentSelectorCalls.h"
#include "ui/QNTableCellView.h"
#include "ui/QNView.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>

class QNDocumentItemCell;
class QNDocumentLodCell;
class QNDocumentUploadCell;
class QNTableView;
class QStandardItemModel;
namespace nk {
struct Notification;
}

class QNDocumentItemView : public QNView, public QNTableCellViewEventDelegate {
    Q_OBJECT

public:
    explicit QNDocumentItemView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~QNDocumentItemView() override;

    void installAllSubviews() override;
    void layoutAllSubviews() override;
    void installNotification() override;
    void uninstallNotification() override;
    // The title bar's keeper that holds the list (none: every choice may
    // change what is shown).
    void setSelectorCalls(QNDocumentSelectorCalls* calls) { m_selectorCalls = calls; }

    // ---- fields ----
    qint64 docUploadID() const { return m_docUploadID; }
    qint64 lodUploadID() const { return m_lodUploadID; }
    QString selectItemID() const { return m_selectItemID; }
    const QList<QNDocumentItemPtr>& itemList() const { return m_itemList; }
    const QMap<QString, QNDocumentItemPtr>& docMapList() const { return m_docMapList; }
    const QMap<QString, QString>& docIndexList() const { return m_docIndexList; }
    const QMap<QString, QNDocumentItemPtr>& lodMapList() const { return m_lodMapList; }
    const QMap<QString, QString>& lodIndexList() const { return m_lodIndexList; }
    const QList<QNDocumentItemPtr>& uploadList() const { return m_uploadList; }
    // Document name to document id (decimal) of every document reported
    // open and not yet reported closed.
    const QMap<QString, QString>& nameMapList() const { return m_nameMapList; }
    const QMap<QString, QNDocumentItemPtr>& uploadMapList() const { return m_uploadMapList; }
    QNDocumentUploadCell* uploadCellOf(const QString& uploadID) const;
    QNTableView* documentTableView() const { return m_documentTableView; }

    // ---- the model ----
    QStringList getCurrentLodListArray() const;
    QStringList getCurrentDocumentListArray() const;
    void updateCurrentDocumentListInfo();
    void insertItemListByLodID(const QString& lodID);
    void insertItemListByLodItem(const QNDocumentItemPtr& item);
    void removeItemListByLodID(const QString& lodID);
    void removeItemListByLodItem(const QNDocumentItemPtr& item);
    void insertItemListByDocumentID(qint64 docID);
    void insertItemListByDocumentItem(const QNDocumentItemPtr& item);
    void removeItemListByDocumentID(qint64 docID);
    void removeItemListByDocumentItem(const QNDocumentItemPtr& item);
    QString getOneDocumentUploadID();
    QString getOneLodUploadID();
    // A pending row for `fileName` at the top; a name already pending adds
    // none but still uses up an id.
    void insertItemListByDocUpload(const QString& fileName);
    void insertItemListByLodUpload(const QString& fileName);
    // Drops the row named exactly `name`, then one row whose name `name`
    // begins with.
    void removeItemListByDocUpload(const QString& name);
    void removeItemListByLodUpload(const QString& name) { removeItemListByDocUpload(name); }
    QNDocumentItemPtr getViewByDocUpload(const QString& fileName) const;
    QNDocumentItemPtr getViewByLodUpload(const QString& fileName) const { return getViewByDocUpload(fileName); }
    // Oldest received first, undated rows last (stable); also the new
    // itemList. None, and itemList unchanged, for an empty array.
    QList<QNDocumentItemPtr> sortWithMyItemListArray(const QList<QNDocumentItemPtr>& rows);
    // The receive date of a row's document or media item, or none.
    static QDateTime getItemDataByItem(const QNDocumentItem& item);

    // ---- the view ----
    // Rebuilds the document and media rows from the managers and the table.
    void reloadData() { reloadDocumentUserListIfNeeded(true); }
    void reloadDocumentUserListIfNeeded(bool);
    bool isVisibleForReloadDocumentData() const { return true; }
    // Uploads plus listed documents and media items.
    int numberOfRowsInTableView(QNTableView* table = nullptr) const;
    // The entry of `row` (uploads first), or none.
    QNDocumentItemPtr getDocumentItem(qint64 row) const;
    // The cell the table shows in `row`, or none.
    QNDocumentItemCell* cellAtRow(qint64 row) const;
    // The table row that shows `cell`, or -1.
    qint64 rowForView(const QWidget* cell) const;
    qint64 selectedRow() const;
    double currentTableHeight() const { return numberOfRowsInTableView() * 45.0; }

    // The click report of a row cell, and the choices by kind.
    void mouseDown(QNTableCellView* cell, QMouseEvent* event) override;
    void tableCell(QNTableCellView* cell);
    void didSelectDocumentItemCell(QNDocumentItemCell* cell);
    void didSelectLodItemCell(QNDocumentLodCell* cell);
    void didSelectUploadItemCell(QNDocumentUploadCell* cell);
    // The click on row `row`, as the row's cell reports it.
    void didSelectRow(qint64 row);
    void updateDocumentItemSelectRowToVisible();

    // ---- events ----
    void handleDidOpenDocument(const nk::Notification& notification);
    void handleDidCloseDocument(const nk::Notification& notification);
    void handleDidLodResourceAdd(const nk::Notification& notification);
    void handleDidLodResourceRemove(const nk::Notification& notification);
    void handleDeleteLodCellPressed(const nk::Notification& notification);
    void handleDeleteDocCellPressed(const nk::Notification& notification);
    void handleDeleteUploadCellPressed(const nk::Notification& notification);

private:
    QNDocumentItemPtr newRow(const QString& id, qint64 type) const;
    void insertUpload(const QString& fileName, qint64 type, const QString& id);
    void dropUpload(const QString& name);
    void reloadTable();
    QWidget* makeCellForRow(qint64 row, QWidget* reusable);
    void selectRowAlone(qint64 row);
    void refuseAt(QNTableCellView* cell, const QString& text);
    QNDocumentItemPtr itemOfCell(const QVariant& cell) const;

    qint64 m_docUploadID = 0;
    qint64 m_lodUploadID = 0;
    QString m_selectItemID;
    QList<QNDocumentItemPtr> m_itemList;
    QMap<QString, QNDocumentItemPtr> m_docMapList;
    QMap<QString, QString> m_docIndexList;
    QMap<QString, QNDocumentItemPtr> m_lodMapList;
    QMap<QString, QString> m_lodIndexList;
    QList<QNDocumentItemPtr> m_uploadList;
    QMap<QString, QString> m_nameMapList;
    QMap<QString, QNDocumentItemPtr> m_uploadMapList;
    QMap<QString, QPointer<QNDocumentUploadCell>> m_uploadIndexList;
    QNTableView* m_documentTableView = nullptr;
    QStandardItemModel* m_model = nullptr;
    QNDocumentSelectorCalls* m_selectorCalls = nullptr;
};
