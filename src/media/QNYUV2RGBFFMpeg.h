#pragma once
// Conversions between BGRA and packed YUV 4:2:2 (Y0, U, Y1, V per pair of
// pixels), done by libyuv straight into the caller's buffers: no scaler
// context and no intermediate picture per frame. Stateless; any thread.

#include <cstdint>

// width x height BGRA pixels (rows of width x 4 bytes) to exactly
// width x height x 2 bytes of packed 4:2:2. False for a side below 1 or a
// missing pointer.
bool BGRAToYV12_FFmpeg(const uint8_t* bgra, uint8_t* yuyv, int32_t width, int32_t height);
// width x height x 2 bytes of packed 4:2:2 to width x height RGBA pixels
// (red first, alpha 255, rows of width x 4 bytes). False as above.
bool YV12ToBGRA_FFmpeg(const uint8_t* yuyv, uint8_t* rgba, int32_t width, int32_t height);

class QNYUV2RGBFFMpeg {
public:
    // 0 when the conversion was done, else -1.
    static int RGB2YUV(const uint8_t* bgra, uint8_t* yuv, int32_t width, int32_t height) {
        return BGRAToYV12_FFmpeg(bgra, yuv, width, height) ? 0 : -1;
    }
    static int YUV2RGB(const uint8_t* yuv, uint8_t* rgb, int32_t width, int32_t height) {
        return YV12ToBGRA_FFmpeg(yuv, rgb, width, height) ? 0 : -1;
    }
};
