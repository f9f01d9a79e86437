// The session table, keyed by the user-id text, and the role queries asked
// of it.

#include "bridge/QNMeetingManager.h"
#include "center/CenterDefaultsKeys.h"
#include "center/QNCoreUtility.h"
#include "center/QNMeetingCenter.h"
#include "platform/CredentialStore.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"

namespace {

std::shared_ptr<QNUserSession> newSession(qint64 userID) {
    auto session = std::make_shared<QNUserSession>();
    session->setUserID(userID);
    return session;
}

}  // namespace

std::shared_ptr<QNUserSession> QNMeetingCenter::getUserSessionByID(qint64 userID) const {
    return m_activeUserSessions.value(QNCoreUtility::stringForLongLong(userID));
}

std::shared_ptr<QNUserSession> QNMeetingCenter::insertOrUpdateUserSessionByInfo(
    const std::shared_ptr<VLUserInfo>& info) {
    if (!info) return nullptr;
    const QString key = QNCoreUtility::stringForLongLong(info->userID());
    std::shared_ptr<QNUserSession> session = m_activeUserSessions.value(key);
    if (!session) {
        session = newSession(info->userID());
        m_activeUserSessions.insert(key, session);
    }
    session->updateSessionUserInfo(info);
    return session;
}

std::shared_ptr<QNUserSession> QNMeetingCenter::insertUserSessionByID(qint64 userID) {
    if (userID == 0) return nullptr;
    const QString key = QNCoreUtility::stringForLongLong(userID);
    std::shared_ptr<QNUserSession> session = m_activeUserSessions.value(key);
    if (!session) {
        session = newSession(userID);
        m_activeUserSessions.insert(key, session);
    }
    if (m_broadcastManager) session->updateSessionUserInfo(m_broadcastManager->getUserInfoByID(userID));
    return session;
}

std::shared_ptr<QNUserSession> QNMeetingCenter::removeUserSessionByID(qint64 userID) {
    if (userID == 0) return nullptr;
    const QString key = QNCoreUtility::stringForLongLong(userID);
    std::shared_ptr<QNUserSession> session = m_activeUserSessions.value(key);
    if (!session) return nullptr;
    m_activeUserSessions.remove(key);
    session->cleanStatusInfoTestTimerOut();
    return session;
}

qint64 QNMeetingCenter::getUserRoleByID(qint64 userID) const {
    const std::shared_ptr<QNUserSession> session = getUserSessionByID(userID);
    if (!session || !session->userInfo()) return 0;
    return session->userInfo()->role();
}

qint64 QNMeetingCenter::getUserRoleByMySelf() const { return getUserRoleByID(m_myUserID); }

bool QNMeetingCenter::isUserRoleOrganizerByID(qint64 userID) const {
    return (getUserRoleByID(userID) & VLUserInfo::kRoleOrganizer) != 0;
}

bool QNMeetingCenter::isMyUserRoleOrganizer() const { return isUserRoleOrganizerByID(m_myUserID); }

bool QNMeetingCenter::isUserRoleLecturerByID(qint64 userID) const {
    return (getUserRoleByID(userID) & VLUserInfo::kRoleLecturer) != 0;
}

bool QNMeetingCenter::isMyUserRoleLecturer() const { return isUserRoleLecturerByID(m_myUserID); }

qint64 QNMeetingCenter::getCurrentUserRoleOrganizer() const {
    for (const QString& key : m_activeUserList.keys()) {
        const qint64 userID = QNCoreUtility::longlongForString(key);
        if (isUserRoleOrganizerByID(userID)) return userID;
    }
    return 0;
}

qint64 QNMeetingCenter::getCurrentUserRoleLecturer() const {
    for (const QString& key : m_activeUserList.keys()) {
        const qint64 userID = QNCoreUtility::longlongForString(key);
        if (isUserRoleLecturerByID(userID)) return userID;
    }
    return 0;
}

bool QNMeetingCenter::isMyUserOrganizerLoginPassword() const {
    if (m_myUserID == 0) return false;
    const QString hostPassword = m_loginInfoDictionary.value(QStringLiteral("hPcode")).toString();
    if (hostPassword.isEmpty()) return false;
    const QString joinPassword =
        nk::CredentialStore::standard().secret(QString::fromLatin1(nk::centerkeys::kTestLoginPassword));
    if (joinPassword.isEmpty()) return false;
    return hostPassword == joinPassword;
}
