#include "VideoInput.h"

#include "engine/protocol/FrameWriter.h"
#include "engine/protocol/ProtocolOps.h"

#include <QtEndian>
#include <libyuv/convert_from_argb.h>

#include <cstring>

namespace nk::engine {

void VideoInput::arm(bool armed) {
    std::lock_guard<std::mutex> lock(m_pushing);
    m_armed = armed;
}

// Every frame leaves as packed YUV 4:2:2, the format receivers read: BGRA
// is converted straight into the relay frame's body, YUYV rows are copied
// into it. A stride of 0 means tightly packed rows; a smaller non-zero one
// cannot hold a row and is refused. 4:2:2 pairs pixels, so an odd last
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
    if (uint64_t(stride) * uint64_t(height - 1) + uint64_t(width * bpp) > length) return -1;
    const int64_t even = width & ~int64_t(1);
    if (even == 0) return -1;
    const int64_t bodyBytes = 12 + even * height * 2;
    if (bodyBytes > int64_t(nk::proto::kMaxBody)) return -1;

    char* body = nullptr;
    QByteArray frame = nk::proto::FrameWriter::media(nk::proto::op::kChannelVideo, qsizetype(bodyBytes), &body);
    if (!body) return -1;
    qToBigEndian<quint32>(quint32(even), body);
    qToBigEndian<quint32>(quint32(height), body + 4);
    qToBigEndian<quint32>(quint32(LQ_VIDEO_FORMAT_YUYV422), body + 8);
    auto* out = reinterpret_cast<uint8_t*>(body + 12);
    const int64_t outStride = even * 2;
    if (bpp == 4) {
        if (libyuv::ARGBToYUY2(data, int(stride), out, int(outStride), int(even), int(height)) != 0) return -1;
    } else {
        for (int64_t row = 0; row < height; ++row)
            std::memcpy(out + row * outStride, data + row * stride, size_t(outStride));
    }
    m_link.send(frame);
    m_sent.fetch_add(1);
    return 0;
}

}  // namespace nk::engine
