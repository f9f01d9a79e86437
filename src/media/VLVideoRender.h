#pragma once
// The renderer of received video. Each frame arrives on the engine's calling
// thread, by reference to a buffer of its stream's pool (the record takes
// the reference: no bytes are copied), or as bytes that are copied before
// the call returns (the engine reuses that buffer at once); its size is
// checked against the bytes delivered first.
//
// Packed-YUV route (every frame): on the main thread the copy becomes a
// VLVideoFrame that goes to the bridge's raw video controller, then to its
// video delegate; once both returned the record is emptied.
// RGB route (no caller yet): the copy, read as planar 4:2:0, is converted on
// the serial queue "com.netkorvel.videoRender" to rows of B, G, R, 0 padded
// to a multiple of 4 pixels, and delivered the same way as a VLVideoFrameRGB.
//
// Installed as the bridge's VideoRenderCalls at start-up.

#include "bridge/VideoRenderCalls.h"
#include "platform/SerialQueue.h"

#include <QByteArray>
#include <QObject>
#include <QtGlobal>
#include <functional>
#include <memory>

class VLVideoFrame;
class VLVideoFrameRGB;

class VLVideoRender final : public VideoRenderCalls {
public:
    static VLVideoRender* sharedInstance();

    // Forwards to the packed-YUV route.
    void OnVideoData4Render(int64_t userID, int32_t nWidth, int32_t nHeight, uint32_t dwFrameFormat,
                            float fDisplayRatio, const uint8_t* pData, int32_t iLen) override;
    // Always taken; a picture whose size does not fit its bytes is dropped.
    bool OnVideoPicture4Render(int64_t userID, const std::shared_ptr<const VideoPicture>& picture) override;
    void OnVideoData4RenderYUV(int64_t userID, int32_t nWidth, int32_t nHeight, uint32_t dwFrameFormat,
                               float fDisplayRatio, const uint8_t* pData, int32_t iLen);
    void OnVideoData4RenderRGB(int64_t userID, int32_t nWidth, int32_t nHeight, uint32_t dwFrameFormat,
                               float fDisplayRatio, const uint8_t* pData, int32_t iLen);

    static void releaseFrameYUV(VLVideoFrame& frame);
    static void releaseFrameRGB(VLVideoFrameRGB& frame);
    // Of `height` rows `linesize` bytes apart, the first min(linesize, width)
    // bytes of each, packed; empty for bad arguments or no memory.
    static QByteArray copyFrameData(const uint8_t* bytes, int32_t linesize, int32_t width, int32_t height);
    // 32-bit pixels of nWidth x nHeight padded to a row width of a multiple
    // of 4, each row repeating its last pixel; the buffer itself when already
    // aligned; empty when it is short or a side is below 1.
    static QByteArray copyFrameDataAlgin(const QByteArray& pixels, int32_t nWidth, int32_t nHeight);

    void reachabilityChanged() {}

private:
    VLVideoRender();
    // Main thread; observing again replaces the earlier observation.
    void observeReachability();
    static void deliver(qint64 userID, const std::shared_ptr<VLVideoFrame>& frame);
    // Main thread: a record of the frame, its bytes set by `setBytes`,
    // delivered and then emptied; dropped (logged) without memory.
    static void deliverRecord(qint64 userID, int32_t width, int32_t height, uint32_t format,
                              const std::function<void(VLVideoFrame&)>& setBytes);
    static void deliverRGB(qint64 userID, const std::shared_ptr<VLVideoFrameRGB>& frame);

    nk::SerialQueue videoRenderQueue{QStringLiteral("com.netkorvel.videoRender")};
    QObject m_observer;  // main thread: the notification observations
};
