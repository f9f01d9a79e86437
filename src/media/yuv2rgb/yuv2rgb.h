#pragma once
// Table-driven planar YUV to RGB converters. One 32-bit table entry per
// sample value carries that value's contribution to all three channels, so a
// pixel costs three look-ups, two additions and a saturation step that runs
// only when a channel left 0..255. Pure functions; no allocation; any thread.
//
// Every routine takes: destination, Y, U and V planes, width and height in
// pixels, the byte distances between row starts of the Y plane (y_span), of
// the U and V planes (uv_span) and of the destination (dst_span), the table
// and a dither mode (only the RGB565 routines read its two low bits). A
// width or height below 1 converts nothing.
//
// Outputs: RGB565 one 16-bit word per pixel (red in bits 11-15); 24-bit the
// bytes blue, green, red; 32-bit the word 0x00RRGGBB (bytes B, G, R, 0).

#include <cstdint>

// 768 entries: 0-255 indexed by Y, 256-511 by U, 512-767 by V.
extern const uint32_t yuv2rgb565_table[768];

#define NK_YUV2RGB_ARGS                                                                                      \
    uint8_t *dst_ptr, const uint8_t *y_ptr, const uint8_t *u_ptr, const uint8_t *v_ptr, int32_t width,       \
        int32_t height, int32_t y_span, int32_t uv_span, int32_t dst_span, const uint32_t *tables, int32_t dither

void yuv420_2_rgb565(NK_YUV2RGB_ARGS);
void yuv420_2_rgb888(NK_YUV2RGB_ARGS);
void yuv420_2_rgb8888(NK_YUV2RGB_ARGS);
void yuv422_2_rgb565(NK_YUV2RGB_ARGS);
void yuv422_2_rgb888(NK_YUV2RGB_ARGS);
void yuv422_2_rgb8888(NK_YUV2RGB_ARGS);
void yuv444_2_rgb565(NK_YUV2RGB_ARGS);
void yuv444_2_rgb888(NK_YUV2RGB_ARGS);
void yuv444_2_rgb8888(NK_YUV2RGB_ARGS);

#undef NK_YUV2RGB_ARGS
