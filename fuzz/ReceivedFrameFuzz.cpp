// Another participant's camera and desktop-share frames as the engine hands
// them over: a size, a format and bytes of any length, read the way the
// renderers read them (their delivery to the views aside). The input's
// first eight bytes are the width and the height (signed 16-bit,
// little-endian), the frame format and which reading takes the frame; the
// rest are the frame's bytes.

#include "media/FrameGeometry.h"
#include "media/QNVideoConvert.h"
#include "media/QNYUV2RGBFFMpeg.h"
#include "media/ReceivedFrames.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    const int32_t width = int16_t(data[0] | (data[1] << 8));
    const int32_t height = int16_t(data[2] | (data[3] << 8));
    const uint32_t formats[] = {2, 22, 0, 77};
    const uint32_t format = formats[data[4] % 4];
    const uint8_t* frame = data + 8;
    const uint32_t length = uint32_t(size - 8);
    switch (data[5] % 5) {
    case 0: {
        // Received video, packed-YUV route: only a frame its bytes cover is copied.
        const uint32_t bpp = FrameGeometry::bytesPerPixel(format);
        if (FrameGeometry::fits(width, height, bpp, length)) {
            const QByteArray copy(reinterpret_cast<const char*>(frame), qsizetype(*FrameGeometry::frameBytes(width, height, bpp)));
            if (format == 22) {
                std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
                if (!YV12ToBGRA_FFmpeg(reinterpret_cast<const uint8_t*>(copy.constData()), rgba.data(), width, height))
                    std::abort();
            }
        }
        break;
    }
    case 1: {
        // Received video, RGB route: planar 4:2:0 converted straight into rows
        // padded to 4 pixels, which must equal the plain conversion padded
        // afterwards; and the same frame as an image.
        const QByteArray pixels = QNVideoConvert::ConvertYV12ToRGB32(frame, int32_t(length), width, height);
        const QByteArray aligned = nk::media::alignedRows(pixels, width, height);
        if (!pixels.isEmpty() && aligned.size() != qsizetype((width + 3) / 4 * 4) * height * 4) std::abort();
        if (QNVideoConvert::ConvertYV12ToAlignedRGB32(frame, int32_t(length), width, height) != aligned) std::abort();
        const QImage image = QNVideoConvert::ConvertYV12ToRGB32Image(frame, int32_t(length), width, height);
        if (image.isNull() != pixels.isEmpty()) std::abort();
        break;
    }
    case 2: {
        // A shared desktop: zero-padded to its size, converted in one pass.
        if ((width & 1) || !nk::media::shareSidesAccepted(width, height) || width * height > 1 << 20) break;
        const QByteArray copy = nk::media::paddedCopy(frame, length, uint64_t(width) * uint64_t(height) * 2);
        const QImage image = nk::media::shareImage(copy, width, height, QImage());
        if (image.size() != QSize(width, height)) std::abort();
        break;
    }
    case 3:
        // A shared desktop as packed 24-bit pixels.
        nk::media::rgb32Aligned(frame, length, width, height);
        break;
    default:
        nk::media::packedRows(frame, int32_t(length / size_t(height > 0 ? height : 1)), width,
                              height > 0 && uint32_t(height) <= length ? height : 0);
        break;
    }
    return 0;
}
