#pragma once
// Video events (rules of IRoomEvent.h) and the engine's capture requests
// (slots 11 to 14), whose default bodies refuse: no capture, no device.

#include <cstdint>
#include <list>
#include <string>

#include "LqRoutine/UserInfo.h"
#include "LqRoutine/VideoFrame.h"
#include "LqRoutine/VideoPicture.h"

#include <memory>

class IVideoEvent {
public:
    virtual void OnVideoJoinConfirm(int8_t result) = 0;                          // 0
    virtual void OnVideoCameraAvailiable(int8_t available) = 0;                  // 1
    virtual void OnVideoCameraOpened() = 0;                                      // 2
    virtual void OnVideoCameraClosed() = 0;                                      // 3
    virtual void OnVideoJoin(const UserInfo* user) = 0;                          // 4
    virtual void OnVideoLeave(int64_t userId) = 0;                               // 5
    virtual void OnVideoActived(const UserInfo* user, int8_t bActived) = 0;      // 6
    virtual void OnVideoDisplay(const UserInfo* user) = 0;                       // 7
    virtual void OnVideoUndisplay(int64_t userId) = 0;                           // 8
    virtual void OnVideoSyncDisplay(int8_t bSync, const std::list<int64_t>& userIds) = 0;  // 9
    // A decoded frame of a participant; dwFrameFormat is an LQ_VIDEO_FORMAT_*
    // code (our engine sends packed YUV 4:2:2).
    virtual void OnVideoData4Render(int64_t userId, int32_t nWidth, int32_t nHeight,
                                    uint32_t dwFrameFormat, float fDisplayRatio,
                                    const uint8_t* pData, int32_t iLen) = 0;    // 10
    // The client pushes frames of width x height at fps into vSink until
    // OnVideoStopCaptureVideo; it answers false to refuse.
    virtual bool OnVideoStartCaptureVideo(IVideoDataSink* /*vSink*/,
                                          const std::string& /*strUniqueName*/,
                                          int32_t /*width*/, int32_t /*height*/,
                                          int32_t /*fps*/) {
        return false;
    }  // 11
    virtual bool OnVideoStopCaptureVideo() { return false; }                     // 12
    virtual int32_t OnVideoNumberOfCaptureDevices() { return 0; }                // 13
    virtual bool OnVideoGetDevice(int32_t /*index*/, std::string& /*strShortName*/,
                                  std::string& /*strUniqueName*/) {
        return false;
    }  // 14
    // A decoded frame of a participant by reference (a buffer of the
    // stream's pool, which is not written again while any copy of the
    // reference is held): answers true when taken. The engine hands a frame
    // the client did not take to OnVideoData4Render.
    virtual bool OnVideoPicture4Render(int64_t /*userId*/, const std::shared_ptr<const VideoPicture>& /*picture*/) {
        return false;
    }  // 15

protected:
    ~IVideoEvent() = default;
};
