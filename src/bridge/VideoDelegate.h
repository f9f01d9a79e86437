#pragma once
// Raw observer of the video events: offered each event with the engine's
// own values before the delegate, like RoomDelegate; answers of the capture
// operations are ignored. No part of the client sets one.

#include <LqRoutine/IVideoEvent.h>

#include <QtGlobal>
#include <memory>

class VLVideoFrame;
class VLVideoFrameRGB;

class VideoDelegate {
public:
    virtual ~VideoDelegate() = default;

    virtual void OnVideoJoinConfirm(int8_t) {}
    virtual void OnVideoCameraAvailiable(int8_t) {}
    virtual void OnVideoCameraOpened() {}
    virtual void OnVideoCameraClosed() {}
    virtual void OnVideoJoin(const UserInfo*) {}
    virtual void OnVideoLeave(int64_t) {}
    virtual void OnVideoActived(const UserInfo*, int8_t) {}
    virtual void OnVideoDisplay(const UserInfo*) {}
    virtual void OnVideoUndisplay(int64_t) {}
    virtual void OnVideoSyncDisplay(int8_t, const std::list<int64_t>&) {}
    virtual void OnVideoData4Render(int64_t, int32_t, int32_t, uint32_t, float, const uint8_t*, int32_t) {}
    virtual bool OnVideoStartCaptureVideo(IVideoDataSink*, const std::string&, int32_t, int32_t, int32_t) {
        return false;
    }
    virtual bool OnVideoStopCaptureVideo() { return false; }
    // "OnUserID:renderVideoFrame:" a copied received frame, on the main thread.
    virtual void OnUserIDRenderVideoFrame(qint64, const std::shared_ptr<VLVideoFrame>&) {}
    // "OnUserID:renderVideoFrameRGB:" a converted received frame, on the main thread.
    virtual void OnUserIDRenderVideoFrameRGB(qint64, const std::shared_ptr<VLVideoFrameRGB>&) {}
};
