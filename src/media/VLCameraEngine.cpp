/*
 * Chooses a camera and format, runs one capture session and passes its frames to the local preview
 * and to the meeting's receiver. Preview and capture each hold a status bit, and the device is
 * closed when neither is left. A capture start goes through only on a recent local allowance;
 * otherwise it waits for consent, and accepting makes the meeting manager activate the camera
 * again. Frames go from the backend's callback through a one-frame slot to a queue, which hands
 * them out. The session mutex guards the device's state, a separate one the slot.
 */
#include "VLCameraEngine.h"

#include "bridge/QNMeetingManager.h"
#include "media/VLCameraRender.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/TestReset.h"
#include "platform/UserDefaults.h"
#include "center/CenterDefaultsKeys.h"

#include <future>

namespace {

// The text getCurrentCameraInfos stores for a size; getMaxCameraPixelSize reads it back through
// parseSizeText, so the two forms must change together.
QString sizeText(int w, int h) { return QStringLiteral("{%1, %2}").arg(w).arg(h); }

// "{w, h}" back to its two numbers; none when it is not of that form.
std::optional<QSizeF> parseSizeText(const QString& text) {
    QString t = text.trimmed();
    if (!t.startsWith(u'{') || !t.endsWith(u'}')) return std::nullopt;
    // "{1280, 720}" splits into "1280" and " 720"; the trim below takes off the space.
    const QStringList parts = t.mid(1, t.size() - 2).split(u',');
    if (parts.size() != 2) return std::nullopt;
    bool okW = false, okH = false;
    const double w = parts[0].trimmed().toDouble(&okW);
    const double h = parts[1].trimmed().toDouble(&okH);
    if (!okW || !okH) return std::nullopt;
    return QSizeF(w, h);
}

}  // namespace

VLCameraEngine* VLCameraEngine::sharedInstance() {
    static VLCameraEngine* instance =
        new VLCameraEngine(CameraBackend::create(CameraBackend::chosenName()), &nk::media::MediaClock::system());
    static const bool resettable =
        (nk::addTestReset("VLCameraEngine", nk::TestResetKind::Singleton, [] { instance->resetForTests(); }), true);
    (void)resettable;
    return instance;
}

void VLCameraEngine::resetForTests() {
    // Each stop clears its own status bit, so both are needed to bring the status to zero and
    // close the device. The first also drops a request that waits for consent.
    stopCameraCapture();
    stopCameraPreview();
    std::lock_guard<std::recursive_mutex> lock(m_sessionMutex);
    m_position = 0;
    m_allowedAt.reset();
    setPreviewDelegate(nullptr);
}

VLCameraEngine::VLCameraEngine(std::unique_ptr<CameraBackend> backend, nk::media::MediaClock* clock)
    : m_backend(std::move(backend)), m_clock(clock) {
    // The expiry is tested at each tick, so a request can outlive its time limit by about a
    // second.
    m_consentTimer.setInterval(1000);
    QObject::connect(&m_consentTimer, &QTimer::timeout, &m_context, [this] { declineExpiredCapture(); });
}

VLCameraEngine::~VLCameraEngine() {
    // The backend is stopped before the flag falls, while its callback can still use the engine.
    // After that a drain waiting in the queue sees the flag and leaves without touching members.
    m_backend->stop();
    *m_alive = false;
    // Waits for a frame the queue may be handing on.
    std::promise<void> done;
    if (m_queue.async([&done] { done.set_value(); })) done.get_future().wait();
}

QString VLCameraEngine::facetimeName() { return QStringLiteral("FaceTime HD Camera (Built-in)"); }

QList<CameraDevice> VLCameraEngine::getVideoDevices() { return m_backend->devices(); }

int VLCameraEngine::numberOfCaptureDevices() { return int(getVideoDevices().size()); }

namespace {

// One device is kept whatever its name; of several, the built-in one whose
// name is the filter's text is left out.
QList<CameraDevice> listed(const QList<CameraDevice>& all) {
    if (all.size() == 1) return all;
    QList<CameraDevice> kept;
    for (const CameraDevice& d : all)
        if (d.description != VLCameraEngine::facetimeName()) kept << d;
    return kept;
}

}  // namespace

QStringList VLCameraEngine::getCameraDeviceList() {
    QStringList ids;
    for (const CameraDevice& d : listed(getVideoDevices())) ids << d.id;
    return ids;
}

QString VLCameraEngine::defualtCameraUniqueIDName() {
    const QStringList ids = getCameraDeviceList();
    // Takes the first device in the backend's order, after the name filter; an empty text means
    // there is no camera to use.
    return ids.isEmpty() ? QString() : ids.first();
}

QString VLCameraEngine::currentCameraUniqueIDName() { return defualtCameraUniqueIDName(); }

QVariantList VLCameraEngine::getCurrentCameraInfos() {
    QVariantList records;
    for (const CameraDevice& d : listed(getVideoDevices())) {
        QVariantMap sizes;
        // The key is the size alone, so formats that differ just in frame rate become one entry.
        for (const CameraFormat& f : d.formats)
            sizes.insert(QStringLiteral("%1*%2").arg(f.size.width()).arg(f.size.height()),
                         sizeText(f.size.width(), f.size.height()));
        QVariantMap record;
        record.insert(QStringLiteral("uniqueName"), d.id);
        if (!d.description.isEmpty()) {
            record.insert(QStringLiteral("localizedName"), d.description);
            record.insert(QStringLiteral("modelName"), d.description);
        }
        record.insert(QStringLiteral("pixelSizeInfo"), sizes);
        // Prepending puts these records first and in reverse order: A, FaceTime B, C, FaceTime D
        // come out as D, B, A, C. The default camera is unaffected, since it is taken from
        // getCameraDeviceList.
        if (d.description.contains(QLatin1String("FaceTime")))
            records.prepend(record);
        else
            records.append(record);
    }
    return records;
}

QSizeF VLCameraEngine::getMaxCameraPixelSize(const QString& uniqueName) {
    if (uniqueName.isEmpty()) return {0, 0};
    QSizeF best(0, 0);
    for (const QVariant& entry : getCurrentCameraInfos()) {
        if (entry.typeId() != QMetaType::QVariantMap) continue;
        const QVariantMap record = entry.toMap();
        if (record.value(QStringLiteral("uniqueName")).toString() != uniqueName) continue;
        const QVariantMap sizes = record.value(QStringLiteral("pixelSizeInfo")).toMap();
        for (auto it = sizes.cbegin(); it != sizes.cend(); ++it) {
            const auto size = parseSizeText(it.value().toString());
            if (!size) continue;
            const double w = size->width(), h = size->height();
            // Passes over a size when both sides exceed the limit: 1920x1080 is skipped. Of
            // 1280x720, 640x480 and 320x240 the first wins, as neither side of the others reaches
            // it. An unknown or filtered-out camera leaves the result at 0x0.
            if ((w >= best.width() || h >= best.height()) && (w <= 1280 || h <= 720)) best = *size;
        }
    }
    return best;
}

// Maps a width to a capture size; the height counts in the lowest branch alone. 640 gives 640x480,
// 700 gives 960x540, 1024 gives 1280x720 and 0 gives none.
std::optional<QSize> VLCameraEngine::presetSize(int width, int height) {
    if (width < 1) return std::nullopt;
    if (width < 200) return QSize(width, height);  // lowest quality
    if (width < 352) return QSize(320, 240);
    if (width <= 360) return QSize(352, 288);
    if (width <= 640) return QSize(640, 480);
    if (width < 970) return QSize(960, 540);
    return QSize(1280, 720);
}

int VLCameraEngine::captureFrameRate() {
    const nk::UserDefaults& defaults = nk::UserDefaults::standard();
    int fps = defaults.contains(QString::fromLatin1(nk::centerkeys::kSaveVideoFps))
                  ? defaults.stringForKey(QString::fromLatin1(nk::centerkeys::kSaveVideoFps)).toInt()
                  : 15;
    // A stored 60 becomes 25. Text that is no number reads as 0 and becomes 1, so the rate is
    // never zero.
    fps = qMin(fps, 25);
    return qMax(fps, 1);
}

namespace {

// The device's format of the preset's size that keeps up with `fps` (the
// smallest such for the lowest-quality preset, which names no size of its
// own); failing that, the largest format not above the preset.
std::optional<CameraFormat> formatFor(const CameraDevice& device, QSize preset, bool lowest, int fps) {
    std::optional<CameraFormat> exact, slowExact, below;
    auto area = [](QSize s) { return qint64(s.width()) * s.height(); };
    for (const CameraFormat& f : device.formats) {
        // Here the smallest area wins whatever its frame rate, and the first of equal ones stays.
        if (lowest) {
            if (!exact || area(f.size) < area(exact->size)) exact = f;
            continue;
        }
        if (f.size == preset) {
            if (f.maxFrameRate >= fps) {
                // Takes the slowest format that is still fast enough: for 15 frames a second, a 30
                // is preferred to a 60.
                if (!exact || f.maxFrameRate < exact->maxFrameRate) exact = f;
            } else if (!slowExact || f.maxFrameRate > slowExact->maxFrameRate) {
                // Too slow, so kept in reserve, the fastest one winning: for a wanted 25, a 20
                // replaces a 10.
                slowExact = f;
            }
        } else if (f.size.width() <= preset.width() && f.size.height() <= preset.height() &&
                   (!below || area(f.size) > area(below->size))) {
            below = f;
        }
    }
    if (exact) return exact;
    if (slowExact) return slowExact;
    // Empty when each format is wider or higher than the preset; startCaptureVideo then fails
    // without touching the backend.
    return below;
}

}  // namespace

// Opens the device and records the session. The requested numbers are ignored and the receiver is
// not stored: frames go to whatever m_sink holds, so callers set that themselves.
bool VLCameraEngine::startCaptureVideo(const QString& uniqueName, int32_t, int32_t, int32_t,
                                       CameraFrameReceiver* receiver) {
    (void)receiver;
    // Recursive because the preview and capture methods call in here with the mutex already held.
    std::lock_guard<std::recursive_mutex> lock(m_sessionMutex);
    QString camera = uniqueName.isEmpty() ? currentCameraUniqueIDName() : uniqueName;
    if (camera.isEmpty()) return false;
    QSizeF most = getMaxCameraPixelSize(camera);
    // No usable size means the name is unknown, filtered out or without a fitting format; the
    // default camera is tried once in its place.
    if (most.width() == 0 || most.height() == 0) {
        camera = currentCameraUniqueIDName();
        most = getMaxCameraPixelSize(camera);
        if (most.width() == 0 || most.height() == 0) return false;
    }
    // The capture runs at the camera's largest usable size; the frame sink
    // fits each frame to what the conference engine asked for.
    const int w = int(most.width()), h = int(most.height());
    const std::optional<QSize> preset = presetSize(w, h);
    if (preset) m_width = preset->width(), m_height = preset->height();
    const QSize wanted = preset.value_or(QSize(320, 240));

    std::optional<CameraDevice> device;
    for (const CameraDevice& d : getVideoDevices())
        if (d.id == camera) device = d;
    if (!device) return false;
    const int fps = captureFrameRate();
    // The 200 is the bound of presetSize's lowest branch; the two must stay equal, or the wrong
    // selection rule is applied.
    const std::optional<CameraFormat> format = formatFor(*device, wanted, preset && w < 200, fps);
    if (!format) return false;
    // A build that fails leaves no session behind, so a later start builds anew.
    m_session.reset();
    // The callback holds its own share of the flag, so it can still test it after the engine is
    // gone.
    const auto alive = m_alive;
    if (!m_backend->start(camera, *format, [this, alive](const QNSampleBuffer& sample) {
            if (*alive) onBackendFrame(sample);
        })) {
        LQSDK_LOG(QStringLiteral("camera %1 did not open").arg(camera));
        return false;
    }
    // Set only after the backend has opened, since the start methods take a filled m_session to
    // mean that frames are already running.
    m_session = format;
    return true;
}

void VLCameraEngine::stopVideoCapture() {
    std::lock_guard<std::recursive_mutex> lock(m_sessionMutex);
    // Runs without m_slotMutex, which the frame callback takes: a backend that joins its thread
    // here, as the synthetic one does, would otherwise wait forever. The slot is emptied
    // afterwards, so a last frame delivered during the stop goes too.
    m_backend->stop();
    m_session.reset();
    std::lock_guard<std::mutex> slot(m_slotMutex);
    m_slot.reset();
}

std::optional<CameraFormat> VLCameraEngine::sessionFormat() const {
    std::lock_guard<std::recursive_mutex> lock(m_sessionMutex);
    return m_session;
}

void VLCameraEngine::startCameraPreview(const QString& uniqueName, int32_t width, int32_t height, int32_t fps) {
    std::lock_guard<std::recursive_mutex> lock(m_sessionMutex);
    m_status.fetch_or(kStatusPreview);
    // A session already running for the capture is shared, whatever camera the preview named;
    // resetCameraPreview is the call that reopens the device.
    if (!m_session) startCaptureVideo(uniqueName, width, height, fps, nullptr);
}

void VLCameraEngine::resetCameraPreview(const QString& uniqueName, int32_t width, int32_t height, int32_t fps) {
    std::lock_guard<std::recursive_mutex> lock(m_sessionMutex);
    m_status.fetch_or(kStatusPreview);
    if (m_session) stopVideoCapture();
    startCaptureVideo(uniqueName, width, height, fps, nullptr);
}

void VLCameraEngine::stopCameraPreview() {
    std::lock_guard<std::recursive_mutex> lock(m_sessionMutex);
    m_status.fetch_and(~kStatusPreview);
    // With both bits set, closing the preview leaves the capture bit, so the device runs on for
    // the meeting.
    if (m_status.load() == 0) stopVideoCapture();
}

bool VLCameraEngine::startCameraCapture(const QString& uniqueName, int32_t width, int32_t height, int32_t fps) {
    return startCameraCapture(uniqueName, width, height, fps, VLCameraRender::sharedInstance());
}

bool VLCameraEngine::startCameraCapture(const QString& uniqueName, int32_t width, int32_t height, int32_t fps,
                                        CameraFrameReceiver* receiver) {
    const uint64_t now = m_clock->nowNanoseconds();
    // An allowance serves one start and expires, so an old one cannot open the camera later. The
    // true returned below says the start was allowed; it does not tell whether the device opened.
    if (m_allowedAt && now - *m_allowedAt <= kAllowanceNanoseconds) {
        m_allowedAt.reset();
        startCameraCaptureNow(uniqueName, width, height, fps, receiver);
        return true;
    }
    // Nobody here asked for the camera: the request waits for my answer, and
    // until then nothing of my camera (neither its state nor a picture)
    // reaches the meeting.
    m_allowedAt.reset();
    // A later request replaces this one and begins its time anew. Sizes and receiver are not kept,
    // because after consent the engine asks again with its own.
    m_pending = Pending{uniqueName, now};
    m_consentTimer.start();
    LQSDK_LOG(QStringLiteral("camera start waits for consent"));
    nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(MediaNotificationName::cameraCaptureNeedsConsent),
                                                 QVariantMap{{QStringLiteral("uniqueName"), uniqueName}});
    return false;
}

void VLCameraEngine::startCameraCaptureNow(const QString& uniqueName, int32_t width, int32_t height, int32_t fps,
                                           CameraFrameReceiver* receiver) {
    std::lock_guard<std::recursive_mutex> lock(m_sessionMutex);
    // Stored before the device starts, so the first frame already finds its receiver.
    m_sink.store(receiver);
    m_status.fetch_or(kStatusCapture);
    // A running session (the preview's) keeps its camera and size; its
    // frames now reach the receiver too.
    if (!m_session) startCaptureVideo(uniqueName, width, height, fps, receiver);
}

void VLCameraEngine::stopCameraCapture() {
    // Stopping also withdraws an unanswered request, so consent given afterwards finds nothing to
    // accept.
    m_pending.reset();
    m_consentTimer.stop();
    std::lock_guard<std::recursive_mutex> lock(m_sessionMutex);
    // Cleared even when the preview keeps the session running; from then on frames taken from the
    // queue reach the preview alone.
    m_sink.store(nullptr);
    m_status.fetch_and(~kStatusCapture);
    if (m_status.load() == 0) stopVideoCapture();
}

// Only remembers the values for a later startCameraing; a running session keeps its camera, though
// its frames go to the new receiver at once.
void VLCameraEngine::resetCamera(const QString& uniqueName, int32_t width, int32_t height, int32_t fps,
                                 CameraFrameReceiver* receiver) {
    std::lock_guard<std::recursive_mutex> lock(m_sessionMutex);
    m_uniqueName = uniqueName;
    m_width = width;
    m_height = height;
    m_fps = fps;
    m_sink.store(receiver);
}

void VLCameraEngine::startCameraing() {
    std::lock_guard<std::recursive_mutex> lock(m_sessionMutex);
    startCaptureVideo(m_uniqueName, m_width, m_height, m_fps, m_sink.load());
}

void VLCameraEngine::allowCaptureStart() { m_allowedAt = m_clock->nowNanoseconds(); }

bool VLCameraEngine::hasPendingCapture() const { return m_pending.has_value(); }

void VLCameraEngine::acceptPendingCapture() {
    // Without a request nothing happens, so a stray or late answer leaves no allowance behind for
    // a start nobody agreed to.
    if (!m_pending) return;
    m_pending.reset();
    m_consentTimer.stop();
    // As my own "open camera": the engine asks again, the capture starts,
    // and only then does the meeting learn that my camera is open.
    allowCaptureStart();
    QNMeetingManager::sharedInstance()->activateCamera();
}

void VLCameraEngine::declinePendingCapture() {
    if (!m_pending) return;
    // Cleared before the manager is called, so a second answer or the timer finds no request and
    // cannot take the activation back twice.
    m_pending.reset();
    m_consentTimer.stop();
    // The engine opened nothing: my camera stays closed for the meeting. The
    // request ends here, the activation of my video that came with it too.
    LQSDK_LOG(QStringLiteral("camera start declined"));
    QNMeetingManager::sharedInstance()->takeBackMyVideoActivation();
}

void VLCameraEngine::declineExpiredCapture() {
    if (m_pending && m_clock->nowNanoseconds() - m_pending->requestedAt >= kConsentTimeoutNanoseconds)
        declinePendingCapture();
}

// Runs in the backend's callback and just swaps the newest frame in. While a drain is queued,
// further frames replace the slot, so a slow receiver loses frames instead of building up a
// backlog.
void VLCameraEngine::onBackendFrame(const QNSampleBuffer& sample) {
    std::lock_guard<std::mutex> lock(m_slotMutex);
    m_slot = sample;
    if (m_slotPosted) return;
    m_slotPosted = true;
    const auto alive = m_alive;
    m_queue.async([this, alive] {
        if (*alive) drainSlot();
    });
}

void VLCameraEngine::drainSlot() {
    std::optional<QNSampleBuffer> sample;
    {
        std::lock_guard<std::mutex> lock(m_slotMutex);
        // The frame is taken and the flag cleared under one lock, so the next frame queues a new
        // drain. Delivery happens after the lock is released, and a slow receiver does not hold up
        // the camera's callback. The slot may be empty if the capture stopped meanwhile.
        sample.swap(m_slot);
        m_slotPosted = false;
    }
    if (sample) captureOutput(*sample);
}

void VLCameraEngine::captureOutput(const QNSampleBuffer& sample) {
    if (auto preview = previewDelegate()) preview->previewOutput(this, sample);
    // Loaded once, so the pointer tested is the one called even if stopCameraCapture clears m_sink
    // in between.
    if (CameraFrameReceiver* sink = m_sink.load()) sink->captureOutput(sample);
}
