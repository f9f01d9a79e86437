#pragma once
// Raw observer of the desktop-share events: offered each event with the
// engine's own values before the delegate, like RoomDelegate. No part of the
// client sets one.

#include <LqRoutine/IAsEvent.h>

#include <memory>

class QImage;
class VLVideoFrame;
class VLVideoFrameRGB;

class ASDelegate {
public:
    virtual ~ASDelegate() = default;

    virtual void OnAsJoinConfirm(int8_t) {}
    virtual void OnAsBegin(int64_t) {}
    virtual void OnAsData(const uint8_t*, uint32_t, int32_t, int32_t) {}
    virtual void OnAsEnd() {}
    // The answer of the bridge's own OnAsCaptureData handler.
    virtual bool OnAsCaptureData(std::string&, int32_t&, int32_t&) { return false; }
    virtual int32_t OnAsQueryFps() { return 0; }
    // A received frame, on the main thread, before the delegate: as an
    // image, as a YUV record, as an RGB record (records valid during the call).
    virtual void OnRenderASStreamFrame(const QImage&) {}
    virtual void OnRenderASStreamFrameYUV(const std::shared_ptr<VLVideoFrame>&) {}
    virtual void OnRenderASStreamFrameRGB(const std::shared_ptr<VLVideoFrameRGB>&) {}
};
