#include "VLVideoRender.h"

#include "bridge/QNMeetingManager.h"
#include "media/FrameGeometry.h"
#include "media/VLVideoFrame.h"
#include "platform/Log.h"
#include "platform/MainDispatcher.h"

#include <new>

VLVideoRender* VLVideoRender::sharedInstance() {
    static VLVideoRender* instance = new VLVideoRender;
    return instance;
}

void VLVideoRender::OnVideoData4Render(int64_t userId, int32_t width, int32_t height, uint32_t frameFormat,
                                       float displayRatio, const uint8_t* data, int32_t length) {
    Q_UNUSED(displayRatio);
    // Nothing reads the bytes before the size is known to fit what arrived.
    const uint32_t bytesPerPixel = FrameGeometry::bytesPerPixel(frameFormat);
    if (!data || length < 0 || !FrameGeometry::fits(width, height, bytesPerPixel, uint64_t(length))) {
        LQSDK_LOG(QStringLiteral("frame dropped: %1x%2 format %3, %4 bytes")
                      .arg(width)
                      .arg(height)
                      .arg(frameFormat)
                      .arg(length));
        return;
    }
    const qsizetype size = qsizetype(*FrameGeometry::frameBytes(width, height, bytesPerPixel));
    std::shared_ptr<VLVideoFrame> frame;
    try {
        frame = std::make_shared<VLVideoFrame>(width, height, frameFormat,
                                               QByteArray(reinterpret_cast<const char*>(data), size));
    } catch (const std::bad_alloc&) {
        LQSDK_LOG(QStringLiteral("内存不足"));
        return;
    }
    if (nk::MainDispatcher::isMainThread()) {
        deliver(userId, frame);
        return;
    }
    nk::MainDispatcher::post([userId, frame] { deliver(userId, frame); });
}

void VLVideoRender::deliver(qint64 userId, const std::shared_ptr<VLVideoFrame>& frame) {
    QNMeetingManager* manager = QNMeetingManager::sharedInstance();
    if (auto controller = manager->videoController()) controller->OnUserIDRenderVideoFrame(userId, frame);
    if (auto* delegate = manager->videoDelegate()) delegate->userIDRenderVideoFrame(manager, userId, frame);
}
