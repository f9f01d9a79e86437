/*
 * Converts packed 4:2:2 to and from bottom-up RGB with integer weights scaled by 256, and lays one
 * packed frame over another. The functions share no state and have the same loop shape: row starts
 * come from the full width, while the inner loop runs over width / 2 pairs. An odd last column
 * therefore still takes up room in each row but is neither read nor written.
 */
#include "QNYUV2RGBTest.h"

#include <cstddef>
#include <vector>

namespace {

// Bright or saturated input leaves the byte range: Y 235 with U 240 gives 481 for blue, which must
// become 255 and not wrap to 225.
inline uint8_t clamp255(int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// Zero for a side below 1, so that a negative side never turns into a huge size_t. The row and
// pair loops do not run for such sides either.
size_t pixels(int32_t width, int32_t height) {
    return width > 0 && height > 0 ? size_t(width) * size_t(height) : 0;
}

}  // namespace

int QNYUV2RGBTest::YUV2RGB(const uint8_t* yuv, uint8_t* rgb, int32_t width, int32_t height, bool alphaYUV,
                           bool alphaRGB) {
    if (!yuv) return -1;
    const int outBpp = alphaRGB ? 4 : 3;
    std::vector<uint8_t> own;
    if (!rgb) {
        own.resize(pixels(width, height) * size_t(outBpp));
        rgb = own.data();
    }
    const size_t pairBytes = alphaYUV ? 6 : 4;
    const int pairs = width / 2;
    for (int32_t r = 0; r < height; ++r) {
        const uint8_t* src = yuv + size_t(r) * size_t(width) * (alphaYUV ? 3 : 2);
        // Row 0 of the YUV frame goes to the last RGB row. RGB rows are exactly width x outBpp
        // bytes, with no padding to a multiple of four.
        uint8_t* dst = rgb + size_t(height - 1 - r) * size_t(width) * size_t(outBpp);
        for (int p = 0; p < pairs; ++p, src += pairBytes) {
            const int u = src[1] - 128;
            const int v = src[3] - 128;
            for (int k = 0; k < 2; ++k) {
                const int y = src[k * 2] - 16;
                // Adding 128 before the shift by 8 rounds to nearest. Y 235 with neutral chroma
                // gives (298 * 219 + 128) >> 8 = 255, and Y 16 gives 0.
                dst[0] = clamp255((298 * y + 516 * u + 128) >> 8);
                dst[1] = clamp255((298 * y - 100 * u - 208 * v + 128) >> 8);
                dst[2] = clamp255((298 * y + 409 * v + 128) >> 8);
                if (alphaRGB) dst[3] = alphaYUV ? src[4 + k] : 255;
                dst += outBpp;
            }
        }
    }
    return 0;
}

int QNYUV2RGBTest::RGB2YUV(const uint8_t* rgb, uint8_t* yuv, int32_t width, int32_t height, bool alphaYUV,
                           bool alphaRGB) {
    if (!rgb) return -1;
    const size_t pairBytes = alphaYUV ? 6 : 4;
    const int pairs = width / 2;
    std::vector<uint8_t> own;
    if (!yuv) {
        own.resize(pixels(width, height) * (alphaYUV ? 3 : 2));
        yuv = own.data();
    }
    const int inBpp = alphaRGB ? 4 : 3;
    for (int32_t r = 0; r < height; ++r) {
        const uint8_t* src = rgb + size_t(height - 1 - r) * size_t(width) * size_t(inBpp);
        uint8_t* dst = yuv + size_t(r) * size_t(width) * (alphaYUV ? 3 : 2);
        for (int p = 0; p < pairs; ++p, dst += pairBytes) {
            int cb = 0;
            int cr = 0;
            for (int k = 0; k < 2; ++k, src += inBpp) {
                const int b = src[0], g = src[1], red = src[2];
                // Needs no clamp: the weights add up to 220, so white gives 219 + 16 = 235 and
                // black gives 16.
                dst[k * 2] = uint8_t(((66 * red + 129 * g + 25 * b + 128) >> 8) + 16);
                cb += (-38 * red - 74 * g + 112 * b + 128) >> 8;
                cr += (112 * red - 94 * g - 18 * b + 128) >> 8;
                if (alphaYUV) dst[4 + k] = alphaRGB ? src[3] : 255;
            }
            // The sum of both pixels' chroma is halved. Each part lies within -112..112, so the
            // byte stays within 16..240.
            dst[1] = uint8_t(cb / 2 + 128);
            dst[3] = uint8_t(cr / 2 + 128);
        }
    }
    return 0;
}

int QNYUV2RGBTest::YUVBlending(uint8_t* bg, const uint8_t* fg, int32_t width, int32_t height, bool alphaBG,
                               bool alphaFG) {
    if (!bg || !fg) return -1;
    const size_t bgPair = alphaBG ? 6 : 4;
    const size_t fgPair = alphaFG ? 6 : 4;
    // Zero for a width of 1 as well, which keeps the divisions by perRow below from running with a
    // zero divisor.
    const size_t pairs = width > 0 && height > 0 ? size_t(width / 2) * size_t(height) : 0;
    const size_t perRow = size_t(width / 2);
    for (size_t i = 0; i < pairs; ++i) {
        // Rows are width x 2 (with alpha x 3) bytes; an odd width leaves its
        // last pixel alone.
        const size_t row = i / perRow, pair = i % perRow;
        uint8_t* b = bg + row * size_t(width) * (alphaBG ? 3 : 2) + pair * bgPair;
        const uint8_t* f = fg + row * size_t(width) * (alphaFG ? 3 : 2) + pair * fgPair;
        // Without foreground alpha the pair is simply replaced. Background alpha bytes, if
        // present, keep their values here and in the blend below.
        if (!alphaFG) {
            for (int k = 0; k < 4; ++k) b[k] = f[k];
            continue;
        }
        const int a0 = f[4], a1 = f[5];
        // Blends around the black level 16, each share truncated on its own. Background 116,
        // foreground 216 and alpha 128 give 49 + 100 + 16 = 165.
        auto luma = [](int yb, int yf, int a) { return (yb - 16) * (255 - a) / 255 + (yf - 16) * a / 255 + 16; };
        // The pair shares one chroma sample but has two alphas, so it is blended once with each
        // and averaged: alphas 255 and 0 give an even mix.
        auto chroma = [a0, a1](int cb, int cf) {
            const int first = (cf - 128) * a0 / 255 + (cb - 128) * (255 - a0) / 255;
            const int second = (cf - 128) * a1 / 255 + (cb - 128) * (255 - a1) / 255;
            return (first + second) / 2 + 128;
        };
        const int y0 = luma(b[0], f[0], a0);
        const int u = chroma(b[1], f[1]);
        const int y1 = luma(b[2], f[2], a1);
        const int v = chroma(b[3], f[3]);
        b[0] = uint8_t(y0);
        b[1] = uint8_t(u);
        b[2] = uint8_t(y1);
        b[3] = uint8_t(v);
    }
    return 0;
}
