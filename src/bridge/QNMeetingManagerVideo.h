#pragma once
// The video family of QNMeetingManager: the wrappers of engine slots 105 to
// 113, the handlers of the video sink (participant events, received frames
// handed to the video renderer, and the engine's capture-device queries,
// which drive the camera engine and the camera renderer) and the object-level
// video operations.

#include "bridge/QNMeetingManagerFamily.h"
#include "bridge/VLBroadcastVideoDelegate.h"
#include "bridge/VideoDelegate.h"

#include <LqRoutine/IVideoEvent.h>

#include <QString>
#include <QtGlobal>
#include <list>
#include <memory>
#include <string>

class QNMeetingManagerVideo : public virtual QNMeetingManagerFamily {
public:
    virtual VLBroadcastVideoDelegate* videoDelegate() const = 0;
    virtual std::shared_ptr<VideoDelegate> videoController() const = 0;

    // Wrappers: false without an engine object (out-values untouched).
    bool VideoOpenCamera();
    bool VideoCloseCamera();
    bool VideoDisplayVideo(int64_t userId);
    bool VideoUndisplayVideo(int64_t userId);
    bool VideoActive(int64_t userId, bool bActive);
    bool VideoSetSyncDisplay(bool bSync);
    bool VideoSetParam(int64_t userId, int32_t nWidth, int32_t nHeight, int32_t nFPS, int32_t nQpType);
    bool VideoGetParam(int64_t userId, int32_t* nWidth, int32_t* nHeight, int32_t* nFPS, int32_t* nQpType);

    // Handlers, called by the video sink.
    void OnVideoJoinConfirm(int8_t result);
    void OnVideoCameraAvailiable(int8_t available);
    void OnVideoCameraOpened();
    void OnVideoCameraClosed();
    void OnVideoJoin(const UserInfo* user);
    void OnVideoLeave(int64_t userId);
    void OnVideoActived(const UserInfo* user, int8_t bActived);
    void OnVideoDisplay(const UserInfo* user);
    void OnVideoUndisplay(int64_t userId);
    void OnVideoSyncDisplay(int8_t bSync, const std::list<int64_t>& userIds);
    void OnVideoData4Render(int64_t userId, int32_t nWidth, int32_t nHeight, uint32_t dwFrameFormat,
                            float fDisplayRatio, const uint8_t* pData, int32_t iLen);
    // The same frame by reference: the controller gets its bytes, the
    // renderer the reference (or the bytes when it takes no reference).
    // Always taken.
    bool OnVideoPicture4Render(int64_t userId, const std::shared_ptr<const VideoPicture>& picture);
    bool OnVideoStartCaptureVideo(IVideoDataSink* vSink, const std::string& strUniqueName, int32_t width,
                                  int32_t height, int32_t fps);
    bool OnVideoStopCaptureVideo();
    // The engine goes away: the renderer stops feeding its frame input and the
    // camera closes, without any delegate being told.
    static void endCaptureForEngineRelease();
    // The renderer feeds no frame input (a capture that did not start).
    static void releaseRenderSink();
    // 1 when the system has a camera, else 0: the engine is told of one.
    int32_t OnVideoNumberOfCaptureDevices();
    // Both names carry the chosen device's unique id.
    bool OnVideoGetDevice(int32_t index, std::string& strShortName, std::string& strUniqueName);

    // The saved camera when it is still attached, else the first camera
    // (which becomes the saved one); null without a camera.
    QString getCurrentSelectUniqueName();

    // Object-level operations.
    bool activateCamera();
    bool inactivateCamera();
    bool displayVideo(qint64 userID);
    bool undisplayVideo(qint64 userID);
    bool setVideo(qint64 userID, bool active);
    // A camera request of a host's that I declined asks nothing more: the
    // activation of my video that came with it, which the meeting service
    // holds while my camera is closed, is taken back, so that my own later
    // opening of my camera does not make it the active video.
    bool takeBackMyVideoActivation();
};
