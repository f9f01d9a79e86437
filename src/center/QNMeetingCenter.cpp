/*
 * Creates the one meeting model, puts it back to its between-meetings state, and forwards
 * reachability, queue and self-leave requests to the objects that hold them. The reset and the
 * destructor both stop the session timers while the session table is still filled, because the
 * table is the way to reach them.
 */
#include "center/QNMeetingCenter.h"

#include "bridge/QNMeetingManager.h"
#include "bridge/VLBroadcastDelegate.h"
#include "center/CameraEngineCalls.h"
#include "center/MeetingDispatchCalls.h"
#include "records/QNContactHandUpItem.h"
#include "records/QNHandUpInfo.h"
#include "records/QNUserSession.h"
#include "util/QNNetworkReachability.h"
#include "platform/TestReset.h"


namespace {

// Owned here; resetForTests is what deletes it.
QNMeetingCenter* g_instance = nullptr;

}  // namespace

QNMeetingCenter* QNMeetingCenter::sharedInstance() {
    if (!g_instance) {
        g_instance = new QNMeetingCenter();
        // Registered once per instance, so an instance made after a reset registers again.
        nk::addTestReset("QNMeetingCenter", nk::TestResetKind::Singleton, &QNMeetingCenter::resetForTests);
    }
    return g_instance;
}

void QNMeetingCenter::resetForTests() {
    if (!g_instance) return;
    // Must come before the delete, or the installed queries would point at a freed object. Queries
    // installed by someone else are left in place.
    if (&MeetingCenterQueries::current() == g_instance) MeetingCenterQueries::install(nullptr);
    delete g_instance;
    g_instance = nullptr;
}

QNMeetingCenter::QNMeetingCenter() {
    initParlonInfoWhenSharedInstance();
    // Looked up once and kept for the life of the instance.
    m_broadcastManager = QNMeetingManager::sharedMeetingManager();
}

QNMeetingCenter::~QNMeetingCenter() {
    uninstallLeaveTestTimer();
    stopSessionTimers();
}

void QNMeetingCenter::initParlonInfoWhenSharedInstance() {
    // The leave reset does not touch this flag, so a later change to it carries over into the next
    // meeting.
    m_isChattingEnabled = true;
    m_broadcastStatus = 0;
    m_recordingStatus = 0;
    m_activeVideoUserID = 0;
    m_activeLodVideoUserID = 0;
    m_activeDesktopShareUserID = 0;
}

// The login answer, the connect info and myWorkStatus are not touched here and keep their values.
void QNMeetingCenter::cleanAllParlonInfoWhenLeaveSelf() {
    m_networkStatus = 0;
    m_lastBytesBpsSend = 0;
    m_lastBytesBpsRecv = 0;

    m_firstMuteAll = false;
    m_isAllMuteState = false;
    m_isMyUserIDIsHandUp = false;

    m_mySpeakerIsHas = false;
    m_mySpeakerIsActivate = false;
    // The reset volumes are 100, whereas a new object starts with 0.
    m_mySpeakerVolume = 100;

    m_myTelphoneIsHas = false;
    m_myTelphoneIsActivate = false;
    m_myTelphoneVolume = 100;
    m_myTelphoneID = 0;
    m_myTelphoneNumber = QString();
    m_myPhoneServiceAvailable = false;

    m_myMicrophoneIsHas = false;
    m_myMicrophoneIsActivate = false;
    m_myMicrophoneVolume = 100;

    m_myWorkIsRecorder = false;
    m_recordingStatus = 0;
    m_broadcastLocked = 0;

    m_broadcastKeyValues.clear();
    m_activeUserList.clear();
    // Must run before the table is cleared: it finds the sessions through the table's ids, and
    // after the clear there would be none to stop.
    stopSessionTimers();
    m_activeUserSessions.clear();

    m_activeVideoUserID = 0;
    m_activeLodVideoUserID = 0;
    m_activeDesktopShareUserID = 0;

    m_activeHandUpUserList.clear();
    m_activeHandUpUserSessions.clear();

    m_myCameraIsActivate = false;

    m_handUpInfoDictionary.clear();
    m_callTelphoneJoinNumber.clear();

    m_currentRoleLecturerID = 0;
    m_currentRoleOrganizerID = 0;

    m_openedDocumentArray.clear();
    m_selectDocumentNameMap.clear();
    m_deleteDocumentNameMap.clear();
    m_chatMessagePublic.clear();
    m_activeVideoUserList.clear();

    // Uses the setter, not the field, so that the session table stops watching my old id as well.
    setMyUserID(0);
}

void QNMeetingCenter::stopSessionTimers() {
    // A session dropped from the table may still be held by a pane; its
    // pending-request timers must not fire for a meeting that is over.
    for (const qint64 id : m_activeUserSessions.ids()) {
        if (auto session = m_activeUserSessions.value(id)) {
            session->cleanStatusInfoTestTimerOut();
            session->cleanStatusInfoToolBarTestTimerOut();
        }
    }
}

void QNMeetingCenter::cleanAllParlonInstanceWhenLeaveSelf() {
    CameraEngineCalls& camera = CameraEngineCalls::current();
    // Tests the preview bit alone; other status bits may be set too, and without this one the
    // engine is not asked to stop.
    if (camera.myStatus() & CameraEngineCalls::kStatusPreview) camera.stopCameraPreview();
}

// Clears the public messages only; the private and panelist lists stay.
void QNMeetingCenter::cleanAllParlonChatWhenLeaveSelf() { m_chatMessagePublic.clear(); }

void QNMeetingCenter::installBroadcastManagerEventDelegate(MeetingDispatchCalls* delegate) {
    MeetingDispatchCalls::current().installBroadcastManagerEventDelegate(delegate);
}

void QNMeetingCenter::callBroadcastManagerSelfLeave(qint64 reason) {
    // Without a broadcast delegate the leave is dropped and nobody is told.
    if (VLBroadcastDelegate* dispatch = MeetingDispatchCalls::current().broadcastDelegate())
        dispatch->didSelfLeaveBroadcastFor(m_broadcastManager, reason);
}

void QNMeetingCenter::uninstallLeaveTestTimer() {
    // Cancels the pending tick but leaves leaveTestTimerCount as it is.
    m_leaveTestTimer.stop();
}

bool QNMeetingCenter::isMeetingReach() const { return QNNetworkReachability::sharedInstance()->isServerReach(); }

// Writes to the shared monitor, so code that reads the monitor directly sees the new value too.
void QNMeetingCenter::setIsMeetingReach(bool value) { QNNetworkReachability::sharedInstance()->setIsServerReach(value); }

bool QNMeetingCenter::isLocalWiFiReach() const { return QNNetworkReachability::sharedInstance()->isLocalWiFiReach(); }

void QNMeetingCenter::setIsLocalWiFiReach(bool value) {
    QNNetworkReachability::sharedInstance()->setIsLocalWiFiReach(value);
}

bool QNMeetingCenter::isInternetConnectionReach() const {
    return QNNetworkReachability::sharedInstance()->isInternetConnectionReach();
}

void QNMeetingCenter::setIsInternetConnectionReach(bool value) {
    QNNetworkReachability::sharedInstance()->setIsInternetConnectionReach(value);
}

// Asked for on each call and not cached, so the answer follows whichever dispatch is installed at
// that moment.
QNDispatchQueue* QNMeetingCenter::delegateQueue() const { return MeetingDispatchCalls::current().delegateQueue(); }

QNDispatchQueue* QNMeetingCenter::dispatchQueue() const { return MeetingDispatchCalls::current().dispatchQueue(); }
