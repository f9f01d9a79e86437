#pragma once
// Integer BT.601 conversions between packed YUV 4:2:2 (Y0, U, Y1, V per
// pair; with alpha Y0, U, Y1, V, A0, A1) and bottom-up 24-bit (blue, green,
// red) or 32-bit (blue, green, red, alpha) RGB, and the blending of one
// packed YUV frame into another. Only whole pairs are converted. The caller
// sizes every buffer for width x height. Stateless; any thread.

#include <cstdint>

class QNYUV2RGBTest {
public:
    // Each answers 0, or -1 when its first buffer is missing. Without an
    // output buffer the conversion runs into one of its own, which is dropped.
    static int YUV2RGB(const uint8_t* yuv, uint8_t* rgb, int32_t width, int32_t height, bool alphaYUV, bool alphaRGB);
    static int RGB2YUV(const uint8_t* rgb, uint8_t* yuv, int32_t width, int32_t height, bool alphaYUV, bool alphaRGB);
    // Blends `fg` into `bg` in place; -1 also when `fg` is missing.
    static int YUVBlending(uint8_t* bg, const uint8_t* fg, int32_t width, int32_t height, bool alphaBG, bool alphaFG);
};
