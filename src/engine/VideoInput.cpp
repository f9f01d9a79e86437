#include "VideoInput.h"

#include "engine/protocol/FrameWriter.h"
#include "engine/protocol/ProtocolOps.h"

#include <QtEndian>

namespace nk::engine {

void VideoInput::arm(bool armed) {
    std::lock_guard<std::mutex> lock(m_pushing);
    m_armed = armed;
}

int32_t VideoInput::PushVideoData(const VideoParam* param, const uint8_t* data, uint32_t length) {
    std::lock_guard<std::mutex> lock(m_pushing);
    if (!m_armed || !param || !data) return -1;
    const uint64_t bpp = param->format == LQ_VIDEO_FORMAT_BGRA32 ? 4 : param->format == LQ_VIDEO_FORMAT_YUYV422 ? 2 : 0;
    if (bpp == 0 || param->width <= 0 || param->height <= 0) return -1;
    const uint64_t bytes = uint64_t(param->width) * uint64_t(param->height) * bpp;
    if (bytes > length || bytes + 12 > uint64_t(nk::proto::kMaxBody) - 8) return -1;
    QByteArray body(12, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(param->width), body.data());
    qToBigEndian<quint32>(quint32(param->height), body.data() + 4);
    qToBigEndian<quint32>(quint32(param->format), body.data() + 8);
    body.append(reinterpret_cast<const char*>(data), qsizetype(bytes));
    m_link.send(nk::proto::FrameWriter::media(nk::proto::op::kChannelVideo, body));
    m_sent.fetch_add(1);
    return 0;
}

}  // namespace nk::engine
