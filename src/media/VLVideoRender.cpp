/*
 * Checks received frames against the bytes that came with them, moves them to the main thread and
 * hands them to the meeting manager's controller and delegate. Raw bytes are copied inside the
 * engine's call, a picture is held by its shared reference, and the RGB route passes through a
 * serial queue for conversion first. Delivery is static and uses no renderer state: the queued
 * tasks carry what they need by value. A record is emptied as soon as its receivers return, so the
 * order fill, deliver, release must hold.
 */
#include "VLVideoRender.h"

#include "bridge/QNMeetingManager.h"
#include "media/FrameBuffer.h"
#include "media/FrameGeometry.h"
#include "media/MainThreadTask.h"
#include "media/QNVideoConvert.h"
#include "media/ReceivedFrames.h"
#include "media/VLVideoFrame.h"
#include "media/VLVideoFrameRGB.h"
#include "platform/Log.h"
#include "platform/MainDispatcher.h"
#include "platform/NotificationCenter.h"
#include "platform/TestReset.h"
#include "util/UtilNotificationNames.h"

#include <cstring>
#include <new>

namespace {

void logDropped(int32_t width, int32_t height, uint32_t format, int64_t length) {
    LQSDK_LOG(QStringLiteral("frame dropped: %1x%2 format %3, %4 bytes").arg(width).arg(height).arg(format).arg(length));
}

// A copy of `size` bytes, or empty (logged) when memory is short.
QByteArray copyOf(const uint8_t* data, uint64_t size) {
    // An empty buffer stands for failed allocation and must be caught before the memcpy; callers
    // take an empty result as a frame to drop.
    QByteArray copy = nk::media::newFrameBuffer(qsizetype(size));
    if (copy.isEmpty()) {
        LQSDK_LOG(QStringLiteral("内存不足"));
        return {};
    }
    std::memcpy(copy.data(), data, size_t(size));
    return copy;
}

}  // namespace

VLVideoRender::VLVideoRender() {
    // The first use may come from a thread other than the main one. The observer is moved while
    // its creating thread still owns it, as Qt requires, and the observing itself is then posted
    // to the main thread.
    m_observer.moveToThread(nk::MainDispatcher::instance()->thread());
    nk::MainDispatcher::post(&m_observer, [this] { observeReachability(); });
}

void VLVideoRender::observeReachability() {
    auto& center = nk::NotificationCenter::defaultCenter();
    // Removing first keeps a repeated call from leaving two observations, which would report each
    // change twice.
    center.removeObserver(&m_observer, QString::fromLatin1(UtilNotificationName::applicationReachabilityDidChanged));
    center.addObserver(QString::fromLatin1(UtilNotificationName::applicationReachabilityDidChanged), &m_observer,
                       [this](const nk::Notification&) { reachabilityChanged(); });
}

VLVideoRender* VLVideoRender::sharedInstance() {
    // The instance is never deleted, so the tasks and observers that capture its pointer stay
    // valid.
    static VLVideoRender* instance = new VLVideoRender;
    // The test reset clears the notification centre first; the renderer then
    // observes again.
    static const bool resettable = (nk::addTestReset("VLVideoRender", nk::TestResetKind::Singleton,
                                                     [] { instance->observeReachability(); }),
                                    true);
    (void)resettable;
    return instance;
}

// The display ratio is passed along, but the packed route does not use it.
void VLVideoRender::OnVideoData4Render(int64_t userID, int32_t nWidth, int32_t nHeight, uint32_t dwFrameFormat,
                                       float fDisplayRatio, const uint8_t* pData, int32_t iLen) {
    OnVideoData4RenderYUV(userID, nWidth, nHeight, dwFrameFormat, fDisplayRatio, pData, iLen);
}

void VLVideoRender::OnVideoData4RenderYUV(int64_t userID, int32_t nWidth, int32_t nHeight, uint32_t dwFrameFormat,
                                          float, const uint8_t* pData, int32_t iLen) {
    // Nothing reads the bytes before the size is known to fit what arrived.
    const uint32_t bytesPerPixel = FrameGeometry::bytesPerPixel(dwFrameFormat);
    // The sign is tested before the cast: a length of -1 read as unsigned would be huge and pass
    // for plenty of bytes.
    if (!pData || iLen < 0 || !FrameGeometry::fits(nWidth, nHeight, bytesPerPixel, uint64_t(iLen))) {
        logDropped(nWidth, nHeight, dwFrameFormat, iLen);
        return;
    }
    // Copies the frame's own size, not iLen; surplus bytes at the end are left out. The optional
    // can be read here because the size passed the check above.
    const QByteArray copy = copyOf(pData, *FrameGeometry::frameBytes(nWidth, nHeight, bytesPerPixel));
    if (copy.isEmpty()) return;
    // The task holds its own reference to the copy, so the bytes live until it has run, whatever
    // the engine does with pData.
    nk::media::runOnMainThread([userID, nWidth, nHeight, dwFrameFormat, copy] {
        deliverRecord(userID, nWidth, nHeight, dwFrameFormat, [&copy](VLVideoFrame& frame) { frame.setYuvData(copy); });
    });
}

// Shared by the byte route and the picture route, which differ just in setBytes: one stores a
// copied array, the other a reference to the picture.
void VLVideoRender::deliverRecord(qint64 userID, int32_t width, int32_t height, uint32_t format,
                                  const std::function<void(VLVideoFrame&)>& setBytes) {
    std::shared_ptr<VLVideoFrame> frame;
    // Running out of memory costs this one frame; the exception must not escape into the main
    // thread's task.
    try {
        frame = std::make_shared<VLVideoFrame>();
    } catch (const std::bad_alloc&) {
        LQSDK_LOG(QStringLiteral("内存不足"));
        return;
    }
    frame->setWidth(float(width));
    frame->setHeight(float(height));
    frame->setFrameFormat(format);
    // The bytes are set before the delivery and dropped right after it. A receiver that keeps the
    // shared pointer itself is left with an empty record, while one that took a copyWithZone keeps
    // its bytes.
    setBytes(*frame);
    deliver(userID, frame);
    releaseFrameYUV(*frame);
}

// The result is true on each path, including a null picture and one dropped for its size, so it
// does not tell whether the frame was shown.
bool VLVideoRender::OnVideoPicture4Render(int64_t userID, const std::shared_ptr<const VideoPicture>& picture) {
    if (!picture) return true;
    const uint32_t format = uint32_t(picture->format);
    const uint32_t bytesPerPixel = FrameGeometry::bytesPerPixel(format);
    if (!FrameGeometry::fits(picture->width, picture->height, bytesPerPixel, uint64_t(picture->bytes.size()))) {
        logDropped(picture->width, picture->height, format, int64_t(picture->bytes.size()));
        return true;
    }
    // Capturing the shared pointer keeps the pool from rewriting the buffer while the task waits.
    // The record takes a second reference, which releaseFrameYUV gives back; the task's own ends
    // with the task.
    nk::media::runOnMainThread([userID, picture] {
        deliverRecord(userID, picture->width, picture->height, uint32_t(picture->format),
                      [&picture](VLVideoFrame& frame) { frame.setPicture(picture); });
    });
    return true;
}

void VLVideoRender::OnVideoData4RenderRGB(int64_t userID, int32_t nWidth, int32_t nHeight, uint32_t dwFrameFormat,
                                          float, const uint8_t* pData, int32_t iLen) {
    // The route reads the bytes as planar 4:2:0 of the frame's size.
    const auto needed = QNVideoConvert::planarFrameBytes(nWidth, nHeight);
    // No value in needed means the size itself was refused. The format code is just logged here,
    // as the bytes are read as planar 4:2:0 whatever it says; 640x480 then takes 460,800 bytes,
    // 307,200 of Y and 76,800 for each chroma plane.
    if (!pData || iLen < 0 || !needed || *needed > uint64_t(iLen)) {
        logDropped(nWidth, nHeight, dwFrameFormat, iLen);
        return;
    }
    const QByteArray copy = copyOf(pData, *needed);
    if (copy.isEmpty()) return;
    // Conversion stays off both the engine's thread and the main thread, and the serial queue
    // keeps frames in the order they arrived.
    videoRenderQueue.async([userID, nWidth, nHeight, copy] {
        // Converted straight into the rows widened to a multiple of four.
        const QByteArray pixels = QNVideoConvert::ConvertYV12ToAlignedRGB32(
            reinterpret_cast<const uint8_t*>(copy.constData()), int32_t(copy.size()), nWidth, nHeight);
        std::shared_ptr<VLVideoFrameRGB> frame;
        try {
            // An empty conversion result and a failed allocation both leave frame null and take
            // the same logged exit below.
            if (!pixels.isEmpty()) frame = std::make_shared<VLVideoFrameRGB>();
        } catch (const std::bad_alloc&) {
        }
        if (!frame) {
            LQSDK_LOG(QStringLiteral("内存不足"));
            return;
        }
        // Rounds the width up to a multiple of 4: 638 becomes 640, and 640 stays. It must match
        // the row width the conversion wrote, because a reader finds a row at width x 4 bytes.
        frame->setWidth(float((nWidth + 3) / 4 * 4));
        frame->setHeight(float(nHeight));
        frame->setData(pixels);
        // Hops to the main thread for the hand-over; the captured shared pointer keeps the record
        // alive until then.
        nk::media::runOnMainThread([userID, frame] {
            deliverRGB(userID, frame);
            releaseFrameRGB(*frame);
        });
    });
}

// Drops the bytes and the picture reference, which lets the pool reuse the buffer once no other
// holder is left. Width, height and format stay readable.
void VLVideoRender::releaseFrameYUV(VLVideoFrame& frame) {
    frame.cleanObj();
    frame.setYuvData(QByteArray());
}

void VLVideoRender::releaseFrameRGB(VLVideoFrameRGB& frame) { frame.cleanObj(); }

QByteArray VLVideoRender::copyFrameData(const uint8_t* bytes, int32_t linesize, int32_t width, int32_t height) {
    return nk::media::packedRows(bytes, linesize, width, height);
}

QByteArray VLVideoRender::copyFrameDataAlgin(const QByteArray& pixels, int32_t nWidth, int32_t nHeight) {
    return nk::media::alignedRows(pixels, nWidth, nHeight);
}

// Runs on the main thread. Both receivers get the same record, the controller first, and either
// may be absent. They are looked up anew for each frame, so a change of receiver applies from the
// next one.
void VLVideoRender::deliver(qint64 userID, const std::shared_ptr<VLVideoFrame>& frame) {
    QNMeetingManager* manager = QNMeetingManager::sharedInstance();
    if (auto controller = manager->videoController()) controller->OnUserIDRenderVideoFrame(userID, frame);
    if (auto* delegate = manager->videoDelegate()) delegate->userIDRenderVideoFrame(manager, userID, frame);
}

// Same order and same shared record as deliver, through the receivers' RGB calls.
void VLVideoRender::deliverRGB(qint64 userID, const std::shared_ptr<VLVideoFrameRGB>& frame) {
    QNMeetingManager* manager = QNMeetingManager::sharedInstance();
    if (auto controller = manager->videoController()) controller->OnUserIDRenderVideoFrameRGB(userID, frame);
    if (auto* delegate = manager->videoDelegate()) delegate->userIDRenderVideoFrameRGB(manager, userID, frame);
}
