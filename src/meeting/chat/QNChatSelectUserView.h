#pragma once
// The chat target list shown in the target selector's menu: everyone
// ("所有人", id 0) first, then every other participant who may be a
// private-chat target (never me, never a telephone participant), by name:
// case-insensitive, digit runs by value (user1, User2, user10), two names
// equal that way ordered by their characters, then by user id, so the
// order is a strict weak order; a participant without a record any more
// comes last. The list never changes the chat target: a click selects the
// row and posts "chatSelectUserCell:didSelectMenuCellDidPress:" on a later
// turn of the main loop; the chat panel decides. Every rebuild starts
// empty and takes the participants the state center lists now.
// Unflipped. Main thread.

#include "meeting/documents/QNDocSelectMenuCell.h"
#include "ui/QNView.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <memory>

class QNTableView;
class QStandardItemModel;

// One row of the list.
struct QNChatSelectUserInfo {
    // The participant had a record when the row was made (false for everyone).
    bool isValid = false;
    qint64 itemUserID = 0;
    // "所有人" for everyone, else the recorded name or "No Name".
    QString itemUserName;

    void updateAndResetItemUserName();
    QString getItemUserNameByContentFormat() const;
};
Q_DECLARE_METATYPE(std::shared_ptr<QNChatSelectUserInfo>)

class QNChatSelectUserView : public QNView, public QNTableCellViewEventDelegate {
    Q_OBJECT

public:
    using Row = std::shared_ptr<QNChatSelectUserInfo>;

    explicit QNChatSelectUserView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~QNChatSelectUserView() override;

    void installAllSubviews() override;
    void layoutAllSubviews() override;

    qint64 selectItemID() const { return m_selectItemID; }
    void setSelectItemID(qint64 userID) { m_selectItemID = userID; }
    QList<Row>& itemList() { return m_itemList; }
    const QList<Row>& itemList() const { return m_itemList; }
    QHash<QString, Row>& itemMapList() { return m_itemMapList; }
    QHash<QString, QString>& itemIndexList() { return m_itemIndexList; }
    const QHash<QString, QString>& itemIndexList() const { return m_itemIndexList; }
    QNTableView* selectTableView() const { return m_selectTableView; }
    // The rows of the table: the entries.
    qint64 numberOfRowsInTableView() const { return m_itemList.size(); }
    // The selected row, or -1.
    qint64 selectedRow() const;

    // Rebuilds the rows from the current participants.
    void updateResetAndInsertCurrentUserListInfo() { reloadChatSelectUserListIfNeeded(true); }
    // Rebuilds, then selects the row of selectItemID (row 0 when it has none).
    void reloadData();
    // Shows the rows as the lists are now (after the owner emptied them).
    void reloadTable();

    void reloadChatSelectUserListIfNeeded(bool);
    void updateCurrentUserListInfo();
    void testUserItemInfoWithUserID(const QString& userID);
    void insertUserListItemByUserID(qint64 userID);
    // Sorted copy (also the new itemList); empty for an empty array.
    QList<Row> sortWithMyUserListArray(const QList<Row>& rows);
    // Whether row a goes before row b.
    static bool rowComesBefore(const Row& a, const Row& b);
    // -1, 0 or 1: names case-insensitive with digit runs by value, then by their characters.
    static int compareNames(const QString& a, const QString& b);

    // The row's cell (new or reused), sized to the list's width.
    QNDocSelectMenuCell* getDocumentItem(qint64 row);
    // The table asks before selecting row r: r must be an entry; it becomes selectItemID.
    bool tableViewShouldSelectRow(qint64 row);
    // The click report of a row cell.
    void didSelectMenuCell(QNDocSelectMenuCell* cell);
    void mouseDown(QNTableCellView* cell, QMouseEvent*) override;

private:
    qint64 m_selectItemID = 0;
    QList<Row> m_itemList;
    QHash<QString, Row> m_itemMapList;
    QHash<QString, QString> m_itemIndexList;
    QNTableView* m_selectTableView = nullptr;
    QStandardItemModel* m_model = nullptr;
};
