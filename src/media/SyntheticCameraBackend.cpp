/*
 * Runs a worker thread that draws a test picture, hands it to the caller's handler and sleeps
 * until the next frame is due. Starting first ends an earlier session, so the old worker is gone
 * before a new one begins; stopping wakes the sleeper and joins it. The drawing depends on nothing
 * but the size and frame number and needs no lock; the mutex covers the open device's name and the
 * wake-up.
 */
#include "SyntheticCameraBackend.h"

#include <chrono>
#include <cstring>

QList<CameraDevice> SyntheticCameraBackend::defaultDevices() {
    return {CameraDevice{QStringLiteral("synthetic-camera"), QStringLiteral("合成摄像头"),
                         {{QSize(320, 240), 30}, {QSize(640, 480), 30}, {QSize(1280, 720), 30}}}};
}

SyntheticCameraBackend::SyntheticCameraBackend(QList<CameraDevice> devices) : m_devices(std::move(devices)) {}

SyntheticCameraBackend::~SyntheticCameraBackend() { stop(); }

QNPixelBuffer SyntheticCameraBackend::frame(int width, int height, uint64_t n) {
    static const uint8_t kBars[7][3] = {{255, 255, 255}, {0, 255, 255}, {255, 255, 0}, {0, 255, 0},
                                        {255, 0, 255},   {0, 0, 255},   {255, 0, 0}};  // B, G, R
    QNPixelBuffer buffer;
    if (width < 1 || height < 1) return buffer;
    buffer.width = width;
    buffer.height = height;
    buffer.bytesPerRow = width * 4;
    buffer.bytes = QByteArray(qsizetype(buffer.bytesPerRow) * height, Qt::Uninitialized);
    // Frame 50 at width 320 starts the white bar at 400 % 320 = column 80; a bar starting at 312
    // is cut to 8 pixels by the right edge.
    const int sweep = int((n * 8) % uint64_t(width));
    auto* row0 = reinterpret_cast<uint8_t*>(buffer.bytes.data());
    for (int x = 0; x < width; ++x) {
        const bool moving = x >= sweep && x < sweep + 16;
        // At width 320, column 45 gives 315 / 320 = bar 0 and column 46 gives 322 / 320 = bar 1.
        const uint8_t* c = moving ? kBars[0] : kBars[size_t(x) * 7 / size_t(width)];
        uint8_t* p = row0 + x * 4;
        p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
    }
    for (int y = 1; y < height; ++y) std::memcpy(row0 + qsizetype(y) * buffer.bytesPerRow, row0, size_t(buffer.bytesPerRow));
    return buffer;
}

bool SyntheticCameraBackend::start(const QString& deviceId, const CameraFormat& format, FrameHandler handler) {
    stop();
    bool known = false;
    for (const CameraDevice& d : m_devices) known = known || d.id == deviceId;
    if (!known || !handler || format.size.width() < 1 || format.size.height() < 1) return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_openDevice = deviceId;
    }
    const double rate = format.maxFrameRate > 0 ? format.maxFrameRate : 30;
    const auto interval = std::chrono::nanoseconds(int64_t(1e9 / rate));
    const QSize size = format.size;
    m_running = true;
    m_thread = std::thread([this, size, interval, handler] {
        auto next = std::chrono::steady_clock::now();
        for (uint64_t n = 0; m_running; ++n) {
            QNSampleBuffer sample;
            sample.pixelBuffer = frame(size.width(), size.height(), n);
            sample.duration = {1, 30};
            sample.presentationTime = {int64_t(n), int32_t(1e9 / double(interval.count()) + 0.5)};
            handler(sample);
            // Counting from the last due time, not from now, keeps a slow handler from shifting
            // the later frames.
            next += interval;
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait_until(lock, next, [this] { return !m_running; });
        }
    });
    return true;
}

void SyntheticCameraBackend::stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Changed under the mutex, so the worker cannot miss it between testing the flag and
        // falling asleep.
        m_running = false;
        m_openDevice.clear();
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

QString SyntheticCameraBackend::openDevice() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_openDevice;
}
