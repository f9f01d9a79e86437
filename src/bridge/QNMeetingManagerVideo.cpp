/*
 * Carries video calls both ways between the client and the engine's IRoutine. Going out, the
 * object-level operations log and then use a wrapper, which forwards to the engine or answers
 * false without one. Coming in, participant events go first to the raw controller and then to the
 * delegate, while received frames go to the controller and the shared video renderer. A capture
 * request hands the engine's sink to the shared camera renderer before the camera starts, and
 * stopping runs the other way: the sink is detached first, then the camera stops. The chosen
 * camera is kept in the user defaults.
 */
#include "QNMeetingManagerVideo.h"

#include "bridge/BridgeVideoDefaultsKeys.h"
#include "bridge/CameraCaptureCalls.h"
#include "bridge/CameraRenderCalls.h"
#include "records/MeetingCenterQueries.h"
#include "bridge/VideoRenderCalls.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "records/VLConverter.h"
#include "util/StringBridge.h"
#include "util/ValueConversions.h"

#include <LqRoutine/IRoutine.h>

#include <QStringList>
#include <QVariantMap>

namespace keys = nk::bridgekeys;

// ---- Wrappers --------------------------------------------------------------

bool QNMeetingManagerVideo::VideoOpenCamera() {
    // The pointer is fetched once into a local, so the null test and the call see the same engine
    // object. The other wrappers follow the same pattern.
    IRoutine* routine = this->routine();
    return routine ? routine->VideoOpenCamera() : false;
}

bool QNMeetingManagerVideo::VideoCloseCamera() {
    IRoutine* routine = this->routine();
    return routine ? routine->VideoCloseCamera() : false;
}

bool QNMeetingManagerVideo::VideoDisplayVideo(int64_t userId) {
    IRoutine* routine = this->routine();
    return routine ? routine->VideoDisplayVideo(userId) : false;
}

bool QNMeetingManagerVideo::VideoUndisplayVideo(int64_t userId) {
    IRoutine* routine = this->routine();
    return routine ? routine->VideoUndisplayVideo(userId) : false;
}

bool QNMeetingManagerVideo::VideoActive(int64_t userId, bool bActive) {
    IRoutine* routine = this->routine();
    return routine ? routine->VideoActive(userId, bActive) : false;
}

bool QNMeetingManagerVideo::VideoSetSyncDisplay(bool bSync) {
    IRoutine* routine = this->routine();
    return routine ? routine->VideoSetSyncDisplay(bSync) : false;
}

bool QNMeetingManagerVideo::VideoSetParam(int64_t userId, int32_t nWidth, int32_t nHeight, int32_t nFPS,
                                          int32_t nQpType) {
    IRoutine* routine = this->routine();
    return routine ? routine->VideoSetParam(userId, nWidth, nHeight, nFPS, nQpType) : false;
}

bool QNMeetingManagerVideo::VideoGetParam(int64_t userId, int32_t* nWidth, int32_t* nHeight, int32_t* nFPS,
                                          int32_t* nQpType) {
    IRoutine* routine = this->routine();
    return routine ? routine->VideoGetParam(userId, nWidth, nHeight, nFPS, nQpType) : false;
}

// ---- Handlers: convert, raw observer, delegate ------------------------------

void QNMeetingManagerVideo::OnVideoJoinConfirm(int8_t result) {
    // The shared pointer held in the if statement keeps the controller alive during its call. The
    // delegate is a plain pointer, so it is asked for only when it is needed, after the controller
    // has returned.
    if (auto controller = videoController()) controller->OnVideoJoinConfirm(result);
    if (auto* delegate = videoDelegate()) delegate->didReceiveVideoModuleInitResult(meetingManager(), result);
}

void QNMeetingManagerVideo::OnVideoCameraAvailiable(int8_t available) {
    if (auto controller = videoController()) controller->OnVideoCameraAvailiable(available);
    // The delegate gets a bool: 0 becomes false and any other value, negative ones included,
    // becomes true. The controller gets the number itself.
    if (auto* delegate = videoDelegate()) delegate->isCameraAvailable(meetingManager(), available != 0);
}

void QNMeetingManagerVideo::OnVideoCameraOpened() {
    if (auto controller = videoController()) controller->OnVideoCameraOpened();
    if (auto* delegate = videoDelegate()) delegate->didActivateCamera(meetingManager());
}

void QNMeetingManagerVideo::OnVideoCameraClosed() {
    if (auto controller = videoController()) controller->OnVideoCameraClosed();
    if (auto* delegate = videoDelegate()) delegate->didInactivateCamera(meetingManager());
}

void QNMeetingManagerVideo::OnVideoJoin(const UserInfo* user) {
    // Converted before the controller runs, so the record for the delegate is built from the
    // engine's values as they arrived. The handlers below that take a UserInfo keep this order.
    auto info = VLConverter::convertFromUserInfo(user);
    if (auto controller = videoController()) controller->OnVideoJoin(user);
    if (auto* delegate = videoDelegate()) delegate->didUserJoinVideo(meetingManager(), info);
}

void QNMeetingManagerVideo::OnVideoLeave(int64_t userId) {
    if (auto controller = videoController()) controller->OnVideoLeave(userId);
    if (auto* delegate = videoDelegate()) delegate->didUserQuitVideo(meetingManager(), userId);
}

void QNMeetingManagerVideo::OnVideoActived(const UserInfo* user, int8_t bActived) {
    auto info = VLConverter::convertFromUserInfo(user);
    if (auto controller = videoController()) controller->OnVideoActived(user, bActived);
    // Only the controller sees the raw flag; the delegate gets the converted record and a bool.
    if (auto* delegate = videoDelegate()) delegate->didSetVideoActive(meetingManager(), info, bActived != 0);
}

void QNMeetingManagerVideo::OnVideoDisplay(const UserInfo* user) {
    auto info = VLConverter::convertFromUserInfo(user);
    if (auto controller = videoController()) controller->OnVideoDisplay(user);
    if (auto* delegate = videoDelegate()) delegate->didDisplayVideo(meetingManager(), info);
}

void QNMeetingManagerVideo::OnVideoUndisplay(int64_t userId) {
    if (auto controller = videoController()) controller->OnVideoUndisplay(userId);
    if (auto* delegate = videoDelegate()) delegate->didUndisplayVideo(meetingManager(), userId);
}

void QNMeetingManagerVideo::OnVideoSyncDisplay(int8_t bSync, const std::list<int64_t>& userIds) {
    // The delegate takes the user IDs as decimal text, in the engine's order: 7 and 12 become "7"
    // and "12". An empty list is still reported, with no users.
    QStringList users;
    for (int64_t id : userIds) users << longLongString(id);
    if (auto controller = videoController()) controller->OnVideoSyncDisplay(bSync, userIds);
    if (auto* delegate = videoDelegate()) delegate->didVideoSyncDisplayUsers(meetingManager(), bSync != 0, users);
}

void QNMeetingManagerVideo::OnVideoData4Render(int64_t userId, int32_t nWidth, int32_t nHeight,
                                               uint32_t dwFrameFormat, float fDisplayRatio, const uint8_t* pData,
                                               int32_t iLen) {
    // No delegate call here: a raw frame goes to the controller and the renderer only. pData is
    // passed on without a copy or a check in this method.
    if (auto controller = videoController())
        controller->OnVideoData4Render(userId, nWidth, nHeight, dwFrameFormat, fDisplayRatio, pData, iLen);
    // The renderer checks the size and copies before this call returns.
    VideoRenderCalls::current().OnVideoData4Render(userId, nWidth, nHeight, dwFrameFormat, fDisplayRatio, pData,
                                                   iLen);
}

bool QNMeetingManagerVideo::OnVideoPicture4Render(int64_t userId, const std::shared_ptr<const VideoPicture>& picture) {
    // A null picture counts as taken: neither the controller nor the renderer is called, and the
    // caller still gets true.
    if (!picture) return true;
    // A pointer into the picture's own bytes, valid as long as the caller's shared pointer keeps
    // the picture alive. Code that needs the bytes after this call must keep the picture or copy
    // them.
    const auto* data = picture->bytes.data();
    const auto length = int32_t(picture->bytes.size());
    // The controller has no call for a shared picture here, so it gets the plain-bytes form, with
    // a display ratio of 1.0.
    if (auto controller = videoController())
        controller->OnVideoData4Render(userId, picture->width, picture->height, uint32_t(picture->format), 1.0f, data, length);
    // The bytes go to the renderer only when it refuses the reference, so one picture is not
    // handed over successfully by reference and then again as bytes.
    if (!VideoRenderCalls::current().OnVideoPicture4Render(userId, picture))
        VideoRenderCalls::current().OnVideoData4Render(userId, picture->width, picture->height, uint32_t(picture->format),
                                                       1.0f, data, length);
    return true;
}

int32_t QNMeetingManagerVideo::OnVideoNumberOfCaptureDevices() {
    // The log shows the real count, while the engine is told 0 or 1: with three cameras the log
    // says 3 and the answer is 1.
    const int count = CameraCaptureCalls::current().numberOfCaptureDevices();
    nk::log::write(QStringLiteral("OnVideoNumberOfCaptureDevices %1").arg(count));
    return count >= 1 ? 1 : 0;
}

bool QNMeetingManagerVideo::OnVideoGetDevice(int32_t index, std::string& strShortName, std::string& strUniqueName) {
    // Cleared first, so that a false return leaves both names empty and not holding the caller's
    // earlier text.
    strShortName.clear();
    strUniqueName.clear();
    const QStringList devices = CameraCaptureCalls::current().getCameraDeviceList();
    if (devices.isEmpty()) return false;
    // An index outside the list falls back to the first device. With two devices, index 1 gives
    // the second, while -1 or 5 gives the first. The reference points into the local list, which
    // must therefore outlive the copies below.
    const QString& device = (index < 0 || index >= devices.size()) ? devices.first() : devices.at(index);
    strShortName = stdString(device);
    strUniqueName = strShortName;
    return true;
}

// Besides answering, this may change the saved setting, so a call is not a pure query. It works on
// the cameras attached at this moment.
QString QNMeetingManagerVideo::getCurrentSelectUniqueName() {
    nk::UserDefaults& defaults = nk::UserDefaults::standard();
    const QString saved = defaults.stringForKey(keys::kSaveVideoUniqueName);
    const QVariantList cameras = CameraCaptureCalls::current().getCurrentCameraInfos();
    for (const QVariant& entry : cameras) {
        // Entries that are not maps cannot carry a name and are passed over.
        if (entry.typeId() != QMetaType::QVariantMap) continue;
        const QString name = entry.toMap().value(QStringLiteral("uniqueName")).toString();
        // The test for an empty name keeps an unset setting, which reads as empty, from matching a
        // camera without a name.
        if (!name.isEmpty() && name == saved) return saved;
    }
    // With no camera attached the saved choice is dropped too, so the next camera found becomes
    // the choice.
    if (cameras.isEmpty()) {
        defaults.remove(keys::kSaveVideoUniqueName);
        return {};
    }
    // Reached when the saved name matches no attached camera. With "B" saved and "A" and "C"
    // attached, "A" is stored and returned; if "B" comes back later, "A" stays the choice while it
    // is attached.
    const QString first = cameras.first().toMap().value(QStringLiteral("uniqueName")).toString();
    defaults.setString(keys::kSaveVideoUniqueName, first);
    return first;
}

// The delegate may refuse first, then the controller is told, then the sink is connected and the
// camera started. The controller's answer is ignored, so it cannot stop the capture.
bool QNMeetingManagerVideo::OnVideoStartCaptureVideo(IVideoDataSink* vSink, const std::string& strUniqueName,
                                                     int32_t width, int32_t height, int32_t fps) {
    if (auto* delegate = videoDelegate()) {
        // Only an explicit false refuses. A delegate that gives no value counts as consenting. The
        // refusal comes before the renderer is touched, so its present sink and state stay as they
        // were.
        if (delegate->didStartCaptureVideo(meetingManager()).value_or(true) == false) return false;
    }
    if (auto controller = videoController())
        (void)controller->OnVideoStartCaptureVideo(vSink, strUniqueName, width, height, fps);

    CameraRenderCalls& render = CameraRenderCalls::current();
    {
        // The four values change together under the renderer's lock, so code that takes the same
        // lock never sees the new sink with the old timing or counter. The block ends before the
        // camera is started, which releases the lock.
        std::lock_guard<std::recursive_mutex> guard(render.lock());
        render.setDataSink(vSink);
        render.setIsStart(true);
        render.setTimePrev(0);
        render.setCloseSendCount(0);
    }
    // The engine's own camera name is not used: the client chooses.
    const QString camera = getCurrentSelectUniqueName();
    if (camera.isEmpty()) return false;

    nk::UserDefaults& defaults = nk::UserDefaults::standard();
    // Stored as text, so 640 by 480 is saved as "640" and "480". This happens before the start, so
    // the values record the size last asked for, even when the camera does not start.
    defaults.setString(keys::kStartCaptureVideoWidth, intString(width));
    defaults.setString(keys::kStartCaptureVideoHeight, intString(height));
    // A start that waits for my consent is no start: the engine reports no
    // open camera until it asks again and the capture begins.
    if (CameraCaptureCalls::current().startCameraCapture(camera, width, height, fps)) return true;
    // The sink was connected above before the camera was tried, so a failed start has to take it
    // back.
    releaseRenderSink();
    return false;
}

// Undoes the setup of OnVideoStartCaptureVideo by resetting the same four values. A value added to
// one of the two places probably belongs in the other as well.
void QNMeetingManagerVideo::releaseRenderSink() {
    CameraRenderCalls& render = CameraRenderCalls::current();
    // Under the renderer's lock: a frame goes into the old sink or nowhere.
    std::lock_guard<std::recursive_mutex> guard(render.lock());
    render.setDataSink(nullptr);
    render.setIsStart(false);
    render.setTimePrev(0);
    render.setCloseSendCount(0);
}

void QNMeetingManagerVideo::endCaptureForEngineRelease() {
    // The sink goes first: frames that the camera still delivers while it is stopping then find no
    // sink to be written to.
    releaseRenderSink();
    CameraCaptureCalls::current().stopCameraCapture();
}

bool QNMeetingManagerVideo::OnVideoStopCaptureVideo() {
    // Shares the teardown used when the engine is released; the controller is told only
    // afterwards, once the sink is detached and the stop has been requested. Its answer is ignored
    // and the result is true in any case.
    endCaptureForEngineRelease();
    if (auto controller = videoController()) (void)controller->OnVideoStopCaptureVideo();
    return true;
}

// ---- Object-level operations -----------------------------------------------

bool QNMeetingManagerVideo::activateCamera() {
    // The five operations from here on log first, so a call made without an engine still leaves a
    // trace.
    LQSDK_LOG(QString());
    NK_FAMILY_REQUIRE_ROUTINE(false);
    return VideoOpenCamera();
}

bool QNMeetingManagerVideo::inactivateCamera() {
    LQSDK_LOG(QString());
    NK_FAMILY_REQUIRE_ROUTINE(false);
    return VideoCloseCamera();
}

bool QNMeetingManagerVideo::displayVideo(qint64 userID) {
    LQSDK_LOG(QStringLiteral("userID: %1").arg(userID));
    NK_FAMILY_REQUIRE_ROUTINE(false);
    return VideoDisplayVideo(userID);
}

bool QNMeetingManagerVideo::undisplayVideo(qint64 userID) {
    LQSDK_LOG(QStringLiteral("userID: %1").arg(userID));
    NK_FAMILY_REQUIRE_ROUTINE(false);
    return VideoUndisplayVideo(userID);
}

bool QNMeetingManagerVideo::setVideo(qint64 userID, bool active) {
    // The flag is logged as a number, 1 for active and 0 for inactive.
    LQSDK_LOG(QStringLiteral("userID:  %1  active: %2").arg(userID).arg(int(active)));
    NK_FAMILY_REQUIRE_ROUTINE(false);
    return VideoActive(userID, active);
}

bool QNMeetingManagerVideo::takeBackMyVideoActivation() {
    const qint64 me = MeetingCenterQueries::current().myUserID();
    LQSDK_LOG(QStringLiteral("userID: %1").arg(me));
    NK_FAMILY_REQUIRE_ROUTINE(false);
    // An ID of 0 stands for no known user of my own: the test short-circuits, so no request is
    // sent and the answer is false.
    return me != 0 && VideoActive(me, false);
}
