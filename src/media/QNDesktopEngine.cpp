#include "QNDesktopEngine.h"

#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "media/X11CaptureSource.h"
#include "platform/Log.h"
#include "platform/MainDispatcher.h"
#include "platform/NotificationCenter.h"
#include "util/QNNetworkReachability.h"

#include <QPainter>
#include <QThreadPool>

QNDesktopEngine* QNDesktopEngine::sharedInstance() {
    static QNDesktopEngine* instance = new QNDesktopEngine(std::make_unique<X11CaptureSource>());
    return instance;
}

QNDesktopEngine::QNDesktopEngine(std::unique_ptr<DesktopCaptureSource> source) : m_source(std::move(source)) {
    auto& center = nk::NotificationCenter::defaultCenter();
    center.addObserver(QStringLiteral("notification.clearmyself.broadcast.leave"), &m_context,
                       [this](const nk::Notification&) { leaveBroadcastClearMySelf(); });
    center.addObserver(QStringLiteral("notification.joinsuccess.broadcast.receive"), &m_context,
                       [this](const nk::Notification&) { resumeIfRequested(); });
    center.addObserver(QStringLiteral("applicationReachabilityDidChanged:"), &m_context,
                       [this](const nk::Notification&) { resumeIfRequested(); });
}

QNDesktopEngine::~QNDesktopEngine() {
    *m_alive = false;
    QThreadPool::globalInstance()->waitForDone();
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

bool QNDesktopEngine::inMeeting() const {
    const QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    return center->myUserID() != 0 && center->broadcastManager();
}

void QNDesktopEngine::logUnavailableOnce() {
    if (!m_loggedUnavailable.exchange(true)) LQSDK_LOG(QStringLiteral("desktop sharing needs an X11 session"));
}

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

bool QNDesktopEngine::stopCaptureASStream() {
    QNMeetingManager* manager = QNMeetingCenter::sharedInstance()->broadcastManager();
    if (!manager) return false;
    if (!(m_status.load() & kStatusRequested)) return true;
    const bool ended = manager->AsEnd();
    if (ended) m_status.fetch_and(~kStatusRequested);
    return ended;
}

void QNDesktopEngine::resumeIfRequested() {
    if (!(m_status.load() & kStatusRequested) || !inMeeting()) return;
    if (!QNNetworkReachability::sharedInstance()->isServerReach()) return;
    (void)QNMeetingCenter::sharedInstance()->broadcastManager()->AsBegin();
}

void QNDesktopEngine::leaveBroadcastClearMySelf() {
    if (m_status.load() & kStatusRequested)
        nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(kCloseShareNotification), QVariantMap());
    // The share ends with the meeting: no end event reaches a sharer who
    // leaves, and a later join must not start it again.
    m_status = 0;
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
    m_status.fetch_and(~kStatusLive);
    if (QNMeetingManager* manager = QNMeetingCenter::sharedInstance()->broadcastManager()) (void)manager->RoomReleaseToken();
    cleanCacheBuffers();
}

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

void QNDesktopEngine::OnAsCaptureDataPerformFromThreadMode() {
    const qint64 mode = m_mode.load();
    if (mode != 1 && mode != 2 && mode != 4) return;
    // One capture at a time: a pull while one runs schedules none.
    if (m_inFlight.exchange(true)) return;
    const auto alive = m_alive;
    nk::MainDispatcher::post([this, alive] {
        if (*alive) captureOnMainThread();
    });
}

void QNDesktopEngine::captureOnMainThread() {
    const qint64 mode = m_mode.load();
    QImage picture;
    std::optional<QSize> whiteFrame;
    if (mode == 4) {
        const auto window = uint32_t(m_windowID.load());
        const QRect rect = m_source->screenRectWithWindowNumber(window);
        if (rect.isEmpty()) {
            m_inFlight = false;
            nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(kWindowClosedNotification),
                                                         QVariantMap{{QStringLiteral("windowID"), QString::number(window)}});
            return;
        }
        // X keeps no picture of a window that is not viewable (minimised).
        if (m_source->isWindowViewable(window))
            picture = m_source->captureWindow(window);
        else
            whiteFrame = rect.size();
    } else {
        const QRect region = mode == 2 ? mCaptureScreenRegion().toRect() : QRect();
        picture = m_source->captureScreen(region);
        if (!picture.isNull()) {
            // The cursor, at the pointer less the capture origin, times s.
            QPoint at;
            const QImage cursor = m_source->cursorImage(&at);
            if (!cursor.isNull()) {
                const QPoint origin = region.isNull() ? m_source->primaryScreenRect().topLeft() : region.topLeft();
                QPainter painter(&picture);
                painter.drawImage(at - origin, cursor);
            }
        }
    }
    if (picture.isNull() && !whiteFrame) {
        m_inFlight = false;
        return;
    }
    const auto alive = m_alive;
    QThreadPool::globalInstance()->start([this, alive, picture, whiteFrame] {
        if (*alive) convertAndCache(picture, whiteFrame);
    });
}

void QNDesktopEngine::convertAndCache(QImage picture, std::optional<QSize> whiteFrame) {
    if (!whiteFrame) {
        const float s = nk::media::fitFactor(picture.size());
        if (s < 1)
            picture = picture.scaled(int(picture.width() * s), int(picture.height() * s), Qt::IgnoreAspectRatio,
                                     Qt::SmoothTransformation);
    }
    QByteArray packed;
    if (!whiteFrame) {
        packed = QByteArray(qsizetype(picture.width()) * picture.height() * 3, Qt::Uninitialized);
        if (!VLImageHelper::convertImageToBitmapRGB(picture, &packed)) packed.clear();
    }
    if (isBegin()) {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        if (whiteFrame)
            nk::media::writeWhiteCache(whiteFrame->width(), whiteFrame->height(), &m_cache);
        else if (!packed.isEmpty())
            nk::media::writeCache(reinterpret_cast<const uint8_t*>(packed.constData()), picture.width(),
                                  picture.height(), &m_cache);
    }
    std::shared_ptr<QNDesktopPreviewDelegate> delegate;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        if (!whiteFrame) m_preview = picture;
    }
    {
        std::lock_guard<std::mutex> guard(m_delegateMutex);
        delegate = m_previewDelegate.lock();
    }
    m_inFlight = false;
    if (delegate) delegate->previewOutput(this, previewImage());
}
