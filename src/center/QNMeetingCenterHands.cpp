// Raised hands: three tables kept in step (the latest raise by id, the items
// in the order raised, the items by id), my own hand's messages on the
// hand-up item, and the reconciliation with the participants' status bit.

#include "center/MeetingWindowViewCalls.h"
#include "center/QNCoreUtility.h"
#include "center/QNMeetingCenter.h"
#include "platform/NotificationCenter.h"
#include "records/QNContactHandUpItem.h"
#include "records/QNHandUpInfo.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "util/QNDispatchThreadHelp.h"
#include "center/CenterNotificationNames.h"

#include <QDateTime>
#include <QSet>

namespace {

// Keeps the hand tables in step as hands go up and down, with the id as text as the key of both
// maps. A raise enters all three in broadcastManagerHandUpUser; removeRaisedHand is the shared way
// out, used by an engine hand-down and by the check against the status bit. m_isMyUserIDIsHandUp
// remembers my own raise, so whichever of those two comes first shows the closing message and the
// other finds the flag cleared. checkConsistency names the first mismatch it meets.
const QString kHandDownText = QStringLiteral("您的举手状态已被关闭");

QString text(qint64 value) { return QNCoreUtility::stringForLongLong(value); }

}  // namespace

void QNMeetingCenter::broadcastManagerHandUpUser(qint64 userID, const QString& extraData) {
    const QString key = text(userID);
    if (userID == m_myUserID) m_isMyUserIDIsHandUp = true;
    // The instant of the raise, kept in UTC: taking the local time would
    // read the time-zone file on every raised hand. Whoever shows it
    // converts it to local time.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    auto info = std::make_shared<QNHandUpInfo>();
    info->setUserID(userID);
    info->setExtraData(extraData);
    info->setDate(now);
    // A repeated raise replaces this record but not the list item. If participant 7 raises at
    // 10:00 and again at 10:05, the record holds 10:05, while the item keeps its place and its
    // 10:00 call date and takes only the new extra data.
    m_handUpInfoDictionary.insert(key, info);
    info->setUserSession(getUserSessionByID(userID));

    if (const std::shared_ptr<QNContactHandUpItem> listed = m_activeHandUpUserSessions.value(key)) {
        listed->setUserExtraData(extraData);
    } else {
        auto item = std::make_shared<QNContactHandUpItem>();
        item->setUserID(userID);
        item->setUserExtraData(extraData);
        item->setUserCallDate(now);
        m_activeHandUpUserList.append(item);
        m_activeHandUpUserSessions.insert(key, item);
    }
    if (userID == m_myUserID)
        showToolbarMessage(ToolbarItem::HandUp, QStringLiteral("您的举手状态已被打开，请等待主持人进行处理"));
}

void QNMeetingCenter::broadcastManagerHandDownUser(qint64 userID) {
    if (userID == m_myUserID && m_isMyUserIDIsHandUp) {
        m_isMyUserIDIsHandUp = false;
        if (ToolbarItemCalls* item = toolbarItem(ToolbarItem::HandUp))
            item->showDismissPopoverMessageAtBaseButton(kHandDownText, 1);
    }
    removeRaisedHand(userID);
}

void QNMeetingCenter::removeRaisedHand(qint64 userID) {
    const QString key = text(userID);
    // The item map decides whether a hand is listed, so lowering a hand that is not raised posts
    // no handDownUser.
    if (m_activeHandUpUserSessions.contains(key)) {
        for (qsizetype index = 0; index < m_activeHandUpUserList.size(); ++index) {
            if (m_activeHandUpUserList.at(index)->userID() == userID) {
                m_activeHandUpUserList.removeAt(index);
                // The list keeps one item per participant, so the first match is the only one.
                break;
            }
        }
        QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(
            nk::notificationName<CenterNotificationName::handDownUser>(), QVariantMap{{QStringLiteral("userID"), key}});
        m_activeHandUpUserSessions.remove(key);
    }
    m_handUpInfoDictionary.remove(key);
}

void QNMeetingCenter::fixHandUpUserSessionStatusByUserID(qint64 userID) {
    const std::shared_ptr<QNUserSession> session = getUserSessionByID(userID);
    // A hand is taken off only for a known participant whose status bit is clear; without a
    // session or record there is no bit to judge by.
    if (!session || !session->userInfo() || session->userInfo()->isHandup()) return;
    if (userID == m_myUserID && m_isMyUserIDIsHandUp) {
        m_isMyUserIDIsHandUp = false;
        showToolbarMessage(ToolbarItem::HandUp, kHandDownText);
    }
    removeRaisedHand(userID);
}

// The answer comes from the status bits of the participants in the presence list, not from the
// three hand tables.
bool QNMeetingCenter::isHasUserHandUpInCurrentUserList() const {
    for (const QString& key : m_activeUserList.keys()) {
        const std::shared_ptr<QNUserSession> session = getUserSessionByID(QNCoreUtility::longlongForString(key));
        if (session && session->userInfo() && session->userInfo()->isHandup()) return true;
    }
    return false;
}

QString QNMeetingCenter::checkConsistency() const {
    QSet<QString> listed;
    for (const std::shared_ptr<QNContactHandUpItem>& item : m_activeHandUpUserList) {
        const QString key = text(item->userID());
        if (listed.contains(key)) return QStringLiteral("hand of %1 listed twice").arg(key);
        listed.insert(key);
        if (m_activeHandUpUserSessions.value(key) != item)
            return QStringLiteral("hand item of %1 differs between the list and the map").arg(key);
    }
    // Each listed item was found in the map, so equal sizes prove that the map holds nothing more.
    // With 5 and 7 listed and 5, 7 and 9 mapped, the loop passes and 2 against 3 is caught here.
    if (listed.size() != m_activeHandUpUserSessions.size())
        return QStringLiteral("the hand map names %1 participants, the list %2")
            .arg(m_activeHandUpUserSessions.size())
            .arg(listed.size());
    for (auto it = m_handUpInfoDictionary.cbegin(); it != m_handUpInfoDictionary.cend(); ++it)
        if (!listed.contains(it.key())) return QStringLiteral("raise of %1 without a listed hand").arg(it.key());
    if (m_handUpInfoDictionary.size() != listed.size())
        return QStringLiteral("listed hands of %1 participants, raises of %2")
            .arg(listed.size())
            .arg(m_handUpInfoDictionary.size());
    for (const QString& key : m_activeUserList.keys())
        if (m_activeUserList.value(key) != key) return QStringLiteral("presence entry %1 names another").arg(key);
    // A null string means that all checks passed.
    return QString();
}
