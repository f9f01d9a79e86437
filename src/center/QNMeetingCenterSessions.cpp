// The session table, keyed by the user id, and the role queries asked of
// it. My own role is read from the table's watched entry (my session), so
// the questions asked on every event cost no lookup.

#include "bridge/QNMeetingManager.h"
#include "center/CenterDefaultsKeys.h"
#include "center/QNCoreUtility.h"
#include "center/QNMeetingCenter.h"
#include "platform/CredentialStore.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"

namespace {

// The id is set before the session enters the table, so a session's own id agrees with its key.
std::shared_ptr<QNUserSession> newSession(qint64 userID) {
    auto session = std::make_shared<QNUserSession>();
    session->setUserID(userID);
    return session;
}

// The role is a set of bits, so one user can be organizer and lecturer at once. A missing session
// or record gives 0, which makes the bit tests below answer false.
qint64 roleOf(const QNUserSession* session) {
    const VLUserInfo* record = session ? session->userInfoRecord() : nullptr;
    return record ? record->role() : 0;
}

}  // namespace

// An id without a session gives null, which callers have to test for.
std::shared_ptr<QNUserSession> QNMeetingCenter::getUserSessionByID(qint64 userID) const {
    return m_activeUserSessions.value(userID);
}

// A known user keeps the same session object and only its record is refreshed, so pointers held
// elsewhere go on showing the current state.
std::shared_ptr<QNUserSession> QNMeetingCenter::insertOrUpdateUserSessionByInfo(
    const std::shared_ptr<VLUserInfo>& info) {
    if (!info) return nullptr;
    std::shared_ptr<QNUserSession> session = m_activeUserSessions.value(info->userID());
    if (!session) {
        session = newSession(info->userID());
        m_activeUserSessions.insert(info->userID(), session);
    }
    session->updateSessionUserInfo(info);
    return session;
}

// Unlike the insert by info, this one starts from a bare id and asks the manager for the record.
// Without a manager the session is still created and returned.
std::shared_ptr<QNUserSession> QNMeetingCenter::insertUserSessionByID(qint64 userID) {
    if (userID == 0) return nullptr;
    std::shared_ptr<QNUserSession> session = m_activeUserSessions.value(userID);
    if (!session) {
        session = newSession(userID);
        m_activeUserSessions.insert(userID, session);
    }
    if (m_broadcastManager) session->updateSessionUserInfo(m_broadcastManager->getUserInfoByID(userID));
    return session;
}

std::shared_ptr<QNUserSession> QNMeetingCenter::removeUserSessionByID(qint64 userID) {
    if (userID == 0) return nullptr;
    std::shared_ptr<QNUserSession> session = m_activeUserSessions.value(userID);
    if (!session) return nullptr;
    // The local pointer keeps the session alive after it leaves the table, so the cleanup and the
    // caller can still use it, while lookups no longer find it.
    m_activeUserSessions.remove(userID);
    session->cleanStatusInfoTestTimerOut();
    return session;
}

qint64 QNMeetingCenter::getUserRoleByID(qint64 userID) const {
    // The pointer refers to the table's own entry, so it is used at once and not kept across a
    // change of the table.
    const std::shared_ptr<QNUserSession>* session = m_activeUserSessions.find(userID);
    return session ? roleOf(session->get()) : 0;
}

qint64 QNMeetingCenter::getUserRoleByMySelf() const { return roleOf(m_activeUserSessions.watched().get()); }

bool QNMeetingCenter::isUserRoleOrganizerByID(qint64 userID) const {
    return (getUserRoleByID(userID) & VLUserInfo::kRoleOrganizer) != 0;
}

bool QNMeetingCenter::isMyUserRoleOrganizer() const {
    return (getUserRoleByMySelf() & VLUserInfo::kRoleOrganizer) != 0;
}

bool QNMeetingCenter::isUserRoleLecturerByID(qint64 userID) const {
    return (getUserRoleByID(userID) & VLUserInfo::kRoleLecturer) != 0;
}

bool QNMeetingCenter::isMyUserRoleLecturer() const { return (getUserRoleByMySelf() & VLUserInfo::kRoleLecturer) != 0; }

// Walks the active user list, not the session table: a session whose id is not listed is not
// found. With several organizers the first in key order wins, and 0 means none.
qint64 QNMeetingCenter::getCurrentUserRoleOrganizer() const {
    for (const QString& key : m_activeUserList.keys()) {
        const qint64 userID = QNCoreUtility::longlongForString(key);
        if (isUserRoleOrganizerByID(userID)) return userID;
    }
    return 0;
}

// Same walk and same 0 for none as for the organizer.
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
    // Both passwords must be present before they are compared; two missing ones would be equal and
    // make a plain participant pass as the host.
    if (hostPassword.isEmpty()) return false;
    const QString joinPassword =
        nk::CredentialStore::standard().secret(QString::fromLatin1(nk::centerkeys::kTestLoginPassword));
    if (joinPassword.isEmpty()) return false;
    return hostPassword == joinPassword;
}
