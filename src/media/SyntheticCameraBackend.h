#pragma once
// A camera without hardware: configurable devices, and a session that draws
// seven BGRA colour bars (white, yellow, cyan, green, magenta, red, blue)
// with a white bar 16 pixels wide moving 8 pixels a frame, from its own
// thread at the format's rate.

#include "media/CameraBackend.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class SyntheticCameraBackend final : public CameraBackend {
public:
    // One device, "synthetic-camera" ("合成摄像头"), offering 320x240,
    // 640x480 and 1280x720 at 30 frames a second.
    static QList<CameraDevice> defaultDevices();

    explicit SyntheticCameraBackend(QList<CameraDevice> devices = defaultDevices());
    ~SyntheticCameraBackend() override;

    QList<CameraDevice> devices() override { return m_devices; }
    bool start(const QString& deviceId, const CameraFormat& format, FrameHandler handler) override;
    void stop() override;

    bool isRunning() const { return m_running.load(); }
    QString openDevice() const;
    // Frame `n` of the pattern.
    static QNPixelBuffer frame(int width, int height, uint64_t n);

private:
    QList<CameraDevice> m_devices;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    mutable std::mutex m_mutex;  // m_openDevice, m_wake
    std::condition_variable m_wake;
    QString m_openDevice;
};
