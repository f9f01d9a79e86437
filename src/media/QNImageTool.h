#pragma once
// Conversions between the image forms the capture and display code uses
// (QImage, BGRA pixel buffers, sample buffers, raw bytes), and the resizer
// that crops a camera frame to the aspect ratio of a target size and scales
// it to exactly that size. Class operations without state; any thread.

#include "media/QNPixelBuffer.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>

class QNImageTool {
public:
    // The same picture at its pixel size (QImage serves both image forms).
    static QImage imageFromCGImage(const QImage& image) { return image; }
    static QImage imageFromNSImage(const QImage& image) { return image; }

    // A copy of every byte of the buffer, spare bytes at row ends included;
    // empty for an invalid buffer.
    static QByteArray pixelBufferBitmapData(const QNPixelBuffer& buffer);
    // An image of the buffer's pixels (null for an invalid buffer). The
    // first reads the buffer's memory while the buffer lives; the second owns
    // a copy.
    static QImage nsimageFromPixelBuffer(const QNPixelBuffer& buffer);
    static QImage imageFromPixelBuffer(const QNPixelBuffer& buffer);
    // A new BGRA buffer of the image's size, rows of width x 4 bytes.
    static QNPixelBuffer pixelBufferFromCGImage(const QImage& image);
    // RGBA rows of width x 4 bytes (premultiplied); empty for a null image.
    static QByteArray imageDataFromCGImage(const QImage& image);
    static QByteArray imageDataFromNSImage(const QImage& image) { return imageDataFromCGImage(image); }

    // Crops `source` to the aspect ratio of `finalSize` (centred across,
    // four fifths of the spare rows above the cut) and scales the cut to
    // exactly int(fw) x int(fh) pixels, bilinear. Stores the new sample
    // buffer (timing 1/30 s, no decode time) in `result` and answers true;
    // stores nothing for an invalid source or an empty final size.
    static bool pixelImageCreateResizedSampleBuffer(const QNPixelBuffer& source, QSizeF finalSize,
                                                    QNSampleBuffer* result);
};

// min(to.width / from.width, to.height / from.height), each ratio in double
// precision (a zero side of `from` counts as 1) rounded to a 32-bit float.
float pixelScaleOfSize(QSizeF from, QSizeF to);
