#pragma once
// The renderer of received desktop shares. Each packed YUV 4:2:2 frame
// arrives on the engine's calling thread and is copied before the call
// returns, zero-padded to width x height x 2 when fewer bytes came. On the
// main thread one pass (libyuv) converts it into an opaque image of its
// size, which goes to the bridge's raw desktop-share observer and then to the
// stream delegate.
//
// Only the newest frame waits for the main thread: a frame arriving while
// one is pending replaces it, so a slow main thread holds one copy, not a
// queue of them. The image reuses the previous image's memory when nobody
// kept that one.
//
// Further entries (no caller yet): a YUV record on the main thread, and
// packed 24-bit frames as RGB records or images converted on the serial
// queue "com.netkorvel.streamRender".
//
// Installed as the bridge's DesktopShareRenderCalls at start-up.

#include "bridge/DesktopShareRenderCalls.h"
#include "platform/SerialQueue.h"

#include <QByteArray>
#include <QImage>
#include <memory>
#include <mutex>

class VLVideoFrame;
class VLVideoFrameRGB;

class VLASStreamRender final : public DesktopShareRenderCalls {
public:
    static VLASStreamRender* sharedInstance();
    // Tests: back to the first state (entered in the one reset when made).
    void resetForTests();

    // Forwards to OnAsStreamDataYUV2.
    void OnAsStreamData(const uint8_t* data, uint32_t dataLen, int32_t width, int32_t height) override;
    void OnAsStreamDataYUV2(const uint8_t* data, uint32_t dataLen, int32_t width, int32_t height);
    void OnAsStreamDataYUV(const uint8_t* data, uint32_t dataLen, int32_t width, int32_t height);
    void OnAsStreamDataRGB(const uint8_t* data, uint32_t dataLen, int32_t width, int32_t height);
    void OnAsStreamDataIMG(const uint8_t* data, uint32_t dataLen, int32_t width, int32_t height);

    static void releaseFrameYUV(VLVideoFrame& frame);
    static void releaseFrameRGB(VLVideoFrameRGB& frame);
    // Packed 24-bit pixels to rows of a multiple of 4 pixels, each pixel its
    // three bytes and 255, the padding repeating a row's last pixel; empty
    // when the data is missing or short or a side is outside 1..8192.
    static QByteArray copyFrameRGB32Algin(const uint8_t* data, uint32_t dataLen, int32_t nWidth, int32_t nHeight);

    // Main thread: the opaque image of a width x height x 2 byte frame, in
    // the memory of `reuse` when that image is of the same size and nobody
    // else holds it; null when the sizes are refused.
    static QImage imageOf(const QByteArray& yuyv, int width, int height, QImage reuse = QImage());

private:
    VLASStreamRender() = default;
    void drainPending();
    static void deliverImage(const QImage& image);

    struct Pending {
        QByteArray yuyv;
        int width = 0;
        int height = 0;
    };
    std::mutex m_mutex;  // guards m_pending and m_posted
    Pending m_pending;
    bool m_posted = false;
    QImage m_image;  // main thread: the last delivered image

    nk::SerialQueue streamRenderQueue{QStringLiteral("com.netkorvel.streamRender")};
};
