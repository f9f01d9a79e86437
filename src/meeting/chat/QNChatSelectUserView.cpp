/*
 * Builds the list of people a chat message can be addressed to, headed by an "everyone" entry with
 * ID 0, and announces the one clicked. A reload collects the rows in m_itemList, with
 * m_itemMapList keyed by ID to keep out duplicates, then sorts them, notes each ID's position in
 * m_itemIndexList and fills the table's cells. A click returns through mouseDown to
 * didSelectMenuCell, which remembers the ID and posts the choice. The position index must be
 * rebuilt after each sort, because reloadData uses it to find the remembered ID again.
 */
#include "QNChatSelectUserView.h"

#include "center/QNCoreUtility.h"
#include "center/QNMeetingCenter.h"
#include "meeting/MeetingNotificationNames.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "ui/MyCommonView.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNTableView.h"
#include "ui/QNViewGeometry.h"
#include "util/QNDispatchThreadHelp.h"

#include <QHeaderView>
#include <QStandardItemModel>

#include <algorithm>

namespace {

// Decimal text serves both as the map key for an ID and as the stored form of a row position.
QString key(qint64 userID) { return QString::number(userID); }

// Looks the session up at each call, so the result follows the meeting's current state; null when
// the user has no session.
std::shared_ptr<VLUserInfo> recordOf(qint64 userID) {
    const auto session = QNMeetingCenter::sharedInstance()->getUserSessionByID(userID);
    return session ? session->userInfo() : nullptr;
}

// The digit run starting at `i`, without its leading zeros; `i` moves past it.
QStringView digitRun(const QString& s, qsizetype& i) {
    const qsizetype start = i;
    while (i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128) ++i;
    // Stops before the last digit, so "007" becomes "7" while "000" still yields "0" and never an
    // empty run.
    qsizetype first = start;
    while (first < i - 1 && s.at(first) == u'0') ++first;
    return QStringView(s).mid(first, i - first);
}

// Has to accept the same characters as digitRun; otherwise a run could be empty and the loop in
// compareNames would stop advancing.
bool isAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

}  // namespace

// The name is a snapshot: a later change of the user's record shows only after another call.
void QNChatSelectUserInfo::updateAndResetItemUserName() {
    itemUserName = itemUserID == 0 ? QStringLiteral("所有人") : getItemUserNameByContentFormat();
}

QString QNChatSelectUserInfo::getItemUserNameByContentFormat() const {
    const auto record = recordOf(itemUserID);
    if (record && !record->userName().isEmpty()) return record->userName();
    return QStringLiteral("No Name");
}

QNChatSelectUserView::QNChatSelectUserView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    initVariable();
    installAllSubviews();
}

QNChatSelectUserView::~QNChatSelectUserView() {
    // The cells go with the table; none may report to a list that is going.
    if (m_model)
        for (int r = 0; r < m_model->rowCount(); ++r)
            if (auto* cell = qobject_cast<QNDocSelectMenuCell*>(m_selectTableView->indexWidget(m_model->index(r, 0))))
                cell->setEventDelegate(nullptr);
}

void QNChatSelectUserView::installAllSubviews() {
    if (isInit()) return;
    QNView::installAllSubviews();
    m_selectTableView = MyCommonView::scrollTableViewWithRect(QRectF(0, 0, frame().width(), frame().height()), QString());
    m_selectTableView->setParent(this);
    m_selectTableView->setShowGrid(false);
    m_selectTableView->verticalHeader()->hide();
    m_selectTableView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Lowers the header's own minimum, which could otherwise override a small cell height.
    m_selectTableView->verticalHeader()->setMinimumSectionSize(1);
    m_selectTableView->verticalHeader()->setDefaultSectionSize(int(QNDocSelectMenuCell::cellHeight()));
    m_selectTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_selectTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    // Stays null when the table has a different kind of model, hence the m_model checks in the
    // other methods.
    m_model = qobject_cast<QStandardItemModel*>(m_selectTableView->model());
    m_selectTableView->show();
    layoutAllSubviews();
}

void QNChatSelectUserView::layoutAllSubviews() {
    QNView::layoutAllSubviews();
    if (!m_selectTableView) return;
    m_selectTableView->setGeometry(0, 0, qRound(frame().width()), qRound(frame().height()));
    m_selectTableView->setColumnWidth(0, qRound(frame().width()));
    if (!m_model) return;
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (auto* cell = qobject_cast<QNDocSelectMenuCell*>(m_selectTableView->indexWidget(m_model->index(r, 0))))
            cell->setFrame(QRectF(0, 0, frame().width(), QNDocSelectMenuCell::cellHeight()));
}

qint64 QNChatSelectUserView::selectedRow() const {
    const QModelIndexList rows = m_selectTableView->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void QNChatSelectUserView::reloadChatSelectUserListIfNeeded(bool) {
    m_itemList.clear();
    m_itemMapList.clear();
    m_itemIndexList.clear();
    // Goes in before the users, so the list is never empty after a reload, even when nobody else
    // qualifies.
    insertUserListItemByUserID(0);
    updateCurrentUserListInfo();
    sortWithMyUserListArray(m_itemMapList.values());
    // Positions are valid only after sorting, so they are recorded here and not while rows are
    // being inserted.
    for (qsizetype i = 0; i < m_itemList.size(); ++i) m_itemIndexList.insert(key(m_itemList[i]->itemUserID), key(i));
    reloadTable();
}

void QNChatSelectUserView::updateCurrentUserListInfo() {
    for (const QString& userID : QNMeetingCenter::sharedInstance()->getCurrentUserListArray())
        testUserItemInfoWithUserID(userID);
}

// Leaves out the local user, users without a session, telephone participants and those who cannot
// be set as a private chat target. The first test uses the text as given;
// insertUserListItemByUserID tests again by number, which catches the same ID written differently.
void QNChatSelectUserView::testUserItemInfoWithUserID(const QString& userID) {
    if (m_itemMapList.contains(userID)) return;
    auto* center = QNMeetingCenter::sharedInstance();
    const qint64 id = QNCoreUtility::longlongForString(userID);
    if (id == center->myUserID()) return;
    const auto session = center->getUserSessionByID(id);
    if (!session || session->isUserTypeTelephone() || !session->isCanSetPrivateChatUser()) return;
    insertUserListItemByUserID(id);
}

void QNChatSelectUserView::insertUserListItemByUserID(qint64 userID) {
    if (m_itemMapList.contains(key(userID))) return;
    auto row = std::make_shared<QNChatSelectUserInfo>();
    // False for the "everyone" entry as well as for a user without a record.
    row->isValid = userID != 0 && recordOf(userID) != nullptr;
    row->itemUserID = userID;
    row->updateAndResetItemUserName();
    m_itemList.append(row);
    m_itemMapList.insert(key(userID), row);
}

// Compares names without regard to case and takes digit runs as numbers, so "User2" comes before
// "user10". Returns 0 only for identical strings.
int QNChatSelectUserView::compareNames(const QString& a, const QString& b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isAsciiDigit(a.at(i)) && isAsciiDigit(b.at(j))) {
            const QStringView x = digitRun(a, i), y = digitRun(b, j);
            // Without leading zeros the longer run is the larger number. Comparing text instead of
            // converting it means that no run is too long to handle.
            if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
            if (const int c = x.compare(y); c != 0) return c < 0 ? -1 : 1;
            continue;
        }
        const char32_t x = QChar::toCaseFolded(a.at(i).unicode()), y = QChar::toCaseFolded(b.at(j).unicode());
        if (x != y) return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    // When one name is the beginning of the other, the shorter comes first: "Ann" before "Anna".
    if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
    // Equal but for case or leading zeros: their characters decide.
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Puts ID 0 first, then users with a record by name, then users without one by ID; equal names
// also fall back to the ID. std::sort needs a strict order, so a row never comes before itself.
bool QNChatSelectUserView::rowComesBefore(const Row& a, const Row& b) {
    if (a->itemUserID == b->itemUserID) return false;
    if (a->itemUserID == 0) return true;
    if (b->itemUserID == 0) return false;
    const auto ra = recordOf(a->itemUserID), rb = recordOf(b->itemUserID);
    if (!ra || !rb) {
        if (ra || rb) return ra != nullptr;
        return a->itemUserID < b->itemUserID;
    }
    // Uses the record's name and not the displayed one, so a user with an empty name sorts ahead
    // of the named users instead of under "No Name".
    if (const int c = compareNames(ra->userName(), rb->userName()); c != 0) return c < 0;
    return a->itemUserID < b->itemUserID;
}

QList<QNChatSelectUserView::Row> QNChatSelectUserView::sortWithMyUserListArray(const QList<Row>& rows) {
    // An empty input returns early and leaves m_itemList as it was.
    if (rows.isEmpty()) return {};
    QList<Row> sorted = rows;
    std::sort(sorted.begin(), sorted.end(), rowComesBefore);
    m_itemList = sorted;
    return sorted;
}

void QNChatSelectUserView::reloadTable() {
    if (!m_model) return;
    // Clears only the highlight; m_selectItemID survives, so reloadData can select the same person
    // again.
    m_selectTableView->clearSelection();
    if (m_model->rowCount() != m_itemList.size()) m_model->setRowCount(int(m_itemList.size()));
    for (qsizetype r = 0; r < m_itemList.size(); ++r) {
        const QModelIndex index = m_model->index(int(r), 0);
        QNDocSelectMenuCell* cell = getDocumentItem(r);
        // Cells are reused by row. Setting an index widget gives it to the table and deletes the
        // one it replaces, so this is done only for a new cell.
        if (m_selectTableView->indexWidget(index) != cell) m_selectTableView->setIndexWidget(index, cell);
    }
    update();
}

// Returns the row's existing cell, refilled, or a new one without a parent that the caller must
// hand to the table. A row outside the list gets a cell without content.
QNDocSelectMenuCell* QNChatSelectUserView::getDocumentItem(qint64 row) {
    const QRectF frame(0, 0, this->frame().width(), QNDocSelectMenuCell::cellHeight());
    QNDocSelectMenuCell* cell = nullptr;
    if (m_model && row >= 0 && row < m_model->rowCount())
        cell = qobject_cast<QNDocSelectMenuCell*>(m_selectTableView->indexWidget(m_model->index(int(row), 0)));
    if (!cell) cell = new QNDocSelectMenuCell(frame);
    cell->setFrame(frame);
    if (row >= 0 && row < m_itemList.size()) {
        const Row& entry = m_itemList.at(row);
        cell->setMenuTag(entry->itemUserID);
        cell->setRowIndex(row);
        cell->selectLabel()->setTextAlignment(0);
        cell->setSelectLabelString(entry->itemUserName);
        cell->setEventDelegate(this);
        m_itemIndexList.insert(key(entry->itemUserID), key(row));
    }
    return cell;
}

bool QNChatSelectUserView::tableViewShouldSelectRow(qint64 row) {
    if (row < 0 || row >= m_itemList.size()) return false;
    // Stored before the highlight moves; a rejected row leaves the earlier choice in place.
    m_selectItemID = m_itemList.at(row)->itemUserID;
    return true;
}

void QNChatSelectUserView::reloadData() {
    updateResetAndInsertCurrentUserListInfo();
    if (m_itemList.isEmpty()) return;
    // An ID no longer indexed yields an empty value, which converts to 0, so the selection falls
    // back to the "everyone" row.
    const qint64 row = m_itemIndexList.value(key(m_selectItemID)).toLongLong();
    if (row >= 0 && row < m_itemList.size()) m_selectTableView->selectRow(int(row));
}

void QNChatSelectUserView::mouseDown(QNTableCellView* cell, QMouseEvent*) {
    if (auto* row = qobject_cast<QNDocSelectMenuCell*>(cell)) didSelectMenuCell(row);
}

void QNChatSelectUserView::didSelectMenuCell(QNDocSelectMenuCell* cell) {
    if (!cell || !m_model) return;
    qint64 row = -1;
    // Finds the row by the widget itself, so the result does not depend on the index stored in the
    // cell.
    for (int r = 0; r < m_model->rowCount() && row < 0; ++r)
        if (m_selectTableView->indexWidget(m_model->index(r, 0)) == cell) row = r;
    if (row < 0 || row >= m_itemList.size() || !tableViewShouldSelectRow(row)) return;
    m_selectTableView->selectRow(int(row));
    const Row entry = m_itemList.at(row);
    // Capturing the shared pointer by value keeps the entry alive even if the list is rebuilt
    // before the call runs.
    QNDispatchThreadHelp::callInMainThread([entry] {
        const QVariantMap payload{{QStringLiteral("itemInfo"), QVariant::fromValue(entry)},
                                  {QStringLiteral("itemUserID"), key(entry->itemUserID)},
                                  {QStringLiteral("itemUserName"), entry->itemUserName}};
        QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(
            QString::fromLatin1(MeetingNotificationName::chatSelectUserCellDidSelectMenuCellDidPress), payload);
    });
}
