/*
 * Checks each pushed camera frame and sends it down two independent paths: a packed copy for my
 * own tile, and an I420 picture that m_sender codes for the link. The local copy is made before
 * the test for watchers, so the tile keeps moving when nobody else looks. Two mutexes split the
 * state: m_pushing orders pushes against arm(), m_localLock covers the kept picture, so
 * takeLocal() need not wait for coding. Where both are held, m_pushing is taken first.
 */
#include "VideoInput.h"

#include "engine/protocol/ProtocolOps.h"
#include "engine/protocol/VideoPacket.h"

#include <libyuv/convert.h>
#include <libyuv/convert_from_argb.h>

#include <cstring>

namespace nk::engine {

// The sender reaches the relay through two callbacks that hold a reference to the link, so the
// link must outlive this object.
VideoInput::VideoInput(RelayLink& link)
    : m_link(link),
      m_sender(video::StreamKind::Camera, nk::proto::op::kChannelVideo, [&link](QByteArray frame) { link.send(frame); },
               [&link] { return link.queuedBytes(); }) {}

void VideoInput::arm(bool armed) {
    std::lock_guard<std::mutex> lock(m_pushing);
    // Only the step from disarmed to armed restarts the stream; a repeated arm(true) leaves it
    // running.
    if (armed && !m_armed) m_sender.restart();
    m_armed = armed;
}

void VideoInput::setWatched(bool watched) {
    // The exchange sets the flag and tells its old value in one step, so of several simultaneous
    // calls only the one that changed it asks for a key frame.
    if (watched && !m_watched.exchange(true)) m_sender.requestKey();
    if (!watched) m_watched.store(false);
}

// BGRA and YUYV rows go straight into the encoder's picture. A stride of 0
// means tightly packed rows; a smaller non-zero one cannot hold a row and is
// refused. Receivers read packed 4:2:2, which pairs pixels, so an odd last
// column is dropped.
int32_t VideoInput::PushVideoData(const VideoParam* param, const uint8_t* data, uint32_t length) {
    std::lock_guard<std::mutex> lock(m_pushing);
    if (!m_armed || !param || !data) return -1;
    const int64_t bpp = param->format == LQ_VIDEO_FORMAT_BGRA32 ? 4 : param->format == LQ_VIDEO_FORMAT_YUYV422 ? 2 : 0;
    if (bpp == 0 || param->width <= 0 || param->height <= 0 || param->stride < 0) return -1;
    const int64_t width = param->width;
    const int64_t height = param->height;
    const int64_t stride = param->stride == 0 ? width * bpp : param->stride;
    if (stride < width * bpp) return -1;
    // The last row needs its pixels but no padding: BGRA 4x3 with a stride of 20 needs 20 * 2 + 16
    // = 56 bytes, not 60.
    if (uint64_t(stride) * uint64_t(height - 1) + uint64_t(width * bpp) > length) return -1;
    // Clears the lowest bit: 641 becomes 640, and a width of 1 becomes 0, which is refused below.
    const int64_t even = width & ~int64_t(1);
    // A camera's picture is at most what receivers take from a camera.
    if (even == 0 || even > nk::proto::VideoPacket::kMaxCameraWidth || height > nk::proto::VideoPacket::kMaxCameraHeight)
        return -1;
    if (m_showLocal.load()) keepLocal(data, stride, bpp, int(even), int(height));
    // Nobody displays it: taken, and neither converted nor coded.
    if (!m_watched.load()) return 0;

    const video::I420View in = m_sender.prepare(int(even), int(height), kFps);
    if (!in.y) return -1;
    // libyuv names formats by the little-endian word, so its ARGB is B, G, R, A in memory, the
    // BGRA32 accepted above.
    const int converted = bpp == 4 ? libyuv::ARGBToI420(data, int(stride), in.y, in.strideY, in.u, in.strideU, in.v, in.strideV,
                                                        int(even), int(height))
                                   : libyuv::YUY2ToI420(data, int(stride), in.y, in.strideY, in.u, in.strideU, in.v, in.strideV,
                                                        int(even), int(height));
    if (converted != 0 || !m_sender.send()) return -1;
    m_sent.fetch_add(1);
    return 0;
}

void VideoInput::showLocal(bool show) {
    m_showLocal.store(show);
    if (show) return;
    std::lock_guard<std::mutex> lock(m_localLock);
    m_local.clear();
    m_localFresh = false;
}

void VideoInput::keepLocal(const uint8_t* data, int64_t stride, int64_t bpp, int width, int height) {
    std::lock_guard<std::mutex> lock(m_localLock);
    const int rowBytes = width * 2;
    m_local.resize(qsizetype(rowBytes) * height);
    auto* out = reinterpret_cast<uint8_t*>(m_local.data());
    if (bpp == 4) {
        libyuv::ARGBToYUY2(data, int(stride), out, rowBytes, width, height);
    } else {
        // Copied row by row because source rows may carry padding or an odd last column, while the
        // kept rows are tightly packed.
        for (int row = 0; row < height; ++row) std::memcpy(out + qsizetype(row) * rowBytes, data + row * stride, size_t(rowBytes));
    }
    m_localWidth = width;
    m_localHeight = height;
    m_localFresh = true;
}

bool VideoInput::takeLocal(QByteArray& yuyv, int& width, int& height) {
    std::lock_guard<std::mutex> lock(m_localLock);
    if (!m_localFresh) return false;
    m_localFresh = false;
    // The array is shared, not copied, until keepLocal() next writes to it and detaches; the
    // picture already taken does not change.
    yuyv = m_local;
    width = m_localWidth;
    height = m_localHeight;
    return true;
}

}  // namespace nk::engine
