// Participants joining, leaving and changing: the session table and the
// presence list, the remembered host and presenter, telephone lines, raised
// hands and the video and desktop share of a participant who left.

#include "bridge/QNMeetingManager.h"
#include "bridge/VLBroadcastASStreamDelegate.h"
#include "bridge/VLBroadcastVideoDelegate.h"
#include "center/MeetingDispatchCalls.h"
#include "center/MeetingWindowViewCalls.h"
#include "center/QNCoreUtility.h"
#include "center/QNMeetingCenter.h"
#include "platform/NotificationCenter.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "util/QNDispatchThreadHelp.h"
#include "center/CenterNotificationNames.h"

namespace {

// Turns the engine's join, leave and update reports into changes of the session table, the
// presence list and the two role fields, and posts notifications that carry ids as text. A join
// stores the session first, so that the telephone and hand steps after it can look the participant
// up. A leave goes the other way: the session is removed last, after the steps that still need it.
// An update compares the new record with a clone taken beforehand, and hands both to the telephone
// and role steps.
void post(const QString& name, const QVariantMap& payload) {
    QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(name, payload);
}

QString text(qint64 value) { return QNCoreUtility::stringForLongLong(value); }

bool isTelephone(const std::shared_ptr<QNUserSession>& session) { return session && session->isUserTypeTelephone(); }

}  // namespace

// My number may show up as the line's id or as its name, so both can be tried: the id first as a
// number and then as text.
bool QNMeetingCenter::isMyTelephoneNumber(qint64 userID, const QString& name, bool compareName) const {
    // Without this test an empty name would match an empty number.
    if (m_myTelphoneNumber.isEmpty()) return false;
    if (QNCoreUtility::longlongForString(m_myTelphoneNumber) == userID) return true;
    if (m_myTelphoneNumber == text(userID)) return true;
    // The name counts only on request, because a leave report carries an id and no name.
    return compareName && m_myTelphoneNumber == name;
}

void QNMeetingCenter::broadcastManagerDidReceiveOtherUser(const std::shared_ptr<VLUserInfo>& info) {
    if (!info) return;
    const qint64 userID = info->userID();
    const QString idText = text(userID);
    const QString name = info->userName();
    m_activeUserList.insert(idText, idText);
    insertOrUpdateUserSessionByInfo(info);
    const std::shared_ptr<QNUserSession> session = getUserSessionByID(userID);
    m_currentRoleLecturerID = getCurrentUserRoleLecturer();
    m_currentRoleOrganizerID = getCurrentUserRoleOrganizer();
    const bool mine = userID == m_myUserID;
    // A host's microphone opens at the first join only: at a rejoin it is
    // as I left it, and a microphone I closed stays closed.
    if (mine && !m_isRejoin && isUserRoleOrganizerByID(userID)) openUserMicrophone(m_myUserID);

    if (isTelephone(session)) {
        if (isMyTelephoneNumber(userID, name, true)) receiveOtherUserIsMyTelphoneUser(info);
        else receiveOtherUserIsOneTelphoneUser(info);
    }
    // A newcomer whose status bit is clear may still have a hand listed from before; it is taken
    // off here.
    fixHandUpUserSessionStatusByUserID(userID);
    if (mine) post(nk::notificationName<CenterNotificationName::ownerRoleChanged>(), {{QStringLiteral("userID"), idText}});

    if (mine && m_currentRoleOrganizerID == m_myUserID && (m_myRecorderStatus == 1 || m_myRecorderStatus == 3)) {
        if (MeetingWindowViewCalls* view = MeetingDispatchCalls::current().meetingView()) {
            RecorderViewCalls* recorder = view->recorderView();
            if (recorder && !recorder->isShowRecorderView()) recorder->showRecorderView();
        }
    }
    // On a join the old holder is given as 0, not as the id of an earlier presenter. A participant
    // who holds both roles causes both this post and the next.
    if (userID == m_currentRoleLecturerID)
        post(nk::notificationName<CenterNotificationName::setRoleLecturer>(),
             {{QStringLiteral("userID"), idText},
              {QStringLiteral("oldRoleLecturer"), QStringLiteral("0")},
              {QStringLiteral("newRoleLecturer"), text(m_currentRoleLecturerID)}});
    if (userID == m_currentRoleOrganizerID)
        post(nk::notificationName<CenterNotificationName::setRoleOrganizer>(),
             {{QStringLiteral("userID"), idText},
              {QStringLiteral("oldRoleOrganizer"), QStringLiteral("0")},
              {QStringLiteral("newRoleOrganizer"), text(m_currentRoleOrganizerID)}});
}

void QNMeetingCenter::broadcastManagerDidLoseOtherUser(qint64 userID) {
    if (userID == 0) return;
    const QString idText = text(userID);
    m_activeUserList.remove(idText);
    const std::shared_ptr<QNUserSession> leaving = getUserSessionByID(userID);
    const std::shared_ptr<QNUserSession> mine = getUserSessionByID(m_myUserID);
    if (isTelephone(leaving)) {
        // Two signs make the line mine: my session links to its id, or its id matches my number.
        // Either is enough, so the line can still be recognised when my own session is missing.
        const bool myLine = (mine && mine->userPhoneID() == userID) || isMyTelephoneNumber(userID, QString(), false);
        if (myLine) loseOtherUserIsMyTelphoneUser(userID);
        else loseOtherUserIsOneTelphoneUser(userID);
    }
    fixHandUpUserSessionStatusByUserID(userID);
    fixDisplayUserSessionStatusByUserID(userID);
    post(nk::notificationName<CenterNotificationName::didLoseOtherUser>(), {{QStringLiteral("loseUserID"), idText}});
    // Last, because the hand check above does nothing once the session is gone, and the telephone
    // test needs the session as well.
    removeUserSessionByID(userID);
}

// The engine is asked to stop the display before the delegate hears of it. A delegate may be
// absent, and the request to the engine goes out all the same.
void QNMeetingCenter::fixDisplayUserSessionStatusByUserID(qint64 userID) {
    const QString idText = text(userID);
    MeetingDispatchCalls& dispatch = MeetingDispatchCalls::current();
    const auto quitVideo = [&] {
        if (m_broadcastManager) m_broadcastManager->undisplayVideo(userID);
        if (VLBroadcastVideoDelegate* video = dispatch.videoDelegate())
            video->didUserQuitVideo(m_broadcastManager, userID);
    };
    if (m_activeVideoUserList.contains(idText)) quitVideo();
    if (m_activeLodVideoUserList.contains(idText)) quitVideo();
    if (m_activeDesktopShareUserID == userID) {
        if (m_broadcastManager) m_broadcastManager->undisplayVideo(userID);
        if (VLBroadcastASStreamDelegate* stream = dispatch.streamDelegate())
            stream->didInactivateDesktopShare(m_broadcastManager);
    }
}

void QNMeetingCenter::broadcastManagerDidUpdateUserInfo(const std::shared_ptr<VLUserInfo>& info, qint64 updateFlag) {
    if (!info) return;
    const qint64 userID = info->userID();
    const std::shared_ptr<QNUserSession> live = getUserSessionByID(userID);
    const std::shared_ptr<QNUserSession> snapshot = live ? live->clone() : nullptr;
    const QString newName = info->userName();
    const QString oldName = snapshot && snapshot->userInfo() ? snapshot->userInfo()->userName() : QString();
    const bool wasHandUp = snapshot && snapshot->userInfo() && snapshot->userInfo()->isHandup();
    insertOrUpdateUserSessionByInfo(info);
    doUpdateMyTelephone(info, snapshot);
    doUpdateNewUserInfo(info, snapshot);
    // Comes after the update because the check reads the status bit from the stored session; run
    // earlier, it would find the bit still set and leave the hand listed.
    if (wasHandUp && !info->isHandup()) fixHandUpUserSessionStatusByUserID(userID);
    // In Qt a null string equals an empty one, so the null test on the old name matters: a first
    // name that is empty but not null still counts as a change.
    if (!newName.isNull() && (oldName.isNull() || oldName != newName))
        post(nk::notificationName<CenterNotificationName::updateUserNameReceive>(), {{QStringLiteral("userID"), text(userID)}});
    if (updateFlag == 1 && userID == m_myUserID)
        post(nk::notificationName<CenterNotificationName::ownerRoleChanged>(), {{QStringLiteral("userID"), text(userID)}});
}

void QNMeetingCenter::doUpdateMyTelephone(const std::shared_ptr<VLUserInfo>& info,
                                          const std::shared_ptr<QNUserSession>& snapshot) {
    if (!info || !isTelephone(snapshot)) return;
    const std::shared_ptr<QNUserSession> mine = getUserSessionByID(m_myUserID);
    if (!mine || mine->userPhoneID() != info->userID()) return;
    const bool now = info->isMicrophoneOpen();
    const bool before = snapshot->userInfo() && snapshot->userInfo()->isMicrophoneOpen();
    const bool myMicrophoneOpen = mine->userInfo() && mine->userInfo()->isMicrophoneOpen();
    // Only a change of the line's microphone has an effect. From closed to open with my own
    // microphone closed, the mute request goes out before the open request; if mine is open
    // already, just the message is shown.
    if (now && !before) {
        if (!myMicrophoneOpen) {
            if (m_broadcastManager) m_broadcastManager->muteMicrophone(true);
            openUserMicrophone(m_myUserID);
        }
        showToolbarMessage(ToolbarItem::Audio, QStringLiteral("您的电话语音已经接通，请确保电话处于正常状态"));
    } else if (before && !now) {
        if (myMicrophoneOpen) closeUserMicrophone(m_myUserID);
        showToolbarMessage(ToolbarItem::Audio, QStringLiteral("您的电话语音已被关闭"));
    }
}

ToolbarItemCalls* QNMeetingCenter::toolbarItem(ToolbarItem which) {
    MeetingWindowViewCalls* view = MeetingDispatchCalls::current().meetingView();
    LeftToolbarCalls* toolbar = view ? view->leftToolbar() : nullptr;
    // The view or its toolbar may be absent; null then tells the callers to show nothing.
    if (!toolbar) return nullptr;
    return which == ToolbarItem::Audio ? toolbar->toolAudio() : toolbar->toolHandUp();
}

void QNMeetingCenter::showToolbarMessage(ToolbarItem which, const QString& message) {
    if (ToolbarItemCalls* item = toolbarItem(which)) item->showDismissPopoverNormalMessage(message, 1);
}
