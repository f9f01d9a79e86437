/*
 * Passes the engine's video callbacks through to the video part of the bridge, with no state
 * beyond the owner pointer and no change to the arguments. Plain events go one way, while the
 * capture and picture calls also carry the handler's answer back to the engine. Each method tests
 * the owner first, so a sink without one gives a neutral answer instead of dereferencing null.
 */
#include "IVideoEventOSX.h"

#include "bridge/QNMeetingManagerVideo.h"

void IVideoEventOSX::OnVideoJoinConfirm(int8_t result) {
    if (m_owner) m_owner->OnVideoJoinConfirm(result);
}
void IVideoEventOSX::OnVideoCameraAvailiable(int8_t available) {
    if (m_owner) m_owner->OnVideoCameraAvailiable(available);
}
void IVideoEventOSX::OnVideoCameraOpened() {
    if (m_owner) m_owner->OnVideoCameraOpened();
}
void IVideoEventOSX::OnVideoCameraClosed() {
    if (m_owner) m_owner->OnVideoCameraClosed();
}
void IVideoEventOSX::OnVideoJoin(const UserInfo* user) {
    if (m_owner) m_owner->OnVideoJoin(user);
}
void IVideoEventOSX::OnVideoLeave(int64_t userId) {
    if (m_owner) m_owner->OnVideoLeave(userId);
}
void IVideoEventOSX::OnVideoActived(const UserInfo* user, int8_t bActived) {
    if (m_owner) m_owner->OnVideoActived(user, bActived);
}
void IVideoEventOSX::OnVideoDisplay(const UserInfo* user) {
    if (m_owner) m_owner->OnVideoDisplay(user);
}
void IVideoEventOSX::OnVideoUndisplay(int64_t userId) {
    if (m_owner) m_owner->OnVideoUndisplay(userId);
}
void IVideoEventOSX::OnVideoSyncDisplay(int8_t bSync, const std::list<int64_t>& userIds) {
    if (m_owner) m_owner->OnVideoSyncDisplay(bSync, userIds);
}
// The frame is handed on as the same pointer and length, without a copy. This method does nothing
// to extend the life of the pixels, so a handler must not assume they outlast the call.
void IVideoEventOSX::OnVideoData4Render(int64_t userId, int32_t nWidth, int32_t nHeight, uint32_t dwFrameFormat,
                                        float fDisplayRatio, const uint8_t* pData, int32_t iLen) {
    if (m_owner) m_owner->OnVideoData4Render(userId, nWidth, nHeight, dwFrameFormat, fDisplayRatio, pData, iLen);
}
// The shared_ptr travels by reference, so the forwarding itself takes no extra share; a handler
// that keeps the picture needs its own copy of the pointer.
bool IVideoEventOSX::OnVideoPicture4Render(int64_t userId, const std::shared_ptr<const VideoPicture>& picture) {
    return m_owner ? m_owner->OnVideoPicture4Render(userId, picture) : false;
}
bool IVideoEventOSX::OnVideoStartCaptureVideo(IVideoDataSink* vSink, const std::string& strUniqueName,
                                              int32_t width, int32_t height, int32_t fps) {
    return m_owner ? m_owner->OnVideoStartCaptureVideo(vSink, strUniqueName, width, height, fps) : false;
}
bool IVideoEventOSX::OnVideoStopCaptureVideo() { return m_owner ? m_owner->OnVideoStopCaptureVideo() : false; }
// Zero without an owner means that a loop over the device indexes runs no pass.
int32_t IVideoEventOSX::OnVideoNumberOfCaptureDevices() {
    return m_owner ? m_owner->OnVideoNumberOfCaptureDevices() : 0;
}
// On the path without an owner both strings keep what the caller put in them, so they are
// meaningful only after a true result.
bool IVideoEventOSX::OnVideoGetDevice(int32_t index, std::string& strShortName, std::string& strUniqueName) {
    return m_owner ? m_owner->OnVideoGetDevice(index, strShortName, strUniqueName) : false;
}
