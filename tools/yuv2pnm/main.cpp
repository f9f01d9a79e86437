// yuv420-file-2-pnm: reads out.yuv from the current folder (one 256 x 192
// planar 4:2:0 frame: the Y plane, then U, then V) and writes it as out.pnm
// (P6) through the table-driven converter. Exit code 0 on success, 1 when a
// file cannot be read or written.

#include "yuv2rgb.h"

#include <cstdio>

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 192;

// One run at a time: the buffers are the program's own.
unsigned char g_y[kWidth * kHeight];
unsigned char g_u[kWidth * kHeight / 4];
unsigned char g_v[kWidth * kHeight / 4];
unsigned char g_rgb[kWidth * kHeight * 4];

}  // namespace

int yuv420_file_2_pnm() {
    FILE* in = std::fopen("out.yuv", "rb");
    if (!in) {
        std::fprintf(stderr, "Failed to read out.yuv\n");
        return 1;
    }
    const bool read = std::fread(g_y, 1, sizeof g_y, in) == sizeof g_y && std::fread(g_u, 1, sizeof g_u, in) == sizeof g_u &&
                      std::fread(g_v, 1, sizeof g_v, in) == sizeof g_v;
    std::fclose(in);
    if (!read) {
        std::fprintf(stderr, "Failed to read out.yuv\n");
        return 1;
    }
    yuv420_2_rgb8888(g_rgb, g_y, g_u, g_v, kWidth, kHeight, kWidth, kWidth / 2, kWidth * 4, yuv2rgb565_table, 0);
    FILE* out = std::fopen("out.pnm", "wb");
    if (!out) {
        std::fprintf(stderr, "Failed to write out.pnm\n");
        return 1;
    }
    std::fprintf(out, "P6\n%d %d\n255\n", kWidth, kHeight);
    // The converter's pixels are blue, green, red, 0; PNM wants red first.
    for (int i = 0; i < kWidth * kHeight; ++i) {
        const unsigned char pixel[3] = {g_rgb[i * 4 + 2], g_rgb[i * 4 + 1], g_rgb[i * 4]};
        std::fwrite(pixel, 1, 3, out);
    }
    const bool closed = std::fclose(out) == 0;
    if (!closed) {
        std::fprintf(stderr, "Failed to write out.pnm\n");
        return 1;
    }
    return 0;
}

int main() { return yuv420_file_2_pnm(); }
