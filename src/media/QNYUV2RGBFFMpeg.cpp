#include "QNYUV2RGBFFMpeg.h"

#include <libyuv/convert_argb.h>
#include <libyuv/convert_from_argb.h>

#include <cstring>
#include <vector>

// libyuv's "ARGB" is the word 0xAARRGGBB, that is the bytes B, G, R, A; its
// "ABGR" is the bytes R, G, B, A. Its 4:2:2 routines work on whole pairs, so
// a row of odd width is read and written two bytes past its end: with an odd
// width every row but the last runs in place (the spill lands in the next
// row, which is converted after it), and the last one through a padded copy.

bool BGRAToYV12_FFmpeg(const uint8_t* bgra, uint8_t* yuyv, int32_t width, int32_t height) {
    if (!bgra || !yuyv || width < 1 || height < 1) return false;
    const int srcStride = width * 4;
    const int dstStride = width * 2;
    if ((width & 1) == 0) return libyuv::ARGBToYUY2(bgra, srcStride, yuyv, dstStride, width, height) == 0;
    for (int32_t row = 0; row + 1 < height; ++row)
        if (libyuv::ARGBToYUY2(bgra + size_t(row) * srcStride, srcStride, yuyv + size_t(row) * dstStride, dstStride,
                               width, 1) != 0)
            return false;
    std::vector<uint8_t> last(size_t(dstStride) + 2);
    if (libyuv::ARGBToYUY2(bgra + size_t(height - 1) * srcStride, srcStride, last.data(), dstStride + 2, width, 1) != 0)
        return false;
    std::memcpy(yuyv + size_t(height - 1) * dstStride, last.data(), size_t(dstStride));
    return true;
}

bool YV12ToBGRA_FFmpeg(const uint8_t* yuyv, uint8_t* rgba, int32_t width, int32_t height) {
    if (!yuyv || !rgba || width < 1 || height < 1) return false;
    const int srcStride = width * 2;
    const int dstStride = width * 4;
    if ((width & 1) == 0) {
        if (libyuv::YUY2ToARGB(yuyv, srcStride, rgba, dstStride, width, height) != 0) return false;
    } else {
        if (height > 1 && libyuv::YUY2ToARGB(yuyv, srcStride, rgba, dstStride, width, height - 1) != 0) return false;
        std::vector<uint8_t> last(size_t(srcStride) + 2, 128);
        std::memcpy(last.data(), yuyv + size_t(height - 1) * srcStride, size_t(srcStride));
        if (libyuv::YUY2ToARGB(last.data(), srcStride + 2, rgba + size_t(height - 1) * dstStride, dstStride, width,
                               1) != 0)
            return false;
    }
    return libyuv::ARGBToABGR(rgba, dstStride, rgba, dstStride, width, height) == 0;
}
