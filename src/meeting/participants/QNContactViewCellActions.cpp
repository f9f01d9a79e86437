// The host's actions from a participant row: the state buttons (lower the
// hand, switch the camera, the microphone or the telephone line), the
// participant menu's items (pin, presenter role, host transfer, lower the
// hand, eject) and a video tile's close button; with the preconditions they
// share and the messages that report a failed one.
//
// Hiding a control is no guard: the meeting service refuses every one of
// these requests from a participant without the host role and answers the
// refusal. The row only avoids asking.

#include "meeting/participants/QNContactViewCell.h"

#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "platform/NotificationCenter.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "ui/QNDismissPopoverController.h"
#include "ui/QNStateButton.h"
#include "util/ValueConversions.h"
#include "meeting/settings/SettingsDefaultsKeys.h"

namespace {

// The value written under this key is the id of the participant whose hand goes down. The hand
// button, the menu item and the host transfer all use it.
const QString kHandDownKey = QStringLiteral("handdown.userid");
// Written as this literal key, with no user id after it: the other clients
// read it so.
const QString kTopKey = QStringLiteral("KEY_TOP_");
// The value written here is the new host's id, set after the host change itself has been requested
// from the manager.
const QString kTransferHostKey = QString::fromLatin1(nk::settingskeys::kRoomTransferHost);

// May be null, so callers test the result before each use.
QNMeetingManager* bridge() { return QNMeetingCenter::sharedInstance()->broadcastManager(); }

// Without a manager the write is dropped silently and the caller is not told, so a spinner started
// afterwards does not prove that a key was sent.
void writeRoomKey(const QString& key, qint64 value) {
    if (QNMeetingManager* manager = bridge()) manager->setBroadcastInfo(key, value);
}

}  // namespace

// While region 1 or 2 fills the window the row's messages are held back, and any other region
// value lets them through. The ignore flag is tested first and overrides the region.
bool QNContactViewCell::isCanShowDismissPopoverMessage() const {
    if (m_messageIgnoresFullScreen) return true;
    const qint64 region = m_paneContext.windowState().regionInViewFullScreen();
    return region != 1 && region != 2;
}

// Both the controller and its view can be absent, and either case gives an empty string.
QString QNContactViewCell::popoverText() const {
    QNDismissPopoverController* controller = popoverController();
    return controller && controller->dismissView() ? controller->dismissView()->text() : QString();
}

// A failed check has already shown its message by the time it returns false, so callers just
// return. The text comes from the center, which knows the kind of failure.
bool QNContactViewCell::checkIsInternetConnectionReachability() {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    if (center->isMeetingReach()) return true;
    showDismissPopoverErrorsMessage(center->reachabilityStringInfo(), 2);
    return false;
}

bool QNContactViewCell::checkIsUIAppDelegateIsMyUserRoleOrganizer() {
    if (QNMeetingCenter::sharedInstance()->isMyUserRoleOrganizer()) return true;
    showDismissPopoverForciblyMessage(QStringLiteral("该操作需要主持人执行权限"), 2);
    return false;
}

bool QNContactViewCell::checkIsUIAppDelegateIsNotAllMuteState() {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    if (!center->isAllMuteState()) return true;
    showDismissPopoverForciblyMessage(center->UIAppAllMuteStateStringInfo(), 2);
    return false;
}

// True means there is no objection on account of the limit, not that a camera exists: a missing
// session, record or camera passes too, and toggleCamera tests for those itself.
bool QNContactViewCell::checkIsUIAppDelegateCanOpenUserCameraByMaxVideos() {
    const auto found = session();
    if (!found || !found->userInfo() || !found->userInfo()->hasCamera()) return true;
    // A participant who already has a video tile takes no new slot and passes even at the limit.
    // With 4 videos up, one of the four gets true, while a fifth participant gets the message and
    // false.
    if (!m_paneContext.hasVideoItem(m_userID) && m_paneContext.videoItemCount() >= kMaxBroadcastVideos) {
        showDismissPopoverForciblyMessage(
            QStringLiteral("最多广播%1路视频，请先关闭1路后，再广播新的视频").arg(kMaxBroadcastVideos), 2);
        return false;
    }
    return true;
}

// Runs for real clicks and also for a tile's close button, which passes the camera button as
// sender. The sender's tag selects the action, and a participant who is not the host leaves at the
// first test without a message.
void QNContactViewCell::cellStateButtonTouchUpInside(QNBaseButton* sender) {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    if (!sender || !center->isMyUserRoleOrganizer()) return;
    if (!checkIsUIAppDelegateIsMyUserRoleOrganizer()) return;
    switch (sender->tag()) {
    // This button can only lower a hand, so the wanted state is fixed to false and the button's
    // own state is not consulted.
    case kTagHandUp:
        if (!checkIsInternetConnectionReachability()) return;
        writeRoomKey(kHandDownKey, m_userID);
        startHandUpAnimating(false);
        return;
    case kTagCamera:
        if (checkIsInternetConnectionReachability()) toggleCamera();
        return;
    case kTagMicphone:
    // Both audio buttons share one request kind, so the telephone line also waits under the
    // microphone request. The wanted state is the opposite of what the clicked button shows: a
    // selected button gives open = false.
    case kTagTelphone: {
        if (!checkIsInternetConnectionReachability()) return;
        const bool open = !sender->selected();
        // The spinner starts only if the center accepted the request; otherwise the row would wait
        // for a change that nobody asked for.
        if (center->managerUserAudioTouchUpInside(open, m_userID)) startMicphoneAnimating(open);
        return;
    }
    default: return;
    }
}

void QNContactViewCell::toggleCamera() {
    const auto found = session();
    if (!found || !found->userInfo() || !found->userInfo()->hasCamera()) return;
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    // The direction comes from the participant's record, not from the button, whose selected state
    // also covers an active video that is not open. Closing frees a slot, so only opening is
    // checked against the video limit.
    if (found->userInfo()->isCameraOpen()) {
        center->closeUserCamera(m_userID);
        startCameraAnimating(false);
    } else if (checkIsUIAppDelegateCanOpenUserCameraByMaxVideos()) {
        center->openUserCamera(m_userID);
        startCameraAnimating(true);
    }
}

void QNContactViewCell::handleMoreMenuItemDidPressed(const nk::Notification& notification) {
    const QVariantMap object = notification.object.value_or(QVariantMap());
    const qint64 target = longLongValue(object.value(QStringLiteral("itemUserID")));
    // The notification names its target, and other rows ignore it. The test for 0 matters because
    // a row without a participant also holds 0 and would otherwise match.
    if (target == 0 || target != m_userID) return;
    handleMoreInfoMenuItemDidPressedWithItemTag(longLongValue(object.value(QStringLiteral("itemTag"))));
}

void QNContactViewCell::handleMoreInfoMenuItemDidPressedWithItemTag(qint64 tag) {
    // Checked once for every tag, before the session lookup. The presenter and eject methods check
    // again because they can also be called directly.
    if (!checkIsInternetConnectionReachability()) return;
    const auto found = session();
    if (!found) return;
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    QNMeetingManager* manager = bridge();
    switch (tag) {
    case kMenuTop:
    case kMenuUntop: {
        const bool top = tag == kMenuTop;
        // The key carries only 1 or 0 and no participant. Who is pinned travels in the manager
        // call that follows.
        writeRoomKey(kTopKey, top ? 1 : 0);
        if (manager) manager->RoomSetUserTopmost(m_userID, top);
        return;
    }
    case kMenuHandDown:
        // My own hand needs no host role: it goes down through the manager, and only if it is up.
        // Another participant's hand takes the room key, the host check and the spinner.
        if (m_userID == center->myUserID()) {
            if (found->userInfo() && found->userInfo()->isHandup() && manager) manager->handDown();
            return;
        }
        if (!checkIsUIAppDelegateIsMyUserRoleOrganizer()) return;
        writeRoomKey(kHandDownKey, m_userID);
        startHandUpAnimating(false);
        return;
    case kMenuSetLecturer:
        // The presenter's video needs a broadcast slot, so the limit is tested here but not when
        // the role is cancelled. Both tags then call the same method, which receives no direction.
        if (!checkIsUIAppDelegateIsMyUserRoleOrganizer() || !checkIsUIAppDelegateCanOpenUserCameraByMaxVideos()) return;
        lectureButtonTouchUpInside();
        return;
    case kMenuCancelLecturer:
        if (!checkIsUIAppDelegateIsMyUserRoleOrganizer()) return;
        lectureButtonTouchUpInside();
        return;
    case kMenuEject:
        if (!checkIsUIAppDelegateIsMyUserRoleOrganizer()) return;
        ejectUserButtonTouchUpInside();
        return;
    case kMenuTransferHost:
        if (!checkIsUIAppDelegateIsMyUserRoleOrganizer()) return;
        // Handing the role to someone who already is the host would change nothing, so it stops
        // before any key is written.
        if (m_userID == 0 || center->isUserRoleOrganizerByID(m_userID)) return;
        // A raised hand is lowered before the host change is requested, because lowering another's
        // hand is itself a host action. No spinner is started for it here.
        if (found->userInfo() && found->userInfo()->isHandup()) writeRoomKey(kHandDownKey, m_userID);
        if (manager) manager->changeRoomHostWithUserID(m_userID);
        writeRoomKey(kTransferHostKey, m_userID);
        return;
    default: return;
    }
}

void QNContactViewCell::lectureButtonTouchUpInside() {
    if (!checkIsInternetConnectionReachability()) return;
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    // Applies to setting and cancelling alike, since both menu items come through here. The center
    // decides which participants are eligible.
    if (!center->isCanChangeUserRoleLecturerByID(m_userID)) {
        showDismissPopoverForciblyMessage(QStringLiteral("参会人类型不能被设为主讲人"), 2);
        return;
    }
    if (m_userID != 0) center->lectureTouchUpInsideByUserID(m_userID);
}

void QNContactViewCell::ejectUserButtonTouchUpInside() {
    if (!checkIsInternetConnectionReachability()) return;
    if (m_userID != 0) QNMeetingCenter::sharedInstance()->ejectUserTouchUpInsideByUserID(m_userID);
}

void QNContactViewCell::videoItemViewCloseVideoButtonDidPress(const nk::Notification& notification) {
    const QVariantMap object = notification.object.value_or(QVariantMap());
    const qint64 target = longLongValue(object.value(QStringLiteral("userID")));
    if (target == 0 || target != m_userID) return;
    // Handled like a click on the row's camera button, so the host and connection checks, the
    // toggle by the record and the spinner all apply to the tile's button too.
    cellStateButtonTouchUpInside(m_cameraButton);
}

// Scrolling moves rows under a resting pointer, so the hover state is worked out again here
// instead of waiting for the pointer to move. Rows without a participant are skipped.
void QNContactViewCell::contactViewScrollViewDidLiveScroll(const nk::Notification&) {
    if (m_userID != 0) reloadCellContentViewMouseHover();
}
