#pragma once
// Shares my own desktop: the whole primary screen (mode 1), a region of it
// (2) or one window (4). Starts and stops the engine's share through the
// bridge, follows its begin and end events, answers its rate query (10, 6
// for a window) and answers its pulls from a cache of the last captured
// frame, guarded by `lock`.
//
// Each pull schedules one capture on the main thread (the picture) whose
// conversion runs on the engine's own pool of one thread; only one capture
// is in flight at a time, so a slow main thread does not pile them up. The cache is written only
// while the share is live.
//
// Leaving the meeting ends my request: a share never comes back by itself in
// a later meeting. Installed as the bridge's DesktopCaptureCalls.

#include "bridge/DesktopCaptureCalls.h"
#include "media/DesktopCapture.h"
#include "media/MediaNotificationNames.h"

#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <mutex>

class QScreen;
class QNDesktopEngine;

class QNDesktopPreviewDelegate {
public:
    virtual ~QNDesktopPreviewDelegate() = default;
    // On a pool thread, after each capture.
    virtual void previewOutput(QNDesktopEngine* engine, const QImage& preview) { (void)engine, (void)preview; }
    // The synchronous (Buffer) captures: the scaled picture, before it is packed.
    virtual void previewOutputBitmap(QNDesktopEngine* engine, const QImage& bitmap) { (void)engine, (void)bitmap; }
};

class QNDesktopEngine final : public DesktopCaptureCalls {
public:
    static constexpr qint64 kStatusRequested = 0x1;
    static constexpr qint64 kStatusLive = 0x2;
    static constexpr const char* kWindowClosedNotification = MediaNotificationName::desktopWindowClosed;
    static constexpr const char* kCloseShareNotification = MediaNotificationName::desktopCloseShare;

    static QNDesktopEngine* sharedInstance();
    // Tests: back to the first state (entered in the one reset when made).
    void resetForTests();
    // Tests: an engine over a given source. Main thread.
    explicit QNDesktopEngine(std::unique_ptr<DesktopCaptureSource> source);
    ~QNDesktopEngine() override;

    bool isBegin() const { return m_status.load() & kStatusLive; }
    bool isASStreamStarted() const { return isBegin(); }
    qint64 myStatus() const { return m_status.load(); }
    qint64 myModeState() const { return m_mode.load(); }
    qint64 mWindowID() const { return m_windowID.load(); }
    int32_t mFps() const { return 10; }
    QRectF mCaptureScreenRegion() const;
    QRectF mCaptureWindowRegion() const;

    // Main thread.
    bool startCaptureASStreamDesktop();
    bool startCaptureASStreamWithScreen();
    bool startCaptureASStreamWithScreen(const QRectF& region);
    bool startCaptureASStreamWithWindow(uint32_t windowID);
    bool startCaptureASStreamWithWindow(uint32_t windowID, const QRectF& region);
    bool stopCaptureASStream();
    // While requested, in a meeting and the server is reachable: asks the
    // engine to begin again (after a rejoin or a reachability change).
    void resumeIfRequested();
    // The leave of the meeting.
    void leaveBroadcastClearMySelf();

    // The engine's calls, from inside its heartbeat on the main thread;
    // lock() guards the cache against the pool's conversion writing it.
    void OnAsBegin(int64_t userId) override;
    void OnAsEnd() override;
    int32_t OnAsQueryFps() override;
    void OnAsCaptureDataPerformFromThreadMode() override;
    std::recursive_mutex& lock() override { return m_lock; }
    QSizeF cacheSize() override;
    const QByteArray* cacheBuffer() override;

    void cleanCacheBuffers();
    QImage previewImage();
    void setPreviewDelegate(const std::shared_ptr<QNDesktopPreviewDelegate>& d);
    bool captureInFlight() const { return m_inFlight.load(); }

    // The flipped rectangle of the primary screen (bottom-left and top-left).
    QRectF flippedScreenBoundsToBounds(const QRectF& r);
    bool hasWindowNumber(uint32_t window) { return m_source->isWindowViewable(window); }
    // The screen holding a bottom-left rectangle, and the same for a top-left
    // one; null when no screen holds it.
    QScreen* screenFromRect(const QRectF& rect) const;
    QScreen* screenFromCarbonRect(const QRectF& rect);

    // The captures the pull schedules (main thread, converted on the pool):
    // the screen or a region of it, fitted, with the cursor; one window,
    // full size, or white while it is not viewable.
    void cachedDesktopImageFromScreen2(const QRect& region);
    void cacheDesktopImageFromWindow1(uint32_t window);
    // The same forms run otherwise: synchronous without a fit; the window
    // fitted.
    void cachedDesktopImageFromScreen1(const QRect& region);
    void cachedDesktopImageFromMainScreen() { cachedDesktopImageFromScreen1(QRect()); }
    void cacheDesktopImageFromWindow2(uint32_t window);
    void cacheDesktopImageFromWindow(uint32_t window) { cacheDesktopImageFromWindow1(window); }

    // Synchronous captures straight into `buffer` (fitted, not rounded);
    // `cacheSize` becomes the picture's size. The buffer, or nullptr.
    QByteArray* OnAsCaptureData(int32_t& width, int32_t& height);
    QByteArray* captureDesktopImageFromMainScreen() { return captureDesktopImageFromScreen(QRect(), &m_cache.buffer); }
    QByteArray* captureDesktopImageFromScreen(const QRect& region, QByteArray* buffer);
    QByteArray* captureDesktopImageFromWindow(uint32_t window, QByteArray* buffer);

private:
    bool inMeeting() const;
    bool beginShare();
    void captureOnMainThread();
    QImage screenWithCursor(const QRect& region);
    // False when the window is gone (reported) or its picture cannot be had.
    bool windowPicture(uint32_t window, QImage* picture, std::optional<QSize>* whiteFrame);
    // What a capture shows: a screen frame is written only while the share
    // is of the screen (mode 1 or 2), a window frame only while it is of a
    // window (4); a capture that finishes after the mode changed writes
    // nothing, though its preview still goes out.
    enum class Capture { Screen, Window };
    void convertAndCache(QImage picture, std::optional<QSize> whiteFrame, bool fit, Capture capture);
    void convertOnPool(const QImage& picture, std::optional<QSize> whiteFrame, bool fit, Capture capture);
    bool modeTakes(Capture capture) const;
    QByteArray* packInto(const QImage& picture, QByteArray* buffer);
    std::shared_ptr<QNDesktopPreviewDelegate> delegate();
    void logUnavailableOnce();

    std::unique_ptr<DesktopCaptureSource> m_source;
    std::atomic<qint64> m_status{0};
    std::atomic<qint64> m_mode{0};
    std::atomic<qint64> m_windowID{0};
    mutable std::mutex m_regionMutex;  // the two regions
    QRectF m_screenRegion;
    QRectF m_windowRegion;
    std::recursive_mutex m_lock;  // the cache and the preview
    nk::media::DesktopCache m_cache;
    QImage m_preview;
    std::mutex m_delegateMutex;
    std::weak_ptr<QNDesktopPreviewDelegate> m_previewDelegate;
    std::atomic<bool> m_inFlight{false};
    std::atomic<bool> m_loggedUnavailable{false};
    std::shared_ptr<std::atomic<bool>> m_alive = std::make_shared<std::atomic<bool>>(true);
    QObject m_context;
    // The conversions: one at a time, on a thread of this engine's own that
    // its destructor waits for (not the process-wide pool, whose other work
    // it would wait for too).
    QThreadPool m_pool;
};
