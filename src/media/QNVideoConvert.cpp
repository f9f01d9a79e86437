#include "QNVideoConvert.h"

#include "media/FrameBuffer.h"
#include "media/FrameGeometry.h"
#include "media/yuv2rgb/yuv2rgb.h"

#include <libyuv/convert_argb.h>

#include <cstring>
#include <new>
#include <vector>

int YV12ToRGB24(const uint8_t* src, uint8_t* dst, int32_t width, int32_t height) {
    if (!src || !dst || width < 1 || height < 1) return 0;
    const ptrdiff_t luma = ptrdiff_t(width) * height;
    yuv420_2_rgb888(dst, src, src + luma, src + luma + luma / 4, width, height, width, width / 2, width * 3,
                    yuv2rgb565_table, 0);
    return 1;
}

int YV12ToRGB32(const uint8_t* src, uint8_t* dst, int32_t width, int32_t height) {
    return QNVideoConvert::YV12ToRGB32Rows(src, dst, width * 4, width, height, false);
}

namespace {

// A row of `width` zero bytes: the alpha plane (every row the same) of a
// conversion whose fourth byte stays 0.
const uint8_t* zeroRow(int32_t width) {
    thread_local std::vector<uint8_t> zeros;
    if (zeros.size() < size_t(width)) zeros.assign(size_t(width), 0);
    return zeros.data();
}

}  // namespace

int QNVideoConvert::YV12ToRGB32Rows(const uint8_t* src, uint8_t* dst, int32_t dstStride, int32_t width,
                                    int32_t height, bool opaque) {
    if (!src || !dst || width < 1 || height < 1 || dstStride < width * 4) return 0;
    const ptrdiff_t luma = ptrdiff_t(width) * height;
    const uint8_t* u = src + luma;
    const uint8_t* v = src + (luma * 5) / 4;
    // libyuv's ARGB is the bytes blue, green, red, alpha; BT.601 studio
    // range, the chroma rows width / 2 apart.
    const int result = opaque ? libyuv::I420ToARGB(src, width, u, width / 2, v, width / 2, dst, dstStride, width, height)
                              : libyuv::I420AlphaToARGB(src, width, u, width / 2, v, width / 2, zeroRow(width), 0,
                                                        dst, dstStride, width, height, 0);
    return result == 0 ? 1 : 0;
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

QByteArray QNVideoConvert::ConvertYV12ToAlignedRGB32(const uint8_t* bytes, int32_t iLen, int32_t nWidth,
                                                      int32_t nHeight) {
    if (!bytes || iLen <= 0) return {};
    const auto needed = planarFrameBytes(nWidth, nHeight);
    if (!needed || *needed > uint64_t(iLen)) return {};
    const int32_t aligned = (nWidth + 3) / 4 * 4;
    QByteArray out = nk::media::newFrameBuffer(qsizetype(aligned) * nHeight * 4);
    if (out.isEmpty()) return {};
    auto* pixels = reinterpret_cast<uint8_t*>(out.data());
    if (!YV12ToRGB32Rows(bytes, pixels, aligned * 4, nWidth, nHeight, false)) return {};
    // The columns up to the next multiple of four repeat the row's last pixel.
    if (aligned != nWidth) {
        for (int32_t row = 0; row < nHeight; ++row) {
            uint8_t* line = pixels + qsizetype(row) * aligned * 4;
            for (int32_t x = nWidth; x < aligned; ++x) std::memcpy(line + x * 4, line + (nWidth - 1) * 4, 4);
        }
    }
    return out;
}

QImage QNVideoConvert::ConvertYV12ToRGB32Image(const uint8_t* bytes, int32_t iLen, int32_t nWidth, int32_t nHeight) {
    if (!bytes || iLen <= 0) return {};
    const auto needed = planarFrameBytes(nWidth, nHeight);
    if (!needed || *needed > uint64_t(iLen)) return {};
    QImage image(nWidth, nHeight, QImage::Format_RGB32);
    if (image.isNull()) return {};
    // The image's own rows take the pixels, with the 0xff in the fourth
    // byte that Format_RGB32 wants.
    if (!YV12ToRGB32Rows(bytes, image.bits(), int32_t(image.bytesPerLine()), nWidth, nHeight, true)) return {};
    return image;
}
