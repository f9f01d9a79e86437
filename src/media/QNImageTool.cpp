/*
 * Converts pictures between QImage, BGRA pixel buffers and plain byte arrays, and cuts and scales
 * camera frames. Unusable input is turned away at the start with an empty result or false, so
 * callers test the result and get no error text. New pixel memory comes from
 * nk::media::newFrameBuffer, and an empty array from it ends the operation the same way. The
 * functions keep nothing between calls; the one lifetime to watch is that of an image that borrows
 * a buffer's bytes.
 */
#include "QNImageTool.h"

#include "media/FrameBuffer.h"

#include <libyuv/scale_argb.h>

#include <cmath>
#include <cstring>

// BGRA bytes are the little-endian word 0xAARRGGBB: QImage's ARGB32 formats.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "BGRA buffers are read as Format_ARGB32_Premultiplied");

// Taking the smaller ratio means `from` times the result fits inside `to` on both sides: 1280x720
// into 640x480 gives 0.5 and 0.667, so 0.5.
float pixelScaleOfSize(QSizeF from, QSizeF to) {
    const double fw = from.width() == 0 ? 1.0 : from.width();
    const double fh = from.height() == 0 ? 1.0 : from.height();
    const float fx = float(to.width() / fw);
    const float fy = float(to.height() / fh);
    return fx < fy ? fx : fy;
}

QByteArray QNImageTool::pixelBufferBitmapData(const QNPixelBuffer& buffer) {
    // The pointer and size constructor below makes a deep copy; returning `bytes` itself would
    // only share it.
    if (!buffer.isValid()) return {};
    return QByteArray(buffer.bytes.constData(), buffer.bytes.size());
}

QImage QNImageTool::nsimageFromPixelBuffer(const QNPixelBuffer& buffer) {
    if (!buffer.isValid()) return {};
    // The image keeps a reference to the shared bytes, so it stays valid
    // after the buffer goes.
    QByteArray* held = new QByteArray(buffer.bytes);
    // The const pointer makes the image read-only over these bytes, so a write to it detaches
    // first and leaves the pixel buffer unchanged. The cleanup function drops the held reference
    // when the last image sharing this data goes.
    return QImage(reinterpret_cast<const uchar*>(held->constData()), buffer.width, buffer.height, buffer.bytesPerRow,
                  QImage::Format_ARGB32_Premultiplied, [](void* p) { delete static_cast<QByteArray*>(p); }, held);
}

QImage QNImageTool::imageFromPixelBuffer(const QNPixelBuffer& buffer) { return nsimageFromPixelBuffer(buffer).copy(); }

QNPixelBuffer QNImageTool::pixelBufferFromCGImage(const QImage& image) {
    if (image.isNull()) return {};
    const QImage bgra = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QNPixelBuffer buffer;
    buffer.width = bgra.width();
    buffer.height = bgra.height();
    buffer.bytesPerRow = bgra.width() * 4;
    buffer.bytes = nk::media::newFrameBuffer(qsizetype(buffer.bytesPerRow) * buffer.height);
    if (buffer.bytes.isEmpty()) return {};
    // Rows are copied one by one because the image's stride can exceed width x 4: an image from
    // nsimageFromPixelBuffer keeps its buffer's stride, and converting to the format it already
    // has does not repack it.
    for (int row = 0; row < bgra.height(); ++row)
        std::memcpy(buffer.bytes.data() + qsizetype(row) * buffer.bytesPerRow, bgra.constScanLine(row),
                    size_t(buffer.bytesPerRow));
    return buffer;
}

QByteArray QNImageTool::imageDataFromCGImage(const QImage& image) {
    if (image.isNull()) return {};
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    // Widened before multiplying, so that the byte count of a large picture does not overflow an
    // int.
    const qsizetype rowBytes = qsizetype(rgba.width()) * 4;
    QByteArray data = nk::media::newFrameBuffer(rowBytes * rgba.height());
    if (data.isEmpty()) return {};
    for (int row = 0; row < rgba.height(); ++row)
        std::memcpy(data.data() + rowBytes * row, rgba.constScanLine(row), size_t(rowBytes));
    return data;
}

bool QNImageTool::pixelImageCreateResizedSampleBuffer(const QNPixelBuffer& source, QSizeF finalSize,
                                                      QNSampleBuffer* result) {
    if (!result || !source.isValid()) return false;
    const int fw = int(finalSize.width());
    const int fh = int(finalSize.height());
    // Tested after the cut to whole pixels: a width of 0.9 becomes 0 and is refused.
    if (fw < 1 || fh < 1) return false;
    const int sw = source.width;
    const int sh = source.height;
    // How many source pixels one target pixel spans, which gives the largest cut of the target's
    // shape. For a 720x1280 source and a 640x360 target it is min(1.125, 3.556) = 1.125, so the
    // cut is 720x405.
    const float s = pixelScaleOfSize(finalSize, QSizeF(sw, sh));
    // Rounding of the float scale may reach one past a side; the cut stays inside.
    const int cw = qBound(1, int(std::floor(finalSize.width() * s)), sw);
    const int ch = qBound(1, int(std::floor(finalSize.height() * s)), sh);
    const int left = sw > finalSize.width() ? int(std::floor((sw - cw) * 0.5)) : 0;
    const int top = sh > finalSize.height() ? int(std::floor((sh - ch) * 0.8)) : 0;

    QNPixelBuffer out;
    out.width = fw;
    out.height = fh;
    out.bytesPerRow = fw * 4;
    out.bytes = nk::media::newFrameBuffer(qsizetype(out.bytesPerRow) * fh);
    if (out.bytes.isEmpty()) return false;
    // Points at the cut's first pixel within the source. The source's own stride still leads from
    // row to row, so the cut needs no copy of its own.
    const uint8_t* cut = source.constData() + qsizetype(top) * source.bytesPerRow + qsizetype(left) * 4;
    if (libyuv::ARGBScale(cut, source.bytesPerRow, cw, ch, reinterpret_cast<uint8_t*>(out.bytes.data()),
                          out.bytesPerRow, fw, fh, libyuv::kFilterBilinear) != 0)
        return false;
    // `result` is written only once scaling has succeeded, so a failure leaves the caller's sample
    // buffer as it was.
    result->pixelBuffer = std::move(out);
    result->duration = {1, 30};
    result->presentationTime = {1, 30};
    result->decodeTime = {};
    return true;
}
