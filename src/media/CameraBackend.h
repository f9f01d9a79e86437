#pragma once
// The platform's camera access behind the capture engine: the devices with
// their formats, and one session at a time that delivers BGRA sample
// buffers from a thread of its own. QtCameraBackend runs on Qt Multimedia;
// SyntheticCameraBackend draws colour bars, for machines without a camera.

#include "media/QNPixelBuffer.h"

#include <QList>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

struct CameraFormat {
    QSize size;
    double maxFrameRate = 0;
};

struct CameraDevice {
    QString id;           // stable across runs: the camera's unique name
    QString description;  // the name shown to the user
    QList<CameraFormat> formats;
};

class CameraBackend {
public:
    using FrameHandler = std::function<void(const QNSampleBuffer&)>;

    virtual ~CameraBackend() = default;
    virtual QList<CameraDevice> devices() = 0;
    // Opens `deviceId` in `format` and delivers its frames to `handler` on the
    // backend's own thread until stop(). False when the device cannot be opened.
    virtual bool start(const QString& deviceId, const CameraFormat& format, FrameHandler handler) = 0;
    // After it returns no frame is delivered any more.
    virtual void stop() = 0;

    // NETKORVEL_CAMERA_BACKEND ("qt" or "synthetic"), else the setting
    // "debug.camera.backend", else "qt".
    static QString chosenName();
    static std::unique_ptr<CameraBackend> create(const QString& name);
};
