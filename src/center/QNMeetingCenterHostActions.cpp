// What a host (and, for their own audio, any participant) asks to do with
// participants. Every action is a request to the engine; the model changes
// when the engine reports the result.

#include "bridge/QNMeetingManager.h"
#include "center/QNCoreUtility.h"
#include "center/QNMeetingCenter.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"

namespace {

// Web clients: their microphone is opened and closed by invitation.
bool isWebClient(qint64 userType) { return userType >= 1 && userType <= 6; }

// Web clients and the phone apps cannot present.
bool canPresent(qint64 userType) { return !isWebClient(userType) && userType != 8 && userType != 10; }

}  // namespace

bool QNMeetingCenter::isCanChangeUserRoleLecturerByID(qint64 userID) const {
    if (userID == 0) return false;
    const std::shared_ptr<QNUserSession> session = getUserSessionByID(userID);
    // A participant without a session or record is refused, since the client kind cannot be read;
    // a telephone line is refused before its kind is looked at.
    if (!session || !session->userInfo() || session->isUserTypeTelephone()) return false;
    return canPresent(session->userInfo()->userType());
}

// Works as a switch: a participant who presents gives the role back to the host, anybody else is
// asked to become presenter. With no host known the role cannot be given back, and the answer is
// false.
bool QNMeetingCenter::lectureTouchUpInsideByUserID(qint64 userID) {
    if (userID == 0 || !checkIsInternetConnectionReachability() || !m_broadcastManager) return false;
    const std::shared_ptr<QNUserSession> session = getUserSessionByID(userID);
    const std::shared_ptr<VLUserInfo> record = session ? session->userInfo() : nullptr;
    if (isUserRoleLecturerByID(userID)) {
        const qint64 host = getCurrentUserRoleOrganizer();
        if (host == 0) return false;
        return m_broadcastManager->changeRoomPresentorWithUserID(host);
    }
    // This message goes out before the client kind is tested, so a raised hand is answered even
    // where the role is then refused.
    if (isMyUserRoleOrganizer() && record && record->isHandup())
        m_broadcastManager->setBroadcastInfo(QStringLiteral("handdown.userid"), userID);
    if (!isCanChangeUserRoleLecturerByID(userID)) return false;
    const bool granted = m_broadcastManager->changeRoomPresentorWithUserID(userID);
    // A linked telephone line takes the place of the participant's own microphone: only one of the
    // two is opened. The answers are dropped, as the return value reports the role request alone.
    if (session && session->userPhoneID() != 0) openUserMicrophone(session->userPhoneID());
    else if (record && record->hasMicrophone()) openUserMicrophone(userID);
    if (record && record->hasCamera()) {
        // My own camera, when I make myself presenter, is asked for like any
        // camera the host opens: the capture waits for my consent.
        if (userID == m_myUserID) m_broadcastManager->activateUserCamera(userID);
        else openUserCamera(userID);
        m_broadcastManager->activateUserCamera(userID);
        m_broadcastManager->setVideo(userID, true);
    }
    return granted;
}

bool QNMeetingCenter::ejectUserTouchUpInsideByUserID(qint64 userID) {
    if (userID == 0 || !checkIsInternetConnectionReachability() || !m_broadcastManager) return false;
    const std::shared_ptr<QNUserSession> session = getUserSessionByID(userID);
    if (session && session->userPhoneID() != 0) m_broadcastManager->ejectUser(session->userPhoneID());
    return m_broadcastManager->ejectUser(userID);
}

bool QNMeetingCenter::managerUserAudioTouchUpInside(bool open, qint64 userID) {
    if (userID == 0 || !checkIsInternetConnectionReachability() || !checkIsUIAppDelegateIsLodPlayAllMuteState())
        return false;
    const std::shared_ptr<QNUserSession> session = getUserSessionByID(userID);
    if (!session) return false;
    const std::shared_ptr<QNUserSession> line =
        session->userPhoneID() != 0 ? getUserSessionByID(session->userPhoneID()) : nullptr;
    const bool host = isMyUserRoleOrganizer();
    // Opening under all-mute is left to the host, and to a presenter for their own microphone.
    // With all-mute on, an ordinary participant 7 may close their own microphone but not open it;
    // with it off, both are allowed.
    const bool allowed = (m_isAllMuteState && open) ? (host || (isMyUserRoleLecturer() && userID == m_myUserID))
                                                    : (host || userID == m_myUserID);
    if (!allowed) return false;
    // The last microphone request made sets the answer, the participant's own over the line's. An
    // invitation does not change it, so a web client without a microphone or a line gives false
    // even after the invitation call.
    bool answer = false;
    if (line && line->userInfo())
        answer = open ? openUserMicrophone(line->userID()) : closeUserMicrophone(line->userID());
    const std::shared_ptr<VLUserInfo> record = session->userInfo();
    if (record && isWebClient(record->userType()) && m_broadcastManager) m_broadcastManager->inviteWebUser(userID, open);
    if (record && record->hasMicrophone()) answer = open ? openUserMicrophone(userID) : closeUserMicrophone(userID);
    return answer;
}

// Only mutes: a call with false asks for nothing and returns false. True means that the list was
// gone through, not that each request succeeded.
bool QNMeetingCenter::managerMuteAllUserAndTelPhoneAudio(bool mute) {
    if (!mute) return false;
    const auto holdsRole = [this](qint64 id) { return isUserRoleLecturerByID(id) || isUserRoleOrganizerByID(id); };
    // A copy: the requests below may change the presence list.
    const QStringList ids = m_activeUserList.keys();
    for (const QString& key : ids) {
        const qint64 userID = QNCoreUtility::longlongForString(key);
        const std::shared_ptr<QNUserSession> session = getUserSessionByID(userID);
        if (!session) continue;
        if (session->isUserTypeTelephone()) {
            const qint64 parent = getTelPhoneParentUserID(userID);
            // A line is spared when its parent presents or hosts; one with no parent found (0) is
            // closed like that of an ordinary participant.
            if (parent == 0 || !holdsRole(parent)) closeUserMicrophone(userID);
            continue;
        }
        if (holdsRole(userID)) continue;
        const std::shared_ptr<QNUserSession> line =
            session->userPhoneID() != 0 ? getUserSessionByID(session->userPhoneID()) : nullptr;
        // The line and the participant's own microphone are asked to close only if their records
        // show them open, while a web client gets its invitation call whatever its microphone
        // state.
        if (line && line->userInfo() && line->userInfo()->isMicrophoneOpen()) closeUserMicrophone(line->userID());
        const std::shared_ptr<VLUserInfo> record = session->userInfo();
        if (record && isWebClient(record->userType()) && m_broadcastManager)
            m_broadcastManager->inviteWebUser(userID, false);
        if (record && record->isMicrophoneOpen()) closeUserMicrophone(userID);
    }
    return true;
}
