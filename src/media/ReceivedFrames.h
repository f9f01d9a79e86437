#pragma once
// The shapes of received frames, apart from their delivery: each function
// reads only the bytes its arguments say exist and answers an empty result
// for sizes it refuses. The renderers (VLVideoRender, VLASStreamRender) are
// built on them. Any thread unless said otherwise.

#include <QByteArray>
#include <QImage>
#include <cstdint>

namespace nk::media {

// Sides of a shared desktop: 1 to 8192 each.
bool shareSidesAccepted(int64_t width, int64_t height);
// `size` bytes: the `dataLen` that arrived (at most `size`), then zeros;
// empty (logged) without memory.
QByteArray paddedCopy(const uint8_t* data, uint32_t dataLen, uint64_t size);
// Main thread: the opaque RGB32 image of a width x height packed 4:2:2
// frame, in one pass, in the memory of `reuse` when that image has the size
// and nobody else holds it; null (logged) for refused sizes or short bytes.
QImage shareImage(const QByteArray& yuyv, int width, int height, QImage reuse);
// Packed 24-bit pixels to rows of a multiple of 4 pixels, each pixel its
// three bytes and 255, the padding repeating the row's last pixel; empty
// when the data is missing or short or a side is refused.
QByteArray rgb32Aligned(const uint8_t* data, uint32_t dataLen, int32_t width, int32_t height);
// 32-bit pixels of width x height padded to a row width of a multiple of 4,
// repeating each row's last pixel; the buffer itself when aligned; empty
// when it is short or a side is below 1.
QByteArray alignedRows(const QByteArray& pixels, int32_t width, int32_t height);
// Of `height` rows `linesize` bytes apart, the first min(linesize, width)
// bytes of each, packed; empty for bad arguments or no memory.
QByteArray packedRows(const uint8_t* bytes, int32_t linesize, int32_t width, int32_t height);

}  // namespace nk::media
