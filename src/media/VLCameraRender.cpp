/*
 * Carries a captured frame through pacing, sizing and the camera-off picture to the sink.
 * captureOutput decides whether the frame passes at all, then picks the scale or the cut route by
 * comparing sizes; both end in push, which blackens the picture if needed, and pushLocked is the
 * gate where the sink and the start flag are tested. Settings are read afresh for each frame, so a
 * change takes effect without a restart of the capture. The pacing time and the camera-off counter
 * are atomics used outside m_lock, which guards the sink and the flag.
 */
#include "VLCameraRender.h"

#include "media/QNImageTool.h"
#include "media/QNYUV2RGBFFMpeg.h"
#include "platform/UserDefaults.h"
#include "platform/TestReset.h"
#include "bridge/BridgeDefaultsKeys.h"
#include "center/CenterDefaultsKeys.h"

#include <LqRoutine/VideoFrame.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cmath>

namespace {

// Text that is not a number reads as 0, so callers cannot tell it from a stored 0.
int intSetting(const char* key) { return nk::UserDefaults::standard().stringForKey(QLatin1String(key)).toInt(); }

}  // namespace

VLCameraRender* VLCameraRender::sharedInstance() {
    static VLCameraRender* instance = new VLCameraRender(&nk::media::MediaClock::system());
    // The comma expression makes the registration part of a static's initialisation, so it runs
    // once however often the instance is asked for.
    static const bool resettable =
        (nk::addTestReset("VLCameraRender", nk::TestResetKind::Singleton, [] { instance->resetForTests(); }), true);
    (void)resettable;
    return instance;
}

void VLCameraRender::resetForTests() {
    {
        // The sink and the flag change together under the lock, so a push sees both old or both
        // new. The two counters below are atomic and need no lock.
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        m_dataSink = nullptr;
        m_isStart = false;
    }
    m_timePrev.store(0);
    m_closeSendCount.store(0);
}

VLCameraRender::VLCameraRender(nk::media::MediaClock* clock) : m_clock(clock) {}

// Unset is kept apart from Off: without both keys stored the real picture goes out, while a stored
// 0 in either one blackens it. Width 640 with height 0 is Off.
VLCameraRender::CameraState VLCameraRender::cameraState() {
    const nk::UserDefaults& defaults = nk::UserDefaults::standard();
    if (!defaults.contains(QString::fromLatin1(nk::bridgekeys::kSaveVideoWidth)) || !defaults.contains(QString::fromLatin1(nk::bridgekeys::kSaveVideoHeight)))
        return CameraState::Unset;
    return intSetting(nk::bridgekeys::kSaveVideoWidth) == 0 || intSetting(nk::bridgekeys::kSaveVideoHeight) == 0 ? CameraState::Off
                                                                                        : CameraState::On;
}

void VLCameraRender::captureOutput(const QNSampleBuffer& sample) {
    const QNPixelBuffer& pixels = sample.pixelBuffer;
    int fps = intSetting(nk::centerkeys::kSaveVideoFps);
    if (fps == 0) fps = 15;
    const CameraState state = cameraState();
    // Counts the camera-off frames sent at full rate. Starting from time 0 and count 0, the first
    // frame passes uncounted and the next four bring the count to 4; from then on the rate is 1 a
    // second. Leaving Off clears the count, so the next switch-off starts at full rate again.
    if (state != CameraState::Off)
        m_closeSendCount.store(0);
    else if (m_closeSendCount.load() > 3)
        fps = 1;

    // Pacing comes before any pixel work: a dropped frame costs no more.
    const uint64_t now = m_clock->nowNanoseconds();
    const uint64_t prev = m_timePrev.load();
    // Time 0 means that no frame has passed yet: the first one goes out unpaced and just sets the
    // starting point.
    if (prev == 0) {
        m_timePrev.store(now);
    } else {
        // A negative rate, read as a huge unsigned number, paces nothing.
        const uint64_t interval = 1000000000ull / uint64_t(int64_t(fps));
        // A clock reading behind the last time counts as no time passed; the unsigned subtraction
        // would otherwise wrap to a huge value and let the frame through.
        const uint64_t elapsed = now >= prev ? now - prev : 0;
        // At 15 frames a second the interval is 66,666,666 ns, so a frame 60 ms after the last one
        // is dropped. The stored time stays as it was, so the wait is measured from the last frame
        // that passed.
        if (elapsed < interval) return;
        // The cap of 5 stays above the threshold of 3, so the slow rate holds without the counter
        // growing.
        if (state == CameraState::Off) m_closeSendCount.store(qMin<uint64_t>(m_closeSendCount.load() + 1, 5));
        m_timePrev.store(now);
    }
    const int tw = intSetting("StartCaptureVideoWidth");
    const int th = intSetting("StartCaptureVideoHeight");
    if (pixels.width == tw && pixels.height == th)
        captureOutputScale(sample);
    else
        captureOutputCut(sample);
}

void VLCameraRender::captureOutputScale(const QNSampleBuffer& sample) {
    // push may paint into the buffer, so it gets a copy of the record and the const sample stays
    // untouched.
    QNPixelBuffer buffer = sample.pixelBuffer;
    push(buffer);
}

void VLCameraRender::captureOutputCut(const QNSampleBuffer& sample) {
    if (!sample.pixelBuffer.isValid()) return;
    // A side that is unset or too small is raised to the minimum: settings of 0 x 0 give 320x240.
    const QSizeF target(qMax(intSetting("StartCaptureVideoWidth"), 320), qMax(intSetting("StartCaptureVideoHeight"), 240));
    QNSampleBuffer resized;
    // A failed resize loses the frame, although its time was already stored, so the next one still
    // waits a full interval.
    if (!QNImageTool::pixelImageCreateResizedSampleBuffer(sample.pixelBuffer, target, &resized)) return;
    push(resized.pixelBuffer);
}

void VLCameraRender::push(QNPixelBuffer& buffer) {
    if (!buffer.isValid()) return;
    if (cameraState() == CameraState::Off) {
        // The picture is this frame's own: a buffer shared with the preview
        // is copied before it is painted.
        auto* base = reinterpret_cast<uint8_t*>(buffer.bytes.data());
        // Rows are found by bytesPerRow, which can exceed width x 4; stepping by width would slant
        // the fill across padded rows.
        for (int y = 0; y < buffer.height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(base + qsizetype(y) * buffer.bytesPerRow);
            for (int x = 0; x < buffer.width; ++x) row[x] = 0xff000000u;  // B 0, G 0, R 0, A 255
        }
        drawCloseCameraTextToVideoFrame(buffer);
    }
    pushBuffer(buffer, LQ_VIDEO_FORMAT_BGRA32);
}

void VLCameraRender::pushBuffer(const QNPixelBuffer& buffer, int32_t format) {
    // {w, h, format, bytes per row, 0, 0, 0}: the whole buffer, row padding included.
    VideoParam param;
    param.width = buffer.width;
    param.height = buffer.height;
    param.format = format;
    param.stride = buffer.bytesPerRow;
    param.extra1 = param.extra2 = param.extra3 = 0;
    pushLocked(param, buffer.constData(), uint32_t(buffer.bytes.size()));
}

// Both the capture queue and the conversion queue end here. While the capture is stopped or no
// sink is set, the frame is dropped silently.
void VLCameraRender::pushLocked(const VideoParam& param, const uint8_t* data, uint32_t length) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_isStart && m_dataSink && data) m_dataSink->PushVideoData(&param, data, length);
}

// The ranges exclude their lower bound and include the upper one: 640 gives 48, 641 gives 72, and
// a width outside both gives 24.
int VLCameraRender::closeCameraTextPixelSize(int width) {
    if (width > 320 && width <= 640) return 48;
    if (width > 640 && width <= 1280) return 72;
    return 24;
}

void VLCameraRender::drawCloseCameraTextToVideoFrame(QNPixelBuffer& buffer) {
    if (!buffer.isValid()) return;
    // The image wraps the buffer's memory without copying, so the painter writes straight into the
    // frame. It must not outlive the buffer, and it needs the real row stride to hit the right
    // pixels.
    QImage image(reinterpret_cast<uchar*>(buffer.bytes.data()), buffer.width, buffer.height, buffer.bytesPerRow,
                 QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    if (!painter.isActive()) return;
    // Bitmap points are pixels here; Noto Sans CJK renders the text.
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setPixelSize(closeCameraTextPixelSize(buffer.width));
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QString text = QStringLiteral("用户已关闭摄像头");
    const QFontMetrics metrics(font);
    const QSize size(metrics.horizontalAdvance(text), metrics.height());
    // Text wider than the frame gives a negative offset and loses both ends evenly: 320 minus 331,
    // halved and floored, starts at -6.
    const QRect rect(int(std::floor((buffer.width - size.width()) * 0.5)),
                     int(std::floor((buffer.height - size.height()) * 0.5)), size.width(), size.height());
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop, text);
}

// Goes straight to pushBuffer, past pacing, resizing and the camera-off picture.
void VLCameraRender::captureOutputOld(const QNSampleBuffer& sample) {
    if (sample.pixelBuffer.isValid()) pushBuffer(sample.pixelBuffer, LQ_VIDEO_FORMAT_YUYV422);
}

void VLCameraRender::DoRenderVideoData(const uint8_t* bytes, int64_t len, int32_t width, int32_t height) {
    // The conversion reads width x height x 4 bytes: a shorter input is refused.
    if (!bytes || width < 1 || height < 1 || width > 8192 || height > 8192 || len < int64_t(width) * height * 4)
        return;
    // The bytes are copied before the task is queued, because the conversion runs after this call
    // may have returned. Bytes beyond the frame's own size are left out.
    const QByteArray copy(reinterpret_cast<const char*>(bytes), qsizetype(int64_t(width) * height * 4));
    m_convertQueue.async([this, copy, width, height] {
        // Two bytes a pixel: 640x480 takes 1,228,800 bytes in and gives 614,400 out. The buffer
        // starts uninitialised, so a failed conversion must return before anything reads it.
        QByteArray yuyv(qsizetype(width) * height * 2, Qt::Uninitialized);
        if (QNYUV2RGBFFMpeg::RGB2YUV(reinterpret_cast<const uint8_t*>(copy.constData()),
                                     reinterpret_cast<uint8_t*>(yuyv.data()), width, height) != 0)
            return;
        VideoParam param;
        param.width = width;
        param.height = height;
        param.format = LQ_VIDEO_FORMAT_YUYV422;
        param.stride = 0;
        param.extra1 = 12;
        param.extra2 = param.extra3 = 0;
        pushLocked(param, reinterpret_cast<const uint8_t*>(yuyv.constData()), uint32_t(yuyv.size()));
    });
}
