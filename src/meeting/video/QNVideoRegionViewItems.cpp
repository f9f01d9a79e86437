// The video region's bookkeeping: records, the id list, the tile pool and
// the re-mapping of users to tiles after every change of the tile order.

#include "meeting/video/QNVideoRegionView.h"

#include "center/QNMeetingCenter.h"
#include "meeting/video/QNVideoItemView.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "util/ValueConversions.h"

#include <QSet>

// Tests the shown order only. A user can have a record and still be absent here, because the sort
// cuts the list to its maximum.
bool QNVideoRegionView::IDsHasUserID(qint64 userID) const { return m_videoItemIDs.contains(longLongString(userID)); }

// Takes the id out of the order only; the record and the tile binding stay as they are.
void QNVideoRegionView::IDsRemoveUserID(qint64 userID) { m_videoItemIDs.removeAll(longLongString(userID)); }

void QNVideoRegionView::resetVideoItemCountByShowVideoUserList() {
    // One call takes off one id, the last in shown order: 17 ids become 16, and 16 stay as they
    // are.
    if (!m_videoItemIDs.isEmpty() && m_videoItemIDs.size() > m_maxVideos) m_videoItemIDs.removeLast();
}

// The map owns the record, so the pointer is good only while the record stays in it. User 0 means
// nobody and never has a record.
QNVideoItemInfo* QNVideoRegionView::getVideoItemInfoByItemID(qint64 userID) const {
    if (userID == 0) return nullptr;
    const auto it = m_videoItemInfos.constFind(longLongString(userID));
    return it == m_videoItemInfos.constEnd() ? nullptr : it->get();
}

QNVideoItemInfo* QNVideoRegionView::insertVideoItemInfoByItemID(qint64 userID) {
    if (userID == 0) return nullptr;
    // An existing record is returned untouched, so a repeated join keeps the first join time and
    // with it the user's place in the order.
    if (QNVideoItemInfo* info = getVideoItemInfoByItemID(userID)) return info;
    auto info = std::make_shared<QNVideoItemInfo>();
    info->setUserID(userID);
    info->setJoinDate(nk::Clock::current().nowMs());
    info->setMemoryWarning(false);
    m_videoItemInfos.insert(longLongString(userID), info);
    return info.get();
}

std::shared_ptr<QNVideoItemInfo> QNVideoRegionView::removeVideoItemInfoByItemID(qint64 userID) {
    if (userID == 0) return nullptr;
    const auto it = m_videoItemInfos.find(longLongString(userID));
    if (it == m_videoItemInfos.end()) return nullptr;
    // This copy keeps the record alive past the erase below and is what the caller receives. The
    // tile is released first, so that it doesn't go on carrying a user without a record.
    std::shared_ptr<QNVideoItemInfo> info = *it;
    if (QNVideoItemView* tile = info->itemView()) {
        tile->undisplayVideo();
        tile->resetUserID(0);
        info->setItemView(nullptr);
    }
    m_videoItemInfos.erase(it);
    return info;
}

QNVideoItemView* QNVideoRegionView::insertOneItemView() {
    auto* tile = new QNVideoItemView(QRectF(0, 0, 188, 140), this);
    tile->setPaneContext(m_paneContext);
    tile->setHidden(true);
    tile->setWantsLayer(true);
    // Appended at the end, so the tiles already in the pool keep their slots. The new tile stays
    // hidden until a re-mapping finds a user on it.
    m_videoSubviews << tile;
    // Below the strip and its thumbnails.
    if (m_fullScreenBackSubs) tile->stackUnder(m_fullScreenBackSubs);
    return tile;
}

QNVideoItemView* QNVideoRegionView::getVideoItemViewAtIndex(qint64 index) {
    if (index < 0) return nullptr;
    if (index < m_videoSubviews.size()) return m_videoSubviews[int(index)];
    // The pool grows by one tile per call, so an index equal to its size gets the new tile. With 3
    // tiles, index 3 returns the new one, while index 5 adds one and still returns null.
    if (index < m_maxVideos && m_videoSubviews.size() < m_maxVideos) {
        insertOneItemView();
        if (index < m_videoSubviews.size()) return m_videoSubviews[int(index)];
    }
    return nullptr;
}

QNVideoItemView* QNVideoRegionView::getVideoItemViewByEmpty() const {
    for (QNVideoItemView* tile : m_videoSubviews)
        if (tile->userID() == 0) return tile;
    return nullptr;
}

QNVideoItemView* QNVideoRegionView::getVideoItemViewByItemID(qint64 userID) const {
    // Free tiles carry user id 0, so a search for 0 would otherwise return one of them as if it
    // were bound.
    if (userID == 0) return nullptr;
    for (QNVideoItemView* tile : m_videoSubviews)
        if (tile->userID() == userID) return tile;
    return nullptr;
}

// The tile keeps its user id and is still found under it. A caller that wants it free must also
// reset the id to 0, as the re-mapping does.
QNVideoItemView* QNVideoRegionView::removeVideoItemViewByItemID(qint64 userID) {
    if (userID == 0) return nullptr;
    QNVideoItemView* tile = getVideoItemViewByItemID(userID);
    if (tile) tile->undisplayVideo();
    if (QNVideoItemInfo* info = getVideoItemInfoByItemID(userID)) info->setItemView(nullptr);
    return tile;
}

// Completes a binding rather than choosing a tile: the caller must already have put the user id on
// one. If no tile carries it, the record's tile pointer is cleared and null is returned.
QNVideoItemView* QNVideoRegionView::insertVideoItemViewByItemID(qint64 userID) {
    if (userID == 0) return nullptr;
    QNVideoItemView* tile = getVideoItemViewByItemID(userID);
    QNVideoItemInfo* info = getVideoItemInfoByItemID(userID);
    if (!tile) {
        if (info) info->setItemView(nullptr);
        return nullptr;
    }
    tile->resetUserID(userID);
    if (info) {
        info->setItemView(tile);
        tile->resetVideoLabel(nickNameByUserID(userID));
        // Only video that can be seen is asked for; the refresh that follows
        // every binding asks again once it can.
        if (windowState().canDisplayVideo) tile->displayVideo();
    }
    return tile;
}

// Reuses an empty tile before growing the pool. Null means that all the permitted tiles are taken.
QNVideoItemView* QNVideoRegionView::freeTile() {
    if (QNVideoItemView* tile = getVideoItemViewByEmpty()) return tile;
    if (m_videoSubviews.size() < m_maxVideos) return insertOneItemView();
    return nullptr;
}

void QNVideoRegionView::moveTileToFront(QNVideoItemView* tile) {
    m_videoSubviews.removeOne(tile);
    m_videoSubviews.prepend(tile);
}

void QNVideoRegionView::bringUserToFront(qint64 userID) {
    if (QNVideoItemView* tile = getVideoItemViewByItemID(userID)) {
        moveTileToFront(tile);
        return;
    }
    QNVideoItemView* tile = freeTile();
    if (!tile) return;
    // The id has to be set before insertVideoItemViewByItemID, which finds the tile by it.
    tile->resetUserID(userID);
    moveTileToFront(tile);
    insertVideoItemViewByItemID(userID);
}

// Returns the join time of each listed user who has a record. The same map decides below which
// tiles keep their user.
QMap<QString, qint64> QNVideoRegionView::remapVideoItemViewsWithSortArray(const QStringList& ids) {
    nk::log::write(QStringLiteral("remapVideoItemViewsWithSortArray"));
    const qint64 k = ids.size();
    // The column count is the smallest square grid that holds the users: 5 users need 3 columns,
    // 10 need 4. A single user gets the whole region only in one-video mode.
    if (k <= 1) m_lineSubviews = m_hasOneVideoMode ? 1 : 2;
    else if (k <= 4) m_lineSubviews = 2;
    else if (k <= 9) m_lineSubviews = 3;
    else if (k <= 16) m_lineSubviews = 4;

    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    qint64 host = 0;
    QMap<QString, qint64> kept;
    for (const QString& id : ids) {
        const qint64 userID = longLongValue(id);
        // If several users carry the host bit, the last one in the list counts.
        if (center->getUserRoleByID(userID) & 0x1) host = userID;
        if (QNVideoItemInfo* info = getVideoItemInfoByItemID(userID)) kept.insert(id, info->joinDate());
    }
    const qint64 first = k > 0 ? longLongValue(ids.first()) : 0;
    // The first user is brought to the front anyway, so a host in that place needs no separate
    // move.
    if (first == host) host = 0;

    // Departed users are released before anyone is bound, so that a full pool has free tiles for
    // newcomers.
    for (QNVideoItemView* tile : QList<QNVideoItemView*>(m_videoSubviews)) {
        const qint64 userID = tile->userID();
        if (userID == 0 || kept.contains(longLongString(userID))) continue;
        removeVideoItemViewByItemID(userID);
        tile->resetUserID(0);
    }
    if (k == 0) return kept;

    // The host is moved before the first user, so the first user ends up ahead. With tiles A, B,
    // H, P, host H and first user P, the order becomes H, A, B, P and then P, H, A, B.
    if (host != 0) bringUserToFront(host);
    bringUserToFront(first);
    for (qint64 i = 1; i < k; ++i) {
        const qint64 userID = longLongValue(ids[int(i)]);
        // A user who already has a tile keeps it, so the pictures don't jump about when somebody
        // joins.
        if (getVideoItemViewByItemID(userID)) continue;
        QNVideoItemView* tile = freeTile();
        if (!tile) continue;
        tile->resetUserID(userID);
        insertVideoItemViewByItemID(userID);
    }

    QList<QNVideoItemView*> shown;
    QList<QNVideoItemView*> empty;
    for (QNVideoItemView* tile : m_videoSubviews) {
        tile->setHidden(tile->userID() == 0);
        (tile->userID() != 0 ? shown : empty) << tile;
    }
    // Used tiles go before empty ones, each group in its former order, so the shown users occupy
    // the first indexes without gaps.
    m_videoSubviews = shown + empty;
    return kept;
}
