/*
 * Turns one packed frame into a tightly packed RGBA byte array of the same size in pixels. The
 * scaler context lives on between calls, and each failing step answers with an empty array.
 */
#include "YuyvRgbaConverter.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

YuyvRgbaConverter::~YuyvRgbaConverter() { sws_freeContext(m_context); }

QByteArray YuyvRgbaConverter::convert(const uint8_t* yuyv, int width, int height) {
    if (!yuyv || width < 1 || height < 1) return {};
    // Returns the same context while the size stays the same, otherwise frees it and makes a new
    // one, so the result must replace the member.
    m_context = sws_getCachedContext(m_context, width, height, AV_PIX_FMT_YUYV422, width, height, AV_PIX_FMT_RGBA,
                                     SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_context) return {};

    // av_image_* take the place of the avpicture_* calls that FFmpeg 5 removed.
    uint8_t* srcData[4] = {};
    int srcLines[4] = {};
    // Alignment 1 means no row padding: at 640x480 a source row is 1280 bytes and an output row
    // 2560. The pointers refer to the caller's buffer without copying it.
    if (av_image_fill_arrays(srcData, srcLines, yuyv, AV_PIX_FMT_YUYV422, width, height, 1) < 0) return {};
    const int dstSize = av_image_get_buffer_size(AV_PIX_FMT_RGBA, width, height, 1);
    if (dstSize <= 0) return {};
    QByteArray rgba(dstSize, Qt::Uninitialized);
    uint8_t* dstData[4] = {};
    int dstLines[4] = {};
    if (av_image_fill_arrays(dstData, dstLines, reinterpret_cast<uint8_t*>(rgba.data()), AV_PIX_FMT_RGBA, width,
                             height, 1) < 0)
        return {};
    // The scaler returns the number of rows written; fewer than `height` would leave uninitialized
    // bytes in the array.
    if (sws_scale(m_context, srcData, srcLines, 0, height, dstData, dstLines) != height) return {};
    return rgba;
}
