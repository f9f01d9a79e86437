#pragma once
// The participants list of the participants panel: one row model per
// participant in the list's order (QNContactViewItem.h), filtered by the
// panel's search field (name, full pinyin or pinyin initials, any case), in
// a scrolling table where only the rows in view are laid out. Each
// participant's row widget (QNContactViewCell) is made on its first display
// and kept by its session for the meeting, so it is the same object across
// rebuilds, filters and scrolling.
//
// The list follows the meeting by itself: a join goes in at its place by
// binary search; a leave, a rename, a role or pin change rebuilds (keys of
// unchanged participants are reused); a record update only redraws the
// rows; a join success, my leave and the clearing of my state empty it.
// The incremental list always equals a full rebuild. The count label shows
// "(N)" for every listed participant, whatever the filter.
// Main thread.

#include "meeting/chat/QNChatListView.h"
#include "meeting/participants/QNContactViewItem.h"
#include "meeting/shared/QNPaneContext.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNSearchField.h"
#include "ui/QNView.h"

#include <QHash>
#include <QPointer>
#include <memory>
#include <vector>

class QNContactViewCell;

class QNContactView : public QNView, public QNChatListDataSource {
    Q_OBJECT

public:
    using Item = std::shared_ptr<QNContactViewItem>;
    using Items = std::vector<Item>;

    explicit QNContactView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~QNContactView() override;

    void installAllSubviews() override;
    void layoutAllSubviews() override;
    void installNotification() override;
    void uninstallNotification() override;

    // ---- reloading ----
    // The full rebuild (the flag does not change it).
    void reloadContactUserListIfNeeded(bool flag);
    // Filters again by the search text and redisplays; order and count stay.
    void reloadContactUserListBySearchField(bool flag);
    // Filters again and redraws every row; no re-sort.
    void reloadData();
    void updateUserListBySearchField();
    void updateResetAndInsertCurrentUserListInfo();
    void updateCurrentUserListInfo();
    void insertUserListItemByUserID(qint64 userID);
    // Orders `items` into userList (dropping those without a row); an empty
    // input leaves userList as it is.
    Items sortWithMyUserListArrayEx(const Items& items);
    // A participant arrived: new participants go in by binary search; any
    // other change of the listed set rebuilds.
    void insertArrivedUsers();
    // Empties the list; lowers my own raised hand.
    void roomDidSelfLeaveBroadcastFor();
    void resetContactStatusViewTableLayout();

    // ---- rows ----
    qint64 getUserIDForTableView(qint64 row) const;
    QNContactViewCell* getContactViewCell(qint64 row);
    // The participant's row widget when it has been made.
    static QNContactViewCell* cellOfUser(qint64 userID);
    // The window the list stands in, handed on to every row.
    void setPaneContext(const QNPaneContext& context);

    // QNChatListDataSource.
    qint64 numberOfRowsInTableView(QNChatListView* table) override;
    double tableViewHeightOfRow(QNChatListView* table, qint64 row) override;
    QWidget* tableViewViewForRow(QNChatListView* table, qint64 row) override;

    // ---- fields ----
    const Items& userList() const { return m_userList; }
    const QHash<QString, Item>& userMapList() const { return m_userMapList; }
    const Items& showList() const { return m_showList; }
    QNChatListView* contractTableView() const { return m_table; }
    QNSearchField* searchField() const { return m_searchField.data(); }
    void setSearchField(QNSearchField* field) { m_searchField = field; }
    QNBaseLabel* contactCountLabel() const { return m_contactCountLabel.data(); }
    void setContactCountLabel(QNBaseLabel* label) { m_contactCountLabel = label; }
    bool isShowStatusTableView() const { return m_isShowStatusTableView; }
    void setIsShowStatusTableView(bool on) { m_isShowStatusTableView = on; }
    // How many keys were computed since the list was made (tests).
    qint64 keysComputed() const { return m_keysComputed; }

private:
    // A fresh item for `userID`, its key reused from the last one when the
    // name, roles, pin order and my id are unchanged.
    Item makeItem(qint64 userID);
    void writeCount();
    void redisplay();
    // Each row with a hover bar or the pointer decides its bar again.
    void reevaluateHoverBars();
    void postLiveScroll();

    Items m_userList;
    QHash<QString, Item> m_userMapList;
    Items m_showList;
    QHash<qint64, Item> m_keyCache;
    QNChatListView* m_table = nullptr;
    QNContactViewCell* m_placeholder = nullptr;
    QPointer<QNSearchField> m_searchField;
    QPointer<QNBaseLabel> m_contactCountLabel;
    bool m_isShowStatusTableView = false;
    qint64 m_keysComputed = 0;
    QNPaneContext m_paneContext;
    QObject m_observer;
};
