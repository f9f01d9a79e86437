// The leave sequence and its watchdog: my devices and sharing are closed,
// then the engine is asked to leave until it confirms; without a
// confirmation the leave ends here after 20 ticks as a leave on a timeout.
//
// The tick is a plain timer of the center on nk::Clock: it fires inside
// nested event loops, so the watchdog runs on while the leave dialog is modal.

#include "bridge/QNMeetingManager.h"
#include "center/ASStreamViewCalls.h"
#include "center/CameraEngineCalls.h"
#include "center/DesktopEngineCalls.h"
#include "center/MeetingDispatchCalls.h"
#include "center/QNMeetingCenter.h"
#include "platform/NotificationCenter.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "util/QNDispatchThreadHelp.h"
#include "center/CenterNotificationNames.h"
#include "center/CenterDefaultsKeys.h"


namespace {

constexpr qint64 kLastClosingTick = 5;
constexpr qint64 kForcedEndTick = 20;
// A self-leave handed to the dispatch at the forced end: a leave on a timeout.
constexpr qint64 kTimeoutLeaveReason = 2;
const QString kASStreamWindowKey = QString::fromLatin1(nk::centerkeys::kASStreamWindowKey);

}  // namespace

bool QNMeetingCenter::leaveAndShouldTerminateBroadcast(bool terminate) {
    m_leaveTestTimerCount = 0;
    uninstallLeaveTestTimer();
    if (!isMyUserRoleOrganizer()) terminate = false;
    closeMyDevices();
    CameraEngineCalls& camera = CameraEngineCalls::current();
    if (camera.myStatus() & CameraEngineCalls::kStatusPreview) camera.stopCameraPreview();
    stopMyDesktopShare(false);
    if (m_broadcastManager) {
        const std::shared_ptr<QNUserSession> mine = getUserSessionByID(m_myUserID);
        if (mine && mine->userInfo() && mine->userInfo()->isHandup()) m_broadcastManager->handDown();
        if (m_activeLodVideoUserID != 0) m_broadcastManager->undisplayVideo(m_activeLodVideoUserID);
        if (m_activeDesktopShareUserID != 0) m_broadcastManager->undisplayVideo(m_activeDesktopShareUserID);
    }
    installLeaveTestTimer(terminate);
    m_myWorkStatus = (m_myWorkStatus & ~kWorkJoined) | kWorkLeft;
    if (terminate) m_myWorkStatus |= kWorkMeetingEnded;
    QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(
        nk::notificationName<CenterNotificationName::clearUIViewBroadcastLeave>(), QVariantMap());
    return true;
}

void QNMeetingCenter::closeMyDevices() {
    if (!m_broadcastManager) return;
    if (m_myCameraIsActivate && m_myUserID != 0) {
        m_broadcastManager->inactivateCamera();
        closeUserCamera(m_myUserID);
    }
    if (m_myMicrophoneIsActivate && m_myUserID != 0) {
        m_broadcastManager->inactivateMicrophone();
        closeUserMicrophone(m_myUserID);
    }
    if (m_mySpeakerIsActivate && m_myUserID != 0) m_broadcastManager->inactivateSpeaker();
    if (m_myTelphoneID != 0) m_broadcastManager->ejectUser(m_myTelphoneID);
}

void QNMeetingCenter::stopMyDesktopShare(bool stopCaptureWithoutStrip) {
    DesktopEngineCalls& desktop = DesktopEngineCalls::current();
    if (!desktop.isBegin()) return;
    MeetingDispatchCalls& dispatch = MeetingDispatchCalls::current();
    if (dispatch.hasWindowController(kASStreamWindowKey)) {
        if (ASStreamViewCalls* strip = dispatch.asstreamView()) {
            strip->sharedStopButtonDidPressed(strip->stopButton());
            return;
        }
    }
    if (stopCaptureWithoutStrip) desktop.stopCaptureASStream();
}

void QNMeetingCenter::installLeaveTestTimer(bool terminate) {
    uninstallLeaveTestTimer();
    ++m_leaveTestTimerCount;
    m_leaveBoolTerminated = terminate;
    m_leaveTestTimer.start(m_leaveTestTimerInterval, [this] { testLeaveTestTimerFunc(); });
}

void QNMeetingCenter::testLeaveTestTimerFunc() {
    uninstallLeaveTestTimer();
    const bool terminate = m_leaveBoolTerminated;
    const qint64 tick = m_leaveTestTimerCount;
    const bool open = m_myCameraIsActivate || m_mySpeakerIsActivate || m_myMicrophoneIsActivate ||
                      m_myTelphoneIsActivate || DesktopEngineCalls::current().isBegin();
    if (tick > kLastClosingTick || !open) {
        if (m_broadcastManager) m_broadcastManager->leaveAndShouldTerminateBroadcast(terminate);
    } else {
        closeMyDevices();
        stopMyDesktopShare(true);
    }
    if (tick < kForcedEndTick) {
        installLeaveTestTimer(terminate);
        return;
    }
    cleanUpAfterLeave();
    callBroadcastManagerSelfLeave(kTimeoutLeaveReason);
    m_leaveTestTimerCount = 0;
}
