#include "VLASStreamRender.h"

#include "bridge/QNMeetingManager.h"
#include "media/FrameGeometry.h"
#include "platform/Log.h"
#include "platform/MainDispatcher.h"

#include <new>

VLASStreamRender* VLASStreamRender::sharedInstance() {
    static VLASStreamRender* instance = new VLASStreamRender;
    return instance;
}

void VLASStreamRender::OnAsStreamData(const uint8_t* data, uint32_t dataLen, int32_t width, int32_t height) {
    // Packed 4:2:2 pairs pixels, so an odd width cannot be read either.
    if (!data || (width & 1) || !FrameGeometry::fits(width, height, 2, dataLen)) {
        LQSDK_LOG(QStringLiteral("frame dropped: %1x%2, %3 bytes").arg(width).arg(height).arg(dataLen));
        return;
    }
    const qsizetype size = qsizetype(*FrameGeometry::frameBytes(width, height, 2));
    QByteArray copy;
    try {
        copy = QByteArray(reinterpret_cast<const char*>(data), size);
    } catch (const std::bad_alloc&) {
        LQSDK_LOG(QStringLiteral("内存不足"));
        return;
    }
    nk::MainDispatcher::post([this, copy, width, height] { deliver(copy, width, height); });
}

QImage VLASStreamRender::imageOf(const QByteArray& yuyv, int width, int height) {
    QByteArray rgba = m_converter.convert(reinterpret_cast<const uint8_t*>(yuyv.constData()), width, height);
    if (rgba.isEmpty()) return {};
    QImage image(reinterpret_cast<const uchar*>(rgba.constData()), width, height, width * 4, QImage::Format_RGBA8888);
    return image.copy();  // owns its pixels once rgba goes
}

void VLASStreamRender::deliver(const QByteArray& yuyv, int width, int height) {
    const QImage image = imageOf(yuyv, width, height);
    if (image.isNull()) return;
    QNMeetingManager* manager = QNMeetingManager::sharedInstance();
    if (auto controller = manager->asController()) controller->renderDesktopShareFrame(image);
    if (auto* delegate = manager->streamDelegate()) delegate->renderDesktopShareFrame(manager, image);
}
