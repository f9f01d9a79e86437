#pragma once
// Planar 4:2:0 frames (a luma plane, then the quarter-size U and V planes)
// to 24-bit (blue, green, red) pixels over the table-driven converter, or to
// 32-bit (blue, green, red, 0) pixels over libyuv. Stateless; any thread.

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <optional>

// 1 when done; 0 when a side is below 1 or a pointer is missing.
int YV12ToRGB24(const uint8_t* src, uint8_t* dst, int32_t width, int32_t height);
int YV12ToRGB32(const uint8_t* src, uint8_t* dst, int32_t width, int32_t height);

class QNVideoConvert {
public:
    static int YV12ToRGB24(const uint8_t* src, uint8_t* dst, int32_t width, int32_t height) {
        return ::YV12ToRGB24(src, dst, width, height);
    }
    static int YV12ToRGB32(const uint8_t* src, uint8_t* dst, int32_t width, int32_t height) {
        return ::YV12ToRGB32(src, dst, width, height);
    }

    // As YV12ToRGB32, into rows `dstStride` bytes apart (at least width x 4),
    // the fourth byte 255 when `opaque`, else 0.
    static int YV12ToRGB32Rows(const uint8_t* src, uint8_t* dst, int32_t dstStride, int32_t width, int32_t height,
                               bool opaque);

    // Bytes the conversions read of a width x height frame (for even sides
    // width x height x 3 / 2); none for a side below 1.
    static std::optional<uint64_t> planarFrameBytes(int64_t width, int64_t height);

    // A new buffer of exactly width x height x 3 (or x 4) bytes; empty when
    // the bytes are missing, fewer than the frame needs, a side is below 1,
    // or the buffer cannot be had.
    static QByteArray ConvertYV12ToRGB24(const uint8_t* bytes, int32_t iLen, int32_t nWidth, int32_t nHeight);
    static QByteArray ConvertYV12ToRGB32(const uint8_t* bytes, int32_t iLen, int32_t nWidth, int32_t nHeight);
    // As ConvertYV12ToRGB32, each row widened to the next multiple of four
    // pixels by repeating its last pixel (VLVideoRender's RGB frames).
    static QByteArray ConvertYV12ToAlignedRGB32(const uint8_t* bytes, int32_t iLen, int32_t nWidth, int32_t nHeight);
    // The frame as an opaque image of its size (null on any failure).
    static QImage ConvertYV12ToRGB32Image(const uint8_t* bytes, int32_t iLen, int32_t nWidth, int32_t nHeight);
};
