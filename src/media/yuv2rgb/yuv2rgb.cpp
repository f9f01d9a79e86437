/*
 * Converts planar YUV to three RGB layouts by adding three packed table words per pixel and
 * clamping all channels at once. The table is computed at compile time and copied into the
 * exported array, but the converters read whichever table the caller passes. One template holds
 * the loops; the macro at the end stamps out the public functions by chroma layout, output format
 * and dither square. Nothing is kept between calls.
 */
#include "yuv2rgb.h"

#include <array>
#include <cstddef>

namespace {

// floor(x + 0.5), usable in a constant expression.
constexpr int32_t roundHalfUp(double x) {
    // The cast truncates toward zero, so negative values need the step down: -1.7 gives t = -1.2,
    // the cast gives -1, and the result is -2.
    const double t = x + 0.5;
    int32_t i = int32_t(t);
    if (double(i) > t) --i;
    return i;
}

// Fields of an entry: blue value bits 0-7 (flag 8, bias 9), red 11-18 (flag
// 19, bias 20), green 22-29 with a half step in bit 21 (flag 30, bias 31).
// Each channel's bias is carried by one part: green by Y, blue by U, red by V.
constexpr std::array<uint32_t, 768> makeTable() {
    std::array<uint32_t, 768> t{};
    for (int i = 0; i < 256; ++i) {
        // Luma above 239 is treated as 239, which already gives 260 and so clamps to white with
        // neutral chroma.
        const int j = i < 239 ? i : 239;
        const int32_t y = roundHalfUp(1.164 * (j - 16));
        uint32_t e = 0x80000000u + uint32_t(y);
        // Green is scaled by two because its field starts at the half-step bit. For Y = 128 blue
        // and red get 130 and green 261 halves, which is 130.5.
        if (j >= 16) e += uint32_t(y) * (1u << 11) + uint32_t(roundHalfUp(2 * 1.164 * (j - 16))) * (1u << 21);
        t[size_t(i)] = e;
    }
    for (int u = 0; u < 256; ++u)
        t[size_t(256 + u)] = 0x200u + uint32_t(roundHalfUp(1.976 * (u - 128))) -
                             uint32_t(roundHalfUp(2 * 0.383 * (u - 128))) * (1u << 21);
    for (int v = 0; v < 256; ++v)
        t[size_t(512 + v)] = 0x100000u + uint32_t(roundHalfUp(1.596 * (v - 128))) * (1u << 11) -
                             uint32_t(roundHalfUp(2 * 0.813 * (v - 128))) * (1u << 21);
    return t;
}

constexpr std::array<uint32_t, 768> kTable = makeTable();

constexpr uint32_t kFlags = 0x40080100u;

// A channel above 255 gets 255, one below 0 gets 0; the others stay.
inline uint32_t saturate(uint32_t s) {
    // With its bias of 512, a channel at 0..255 has the flag bit clear, while 256..511 and
    // -256..-1 both set it. The bias bit then tells the two sides apart.
    const uint32_t m = s & kFlags;
    if (m == 0) return s;
    // Fills the eight value bits of each flagged channel with ones. Blue 300 is stored as 0x32C
    // and becomes 0x3FF, whose low byte is 255.
    const uint32_t t = (m - (m >> 8)) | s;
    // Adds one where the bias bit is clear, meaning the channel was negative. Blue -20 is stored
    // as 0x1EC, filled to 0x1FF, and the carry makes 0x200, whose low byte is 0.
    return t + (((~(t >> 1)) & kFlags) >> 8);
}

// The offset d in all three channels.
constexpr uint32_t ditherWord(uint32_t d) { return d + (d << 11) + (d << 22); }

enum class Chroma { k420, k422, k444 };
enum class Out { k565, k888, k8888 };

// Offsets of one row, for its even and its odd columns (the odd-width last
// pixel counts as even). Rows 0, 2, 4 ... are the first of their pair.
struct RowDither {
    uint32_t even = 0;
    uint32_t odd = 0;
};

// Tables by dither mode: first row even, odd; second row even, odd.
constexpr uint8_t kDither2x2[4][4] = {{0, 4, 6, 2}, {2, 6, 4, 0}, {4, 0, 2, 6}, {6, 2, 0, 4}};
// The 4:2:0 RGB565 routine's own square: top-right and bottom-left swapped.
constexpr uint8_t kDither420[4][4] = {{0, 6, 4, 2}, {2, 4, 6, 0}, {4, 2, 0, 6}, {6, 0, 2, 4}};

template <Out O>
inline void store(uint8_t* d, uint32_t s) {
    // Flag and bias bits are still in the word here; the byte casts and masks drop them.
    if constexpr (O == Out::k888) {
        d[0] = uint8_t(s);
        d[1] = uint8_t(s >> 22);
        d[2] = uint8_t(s >> 11);
    } else if constexpr (O == Out::k8888) {
        const uint32_t w = (s & 0xffu) | ((s >> 14) & 0xff00u) | ((s << 5) & 0xff0000u);
        d[0] = uint8_t(w);
        d[1] = uint8_t(w >> 8);
        d[2] = uint8_t(w >> 16);
        d[3] = 0;
    } else {
        // Keeps the top five bits of blue and red and the top six of green, then folds green from
        // the upper half into the gap between them. With 130 in all channels the pixel is 0x8410.
        const uint32_t w = (s >> 3) & 0x07e0f81fu;
        const uint16_t p = uint16_t((w | (w >> 16)) & 0xffffu);
        d[0] = uint8_t(p);
        d[1] = uint8_t(p >> 8);
    }
}

template <Out O>
constexpr int bytesPerPixel() {
    return O == Out::k565 ? 2 : O == Out::k888 ? 3 : 4;
}

template <Chroma C, Out O>
void convert(uint8_t* dst, const uint8_t* yp, const uint8_t* up, const uint8_t* vp, int32_t width, int32_t height,
             int32_t ySpan, int32_t uvSpan, int32_t dstSpan, const uint32_t* T, int32_t dither,
             const uint8_t (*ditherTable)[4]) {
    if (!dst || !yp || !up || !vp || !T || width < 1 || height < 1) return;
    constexpr int bpp = bytesPerPixel<O>();
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* y = yp + ptrdiff_t(row) * ySpan;
        // In 4:2:0 two rows share a chroma row, so rows 4 and 5 both read chroma row 2.
        const ptrdiff_t chromaRow = C == Chroma::k420 ? row / 2 : row;
        const uint8_t* u = up + chromaRow * uvSpan;
        const uint8_t* v = vp + chromaRow * uvSpan;
        uint8_t* d = dst + ptrdiff_t(row) * dstSpan;
        RowDither rd;
        if constexpr (O == Out::k565) {
            // The mask accepts any mode value, so 5 acts as 1. The other formats keep zero offsets
            // and never touch the table.
            const uint8_t* entry = ditherTable[dither & 3];
            const int second = (row & 1) * 2;
            rd = {ditherWord(entry[second]), ditherWord(entry[second + 1])};
        }
        int32_t x = 0;
        for (; x + 1 < width; x += 2) {
            if constexpr (C == Chroma::k444) {
                store<O>(d, saturate(T[256 + u[0]] + T[512 + v[0]] + T[y[0]] + rd.even));
                store<O>(d + bpp, saturate(T[256 + u[1]] + T[512 + v[1]] + T[y[1]] + rd.odd));
                u += 2;
                v += 2;
            } else {
                // One chroma pair serves two pixels, so its sum is formed once.
                const uint32_t uv = T[256 + *u++] + T[512 + *v++];
                store<O>(d, saturate(uv + T[y[0]] + rd.even));
                store<O>(d + bpp, saturate(uv + T[y[1]] + rd.odd));
            }
            y += 2;
            d += 2 * bpp;
        }
        // Last pixel of an odd width. With shared chroma it takes a sample of its own: width 5
        // reads three U and three V samples per row.
        if (x < width) store<O>(d, saturate(T[256 + *u] + T[512 + *v] + T[*y] + rd.even));
    }
}

}  // namespace

// A plain array cannot be initialized from a std::array, so the macros spell out the elements:
// twelve blocks of 64 make 768. The blocks must stay in ascending order, as the index selects the
// Y, U or V part.
const uint32_t yuv2rgb565_table[768] = {
#define NK_ROW8(i) kTable[i], kTable[i + 1], kTable[i + 2], kTable[i + 3], kTable[i + 4], kTable[i + 5], kTable[i + 6], kTable[i + 7]
#define NK_ROW64(i) NK_ROW8(i), NK_ROW8(i + 8), NK_ROW8(i + 16), NK_ROW8(i + 24), NK_ROW8(i + 32), NK_ROW8(i + 40), NK_ROW8(i + 48), NK_ROW8(i + 56)
    NK_ROW64(0),   NK_ROW64(64),  NK_ROW64(128), NK_ROW64(192), NK_ROW64(256), NK_ROW64(320),
    NK_ROW64(384), NK_ROW64(448), NK_ROW64(512), NK_ROW64(576), NK_ROW64(640), NK_ROW64(704),
#undef NK_ROW64
#undef NK_ROW8
};

#define NK_DEFINE(name, chroma, out, table)                                                                     \
    void name(uint8_t* dst_ptr, const uint8_t* y_ptr, const uint8_t* u_ptr, const uint8_t* v_ptr, int32_t width, \
              int32_t height, int32_t y_span, int32_t uv_span, int32_t dst_span, const uint32_t* tables,         \
              int32_t dither) {                                                                                 \
        convert<Chroma::chroma, Out::out>(dst_ptr, y_ptr, u_ptr, v_ptr, width, height, y_span, uv_span, dst_span, \
                                          tables, dither, table);                                              \
    }

// The dither square matters to the RGB565 variants alone; the others pass one to fit the shared
// signature.
NK_DEFINE(yuv420_2_rgb565, k420, k565, kDither420)
NK_DEFINE(yuv420_2_rgb888, k420, k888, kDither2x2)
NK_DEFINE(yuv420_2_rgb8888, k420, k8888, kDither2x2)
NK_DEFINE(yuv422_2_rgb565, k422, k565, kDither2x2)
NK_DEFINE(yuv422_2_rgb888, k422, k888, kDither2x2)
NK_DEFINE(yuv422_2_rgb8888, k422, k8888, kDither2x2)
NK_DEFINE(yuv444_2_rgb565, k444, k565, kDither2x2)
NK_DEFINE(yuv444_2_rgb888, k444, k888, kDither2x2)
NK_DEFINE(yuv444_2_rgb8888, k444, k8888, kDither2x2)

#undef NK_DEFINE
