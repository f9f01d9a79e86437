// The server recording status and the requests that open or close one
// participant's camera or microphone.

#include "bridge/QNMeetingManager.h"
#include "center/CameraEngineCalls.h"
#include "center/QNCoreUtility.h"
#include "center/QNMeetingCenter.h"

// Folds the engine's recording reports into flag bits, and passes camera and microphone requests
// to the broadcast manager only when there is a manager and the id is not 0.
void QNMeetingCenter::broadcastManagerDidSetRecordingStatus(qint64 status) {
    // None of these cases leaves recording and paused set together: status 3 after status 1 clears
    // kRecording and sets kRecordingPaused, and status 2 clears both. Other bits stay as they are,
    // and an unlisted status changes nothing.
    switch (status) {
    case 1: m_recordingStatus = (m_recordingStatus | kRecording) & ~kRecordingPaused; break;
    case 2: m_recordingStatus &= ~(kRecording | kRecordingPaused); break;
    case 3: m_recordingStatus = (m_recordingStatus & ~kRecording) | kRecordingPaused; break;
    default: break;
    }
}

void QNMeetingCenter::openUserCamera(qint64 userID) {
    if (userID == 0 || !m_broadcastManager) return;
    // Where my camera controls end: my camera opens because I asked.
    if (userID == myUserID()) CameraEngineCalls::current().allowCaptureStart();
    m_broadcastManager->activateUserCamera(userID);
}

void QNMeetingCenter::closeUserCamera(qint64 userID) {
    if (userID != 0 && m_broadcastManager) m_broadcastManager->inactivateUserCamera(userID);
}

// False means either that no request was made, for id 0 or without a manager, or that the manager
// itself answered false.
bool QNMeetingCenter::openUserMicrophone(qint64 userID) {
    if (userID == 0 || !m_broadcastManager) return false;
    return m_broadcastManager->activateUserMicrophone(userID);
}

bool QNMeetingCenter::closeUserMicrophone(qint64 userID) {
    if (userID == 0 || !m_broadcastManager) return false;
    return m_broadcastManager->inactivateUserMicrophone(userID);
}

QString QNMeetingCenter::stringForLongLong(qint64 value) { return QNCoreUtility::stringForLongLong(value); }

qint64 QNMeetingCenter::longlongForString(const QVariant& object) { return QNCoreUtility::longlongForString(object); }
