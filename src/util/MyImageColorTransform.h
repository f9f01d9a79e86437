#pragma once
// Pixel rewrites of an image: a per-channel colour transform or a 32-bit bit
// mask, optionally limited to a pixel rectangle. The source is never changed;
// a null image answers a null image. Stateless; any thread.

#include <QImage>
#include <QRectF>
#include <QSize>

class MyImageColorTransform {
public:
    // Red, green and blue as stored (premultiplied) become trunc(v * m) + offset,
    // limited to 0..255; alpha is kept. Pixels outside the rectangle come out
    // transparent. The result has the source's display size.
    static QImage transformColorWithImage(const QImage& image, double redMultiplier, double greenMultiplier,
                                          double blueMultiplier, double alphaMultiplier, quint32 redOffset,
                                          quint32 greenOffset, quint32 blueOffset, quint32 alphaOffset);
    static QImage transformColorWithImage(const QImage& image, double redMultiplier, double greenMultiplier,
                                          double blueMultiplier, double alphaMultiplier, quint32 redOffset,
                                          quint32 greenOffset, quint32 blueOffset, quint32 alphaOffset,
                                          const QRectF& transformRect);

    // Each pixel word (read little-endian, RGBA: alpha in bits 24-31) ANDed
    // with `theBit`; pixels outside the rectangle are kept. Images that are
    // not 32 bits per pixel come back unchanged. Source display size.
    static QImage transformBitsWithImage(const QImage& image, quint32 theBit);
    static QImage transformBitsWithImage(const QImage& image, quint32 theBit, const QRectF& transformRect);

    // The image's bitmap (the image itself: a QImage is its own bitmap).
    static QImage imageFromNSImage(const QImage& image);
    // Its pixel size; a zero size for a null image.
    static QSize imageRefSizeFromNSImage(const QImage& image);
    // The four bytes in reverse order.
    static quint32 swapInt32(quint32 value);
};
