/*
 * Prepares received picture data for display: checks sides, pads short data, converts packed 4:2:2
 * or 24-bit pixels to 32-bit, and changes the row layout of buffers. The functions keep no state
 * and report failure by an empty result, some with a log line. Widened rows repeat their last
 * pixel up to a multiple of four pixels.
 */
#include "ReceivedFrames.h"

#include "media/FrameBuffer.h"
#include "media/FrameGeometry.h"
#include "platform/Log.h"

#include <libyuv/convert_argb.h>

#include <cstring>

namespace nk::media {

bool shareSidesAccepted(int64_t width, int64_t height) {
    return width >= 1 && height >= 1 && width <= FrameGeometry::kMaxSide && height <= FrameGeometry::kMaxSide;
}

// Gives exactly `size` bytes whatever arrived: 6 bytes for a size of 8 are followed by two zeros,
// and a surplus is cut off. `data` is not checked for null.
QByteArray paddedCopy(const uint8_t* data, uint32_t dataLen, uint64_t size) {
    QByteArray copy = nk::media::newFrameBuffer(qsizetype(size));
    if (copy.isEmpty()) {
        LQSDK_LOG(QStringLiteral("内存不足"));
        return {};
    }
    const size_t have = size_t(qMin<uint64_t>(dataLen, size));
    std::memcpy(copy.data(), data, have);
    std::memset(copy.data() + have, 0, size_t(size) - have);
    return copy;
}

QImage shareImage(const QByteArray& yuyv, int width, int height, QImage reuse) {
    // An odd width is refused because two pixels share one chroma pair. Surplus bytes are
    // accepted; 1280 x 720 needs 1,843,200.
    if ((width & 1) || !shareSidesAccepted(width, height) || yuyv.size() < qsizetype(width) * height * 2) {
        LQSDK_LOG(QStringLiteral("转换失败"));
        return {};
    }
    QImage image = std::move(reuse);
    // The old image is reused only if nobody else shares its pixels; otherwise bits() would first
    // copy pixels that are about to be overwritten. A caller must move its image in, since a copy
    // it keeps counts as sharing.
    if (image.isNull() || !image.isDetached() || image.size() != QSize(width, height) ||
        image.format() != QImage::Format_RGB32) {
        image = QImage(width, height, QImage::Format_RGB32);
        if (image.isNull()) {
            LQSDK_LOG(QStringLiteral("转换失败 image2"));
            return {};
        }
    }
    // libyuv writes B, G, R, 255: the opaque 0xffRRGGBB words of RGB32.
    if (libyuv::YUY2ToARGB(reinterpret_cast<const uint8_t*>(yuyv.constData()), width * 2, image.bits(),
                           int(image.bytesPerLine()), width, height) != 0) {
        LQSDK_LOG(QStringLiteral("转换失败"));
        return {};
    }
    return image;
}

QByteArray rgb32Aligned(const uint8_t* data, uint32_t dataLen, int32_t nWidth, int32_t nHeight) {
    if (!data || !shareSidesAccepted(nWidth, nHeight)) return {};
    // Computed in 64 bits, so large sides cannot wrap around and pass the length check.
    if (uint64_t(nWidth) * uint64_t(nHeight) * 3 > dataLen) return {};
    // Rounds up to a multiple of four: 5 becomes 8, while 8 stays 8.
    const int32_t aligned = (nWidth + 3) / 4 * 4;
    QByteArray out = nk::media::newFrameBuffer(qsizetype(aligned) * nHeight * 4);
    if (out.isEmpty()) return {};
    for (int32_t row = 0; row < nHeight; ++row) {
        const uint8_t* src = data + qsizetype(row) * nWidth * 3;
        auto* dst = reinterpret_cast<uint8_t*>(out.data()) + qsizetype(row) * aligned * 4;
        for (int32_t x = 0; x < aligned; ++x) {
            // Columns past the real width read the last pixel again: at width 5, columns 5 to 7
            // take column 4.
            const uint8_t* p = src + qsizetype(qMin(x, nWidth - 1)) * 3;
            dst[x * 4] = p[0];
            dst[x * 4 + 1] = p[1];
            dst[x * 4 + 2] = p[2];
            // Opaque, unlike QNVideoConvert::ConvertYV12ToAlignedRGB32, which leaves this byte 0.
            dst[x * 4 + 3] = 255;
        }
    }
    return out;
}

QByteArray alignedRows(const QByteArray& pixels, int32_t nWidth, int32_t nHeight) {
    if (pixels.isEmpty() || nWidth < 1 || nHeight < 1) return {};
    if (pixels.size() < qsizetype(nWidth) * nHeight * 4) return {};
    const int32_t aligned = (nWidth + 3) / 4 * 4;
    // Nothing to widen: the same shared buffer is returned, including any bytes beyond the frame.
    if (aligned == nWidth) return pixels;
    QByteArray out = nk::media::newFrameBuffer(qsizetype(aligned) * nHeight * 4);
    if (out.isEmpty()) return {};
    for (int32_t row = 0; row < nHeight; ++row) {
        const char* src = pixels.constData() + qsizetype(row) * nWidth * 4;
        char* dst = out.data() + qsizetype(row) * aligned * 4;
        std::memcpy(dst, src, size_t(nWidth) * 4);
        // Copies whole pixels, so the fourth byte is repeated too. A 6 x 2 frame grows from 48 to
        // 64 bytes.
        for (int32_t x = nWidth; x < aligned; ++x) std::memcpy(dst + qsizetype(x) * 4, src + qsizetype(nWidth - 1) * 4, 4);
    }
    return out;
}

QByteArray packedRows(const uint8_t* bytes, int32_t linesize, int32_t width, int32_t height) {
    if (!bytes || linesize < 1 || width < 1 || height < 1) return {};
    // Treats a sample as one byte. If linesize is below width, the output rows are only linesize
    // long and the result is smaller than width x height.
    const int32_t take = qMin(linesize, width);
    QByteArray out = nk::media::newFrameBuffer(qsizetype(take) * height);
    if (out.isEmpty()) {
        LQSDK_LOG(QStringLiteral("内存不足"));
        return {};
    }
    // Source rows advance by linesize, output rows by `take`: with linesize 672 and width 640, row
    // 1 moves from offset 672 to 640.
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(out.data() + qsizetype(row) * take, bytes + qsizetype(row) * linesize, size_t(take));
    return out;
}

}  // namespace nk::media
