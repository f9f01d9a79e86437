#pragma once
// Bitmaps shared by the image helpers. An image's display size is its pixel
// size divided by its device pixel ratio (2 for an "@2x" image); a null
// QImage stands for "no image".

#include <QImage>
#include <QRect>
#include <QRectF>

namespace nk::image {

// The working layout: 8-bit R, G, B, A in memory order, colour premultiplied
// by alpha, rows of exactly width * 4 bytes, top row first. As a
// little-endian word a pixel holds red in bits 0-7 and alpha in bits 24-31.
constexpr QImage::Format kWorkingFormat = QImage::Format_RGBA8888_Premultiplied;

// A new all-zero (transparent black) working bitmap; null for a side of 0 or less.
QImage newWorkingBitmap(int width, int height);
// `source` drawn into a new working bitmap of its pixel size (ratio 1).
QImage workingBitmapOf(const QImage& source);

// A pixel rectangle given as doubles, each field truncated toward zero and
// clipped to a width x height bitmap. The empty rectangle (all four fields 0)
// stands for the whole bitmap. Never reaches outside the bitmap.
QRect pixelArea(const QRectF& rect, int width, int height);

}  // namespace nk::image
