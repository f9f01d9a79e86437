#include "QNVideoConvert.h"

#include "media/FrameBuffer.h"
#include "media/FrameGeometry.h"
#include "media/yuv2rgb/yuv2rgb.h"

#include <new>

int YV12ToRGB24(const uint8_t* src, uint8_t* dst, int32_t width, int32_t height) {
    if (!src || !dst || width < 1 || height < 1) return 0;
    const ptrdiff_t luma = ptrdiff_t(width) * height;
    yuv420_2_rgb888(dst, src, src + luma, src + luma + luma / 4, width, height, width, width / 2, width * 3,
                    yuv2rgb565_table, 0);
    return 1;
}

int YV12ToRGB32(const uint8_t* src, uint8_t* dst, int32_t width, int32_t height) {
    if (!src || !dst || width < 1 || height < 1) return 0;
    const ptrdiff_t luma = ptrdiff_t(width) * height;
    yuv420_2_rgb8888(dst, src, src + luma, src + (luma * 5) / 4, width, height, width, width / 2, width * 4,
                     yuv2rgb565_table, 0);
    return 1;
}

std::optional<uint64_t> QNVideoConvert::planarFrameBytes(int64_t width, int64_t height) {
    if (width < 1 || height < 1 || width > FrameGeometry::kMaxSide || height > FrameGeometry::kMaxSide)
        return std::nullopt;
    // The V plane starts at w*h*5/4; the last chroma row begins (h+1)/2 - 1
    // rows of w/2 further on and is read for (w+1)/2 samples (an odd last
    // column reads one sample past its pair).
    const uint64_t luma = uint64_t(width) * uint64_t(height);
    return luma * 5 / 4 + uint64_t((height + 1) / 2 - 1) * uint64_t(width / 2) + uint64_t((width + 1) / 2);
}

namespace {

QByteArray convertPlanar(const uint8_t* bytes, int32_t iLen, int32_t width, int32_t height, int bytesPerPixel,
                         int (*convert)(const uint8_t*, uint8_t*, int32_t, int32_t)) {
    if (!bytes || iLen <= 0) return {};
    const auto needed = QNVideoConvert::planarFrameBytes(width, height);
    if (!needed || *needed > uint64_t(iLen)) return {};
    QByteArray out = nk::media::newFrameBuffer(qsizetype(width) * height * bytesPerPixel);
    if (out.isEmpty()) return {};
    if (!convert(bytes, reinterpret_cast<uint8_t*>(out.data()), width, height)) return {};
    return out;
}

}  // namespace

QByteArray QNVideoConvert::ConvertYV12ToRGB24(const uint8_t* bytes, int32_t iLen, int32_t nWidth, int32_t nHeight) {
    return convertPlanar(bytes, iLen, nWidth, nHeight, 3, ::YV12ToRGB24);
}

QByteArray QNVideoConvert::ConvertYV12ToRGB32(const uint8_t* bytes, int32_t iLen, int32_t nWidth, int32_t nHeight) {
    return convertPlanar(bytes, iLen, nWidth, nHeight, 4, ::YV12ToRGB32);
}

QImage QNVideoConvert::ConvertYV12ToRGB32Image(const uint8_t* bytes, int32_t iLen, int32_t nWidth, int32_t nHeight) {
    const QByteArray pixels = ConvertYV12ToRGB32(bytes, iLen, nWidth, nHeight);
    if (pixels.isEmpty()) return {};
    QImage image(nWidth, nHeight, QImage::Format_RGB32);
    if (image.isNull()) return {};
    // Format_RGB32 wants 0xff in the ignored byte; the copy sets it.
    const auto* src = reinterpret_cast<const uint32_t*>(pixels.constData());
    for (int row = 0; row < nHeight; ++row) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(row));
        for (int x = 0; x < nWidth; ++x) line[x] = src[qsizetype(row) * nWidth + x] | 0xff000000u;
    }
    return image;
}
