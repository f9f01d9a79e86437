// Telephone participants: the pairing of a line with the web participant
// that published its number in its user data, my own line taking over my
// audio, and other lines joining and leaving.

#include "bridge/QNMeetingManager.h"
#include "center/QNCoreUtility.h"
#include "center/QNMeetingCenter.h"
#include "platform/NotificationCenter.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "util/QNDispatchThreadHelp.h"
#include "center/CenterNotificationNames.h"

namespace {

// Notices take this route to the main thread, whichever thread the change was noticed on.
void post(const QString& name, const QVariantMap& payload) {
    QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(name, payload);
}

QString text(qint64 value) { return QNCoreUtility::stringForLongLong(value); }

// Part 4 of the pairing test: user data naming the line by number or name.
bool userDataNamesLine(const QString& userData, qint64 lineID, const QString& lineName) {
    // Without this test, empty user data would match a line with an empty name in the last
    // comparison.
    if (userData.isEmpty()) return false;
    if (QNCoreUtility::longlongForString(userData) == lineID) return true;
    if (userData == text(lineID)) return true;
    QString digits = userData;
    digits.remove(QLatin1Char('-'));
    if (QNCoreUtility::longlongForString(digits) == lineID) return true;
    return userData == lineName;
}

// A missing session or record gives an empty text, which userDataNamesLine refuses.
QString userDataOf(const std::shared_ptr<QNUserSession>& session) {
    return session && session->userInfo() ? session->userInfo()->strUserData() : QString();
}

// Reads info without a null test, so callers check it first. The "userName" entry is left out when
// empty, so receivers cannot count on it.
QVariantMap joinPayload(const std::shared_ptr<VLUserInfo>& info) {
    QVariantMap payload{{QStringLiteral("userID"), text(info->userID())}};
    if (!info->userName().isEmpty()) payload.insert(QStringLiteral("userName"), info->userName());
    return payload;
}

}  // namespace

// The order of the arguments matters: the first must be no telephone, and its user data is what
// names the second. Both need a session. An id of 0, the value of an unpaired phone id, never
// matches.
bool QNMeetingCenter::equalStrUserDataByUserID(qint64 webUserID, qint64 telephoneUserID) const {
    if (webUserID == 0 || telephoneUserID == 0) return false;
    const std::shared_ptr<QNUserSession> web = getUserSessionByID(webUserID);
    const std::shared_ptr<QNUserSession> line = getUserSessionByID(telephoneUserID);
    if (!web || !line || web->isUserTypeTelephone()) return false;
    return userDataNamesLine(userDataOf(web), telephoneUserID, line->userName());
}

// The first listed participant whose user data names the line is its parent; 0 means unpaired.
// Telephones are skipped, so a line cannot become the parent of another line.
qint64 QNMeetingCenter::getTelPhoneParentUserID(qint64 telephoneUserID) const {
    if (telephoneUserID == 0) return 0;
    const std::shared_ptr<QNUserSession> line = getUserSessionByID(telephoneUserID);
    if (!line) return 0;
    const QString lineName = line->userName();
    for (const QString& key : m_activeUserList.keys()) {
        const std::shared_ptr<QNUserSession> candidate = getUserSessionByID(QNCoreUtility::longlongForString(key));
        if (!candidate || candidate->isUserTypeTelephone()) continue;
        if (userDataNamesLine(userDataOf(candidate), telephoneUserID, lineName)) return candidate->userID();
    }
    return 0;
}

QStringList QNMeetingCenter::getCurrentUserListArray() {
    QStringList list = m_activeUserList.keys();
    for (qsizetype index = 0; index < list.size();) {
        const QString key = list.at(index);
        const qint64 userID = QNCoreUtility::longlongForString(key);
        const std::shared_ptr<QNUserSession> session = getUserSessionByID(userID);
        if (!session) {
            // The loop walks a copy of the keys, so the member can shrink meanwhile. After a
            // removal the index stays, because the next key has moved into its place.
            m_activeUserList.remove(key);
            list.removeAt(index);
            continue;
        }
        if (session->isUserTypeTelephone()) {
            const std::shared_ptr<QNUserSession> parent = getUserSessionByID(getTelPhoneParentUserID(userID));
            if (parent) {
                parent->setUserPhoneID(userID);
                list.removeAt(index);
                continue;
            }
        } else if (!equalStrUserDataByUserID(userID, session->userPhoneID())) {
            // The pairing ends when the user data no longer names the line or the line's session
            // is gone.
            session->setUserPhoneID(0);
        }
        ++index;
    }
    return list;
}

void QNMeetingCenter::receiveOtherUserIsMyTelphoneUser(const std::shared_ptr<VLUserInfo>& info) {
    if (!info) return;
    const qint64 lineID = info->userID();
    m_myTelphoneID = lineID;
    m_myTelphoneIsHas = true;
    m_myTelphoneIsActivate = true;
    const std::shared_ptr<QNUserSession> mine = getUserSessionByID(m_myUserID);
    if (mine) {
        mine->setUserPhoneID(lineID);
        // Filled in locally so that the pairing test finds my line at once; user data already
        // there is kept.
        if (mine->userInfo() && mine->userInfo()->strUserData().isEmpty())
            mine->userInfo()->setStrUserData(text(lineID));
    }
    if (m_broadcastManager) {
        // The line takes over both directions of my audio. loseOtherUserIsMyTelphoneUser undoes
        // these three calls, so a change here needs its counterpart there.
        m_broadcastManager->inactivateSpeaker();
        m_broadcastManager->muteMicrophone(true);
        m_broadcastManager->setStrUserDataWithUserID(m_myUserID, m_myTelphoneNumber);
    }
    post(nk::notificationName<CenterNotificationName::didReceiveMyTelphoneNumberUser>(), joinPayload(info));
    // A missing session or record of mine counts as a closed microphone, and the line is then
    // closed as well.
    const bool myMicrophoneOpen = mine && mine->userInfo() && mine->userInfo()->isMicrophoneOpen();
    // The line speaks only when I may.
    if (!myMicrophoneOpen) closeUserMicrophone(lineID);
    checkMyMicrophoneOrTelphoneState();
}

void QNMeetingCenter::loseOtherUserIsMyTelphoneUser(qint64 userID) {
    // The flags are cleared first, because the check at the end reads them; the outcome then rests
    // on my microphone flag alone. The id passed in is used just for the notice.
    m_myTelphoneID = 0;
    m_myTelphoneIsHas = false;
    m_myTelphoneIsActivate = false;
    if (const std::shared_ptr<QNUserSession> mine = getUserSessionByID(m_myUserID)) {
        mine->setUserPhoneID(0);
        if (mine->userInfo()) mine->userInfo()->setStrUserData(QString());
    }
    if (m_broadcastManager) {
        m_broadcastManager->activateSpeaker();
        m_broadcastManager->muteMicrophone(false);
        m_broadcastManager->setStrUserDataWithUserID(m_myUserID, QStringLiteral(""));
    }
    post(nk::notificationName<CenterNotificationName::didLoseMyTelphoneNumberUser>(), {{QStringLiteral("userID"), text(userID)}});
    // A later line of mine publishes this number as my user data, so it has to be set again before
    // that line joins.
    m_myTelphoneNumber = QString();
    checkMyMicrophoneOrTelphoneState();
}

void QNMeetingCenter::receiveOtherUserIsOneTelphoneUser(const std::shared_ptr<VLUserInfo>& info) {
    if (!info) return;
    const qint64 lineID = info->userID();
    post(nk::notificationName<CenterNotificationName::didReceiveOtherTelphoneNumberUser>(), joinPayload(info));
    const bool host = isMyUserRoleOrganizer();
    // This test comes before the role test: a client that has the line's number in this collection
    // closes its microphone even without being organizer.
    if (m_callTelphoneJoinNumber.contains(text(lineID))) {
        closeUserMicrophone(lineID);
        return;
    }
    if (!host) return;
    const auto holdsRole = [this](qint64 userID) {
        return isUserRoleOrganizerByID(userID) || isUserRoleLecturerByID(userID);
    };
    const qint64 parentID = getTelPhoneParentUserID(lineID);
    if (parentID == 0) {
        // An unpaired line is judged by its own role and left alone if its microphone is already
        // closed.
        if (info->isMicrophoneOpen() && !holdsRole(lineID)) closeUserMicrophone(lineID);
        return;
    }
    const std::shared_ptr<QNUserSession> parent = getUserSessionByID(parentID);
    const bool parentMicrophoneOpen = parent && parent->userInfo() && parent->userInfo()->isMicrophoneOpen();
    // A paired line follows its parent: it is closed when the parent's microphone is closed,
    // unless the parent is organizer or lecturer.
    if (!parentMicrophoneOpen && !holdsRole(parentID)) closeUserMicrophone(lineID);
}

// Only the notice is sent. A phone id still recorded on the web participant is cleared by the next
// getCurrentUserListArray once the line's session is gone.
void QNMeetingCenter::loseOtherUserIsOneTelphoneUser(qint64 userID) {
    post(nk::notificationName<CenterNotificationName::didLoseOtherTelphoneNumberUser>(), {{QStringLiteral("userID"), text(userID)}});
}

void QNMeetingCenter::checkMyMicrophoneOrTelphoneState() {
    if (m_myUserID == 0) return;
    // One active source is enough. The notice is posted on each call, changed or not, so receivers
    // must cope with repeats.
    if (m_myTelphoneIsActivate || m_myMicrophoneIsActivate)
        post(nk::notificationName<CenterNotificationName::audioOptionSelectReceive>(), QVariantMap());
    else
        post(nk::notificationName<CenterNotificationName::audioOptionSelectLose>(), QVariantMap());
}
