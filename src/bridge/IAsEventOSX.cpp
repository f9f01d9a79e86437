/*
 * Passes desktop-share events on to the owner and answers the engine's request for a frame. The
 * request queues a new capture, then copies out the cached frame under the capture lock, so the
 * first one may find the cache empty and answer false.
 */
#include "IAsEventOSX.h"

#include "bridge/DesktopCaptureCalls.h"
#include "bridge/QNMeetingManagerDesktopShare.h"

#include <mutex>

void IAsEventOSX::OnAsJoinConfirm(int8_t result) {
    if (m_owner) m_owner->OnAsJoinConfirm(result);
}
void IAsEventOSX::OnAsBegin(int64_t userId) {
    if (m_owner) m_owner->OnAsBegin(userId);
}
void IAsEventOSX::OnAsData(const uint8_t* data, uint32_t dataLen, int32_t width, int32_t height) {
    if (m_owner) m_owner->OnAsData(data, dataLen, width, height);
}
void IAsEventOSX::OnAsEnd() {
    if (m_owner) m_owner->OnAsEnd();
}
// Without an owner the engine gets -1 as the rate.
int32_t IAsEventOSX::OnAsQueryFps() { return m_owner ? m_owner->OnAsQueryFps() : -1; }

bool IAsEventOSX::OnAsCaptureData(std::string& data, int32_t& width, int32_t& height) {
    if (!m_owner) return false;
    DesktopCaptureCalls& capture = DesktopCaptureCalls::current();
    // Queued to the main thread: this request answers the previous capture.
    capture.OnAsCaptureDataPerformFromThreadMode();
    // Held until return, because the buffer pointer is valid only under this lock and the copy
    // below reads through it.
    std::lock_guard<std::recursive_mutex> guard(capture.lock());
    const QSizeF size = capture.cacheSize();
    // Truncated to integers; sizes that no int32 holds (or NaN) answer false.
    auto dimension = [](qreal v) { return v >= 1.0 && v < 2147483648.0 ? int64_t(v) : int64_t(0); };
    const int64_t w = dimension(size.width());
    const int64_t h = dimension(size.height());
    const QByteArray* buffer = capture.cacheBuffer();
    if (w <= 0 || h <= 0 || !buffer) return false;
    // A 1920 by 1080 frame needs 6,220,800 bytes.
    const uint64_t needed = uint64_t(w) * uint64_t(h) * 3;  // cannot wrap: both below 2^31
    if (needed > uint64_t(buffer->size())) return false;
    // The outputs are written only after all checks pass, so a false answer leaves them untouched.
    width = int32_t(w);
    height = int32_t(h);
    data.assign(buffer->constData(), size_t(needed));
    return true;
}
