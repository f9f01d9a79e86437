/*
 * Copies the frames of a desktop share on the calling thread and hands them to the meeting's
 * controller and stream delegate on the main thread. The packed 4:2:2 path keeps one waiting frame
 * under a mutex and one posted drain, which converts whatever frame is newest by then. The other
 * entries do not share that slot: each accepted frame travels in its own task, the 24-bit ones by
 * way of the serial queue, where they are converted first. Bad sizes and missing data are refused
 * before anything is copied.
 */
#include "VLASStreamRender.h"

#include "bridge/QNMeetingManager.h"
#include "media/FrameBuffer.h"
#include "media/FrameGeometry.h"
#include "media/MainThreadTask.h"
#include "media/ReceivedFrames.h"
#include "media/VLVideoFrame.h"
#include "media/VLVideoFrameRGB.h"
#include "media/VLVideoRender.h"
#include "platform/Log.h"
#include "platform/MainDispatcher.h"
#include "platform/TestReset.h"

#include <cstring>
#include <new>

namespace {


void logDropped(int32_t width, int32_t height, uint32_t dataLen) {
    LQSDK_LOG(QStringLiteral("frame dropped: %1x%2, %3 bytes").arg(width).arg(height).arg(dataLen));
}


// The copy of a packed 24-bit frame for the stream queue: all that arrived.
bool queueCopy(const uint8_t* data, uint32_t dataLen, int32_t width, int32_t height, QByteArray* copy) {
    if (!data || !nk::media::shareSidesAccepted(width, height)) {
        logDropped(width, height, dataLen);
        return false;
    }
    *copy = nk::media::paddedCopy(data, dataLen, dataLen);
    // An empty copy of a non-empty frame means there was no memory. A frame of zero bytes passes:
    // the RGB path then drops it as short, while the image path delivers a wholly transparent
    // picture.
    return dataLen == 0 || !copy->isEmpty();
}

}  // namespace

VLASStreamRender* VLASStreamRender::sharedInstance() {
    static VLASStreamRender* instance = new VLASStreamRender;
    static const bool resettable =
        (nk::addTestReset("VLASStreamRender", nk::TestResetKind::Singleton, [] { instance->resetForTests(); }), true);
    (void)resettable;
    return instance;
}

void VLASStreamRender::resetForTests() {
    // A drain already posted finds nothing pending and delivers nothing.
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // m_posted is left alone: a drain still queued clears it, and until then a new frame needs
        // no second one.
        m_pending = Pending();
    }
    m_image = QImage();
}

void VLASStreamRender::OnAsStreamData(const uint8_t* data, uint32_t dataLen, int32_t width, int32_t height) {
    OnAsStreamDataYUV2(data, dataLen, width, height);
}

void VLASStreamRender::OnAsStreamDataYUV2(const uint8_t* data, uint32_t dataLen, int32_t width, int32_t height) {
    // Packed 4:2:2 pairs pixels, so an odd width cannot be read.
    if (!data || (width & 1) || !nk::media::shareSidesAccepted(width, height)) {
        logDropped(width, height, dataLen);
        return;
    }
    // Two bytes a pixel: 640x480 makes 614400 bytes, whatever number arrived.
    QByteArray copy = nk::media::paddedCopy(data, dataLen, uint64_t(width) * uint64_t(height) * 2);
    if (copy.isEmpty()) return;
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending = {std::move(copy), width, height};
        // If three frames arrive before the drain runs, the first posts it and the other two just
        // replace the pending frame, so the third is the one shown.
        post = !m_posted;
        m_posted = true;
    }
    if (post) nk::MainDispatcher::post([this] { drainPending(); });
}

void VLASStreamRender::drainPending() {
    Pending frame;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        frame = std::move(m_pending);
        m_pending = {};
        // Cleared under the same lock that takes the frame: a frame arriving after this posts a
        // drain of its own, so none is left waiting without one.
        m_posted = false;
    }
    if (frame.yuyv.isEmpty()) return;
    // Moving m_image out leaves no second holder here, which is what lets its memory be reused. If
    // the conversion fails, m_image stays null and the next frame gets new memory.
    QImage image = imageOf(frame.yuyv, frame.width, frame.height, std::move(m_image));
    frame.yuyv = QByteArray();  // the copy goes before the delegates run
    if (image.isNull()) return;
    m_image = image;
    deliverImage(m_image);
}

QImage VLASStreamRender::imageOf(const QByteArray& yuyv, int width, int height, QImage reuse) {
    return nk::media::shareImage(yuyv, width, height, std::move(reuse));
}

void VLASStreamRender::deliverImage(const QImage& image) {
    QNMeetingManager* manager = QNMeetingManager::sharedInstance();
    if (auto controller = manager->asController()) controller->OnRenderASStreamFrame(image);
    if (auto* delegate = manager->streamDelegate()) delegate->renderDesktopShareFrame(manager, image);
}

void VLASStreamRender::OnAsStreamDataYUV(const uint8_t* data, uint32_t dataLen, int32_t width, int32_t height) {
    // An odd width is accepted here, unlike in OnAsStreamDataYUV2, because the bytes are passed on
    // in a record and not converted.
    if (!data || !nk::media::shareSidesAccepted(width, height)) {
        logDropped(width, height, dataLen);
        return;
    }
    const QByteArray copy = nk::media::paddedCopy(data, dataLen, uint64_t(width) * uint64_t(height) * 2);
    if (copy.isEmpty()) return;
    nk::media::runOnMainThread([copy, width, height] {
        auto frame = std::make_shared<VLVideoFrame>();
        frame->setWidth(float(width));
        frame->setHeight(float(height));
        frame->setFrameFormat(22);
        frame->setYuvData(copy);
        QNMeetingManager* manager = QNMeetingManager::sharedInstance();
        if (auto controller = manager->asController()) controller->OnRenderASStreamFrameYUV(frame);
        if (auto* delegate = manager->streamDelegate()) delegate->renderDesktopShareFrameYUV(manager, frame);
        // Comes last because the controller and the delegate both read the same record.
        releaseFrameYUV(*frame);
    });
}

void VLASStreamRender::OnAsStreamDataRGB(const uint8_t* data, uint32_t dataLen, int32_t width, int32_t height) {
    QByteArray copy;
    if (!queueCopy(data, dataLen, width, height, &copy)) return;
    // The task holds its own QByteArray, so the caller's buffer may go as soon as this call
    // returns.
    streamRenderQueue.async([copy, width, height] {
        const QByteArray pixels = copyFrameRGB32Algin(reinterpret_cast<const uint8_t*>(copy.constData()),
                                                      uint32_t(copy.size()), width, height);
        if (pixels.isEmpty()) {
            logDropped(width, height, uint32_t(copy.size()));
            return;
        }
        auto frame = std::make_shared<VLVideoFrameRGB>();
        // Must equal the row width that copyFrameRGB32Algin produces: 642 becomes 645 / 4 * 4 =
        // 644, and 640 stays 640.
        frame->setWidth(float((width + 3) / 4 * 4));
        frame->setHeight(float(height));
        frame->setData(pixels);
        nk::media::runOnMainThread([frame] {
            QNMeetingManager* manager = QNMeetingManager::sharedInstance();
            if (auto controller = manager->asController()) controller->OnRenderASStreamFrameRGB(frame);
            if (auto* delegate = manager->streamDelegate()) delegate->renderDesktopShareFrameRGB(manager, frame);
            releaseFrameRGB(*frame);
        });
    });
}

void VLASStreamRender::OnAsStreamDataIMG(const uint8_t* data, uint32_t dataLen, int32_t width, int32_t height) {
    QByteArray copy;
    if (!queueCopy(data, dataLen, width, height, &copy)) return;
    streamRenderQueue.async([copy, width, height] {
        QImage image(width, height, QImage::Format_RGBA8888);
        if (image.isNull()) {
            LQSDK_LOG(QStringLiteral("转换失败 image2"));
            return;
        }
        // A new QImage has uninitialised pixels; those a short frame does not reach stay
        // transparent instead of showing leftover memory.
        image.fill(Qt::transparent);
        // Rows and pixels are taken while the bytes hold whole pixels.
        const auto* src = reinterpret_cast<const uint8_t*>(copy.constData());
        const uint64_t length = uint64_t(copy.size());
        for (int row = 0; row < height && uint64_t(width) * 3 * uint64_t(row) <= length; ++row) {
            uint8_t* line = image.scanLine(row);
            for (int x = 0; x < width; ++x) {
                const uint64_t at = (uint64_t(row) * uint64_t(width) + uint64_t(x)) * 3;
                // With width 4, height 3 and 20 bytes, row 1 starts at byte 12 and takes the
                // pixels at 12 and 15; the one at 18 would need byte 20, so the row ends. Row 2
                // would start at 24, past the data, which ends the outer loop.
                if (at + 3 > length) break;
                std::memcpy(line + x * 4, src + at, 3);
                line[x * 4 + 3] = 255;
            }
        }
        nk::media::runOnMainThread([image] { deliverImage(image); });
    });
}

void VLASStreamRender::releaseFrameYUV(VLVideoFrame& frame) { VLVideoRender::releaseFrameYUV(frame); }

void VLASStreamRender::releaseFrameRGB(VLVideoFrameRGB& frame) { VLVideoRender::releaseFrameRGB(frame); }

QByteArray VLASStreamRender::copyFrameRGB32Algin(const uint8_t* data, uint32_t dataLen, int32_t nWidth,
                                                 int32_t nHeight) {
    return nk::media::rgb32Aligned(data, dataLen, nWidth, nHeight);
}
