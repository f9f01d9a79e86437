/*
 * Lists cameras and runs one at a time, turning each frame into tightly packed 32-bit pixels for
 * the caller's handler. start() stores the handler, then wires camera, session and sink together;
 * the sink's signal converts the frame and calls the handler under m_handlerMutex. stop() clears
 * the handler under the same mutex before it takes the pipeline apart. start(), its error path and
 * the destructor all go through stop().
 */
#include "QtCameraBackend.h"

#include "platform/Log.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#include <libyuv/convert_argb.h>
#include <libyuv/video_common.h>

#include <cstring>

QtCameraBackend::QtCameraBackend() = default;

QtCameraBackend::~QtCameraBackend() { stop(); }

QList<CameraDevice> QtCameraBackend::devices() {
    QList<CameraDevice> list;
    for (const QCameraDevice& device : QMediaDevices::videoInputs()) {
        CameraDevice d;
        // start() applies the same UTF-8 conversion to find the device again, so the two must stay
        // alike.
        d.id = QString::fromUtf8(device.id());
        d.description = device.description();
        for (const QCameraFormat& f : device.videoFormats()) d.formats << CameraFormat{f.resolution(), f.maxFrameRate()};
        list << d;
    }
    return list;
}

namespace {

// Zero means there is no direct libyuv path, and pixelBufferOf() then goes through QImage.
uint32_t fourccOf(QVideoFrameFormat::PixelFormat format) {
    switch (format) {
    case QVideoFrameFormat::Format_YUYV: return libyuv::FOURCC_YUY2;
    case QVideoFrameFormat::Format_UYVY: return libyuv::FOURCC_UYVY;
    case QVideoFrameFormat::Format_NV12: return libyuv::FOURCC_NV12;
    case QVideoFrameFormat::Format_YUV420P: return libyuv::FOURCC_I420;
    case QVideoFrameFormat::Format_Jpeg: return libyuv::FOURCC_MJPG;
    default: return 0;
    }
}

// The mapped planes as the one contiguous sample ConvertToARGB reads (rows
// of the frame's own width, planes back to back); empty when they are not.
bool contiguousSample(const QVideoFrame& frame, const uint8_t** sample, size_t* size) {
    const uint8_t* start = frame.bits(0);
    if (!start) return false;
    const uint8_t* end = start + frame.mappedBytes(0);
    for (int plane = 1; plane < frame.planeCount(); ++plane) {
        // Each plane must begin exactly where the previous one ended, because ConvertToARGB gets
        // one pointer and works out the plane positions itself.
        if (frame.bits(plane) != end) return false;
        end += frame.mappedBytes(plane);
    }
    *sample = start;
    *size = size_t(end - start);
    return true;
}

}  // namespace

QNPixelBuffer QtCameraBackend::pixelBufferOf(const QVideoFrame& source) {
    // Mapping needs a non-const frame; the copy is cheap because QVideoFrame shares its data.
    QVideoFrame frame(source);
    const int w = frame.width(), h = frame.height();
    if (w < 1 || h < 1) return {};
    QNPixelBuffer buffer;
    buffer.width = w;
    buffer.height = h;
    buffer.bytesPerRow = w * 4;
    const uint32_t fourcc = fourccOf(frame.pixelFormat());
    if (fourcc && frame.map(QVideoFrame::ReadOnly)) {
        const uint8_t* sample = nullptr;
        size_t size = 0;
        // ConvertToARGB takes no source stride, so padded rows would come out skewed. At width 640
        // the first plane must have 1280 bytes per line for YUYV or UYVY and 640 for NV12 or I420.
        // JPEG data has no rows to check.
        const bool packedRows = frame.pixelFormat() == QVideoFrameFormat::Format_Jpeg ||
                                frame.bytesPerLine(0) == (fourcc == libyuv::FOURCC_YUY2 || fourcc == libyuv::FOURCC_UYVY ? w * 2 : w);
        if (packedRows && contiguousSample(frame, &sample, &size)) {
            buffer.bytes = QByteArray(qsizetype(buffer.bytesPerRow) * h, Qt::Uninitialized);
            const int result = libyuv::ConvertToARGB(sample, size, reinterpret_cast<uint8_t*>(buffer.bytes.data()),
                                                     buffer.bytesPerRow, 0, 0, w, h, w, h, libyuv::kRotate0, fourcc);
            frame.unmap();
            // The pixels are already in the buffer's own memory, so the frame can be unmapped
            // first. A failed conversion falls through to the QImage path, which allocates the
            // bytes anew.
            if (result == 0) return buffer;
        } else {
            frame.unmap();
        }
    }
    const QImage image = frame.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    buffer.bytes = QByteArray(qsizetype(buffer.bytesPerRow) * h, Qt::Uninitialized);
    // Copies row by row because the image's stride may differ from width x 4.
    for (int y = 0; y < h && y < image.height(); ++y)
        std::memcpy(buffer.bytes.data() + qsizetype(y) * buffer.bytesPerRow, image.constScanLine(y),
                    size_t(qMin<qsizetype>(buffer.bytesPerRow, image.bytesPerLine())));
    return buffer;
}

bool QtCameraBackend::start(const QString& deviceId, const CameraFormat& format, FrameHandler handler) {
    // Any running capture ends first, even if the new request is then refused for an unknown
    // device or an empty handler.
    stop();
    QCameraDevice chosen;
    for (const QCameraDevice& device : QMediaDevices::videoInputs())
        if (QString::fromUtf8(device.id()) == deviceId) chosen = device;
    if (chosen.isNull() || !handler) return false;
    {
        // The handler is in place before the camera starts, so the first frame already finds it.
        std::lock_guard<std::mutex> lock(m_handlerMutex);
        m_handler = std::move(handler);
    }
    m_camera = std::make_unique<QCamera>(chosen);
    // The first listed format with the exact size and at least the wanted rate wins: for 30 fps,
    // an entry of 15 is passed over and one of 60 is taken even if a 30 follows. Without a match
    // the camera keeps its default format and start() goes on.
    for (const QCameraFormat& f : chosen.videoFormats())
        if (f.resolution() == format.size && f.maxFrameRate() >= format.maxFrameRate) {
            m_camera->setCameraFormat(f);
            break;
        }
    m_session = std::make_unique<QMediaCaptureSession>();
    m_sink = std::make_unique<QVideoSink>();
    m_session->setCamera(m_camera.get());
    m_session->setVideoSink(m_sink.get());
    QObject::connect(
        m_sink.get(), &QVideoSink::videoFrameChanged, m_sink.get(),
        [this](const QVideoFrame& frame) {
            // Held through conversion and handler call, so stop() waits for a frame in progress
            // and no call follows once it has cleared the handler. The handler must not call
            // start() or stop() itself: std::mutex cannot be locked twice by one thread.
            std::lock_guard<std::mutex> lock(m_handlerMutex);
            if (!m_handler) return;
            QNSampleBuffer sample;
            sample.pixelBuffer = pixelBufferOf(frame);
            if (!sample.pixelBuffer.isValid()) return;
            // The duration is the same whatever rate was chosen; the real timing is in the
            // presentation time, which Qt gives in microseconds.
            sample.duration = {1, 30};
            sample.presentationTime = {frame.startTime(), 1000000};
            m_handler(sample);
        },
        Qt::DirectConnection);
    m_camera->start();
    if (m_camera->error() != QCamera::NoError) {
        LQSDK_LOG(QStringLiteral("camera error: %1").arg(m_camera->errorString()));
        stop();
        return false;
    }
    return true;
}

// Can be called repeatedly or before any start(), since empty pointers are passed over.
void QtCameraBackend::stop() {
    {
        // The lock covers only the clearing. Keeping it during the teardown could block a delivery
        // thread that the camera is waiting for.
        std::lock_guard<std::mutex> lock(m_handlerMutex);
        m_handler = nullptr;
    }
    if (m_camera) m_camera->stop();
    // The session holds plain pointers to the camera and the sink, so it goes before them.
    m_session.reset();
    m_sink.reset();
    m_camera.reset();
}
