#pragma once
// Cameras through Qt Multimedia: QMediaDevices lists them, one QCamera in a
// QMediaCaptureSession feeds a QVideoSink. Each QVideoFrame becomes a BGRA
// pixel buffer inside this class: YUYV, UYVY, NV12, I420 and MJPEG through
// libyuv's ConvertToARGB, any other format through QVideoFrame::toImage().
// Frames are delivered on the thread the media framework delivers them on.

#include "media/CameraBackend.h"

#include <QObject>
#include <memory>
#include <mutex>

class QCamera;
class QMediaCaptureSession;
class QVideoFrame;
class QVideoSink;

class QtCameraBackend final : public CameraBackend {
public:
    QtCameraBackend();
    ~QtCameraBackend() override;

    QList<CameraDevice> devices() override;
    bool start(const QString& deviceId, const CameraFormat& format, FrameHandler handler) override;
    void stop() override;

    // The frame as BGRA; an invalid buffer when it cannot be read.
    static QNPixelBuffer pixelBufferOf(const QVideoFrame& frame);

private:
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QVideoSink> m_sink;
    std::mutex m_handlerMutex;  // the handler, cleared by stop()
    FrameHandler m_handler;
};
