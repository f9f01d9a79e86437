/*
 * Turns the meeting's current user ids into table rows through three containers: m_userList holds
 * the ordered items, m_userMapList finds them by id text, and m_showList holds those that pass the
 * search text, which is what the table's row numbers index. Notifications rebuild, extend, redraw
 * or empty the list, and each of the first three filters again before the table reloads. The table
 * then asks back through the data source methods, where a row's cell is taken from the
 * participant's session or made and left with it.
 */
#include "meeting/participants/QNContactView.h"

#include "bridge/QNMeetingManager.h"
#include "center/CenterNotificationNames.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNNotificationNames.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/participants/QNContactRowAdapter.h"
#include "meeting/participants/QNContactViewCell.h"
#include "platform/NotificationCenter.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNCoreAnimation.h"
#include "ui/QNSearchField.h"
#include "util/QNDispatchThreadHelp.h"
#include "util/ValueConversions.h"

#include <QScrollBar>
#include <QSet>
#include <algorithm>

namespace {

// Both the full sort and the binary search compare through this one function; lower_bound needs a
// list ordered by the very same rule.
bool itemLess(const QNContactView::Item& a, const QNContactView::Item& b) {
    return QNContactSortKey::less(a->sortKey, b->sortKey);
}

}  // namespace

QNContactView::QNContactView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    m_isShowStatusTableView = false;
    installAllSubviews();
    // Comes last because the handlers use m_table without testing it.
    installNotification();
}

QNContactView::~QNContactView() {
    uninstallNotification();
    // The table is a child widget and is deleted only after this body, by the widget base class,
    // so it must stop asking a data source that is going away.
    m_table->setDataSource(nullptr);
    m_userMapList.clear();
    m_searchField = nullptr;
}

void QNContactView::installAllSubviews() {
    if (isInit()) return;
    QNView::installAllSubviews();
    m_table = new QNChatListView(this);
    QPalette p = m_table->palette();
    p.setColor(QPalette::Window, Qt::transparent);
    m_table->setPalette(p);
    m_table->setAutoFillBackground(false);
    m_table->setDataSource(this);
    // One shared cell stands in for rows whose participant has no session, so no session ever
    // holds it.
    m_placeholder = new QNContactViewCell(QRectF(0, 0, frame().width(), QNContactViewCell::cellHeight()),
                                          m_table->documentView());
    m_placeholder->setObjectName(QStringLiteral("MainCell"));
    m_placeholder->hide();
    connect(m_table->verticalScroller(), &QScrollBar::valueChanged, this, [this] { postLiveScroll(); });
    layoutAllSubviews();
}

void QNContactView::layoutAllSubviews() {
    if (!m_table) return;
    m_table->setGeometry(toQt(QRectF(0, 0, frame().width() + 2, frame().height())).toRect());
    // Rows take their width from this view when they are handed out, so a new size needs a reload.
    m_table->reloadData();
}

void QNContactView::postLiveScroll() {
    QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(
        QString::fromLatin1(MeetingNotificationName::contactViewScrollViewDidLiveScroll),
        QVariantMap{{QStringLiteral("contactView"), QVariant::fromValue<QObject*>(this)},
                    {QStringLiteral("scrollView"), QVariant::fromValue<QObject*>(m_table)}},
        std::nullopt, false);
}

void QNContactView::installNotification() {
    auto& center = nk::NotificationCenter::defaultCenter();
    const auto observe = [&](const char* name, std::function<void(const QVariantMap&)> handler) {
        center.addObserver(QString::fromLatin1(name), &m_observer, [handler](const nk::Notification& n) {
            handler(n.object.value_or(QVariantMap()));
        });
    };
    const auto rebuild = [this](const QVariantMap&) { updateResetAndInsertCurrentUserListInfo(); };
    const auto reset = [this](const QVariantMap&) { roomDidSelfLeaveBroadcastFor(); };
    observe(CenterNotificationName::clearMyselfBroadcastLeave, reset);
    observe(MeetingNotificationName::joinSuccessBroadcastReceive, [this](const QVariantMap&) {
        resetContactStatusViewTableLayout();
        roomDidSelfLeaveBroadcastFor();
    });
    observe(CenterNotificationName::ownerRoleChanged, rebuild);
    observe(CenterNotificationName::updateUserNameReceive, rebuild);
    observe(QNNotificationName::didReceiveOtherUser, [this](const QVariantMap&) { insertArrivedUsers(); });
    observe(CenterNotificationName::didLoseOtherUser, [this](const QVariantMap& o) {
        const qint64 id = longLongValue(o.value(QStringLiteral("loseUserID")));
        if (const auto session = QNMeetingCenter::sharedInstance()->getUserSessionByID(id))
            session->cleanStatusInfoTestTimerOut();
        updateResetAndInsertCurrentUserListInfo();
    });
    observe(QNNotificationName::didUpdateUserInfoUpdateFlag, [this](const QVariantMap&) { reloadData(); });
    observe(QNNotificationName::didSelfLeaveBroadcastFor, reset);
    observe(CenterNotificationName::setUserInfoOrder, rebuild);
    observe(CenterNotificationName::cancelUserInfoOrder, rebuild);
    const auto lecturer = [this](const QVariantMap& o) {
        QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
        if (longLongValue(o.value(QStringLiteral("userID"))) == center->myUserID() && !center->isMyUserRoleOrganizer())
            resetContactStatusViewTableLayout();
        updateResetAndInsertCurrentUserListInfo();
    };
    observe(CenterNotificationName::setRoleLecturer, lecturer);
    observe(CenterNotificationName::cancelRoleLecturer, lecturer);
    observe(CenterNotificationName::setRoleOrganizer, rebuild);
    observe(CenterNotificationName::cancelRoleOrganizer, rebuild);
}

void QNContactView::uninstallNotification() { nk::NotificationCenter::defaultCenter().removeObserver(&m_observer); }

QNContactView::Item QNContactView::makeItem(qint64 userID) {
    auto item = std::make_shared<QNContactViewItem>();
    item->itemType = QNContactViewItem::kParticipantRow;
    item->itemUserID = userID;
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const auto session = center->getUserSessionByID(userID);
    const std::shared_ptr<VLUserInfo> info = session ? session->userInfo() : nullptr;
    item->keyHasRecord = info != nullptr;
    item->keyName = info ? info->userName() : QString();
    item->keyRole = info ? info->role() : 0;
    item->keyOrder = info ? info->order() : 0;
    item->keyMyUserID = center->myUserID();
    const Item cached = m_keyCache.value(userID);
    // All five inputs must match for the key to be reused. If a participant's order goes from 0 to
    // 3, say, the old key is dropped, a new one is made and m_keysComputed rises by one. A further
    // input to the sort key has to be compared here too, or rows would stay at an outdated place.
    if (cached && cached->keyHasRecord == item->keyHasRecord && cached->keyName == item->keyName &&
        cached->keyRole == item->keyRole && cached->keyOrder == item->keyOrder &&
        cached->keyMyUserID == item->keyMyUserID) {
        item->sortKey = cached->sortKey;
    } else {
        item->sortKey = QNContactSortKey::make(session.get(), userID, item->keyMyUserID);
        ++m_keysComputed;
    }
    m_keyCache.insert(userID, item);
    return item;
}

// Appends without ordering, so the caller has to sort afterwards. Id 0 and ids already in the map
// are ignored, which keeps each participant to one row.
void QNContactView::insertUserListItemByUserID(qint64 userID) {
    const QString key = QString::number(userID);
    if (userID == 0 || m_userMapList.contains(key)) return;
    Item item = makeItem(userID);
    m_userList.push_back(item);
    m_userMapList.insert(key, item);
}

void QNContactView::updateCurrentUserListInfo() {
    for (const QString& id : QNMeetingCenter::sharedInstance()->getCurrentUserListArray())
        if (!m_userMapList.contains(id)) insertUserListItemByUserID(longLongValue(id));
}

QNContactView::Items QNContactView::sortWithMyUserListArrayEx(const Items& items) {
    if (items.empty()) return {};
    Items sorted;
    sorted.reserve(items.size());
    for (const Item& item : items)
        if (item->sortKey.listed) sorted.push_back(item);
    std::stable_sort(sorted.begin(), sorted.end(), itemLess);
    m_userList = sorted;
    return sorted;
}

void QNContactView::reloadContactUserListIfNeeded(bool) {
    // The map has to be emptied together with the list: updateCurrentUserListInfo skips the ids it
    // finds there, so a leftover entry would keep its participant out of the new list.
    m_userList.clear();
    m_userMapList.clear();
    updateCurrentUserListInfo();
    Items all = m_userList;
    sortWithMyUserListArrayEx(all);
    // The map keeps what the list shows: an item without a row is made
    // again (from its kept key) when it is needed.
    m_userMapList.clear();
    for (const Item& item : m_userList) m_userMapList.insert(QString::number(item->itemUserID), item);
    // Forget the keys of those who are gone.
    for (auto it = m_keyCache.begin(); it != m_keyCache.end();)
        it = m_userMapList.contains(QString::number(it.key())) ? std::next(it) : m_keyCache.erase(it);
    writeCount();
    redisplay();
}

void QNContactView::updateResetAndInsertCurrentUserListInfo() { reloadContactUserListIfNeeded(true); }

// Anyone in the map who is no longer among the meeting's ids means that more than an arrival has
// happened, and the whole list is rebuilt. Otherwise m_userList stays sorted throughout and each
// new item goes straight to its place: with A, C and E listed, an arriving D is put before E.
void QNContactView::insertArrivedUsers() {
    const QStringList ids = QNMeetingCenter::sharedInstance()->getCurrentUserListArray();
    QSet<QString> current(ids.begin(), ids.end());
    for (auto it = m_userMapList.constBegin(); it != m_userMapList.constEnd(); ++it) {
        if (!current.contains(it.key())) {
            reloadContactUserListIfNeeded(true);
            return;
        }
    }
    for (const QString& id : ids) {
        if (m_userMapList.contains(id)) continue;
        const qint64 userID = longLongValue(id);
        if (userID == 0) continue;
        Item item = makeItem(userID);
        m_userMapList.insert(id, item);
        // An item without a row is kept in the map until the loop ends, so an id that comes twice
        // is still made only once.
        if (!item->sortKey.listed) continue;
        m_userList.insert(std::lower_bound(m_userList.begin(), m_userList.end(), item, itemLess), item);
    }
    // Items without a row stay out of the map too, as after a rebuild.
    for (auto it = m_userMapList.begin(); it != m_userMapList.end();)
        it = it.value()->sortKey.listed ? std::next(it) : m_userMapList.erase(it);
    writeCount();
    redisplay();
}

void QNContactView::writeCount() {
    if (m_contactCountLabel) m_contactCountLabel->setText(QStringLiteral("(%1)").arg(m_userList.size()));
}

// Fills m_showList only; the caller must reload the table afterwards, as its row numbers refer to
// this list. The walk follows m_userList, so the result needs no sorting.
void QNContactView::updateUserListBySearchField() {
    const QString text = m_searchField ? m_searchField->text() : QString();
    m_showList.clear();
    if (text.isEmpty()) {
        m_showList = m_userList;
        return;
    }
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    for (const Item& item : m_userList) {
        const auto session = center->getUserSessionByID(item->itemUserID);
        if (session && session->isUserNameHitWithKey(text)) m_showList.push_back(item);
    }
}

void QNContactView::redisplay() {
    // The filter comes first because the table reads m_showList while it reloads, and the hover
    // bars come last because they depend on where the rows have ended up.
    updateUserListBySearchField();
    m_table->reloadData();
    layoutAllSubviews();
    reevaluateHoverBars();
}

// The search covers the cells kept out of view too. A cell is asked only if it shows a bar, which
// may have to go, or has the pointer over it, which may call for one.
void QNContactView::reevaluateHoverBars() {
    // Rows that moved under a still pointer hear no enter or exit: the bar
    // goes with the pointer, not with the row that had it.
    for (QNContactViewCell* cell : m_table->documentView()->findChildren<QNContactViewCell*>())
        if (cell->userID() != 0 && (cell->isHoverSupperRunning() || cell->hitMouseInView()))
            cell->reloadCellContentViewMouseHover();
}

void QNContactView::reloadContactUserListBySearchField(bool) {
    QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(
        QString::fromLatin1(MeetingNotificationName::hiddenButtonSupperView), QVariantMap(), std::nullopt, false);
    redisplay();
}

void QNContactView::reloadData() {
    updateUserListBySearchField();
    // The table hands every row in view out again, which refreshes it.
    m_table->reloadData();
    reevaluateHoverBars();
}

// m_keyCache is left alone, so a participant who is listed again unchanged needs no new key.
void QNContactView::roomDidSelfLeaveBroadcastFor() {
    m_userList.clear();
    m_userMapList.clear();
    m_showList.clear();
    m_table->reloadData();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const auto mine = center->getUserSessionByID(center->myUserID());
    // My session, its record and the manager may each be missing, and then no hand is lowered.
    if (mine && mine->userInfo() && mine->userInfo()->isHandup())
        if (QNMeetingManager* manager = center->broadcastManager()) manager->handDown();
}

void QNContactView::resetContactStatusViewTableLayout() {
    QNCoreAnimation::animateWithDuration(
        0.2, [this] { m_table->setGeometry(toQt(QRectF(0, 0, frame().width() + 2, frame().height())).toRect()); },
        nullptr);
}

// Gives 0 for a row out of range; 0 can stand for nobody because no item is made for that id.
qint64 QNContactView::getUserIDForTableView(qint64 row) const {
    return row >= 0 && row < qint64(m_showList.size()) ? m_showList[size_t(row)]->itemUserID : 0;
}

QNContactViewCell* QNContactView::cellOfUser(qint64 userID) {
    const auto session = QNMeetingCenter::sharedInstance()->getUserSessionByID(userID);
    const auto adapter = session ? std::dynamic_pointer_cast<QNContactRowAdapter>(session->userContactCell()) : nullptr;
    return adapter ? adapter->cell() : nullptr;
}

void QNContactView::setPaneContext(const QNPaneContext& context) {
    m_paneContext = context;
    if (!m_table) return;
    for (QNContactViewCell* cell : m_table->documentView()->findChildren<QNContactViewCell*>()) cell->setPaneContext(context);
}

// Looks for the cell on the participant's session first and makes one only if there is none. The
// adapter given to the session then decides the cell's life: when the adapter is destroyed, the
// cell goes too.
QNContactViewCell* QNContactView::getContactViewCell(qint64 row) {
    const qint64 userID = getUserIDForTableView(row);
    const QRectF frame(0, 0, this->frame().width(), QNContactViewCell::cellHeight());
    const auto session = userID == 0 ? nullptr : QNMeetingCenter::sharedInstance()->getUserSessionByID(userID);
    if (!session) {
        m_placeholder->setFrame(frame);
        return m_placeholder;
    }
    QNContactViewCell* cell = cellOfUser(userID);
    if (!cell) {
        cell = new QNContactViewCell(frame, m_table->documentView());
        cell->setPaneContext(m_paneContext);
        cell->setObjectName(QStringLiteral("ContactViewCell(%1)").arg(userID));
        // Stays hidden so that tableViewViewForRow can tell that the row is coming into view.
        cell->hide();
        session->setFlashlightView(std::make_shared<QNContactHighlightFrame>(cell->flashlightView()));
        session->setUserContactCell(std::make_shared<QNContactRowAdapter>(cell));
    }
    // Set for kept cells too, as the list's width may have changed since they were made.
    cell->setFrame(frame);
    return cell;
}

qint64 QNContactView::numberOfRowsInTableView(QNChatListView*) { return qint64(m_showList.size()); }

double QNContactView::tableViewHeightOfRow(QNChatListView*, qint64) { return QNContactViewCell::cellHeight(); }

QWidget* QNContactView::tableViewViewForRow(QNChatListView*, qint64 row) {
    if (row < 0 || row >= qint64(m_showList.size())) return nullptr;
    QNContactViewCell* cell = getContactViewCell(row);
    const bool added = cell->isHidden();
    cell->setRowIndex(row);
    // The user id has to be set before the state is loaded, because the cell finds its session
    // through it.
    cell->setUserID(m_showList[size_t(row)]->itemUserID);
    cell->reloadCellContentViewUIState();
    // A row coming into view drops its old background and settles its hover bar, as the pointer
    // may already be over it.
    if (added) {
        cell->setBackgroundColor(QColor());
        cell->reloadCellContentViewMouseHover();
    }
    return cell;
}
