/*
 * Forwards share requests to the engine object and spreads share events over the raw observer, the
 * capture calls, the renderer, the stream delegate and the view mode. A raw observer, when there
 * is one, hears each event first. A begin is sorted by user id, while an end takes one path for
 * every share.
 */
#include "QNMeetingManagerDesktopShare.h"

#include "bridge/DesktopCaptureCalls.h"
#include "bridge/DesktopShareRenderCalls.h"
#include "bridge/MultiViewCalls.h"
#include "records/MeetingCenterQueries.h"

#include <LqRoutine/IRoutine.h>

bool QNMeetingManagerDesktopShare::AsBegin() { return AsBegin(false); }

bool QNMeetingManagerDesktopShare::AsBegin(bool flag) {
    IRoutine* routine = this->routine();
    return routine ? routine->AsBegin(flag) : false;
}

bool QNMeetingManagerDesktopShare::AsEnd() {
    IRoutine* routine = this->routine();
    return routine ? routine->AsEnd() : false;
}

bool QNMeetingManagerDesktopShare::AsForceKey() {
    IRoutine* routine = this->routine();
    return routine ? routine->AsForceKey() : false;
}

void QNMeetingManagerDesktopShare::OnAsJoinConfirm(int8_t result) {
    if (auto controller = asController()) controller->OnAsJoinConfirm(result);
    if (auto* delegate = streamDelegate())
        delegate->didReceiveDesktopShareModuleInitResult(meetingManager(), result);
}

void QNMeetingManagerDesktopShare::OnAsBegin(int64_t userId) {
    if (auto controller = asController()) controller->OnAsBegin(userId);
    // My own share stops at this return: the delegate is not told and the begun bit is not set.
    if (userId == MeetingCenterQueries::current().myUserID()) {
        DesktopCaptureCalls::current().OnAsBegin(userId);
        return;
    }
    if (auto* delegate = streamDelegate()) delegate->didActivateDesktopShare(meetingManager(), userId);
    MultiViewCalls& multiView = MultiViewCalls::current();
    // Or-ing keeps the other mode bits: were the flag 4, a mode of 1 would become 5.
    multiView.setViewShowMode(multiView.viewShowMode() | MultiViewCalls::kShowModeDesktopShareBegun);
}

void QNMeetingManagerDesktopShare::OnAsData(const uint8_t* data, uint32_t dataLen, int32_t width, int32_t height) {
    if (auto controller = asController()) controller->OnAsData(data, dataLen, width, height);
    DesktopShareRenderCalls::current().OnAsStreamData(data, dataLen, width, height);
}

void QNMeetingManagerDesktopShare::OnAsEnd() {
    if (auto controller = asController()) controller->OnAsEnd();
    DesktopCaptureCalls::current().OnAsEnd();
    if (auto* delegate = streamDelegate()) delegate->didInactivateDesktopShare(meetingManager());
    MultiViewCalls& multiView = MultiViewCalls::current();
    // Widening to qint64 before the complement gives a 64-bit mask, so the high mode bits survive.
    // Clearing a bit that my own share never set changes nothing.
    multiView.setViewShowMode(multiView.viewShowMode() & ~qint64(MultiViewCalls::kShowModeDesktopShareBegun));
}

int32_t QNMeetingManagerDesktopShare::OnAsQueryFps() {
    // The observer is asked for its side effects only; its number is dropped.
    if (auto controller = asController()) (void)controller->OnAsQueryFps();
    return DesktopCaptureCalls::current().OnAsQueryFps();
}

bool QNMeetingManagerDesktopShare::OnAsCaptureData(std::string& data, int32_t& width, int32_t& height) {
    if (auto controller = asController()) return controller->OnAsCaptureData(data, width, height);
    return false;
}
