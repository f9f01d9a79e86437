// Room key/values as the engine delivers them to every client: what the
// center remembers and how it reacts to the keys it knows.
//
// The writer of a pair is not delivered with it; the relay already refuses
// the host-only keys from participants without the host role, so what
// arrives is applied as it stands.

#include "bridge/QNMeetingManager.h"
#include "bridge/VLBroadcastVideoDelegate.h"
#include "center/MeetingDispatchCalls.h"
#include "center/QNMeetingCenter.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "util/QNDispatchThreadHelp.h"
#include "util/ValueConversions.h"

namespace {

const QString kRoomLock = QStringLiteral("room.lock");
const QString kPublicChat = QStringLiteral("room.enable.public.chat");
const QString kPrivateChat = QStringLiteral("room.enable.private.chat");
const QString kHandDownUserID = QStringLiteral("handdown.userid");
const QString kVideoActive = QStringLiteral("room.video.active");
const QString kMuteAll = QStringLiteral("mute.all");

void showQueuedBanner(const QString& text) {
    // The lambda holds its own copy of the text, so the banner does not depend on the caller's
    // string still existing when it runs.
    QNDispatchThreadHelp::callInMainThread([text] { MeetingDispatchCalls::current().showMainWindowAlertMessageNew(text); });
}

// A forbidding value is always shown; an allowing one not on first sight.
void showChatBanner(qint64 value, bool firstSight, const QString& forbidden, const QString& allowed) {
    // Whether the value changed plays no part: deliveries of 1, 1, 0 give no banner, then the
    // allowing one, then the forbidding one.
    if (value == 0) showQueuedBanner(forbidden);
    else if (!firstSight) showQueuedBanner(allowed);
}

}  // namespace

void QNMeetingCenter::broadcastManagerDidReceiveBroadcastInfoKey(const QString& key, qint64 value) {
    // The text made here is what the other overload compares and stores; the chat getters turn it
    // back into a number.
    broadcastManagerDidReceiveBroadcastInfoKey(key, value, longLongString(value));
}

void QNMeetingCenter::broadcastManagerDidReceiveBroadcastInfoKey(const QString& key, qint64 value,
                                                                const QString& valueText) {
    if (key.isEmpty()) return;
    // My role reads 0 while my session or its record is missing, and both flags are then false.
    const qint64 myRole = getUserRoleByMySelf();
    const bool wasLecturer = (myRole & VLUserInfo::kRoleLecturer) != 0;
    const bool wasOrganizer = (myRole & VLUserInfo::kRoleOrganizer) != 0;
    // The old entry is judged before it is overwritten below; taken later, "changed" would compare
    // the new text with itself.
    const auto known = m_broadcastKeyValues.find(key);
    const bool firstSight = known == m_broadcastKeyValues.end();
    const bool changed = firstSight || *known != valueText;
    // Unknown keys are remembered too, and storing comes before the reactions, so the early return
    // for a zero video id still leaves the pair recorded.
    if (firstSight) m_broadcastKeyValues.insert(key, valueText);
    else *known = valueText;

    if (key == kRoomLock) {
        m_broadcastLocked = value != 0 ? 1 : 0;
        // A join or rejoin repeats the key: only a lock, or a change, is news.
        const bool news = firstSight ? value != 0 : changed;
        // On first sight, having joined with the host password counts like the organizer role. For
        // an organizer a first 0 stays silent, a first 1 is shown, a repeated 1 is not, and a
        // following 0 is.
        if (news && (wasOrganizer || (firstSight && isMyUserOrganizerLoginPassword())))
            showQueuedBanner(value == 1 ? QStringLiteral("主持人已打开会议锁定") : QStringLiteral("主持人已关闭会议锁定"));
    } else if (key == kPublicChat) {
        showChatBanner(value, firstSight, QStringLiteral("主持人已禁止群聊"), QStringLiteral("主持人已启用群聊"));
    } else if (key == kPrivateChat) {
        showChatBanner(value, firstSight, QStringLiteral("主持人已禁止私聊"), QStringLiteral("主持人已启用私聊"));
    } else if (key == kHandDownUserID) {
        // The value is a user id, and only the client it names lowers its hand.
        if (value == m_myUserID && m_broadcastManager) m_broadcastManager->handDown();
    } else if (key == kVideoActive) {
        if (value == 0) return;
        const std::shared_ptr<QNUserSession> session = getUserSessionByID(value);
        std::shared_ptr<VLUserInfo> record = session ? session->userInfo() : nullptr;
        // The manager is asked only when the table yields no record. Both can come up empty, so
        // the delegate may be handed a null record.
        if (!record && m_broadcastManager) record = m_broadcastManager->getUserInfoByID(value);
        if (VLBroadcastVideoDelegate* video = MeetingDispatchCalls::current().videoDelegate())
            video->didSetVideoActive(m_broadcastManager, record, true);
    } else if (key == kMuteAll) {
        // Holding either role spares my own microphone; the state is still recorded in
        // applyMuteAll.
        applyMuteAll(value != 0, firstSight, wasLecturer || wasOrganizer);
    }
}

void QNMeetingCenter::applyMuteAll(bool on, bool firstSight, bool heldRole) {
    m_isAllMuteState = on;
    if (on) m_firstMuteAll = true;
    // A first delivery of "off" raises no alert, as nothing was muted before it here; a first "on"
    // does.
    if (on || !firstSight) showMainViewDismissAlert(UIAppAllMuteStateStringInfo());

    if (m_myUserID != 0 && !heldRole) {
        const std::shared_ptr<QNUserSession> mine = getUserSessionByID(m_myUserID);
        const qint64 lineID = mine ? mine->userPhoneID() : 0;
        const bool hasLine = lineID != 0 && getUserSessionByID(lineID) != nullptr;
        if (on) {
            closeUserMicrophone(m_myUserID);
            if (hasLine) closeUserMicrophone(lineID);
        } else if (!hasLine && m_broadcastManager) {
            // With a line my microphone stays muted: the line carries my audio.
            m_broadcastManager->muteMicrophone(false);
        }
    }
    // Runs for "on" and "off" alike, but only on an organizer's client, whose own microphone was
    // left alone above.
    if (isUserRoleOrganizerByID(m_myUserID)) managerMuteAllUserAndTelPhoneAudio(on);
}

bool QNMeetingCenter::broadcastRoomEnablePublicChat() const {
    // Chat is allowed until the room has sent the key; after that a stored "0" forbids it.
    if (!m_broadcastKeyValues.contains(kPublicChat)) return true;
    return longLongValue(m_broadcastKeyValues.value(kPublicChat)) != 0;
}

bool QNMeetingCenter::broadcastRoomEnablePrivateChat() const {
    if (!m_broadcastKeyValues.contains(kPrivateChat)) return true;
    return longLongValue(m_broadcastKeyValues.value(kPrivateChat)) != 0;
}

void QNMeetingCenter::sendUserVideoActiveKeyByUserID(qint64 userID) {
    if (m_myUserID == 0 || !isMyUserRoleOrganizer() || !m_broadcastManager) return;
    m_broadcastManager->setBroadcastInfo(kVideoActive, userID);
    if (getCurrentUserRoleOrganizer() == 0) m_broadcastManager->setBroadcastInfo(kVideoActive, userID);
}
