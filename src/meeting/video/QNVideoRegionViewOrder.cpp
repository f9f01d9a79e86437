// Which participants get a tile and in which order, and the display names
// the region hands to its tiles.

#include "meeting/video/QNVideoRegionView.h"

#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "meeting/video/QNVideoItemView.h"
#include "records/QNUserSession.h"
#include "util/ValueConversions.h"

#include <algorithm>

// The first matching role bit decides the suffix, so a user who is both host and presenter is
// labelled as host. The name is empty without a session, and also for another user whose role is
// 0.
QString QNVideoRegionView::nickNameByUserID(qint64 userID) const {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const auto session = center->getUserSessionByID(userID);
    if (!session) return QString();
    const auto info = session->userInfo();
    const QString name = info ? info->userName() : QString();
    const qint64 role = info ? info->role() : 0;
    const bool me = userID == center->myUserID();
    if (role & 0x1) return name + (me ? QStringLiteral("(主持人,我)") : QStringLiteral("(主持人)"));
    if (role & 0x2) return name + (me ? QStringLiteral("(主讲人,我)") : QStringLiteral("(主讲人)"));
    // Tested before the check for me, so my own name gets the Web suffix here and not the one for
    // me.
    if (role & 0x10) return name + QStringLiteral("(Web)");
    if (me) return name + QStringLiteral("(我)");
    if (role != 0) return name;
    return QString();
}

// 2 a presenter, 1 a host, 0 anybody else; no participant record sets
// *hasRecord false.
qint64 QNVideoRegionView::roleRank(qint64 userID, bool* hasRecord) const {
    const auto session = QNMeetingCenter::sharedInstance()->getUserSessionByID(userID);
    // A session without user info counts as no record, just like a missing session.
    const auto info = session ? session->userInfo() : nullptr;
    *hasRecord = info != nullptr;
    if (!info) return 0;
    // The presenter bit is tested first, so a user with both bits ranks 2 here although
    // nickNameByUserID labels them as host.
    if (info->role() & 0x2) return 2;
    if (info->role() & 0x1) return 1;
    return 0;
}

qint64 QNVideoRegionView::joinDateOf(const QString& id) const {
    const auto it = m_videoItemInfos.constFind(id);
    // A user without a video record gets 0, which sorts as the earliest join.
    return it == m_videoItemInfos.constEnd() ? 0 : (*it)->joinDate();
}

bool QNVideoRegionView::sortedBefore(const QString& a, const QString& b) const {
    const qint64 ua = longLongValue(a), ub = longLongValue(b);
    bool recordA = false, recordB = false;
    const qint64 rankA = roleRank(ua, &recordA), rankB = roleRank(ub, &recordB);
    if (recordA != recordB) return recordA;
    const qint64 active = QNMeetingCenter::sharedInstance()->activeVideoUserID();
    // The active video outranks even presenters, so among users with a record it is the last to be
    // lost when the list is cut.
    if ((ua == active) != (ub == active)) return ua == active;
    if (rankA != rankB) return rankA > rankB;
    const qint64 ja = joinDateOf(a), jb = joinDateOf(b);
    if (ja != jb) return ja > jb;  // the newest video first
    // The id settles equal join times, so the result doesn't depend on the order in which the ids
    // came in.
    return ua < ub;
}

// The active video plays no part here, so among the same users a change of it does not move the
// tiles.
bool QNVideoRegionView::sortedBefore2(const QString& a, const QString& b) const {
    const qint64 ua = longLongValue(a), ub = longLongValue(b);
    bool recordA = false, recordB = false;
    const qint64 rankA = roleRank(ua, &recordA), rankB = roleRank(ub, &recordB);
    if (recordA != recordB) return recordA;
    if (rankA != rankB) return rankA > rankB;
    const qint64 ja = joinDateOf(a), jb = joinDateOf(b);
    if (ja != jb) return ja < jb;  // the oldest video first
    return ua < ub;
}

// Sorts twice: the first order decides who stays, the second how they are shown. With a maximum of
// 2 and ordinary users A, B and C joining at 10, 20 and 30, none of them active, the cut keeps C
// and B, and the result is B, C.
QStringList QNVideoRegionView::sortWithMyUserListArray(const QStringList& ids, qint64 maximum) const {
    if (ids.isEmpty()) return {};
    QNMeetingManager* manager = QNMeetingCenter::sharedInstance()->broadcastManager();
    QStringList known;
    // Only users the manager knows take part; without a manager the result is empty.
    for (const QString& id : ids)
        if (manager && manager->getUserInfoByID(longLongValue(id))) known << id;
    std::stable_sort(known.begin(), known.end(),
                     [this](const QString& a, const QString& b) { return sortedBefore(a, b); });
    QStringList cut;
    for (qint64 i = 0; i < known.size() && i < maximum; ++i) cut << known[int(i)];
    if (cut.isEmpty()) return {};
    std::stable_sort(cut.begin(), cut.end(), [this](const QString& a, const QString& b) { return sortedBefore2(a, b); });
    return cut;
}

QStringList QNVideoRegionView::resetSortVideoItemInfos(qint64 maximum) {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const bool lecturer = center->isMyUserRoleLecturer();
    const bool organizer = center->isMyUserRoleOrganizer();
    // The records' keys are the candidates, not the previous id list, so a user cut earlier can
    // return when a place becomes free.
    const QStringList ordered = sortWithMyUserListArray(m_videoItemInfos.keys(), maximum);
    const qint64 host = center->getCurrentUserRoleOrganizer();
    if (ordered.isEmpty()) {
        // The engine knows none of the records' participants.
        m_videoItemInfos.clear();
    } else {
        m_videoItemIDs.clear();
        for (int i = 0; i < ordered.size(); ++i) {
            const qint64 userID = longLongValue(ordered[i]);
            if (getVideoItemInfoByItemID(userID)) m_videoItemIDs << ordered[i];
            // The first user in shown order is made the active video, unless it already is. An
            // organizer does this; a lecturer does so only when there is no organizer.
            if (i == 0 && (organizer || (lecturer && host == 0)) && userID != center->activeVideoUserID())
                if (QNMeetingManager* manager = center->broadcastManager()) manager->setVideo(userID, true);
        }
    }
    resetVideoItemCountByShowVideoUserList();
    // Runs after the id list is final, because tiles are bound and released to match exactly these
    // ids.
    remapVideoItemViewsWithSortArray(m_videoItemIDs);
    return ordered;
}

void QNVideoRegionView::resetAllItemViewsNameLabel() {
    // Goes by the shown ids and skips those without a tile, so empty tiles are left alone.
    for (const QString& id : m_videoItemIDs)
        if (QNVideoItemView* tile = getVideoItemViewByItemID(longLongValue(id)))
            tile->resetVideoLabel(nickNameByUserID(tile->userID()));
}
