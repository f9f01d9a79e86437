/*
 * Checks a frame's sides and format, then compares the bytes it needs with the length delivered.
 */
#include "FrameGeometry.h"

#include <LqRoutine/VideoFrame.h>

uint32_t FrameGeometry::bytesPerPixel(uint32_t format) {
    switch (int32_t(format)) {
    case LQ_VIDEO_FORMAT_YUYV422:
        return 2;
    case LQ_VIDEO_FORMAT_BGRA32:
        return 4;
    default:
        return 0;
    }
}

std::optional<uint64_t> FrameGeometry::frameBytes(int64_t width, int64_t height, uint32_t bytesPerPixel) {
    if (width < 1 || height < 1 || bytesPerPixel == 0) return std::nullopt;
    if (width > kMaxSide || height > kMaxSide) return std::nullopt;
    const uint64_t pixels = uint64_t(width) * uint64_t(height);
    // Dividing the limit keeps the comparison free of overflow. 8192 x 8192 at 4 bytes is exactly
    // the limit and passes.
    if (pixels > kMaxFrameBytes / bytesPerPixel) return std::nullopt;
    return pixels * bytesPerPixel;
}

// Spare bytes after the frame are accepted.
bool FrameGeometry::fits(int64_t width, int64_t height, uint32_t bytesPerPixel, uint64_t length) {
    const auto needed = frameBytes(width, height, bytesPerPixel);
    return needed && *needed <= length;
}
