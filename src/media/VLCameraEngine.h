#pragma once
// The one owner of the local camera. Lists the cameras with the sizes they
// offer and runs at most one capture session, whose BGRA frames serve the
// meeting capture (the frame receiver, VLCameraRender) and the settings
// preview at once; myStatus records who wants frames (1 the meeting, 2 the
// preview) and the session stops when neither does.
//
// Frames arrive on the backend's thread and reach the serial queue
// "videoQueueEX" through a one-frame slot: a frame arriving while one waits
// replaces it. What the queue reads (myStatus, the receiver, the preview
// delegate) is atomic; start, reset and stop share one mutex.
//
// My camera opens for the meeting only with my consent: a capture start
// opens the camera when allowCaptureStart() was called within the last 10 s
// (my own "open camera"); a start without it is refused to the conference
// engine (which then reports no open camera) and waits as a pending request,
// announced with "VLCameraEngine_captureNeedsConsent:", until I accept it
// (the engine is asked to open the camera again, allowed), decline it, or
// 30 s pass (declined). A declined request ends whole: the activation of my
// video that a host asked for with it, which the meeting service holds while
// my camera is closed, is taken back, so my own later open is only an open.
//
// Installed as the bridge's CameraCaptureCalls.

#include "bridge/CameraCaptureCalls.h"
#include "media/CameraBackend.h"
#include "media/MediaClock.h"
#include "platform/SerialQueue.h"
#include "media/MediaNotificationNames.h"

#include <QObject>
#include <QSizeF>
#include <QTimer>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

class VLCameraEngine;

// Receives the frames of the meeting capture, on the capture queue.
class CameraFrameReceiver {
public:
    virtual ~CameraFrameReceiver() = default;
    virtual void captureOutput(const QNSampleBuffer& sample) = 0;
};

// Receives the frames of the preview, on the capture queue.
class QNCameraPreviewDelegate {
public:
    virtual ~QNCameraPreviewDelegate() = default;
    virtual void previewOutput(VLCameraEngine* engine, const QNSampleBuffer& sample) { (void)engine, (void)sample; }
};

class VLCameraEngine final : public CameraCaptureCalls {
public:
    static constexpr qint64 kStatusCapture = 0x1;
    static constexpr qint64 kStatusPreview = 0x2;
    static constexpr const char* kNeedsConsentNotification = MediaNotificationName::cameraCaptureNeedsConsent;
    static constexpr uint64_t kAllowanceNanoseconds = 10ull * 1000000000ull;
    static constexpr uint64_t kConsentTimeoutNanoseconds = 30ull * 1000000000ull;

    static VLCameraEngine* sharedInstance();
    // Tests: back to the first state (entered in the one reset when made).
    void resetForTests();
    // Tests: an engine of its own over a given backend and clock.
    VLCameraEngine(std::unique_ptr<CameraBackend> backend, nk::media::MediaClock* clock);
    ~VLCameraEngine() override;

    // Camera list and records.
    QList<CameraDevice> getVideoDevices();
    int numberOfCaptureDevices() override;
    QStringList getCameraDeviceList() override;
    QString defualtCameraUniqueIDName();
    QString currentCameraUniqueIDName();
    QVariantList getCurrentCameraInfos() override;
    QSizeF getMaxCameraPixelSize(const QString& uniqueName);

    // Sessions.
    void startCameraPreview(const QString& uniqueName, int32_t width, int32_t height, int32_t fps);
    void resetCameraPreview(const QString& uniqueName, int32_t width, int32_t height, int32_t fps);
    void stopCameraPreview();
    // The bridge's start: VLCameraRender receives the frames. True when the
    // capture starts, false when it waits for my consent.
    bool startCameraCapture(const QString& uniqueName, int32_t width, int32_t height, int32_t fps) override;
    bool startCameraCapture(const QString& uniqueName, int32_t width, int32_t height, int32_t fps,
                            CameraFrameReceiver* receiver);
    void stopCameraCapture() override;
    bool startCaptureVideo(const QString& uniqueName, int32_t width, int32_t height, int32_t fps,
                           CameraFrameReceiver* receiver);
    void stopVideoCapture();
    void resetCamera(const QString& uniqueName, int32_t width, int32_t height, int32_t fps,
                     CameraFrameReceiver* receiver);
    void startCameraing();
    static int videoOrientation() { return 1; }
    // There is no orientation to apply on this system.
    void changeMenuStatusBarOrientation() {}
    void reachabilityChanged() {}

    // Consent.
    void allowCaptureStart();
    bool hasPendingCapture() const;
    void acceptPendingCapture();
    void declinePendingCapture();
    // Declines a pending request older than 30 s; the consent timer calls it.
    void declineExpiredCapture();

    // The frame callback, on the capture queue.
    void captureOutput(const QNSampleBuffer& sample);

    qint64 myStatus() const { return m_status.load(); }
    void setMyStatus(qint64 status) { m_status.store(status); }
    qint64 myPostion() const { return m_position; }
    void setMyPostion(qint64 position) { m_position = position; }
    int32_t mWidth() const { return m_width; }
    int32_t mHeight() const { return m_height; }
    int32_t mFps() const { return m_fps; }
    QString szUniName() const { return m_uniqueName; }
    CameraFrameReceiver* mSink() const { return m_sink.load(); }
    std::shared_ptr<QNCameraPreviewDelegate> previewDelegate() const { return std::atomic_load(&m_previewDelegate); }
    void setPreviewDelegate(std::shared_ptr<QNCameraPreviewDelegate> d) { std::atomic_store(&m_previewDelegate, std::move(d)); }
    bool hasSession() const { return m_session.has_value(); }
    // The format the running session opened (tests).
    std::optional<CameraFormat> sessionFormat() const;

    // Pure rules.
    static QString facetimeName();
    // The preset's size for a capture width W of a W x H maximum; none for
    // W below 1 (the preset 320x240 then leaves the stored size unchanged).
    static std::optional<QSize> presetSize(int width, int height);
    // "save.video.fps" bounded to 1..25, 15 when absent.
    static int captureFrameRate();

private:
    struct Pending {
        QString uniqueName;
        uint64_t requestedAt = 0;
    };
    void onBackendFrame(const QNSampleBuffer& sample);
    void drainSlot();
    void startCameraCaptureNow(const QString& uniqueName, int32_t width, int32_t height, int32_t fps,
                               CameraFrameReceiver* receiver);

    std::unique_ptr<CameraBackend> m_backend;
    nk::media::MediaClock* m_clock;
    nk::SerialQueue m_queue{QStringLiteral("videoQueueEX")};

    mutable std::recursive_mutex m_sessionMutex;  // start, reset and stop
    int32_t m_width = 0, m_height = 0, m_fps = 0;
    QString m_uniqueName;
    qint64 m_position = 0;
    std::optional<CameraFormat> m_session;  // the open session's format
    std::atomic<qint64> m_status{0};
    std::atomic<CameraFrameReceiver*> m_sink{nullptr};
    std::shared_ptr<QNCameraPreviewDelegate> m_previewDelegate;

    std::mutex m_slotMutex;  // the one-frame slot
    std::optional<QNSampleBuffer> m_slot;
    bool m_slotPosted = false;
    std::shared_ptr<std::atomic<bool>> m_alive = std::make_shared<std::atomic<bool>>(true);

    // Main thread: consent.
    std::optional<uint64_t> m_allowedAt;
    std::optional<Pending> m_pending;
    QObject m_context;
    QTimer m_consentTimer;
};
