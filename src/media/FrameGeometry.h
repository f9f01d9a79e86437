#pragma once
// Sizes of received frames, computed in 64 bits so that a hostile width and
// height cannot wrap around and make a short buffer look long enough. Pure.

#include <cstdint>
#include <optional>

class FrameGeometry {
public:
    // Bytes per pixel of an engine frame format (LQ_VIDEO_FORMAT_*), or 0 for
    // a format we cannot read.
    static uint32_t bytesPerPixel(uint32_t format);
    // width x height x bytesPerPixel; none for a side outside 1..kMaxSide,
    // for no bytes per pixel, or for a frame above the largest we accept.
    static std::optional<uint64_t> frameBytes(int64_t width, int64_t height, uint32_t bytesPerPixel);
    // True when `length` delivered bytes hold the whole frame.
    static bool fits(int64_t width, int64_t height, uint32_t bytesPerPixel, uint64_t length);

    // A frame larger than this (a 7680 x 4320 RGBA frame is about 133 MB) is
    // refused: no engine of ours sends one, and its copy could exhaust memory.
    static constexpr uint64_t kMaxFrameBytes = 256ull * 1024 * 1024;
    // No engine of ours sends a side longer than this; a longer one is refused
    // before anything is allocated for it.
    static constexpr int64_t kMaxSide = 8192;
};
