/*
 * Runs my desktop share: the start calls record what to capture and ask the meeting to begin, then
 * frames are pulled. A pull either captures and packs at once (OnAsCaptureData) or posts the
 * capture to the main thread and the conversion to a pool (OnAsCaptureDataPerformFromThreadMode).
 * m_status keeps a share that was asked for apart from one that is live, so an interrupted share
 * can be begun again. m_mode picks the source: 1 the whole screen, 2 a region, 4 a window. m_lock
 * is held for writes to the cache and preview, m_regionMutex for the regions.
 */
#include "QNDesktopEngine.h"

#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "media/X11CaptureSource.h"
#include "platform/Log.h"
#include "platform/MainDispatcher.h"
#include "platform/NotificationCenter.h"
#include "platform/TestReset.h"
#include "util/QNNetworkReachability.h"
#include "util/QNScreenAdditions.h"
#include "center/CenterNotificationNames.h"
#include "util/UtilNotificationNames.h"

#include <QPainter>

QNDesktopEngine* QNDesktopEngine::sharedInstance() {
    static QNDesktopEngine* instance = new QNDesktopEngine(std::make_unique<X11CaptureSource>());
    // The comma expression registers the reset and yields true, so the static's initialiser does
    // it once per process.
    static const bool resettable =
        (nk::addTestReset("QNDesktopEngine", nk::TestResetKind::Singleton, [] { instance->resetForTests(); }), true);
    (void)resettable;
    return instance;
}

void QNDesktopEngine::resetForTests() {
    // A conversion still on the pool could write the cache or preview again, so it has to end
    // before they are cleared.
    m_pool.waitForDone();
    m_status.store(0);
    m_mode.store(0);
    m_windowID.store(0);
    {
        std::lock_guard<std::mutex> lock(m_regionMutex);
        m_screenRegion = QRectF();
        m_windowRegion = QRectF();
    }
    cleanCacheBuffers();
    setPreviewDelegate(nullptr);
    m_loggedUnavailable.store(false);
}

QNDesktopEngine::QNDesktopEngine(std::unique_ptr<DesktopCaptureSource> source) : m_source(std::move(source)) {
    // With one thread, conversions run one after another.
    m_pool.setMaxThreadCount(1);
    auto& center = nk::NotificationCenter::defaultCenter();
    center.addObserver(QString::fromLatin1(CenterNotificationName::clearMyselfBroadcastLeave), &m_context,
                       [this](const nk::Notification&) { leaveBroadcastClearMySelf(); });
    center.addObserver(QString::fromLatin1(MediaNotificationName::joinSuccessBroadcastReceive), &m_context,
                       [this](const nk::Notification&) { resumeIfRequested(); });
    center.addObserver(QString::fromLatin1(UtilNotificationName::applicationReachabilityDidChanged), &m_context,
                       [this](const nk::Notification&) { resumeIfRequested(); });
}

// Clearing m_alive first makes queued conversions return without touching the engine; the wait
// lets a running one finish before the members go. Tasks already posted to the main thread hold
// their own copy of m_alive and see false later.
QNDesktopEngine::~QNDesktopEngine() {
    *m_alive = false;
    m_pool.waitForDone();
}

QRectF QNDesktopEngine::mCaptureScreenRegion() const {
    std::lock_guard<std::mutex> guard(m_regionMutex);
    return m_screenRegion;
}

QRectF QNDesktopEngine::mCaptureWindowRegion() const {
    std::lock_guard<std::mutex> guard(m_regionMutex);
    return m_windowRegion;
}

QRectF QNDesktopEngine::flippedScreenBoundsToBounds(const QRectF& r) {
    return nk::media::flippedScreenBoundsToBounds(r, m_source->primaryScreenRect());
}

QScreen* QNDesktopEngine::screenFromRect(const QRectF& rect) const { return QNScreenAdditions::screenFromRect(rect); }

QScreen* QNDesktopEngine::screenFromCarbonRect(const QRectF& rect) {
    return screenFromRect(flippedScreenBoundsToBounds(rect));
}

bool QNDesktopEngine::inMeeting() const {
    const QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    return center->myUserID() != 0 && center->broadcastManager();
}

void QNDesktopEngine::logUnavailableOnce() {
    if (!m_loggedUnavailable.exchange(true)) LQSDK_LOG(QStringLiteral("desktop sharing needs an X11 session"));
}

// Call only after inMeeting() has answered true, since the manager is used unchecked. The bit is
// set only when AsBegin succeeds, so a refused start can be tried again.
bool QNDesktopEngine::beginShare() {
    const bool begun = QNMeetingCenter::sharedInstance()->broadcastManager()->AsBegin();
    if (begun) m_status.fetch_or(kStatusRequested);
    return begun;
}

bool QNDesktopEngine::startCaptureASStreamDesktop() {
    if (m_status.load() & kStatusRequested) return true;
    m_windowID = 0;
    return startCaptureASStreamWithScreen();
}

bool QNDesktopEngine::startCaptureASStreamWithScreen() {
    if (m_status.load() & kStatusRequested) return true;
    m_windowID = 0;
    m_mode = 1;
    return startCaptureASStreamWithScreen(QRectF());
}

bool QNDesktopEngine::startCaptureASStreamWithScreen(const QRectF& region) {
    if (!m_source->available()) {
        logUnavailableOnce();
        return false;
    }
    if (!inMeeting()) return false;
    m_windowID = 0;
    // A null region means the whole screen. On a 1920 x 1080 primary screen at the origin, (0, 0,
    // 1920, 1080) flips to itself and gives mode 1, while (0, 0, 800, 600) flips to (0, 480, 800,
    // 600) and gives mode 2.
    if (region == QRectF()) {
        m_mode = 1;
        std::lock_guard<std::mutex> guard(m_regionMutex);
        m_screenRegion = QRectF();
    } else {
        // The whole primary screen, flipped or not, counts as mode 1.
        m_mode = flippedScreenBoundsToBounds(region) == QRectF(m_source->primaryScreenRect()) ? 1 : 2;
    }
    if (m_status.load() & kStatusRequested) return true;
    m_windowID = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        // Until a new frame is stored the cache reports an invalid size, not that of an earlier
        // share.
        m_cache.size = QSizeF();
    }
    {
        std::lock_guard<std::mutex> guard(m_regionMutex);
        m_screenRegion = region;
    }
    return beginShare();
}

bool QNDesktopEngine::startCaptureASStreamWithWindow(uint32_t windowID) {
    if (windowID == 0) return false;
    if (m_status.load() & kStatusRequested) return true;
    m_windowID = windowID;
    m_mode = 4;
    {
        std::lock_guard<std::mutex> guard(m_regionMutex);
        m_windowRegion = QRectF();
    }
    return startCaptureASStreamWithWindow(windowID, QRectF());
}

bool QNDesktopEngine::startCaptureASStreamWithWindow(uint32_t windowID, const QRectF& region) {
    if (windowID == 0) return false;
    if (!m_source->available()) {
        logUnavailableOnce();
        return false;
    }
    if (!inMeeting()) return false;
    if (m_status.load() & kStatusRequested) return true;
    m_windowID = windowID;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        m_cache.size = QSizeF();
    }
    m_mode = 4;
    {
        std::lock_guard<std::mutex> guard(m_regionMutex);
        m_windowRegion = region;
    }
    return beginShare();
}

// False without a manager, true when no share was asked for. The request bit is cleared only when
// AsEnd succeeds, so a failed stop can be repeated.
bool QNDesktopEngine::stopCaptureASStream() {
    QNMeetingManager* manager = QNMeetingCenter::sharedInstance()->broadcastManager();
    if (!manager) return false;
    if (!(m_status.load() & kStatusRequested)) return true;
    const bool ended = manager->AsEnd();
    if (ended) m_status.fetch_and(~kStatusRequested);
    return ended;
}

// The result of AsBegin is ignored: the request bit stays set, and the next join or network change
// tries again.
void QNDesktopEngine::resumeIfRequested() {
    if (!(m_status.load() & kStatusRequested) || !inMeeting()) return;
    if (!QNNetworkReachability::sharedInstance()->isServerReach()) return;
    (void)QNMeetingCenter::sharedInstance()->broadcastManager()->AsBegin();
}

void QNDesktopEngine::leaveBroadcastClearMySelf() {
    if (m_status.load() & kStatusRequested)
        nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(MediaNotificationName::desktopCloseShare), QVariantMap());
    // The share ends with the meeting: no end event reaches a sharer who
    // leaves, and a later join must not start it again.
    m_status = 0;
    // Mode 0 stops new pulls, and modeTakes turns away a conversion that starts after this point.
    m_mode = 0;
    m_windowID = 0;
    cleanCacheBuffers();
}

void QNDesktopEngine::OnAsBegin(int64_t) {
    m_status.fetch_or(kStatusLive);
    if (QNMeetingManager* manager = QNMeetingCenter::sharedInstance()->broadcastManager()) (void)manager->RoomGetToken(1);
}

void QNDesktopEngine::OnAsEnd() {
    // The bridge forwards the end of every share; only mine is acted on.
    if (!isBegin()) return;
    // Only the live bit goes. If the share ended without stopCaptureASStream, the request bit
    // survives and resumeIfRequested can begin it again.
    m_status.fetch_and(~kStatusLive);
    if (QNMeetingManager* manager = QNMeetingCenter::sharedInstance()->broadcastManager()) (void)manager->RoomReleaseToken();
    cleanCacheBuffers();
}

// A window share stays at 6 frames per second whatever mFps() says.
int32_t QNDesktopEngine::OnAsQueryFps() { return m_mode.load() == 4 ? 6 : mFps(); }

QSizeF QNDesktopEngine::cacheSize() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_cache.size;
}

const QByteArray* QNDesktopEngine::cacheBuffer() { return &m_cache.buffer; }

void QNDesktopEngine::cleanCacheBuffers() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_preview = QImage();
    m_cache.size = QSizeF();
    m_cache.buffer.clear();
}

QImage QNDesktopEngine::previewImage() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_preview;
}

void QNDesktopEngine::setPreviewDelegate(const std::shared_ptr<QNDesktopPreviewDelegate>& d) {
    std::lock_guard<std::mutex> guard(m_delegateMutex);
    m_previewDelegate = d;
}

// Schedules a capture and returns at once. m_inFlight is set here and cleared where the capture
// fails or at the end of convertAndCache; a new early return on that path must clear it too, or
// later pulls schedule nothing.
void QNDesktopEngine::OnAsCaptureDataPerformFromThreadMode() {
    const qint64 mode = m_mode.load();
    if (mode != 1 && mode != 2 && mode != 4) return;
    // One capture at a time: a pull while one runs schedules none.
    if (m_inFlight.exchange(true)) return;
    // The task may run after the engine is gone, so it checks its own copy of m_alive before using
    // the engine.
    const auto alive = m_alive;
    nk::MainDispatcher::post([this, alive] {
        if (*alive) captureOnMainThread();
    });
}

void QNDesktopEngine::captureOnMainThread() {
    if (m_mode.load() == 4)
        cacheDesktopImageFromWindow1(uint32_t(m_windowID.load()));
    else
        cachedDesktopImageFromScreen2(m_mode.load() == 2 ? mCaptureScreenRegion().toRect() : QRect());
}

QImage QNDesktopEngine::screenWithCursor(const QRect& region) {
    QImage picture = m_source->captureScreen(region);
    if (picture.isNull()) return {};
    // The cursor at the pointer less the capture origin; a fit scales both.
    QPoint at;
    const QImage cursor = m_source->cursorImage(&at);
    if (!cursor.isNull()) {
        // The picture starts at this origin, so a cursor at (130, 90) over a region starting at
        // (100, 50) is drawn at (30, 40).
        const QPoint origin = region.isNull() ? m_source->primaryScreenRect().topLeft() : region.topLeft();
        QPainter painter(&picture);
        painter.drawImage(at - origin, cursor);
    }
    return picture;
}

// False when the window is gone, which also posts desktopWindowClosed, or when it gives no
// picture. True comes with either *picture or *whiteFrame set, the latter being the window's size
// for a white frame, so callers pass both on.
bool QNDesktopEngine::windowPicture(uint32_t window, QImage* picture, std::optional<QSize>* whiteFrame) {
    const QRect rect = m_source->screenRectWithWindowNumber(window);
    if (rect.isEmpty()) {
        nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(MediaNotificationName::desktopWindowClosed),
                                                     QVariantMap{{QStringLiteral("windowID"), QString::number(window)}});
        return false;
    }
    // X keeps no picture of a window that is not viewable (minimised).
    if (!m_source->isWindowViewable(window)) {
        *whiteFrame = rect.size();
        return true;
    }
    *picture = m_source->captureWindow(window);
    return !picture->isNull();
}

// The lambda holds the picture by value, which for QImage shares the pixels without copying them.
// `capture` lets modeTakes check on the pool whether the mode still matches.
void QNDesktopEngine::convertOnPool(const QImage& picture, std::optional<QSize> whiteFrame, bool fit,
                                    Capture capture) {
    const auto alive = m_alive;
    m_pool.start([this, alive, picture, whiteFrame, fit, capture] {
        if (*alive) convertAndCache(picture, whiteFrame, fit, capture);
    });
}

void QNDesktopEngine::cachedDesktopImageFromScreen2(const QRect& region) {
    const QImage picture = screenWithCursor(region);
    if (picture.isNull()) {
        // Nothing goes to the pool from here, so convertAndCache will not clear the flag.
        m_inFlight = false;
        return;
    }
    convertOnPool(picture, std::nullopt, true, Capture::Screen);
}

void QNDesktopEngine::cacheDesktopImageFromWindow1(uint32_t window) {
    QImage picture;
    std::optional<QSize> whiteFrame;
    if (!windowPicture(window, &picture, &whiteFrame)) {
        m_inFlight = false;
        return;
    }
    // No fitting here: the window's picture is packed at its own size, unlike in
    // cacheDesktopImageFromWindow2.
    convertOnPool(picture, whiteFrame, false, Capture::Window);
}

void QNDesktopEngine::cacheDesktopImageFromWindow2(uint32_t window) {
    QImage picture;
    std::optional<QSize> whiteFrame;
    if (windowPicture(window, &picture, &whiteFrame)) convertOnPool(picture, whiteFrame, true, Capture::Window);
}

void QNDesktopEngine::cachedDesktopImageFromScreen1(const QRect& region) {
    const QImage picture = screenWithCursor(region);
    if (!picture.isNull()) convertAndCache(picture, std::nullopt, false, Capture::Screen);
}

// Locking the weak reference keeps the delegate alive during the call made on it, and
// m_delegateMutex is already released by then.
std::shared_ptr<QNDesktopPreviewDelegate> QNDesktopEngine::delegate() {
    std::lock_guard<std::mutex> guard(m_delegateMutex);
    return m_previewDelegate.lock();
}

// The mode can change between capture and conversion: a window picture that arrives when the mode
// is 1 gives false.
bool QNDesktopEngine::modeTakes(Capture capture) const {
    const qint64 mode = m_mode.load();
    return capture == Capture::Window ? mode == 4 : mode == 1 || mode == 2;
}

void QNDesktopEngine::convertAndCache(QImage picture, std::optional<QSize> whiteFrame, bool fit, Capture capture) {
    if (!whiteFrame && fit) {
        // 7680 x 4320 gives 0.5 and is scaled to 3840 x 2160.
        const float s = nk::media::fitFactor(picture.size());
        if (s < 1)
            picture = picture.scaled(int(picture.width() * s), int(picture.height() * s), Qt::IgnoreAspectRatio,
                                     Qt::SmoothTransformation);
    }
    QByteArray packed;
    const bool takes = modeTakes(capture);
    if (!whiteFrame && takes) {
        // Packed before m_lock is taken, so the lock is held only for the copy into the cache. A
        // failed packing leaves the array empty, and the cache keeps its last frame.
        packed = QByteArray(qsizetype(picture.width()) * picture.height() * 3, Qt::Uninitialized);
        if (!VLImageHelper::convertImageToBitmapRGB(picture, &packed)) packed.clear();
    }
    if (takes && isBegin()) {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        if (whiteFrame)
            nk::media::writeWhiteCache(whiteFrame->width(), whiteFrame->height(), &m_cache);
        else if (!packed.isEmpty())
            nk::media::writeCache(reinterpret_cast<const uint8_t*>(packed.constData()), picture.width(),
                                  picture.height(), &m_cache);
    }
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        if (!whiteFrame) m_preview = picture;
    }
    // Cleared after the cache is written and before the delegate is called, so a slow delegate
    // does not keep the next capture from being scheduled.
    m_inFlight = false;
    if (auto d = delegate()) d->previewOutput(this, previewImage());
}

// Fits and packs on the calling thread. The delegate gets the picture before m_lock is taken here,
// so its work does not hold up the cache. The size stored is the picture's own, without the
// rounding to 16 that writeCache applies.
QByteArray* QNDesktopEngine::packInto(const QImage& captured, QByteArray* buffer) {
    if (!buffer) return nullptr;
    const float s = nk::media::fitFactor(captured.size());
    const QImage picture = s < 1 ? nk::media::createScaleImageRefWithCGImage(captured, s) : captured;
    if (picture.isNull()) return nullptr;
    if (auto d = delegate()) d->previewOutputBitmap(this, picture);
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const qsizetype needed = qsizetype(picture.width()) * picture.height() * 3;
    if (buffer->size() < needed) buffer->resize(needed);
    if (!VLImageHelper::convertImageToBitmapRGB(picture, buffer)) return nullptr;
    m_cache.size = QSizeF(picture.width(), picture.height());
    return buffer;
}

QByteArray* QNDesktopEngine::captureDesktopImageFromScreen(const QRect& region, QByteArray* buffer) {
    const QImage picture = screenWithCursor(region);
    return picture.isNull() ? nullptr : packInto(picture, buffer);
}

// A window that is gone gives nullptr; one that exists but yields no picture gives the buffer as
// it stands.
QByteArray* QNDesktopEngine::captureDesktopImageFromWindow(uint32_t window, QByteArray* buffer) {
    if (m_source->screenRectWithWindowNumber(window).isEmpty()) return nullptr;
    const QImage picture = m_source->captureWindow(window);
    return picture.isNull() ? buffer : packInto(picture, buffer);
}

// The sizes come from the cache, where packInto has just stored them; when a capture yields
// nothing they are what the cache held before. Modes other than 1, 2 and 4 hand back the buffer
// and leave width and height untouched.
QByteArray* QNDesktopEngine::OnAsCaptureData(int32_t& width, int32_t& height) {
    QByteArray* result = nullptr;
    switch (m_mode.load()) {
    case 1: result = captureDesktopImageFromScreen(QRect(), &m_cache.buffer); break;
    case 2: result = captureDesktopImageFromScreen(mCaptureScreenRegion().toRect(), &m_cache.buffer); break;
    case 4: result = captureDesktopImageFromWindow(uint32_t(m_windowID.load()), &m_cache.buffer); break;
    default: return &m_cache.buffer;
    }
    const QSizeF size = cacheSize();
    width = int32_t(size.width());
    height = int32_t(size.height());
    return result;
}
