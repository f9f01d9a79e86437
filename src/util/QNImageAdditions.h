#pragma once
// Image conversions, thumbnails, crops, rounded copies and an inner shadow.
// Every operation that makes an image returns a new one and never changes its
// argument; a null QImage stands for "no image". The display size of an image
// is its pixel size divided by its device pixel ratio.
// Stateless; any thread, except drawInnerShadow (the painter's thread).

#include <QImage>
#include <QRectF>
#include <QSizeF>

class QPainter;

class QNImageAdditions {
public:
    // The image's bitmap: its pixels, without a display size of their own.
    static QImage CGImage(const QImage& image);
    // An image whose display size is the bitmap's pixel size; null for a null
    // bitmap or a side of 0.
    static QImage imageFromCGImageRef(const QImage& bitmap);

    // A grey copy at one pixel per point of the display size (truncated);
    // transparent areas come out black.
    static QImage grayImage(const QImage& image);

    // A copy scaled down (never up) to fit `maxSize`; null when a side
    // rounds down to 0. Its display size is its pixel size.
    static QImage thumbnailImageWithNSImage(const QImage& image, const QSizeF& maxSize);
    static QImage thumbnailImageWithCGImageRef(const QImage& bitmap, const QSizeF& maxSize);

    // Darkens the inside edges of `rect`: a black shadow blurred over 2 points.
    static void drawInnerShadow(QPainter* painter, const QRectF& rect);

    // The part `rect` of the image, `rect` in display coordinates with the
    // origin at the bottom left (y up). A side of 1 or less gives a
    // transparent image of that size.
    static QImage getSourceSubImageFromRect(const QImage& image, const QRectF& rect);
    // The same with `rect` in the bitmap's pixel coordinates (origin top left).
    // The part of `rect` outside the bitmap stays transparent.
    static QImage getSourceSubImageFromRectCGImageMode(const QImage& image, const QRectF& rect);

    // Copies clipped to a rounded rectangle over the whole image; a square
    // image becomes a disc with createRoundedImage. The stroke form also
    // outlines the edge (1 point, mitre joins, rgb(33, 30, 39)).
    static QImage createRoundedImage(const QImage& image);
    static QImage createRoundedImageWithImage(const QImage& image, double xRadius, double yRadius);
    static QImage createRoundedImageWithRadius(const QImage& image, double xRadius, double yRadius);
    static QImage createRoundedStrokeImageWithRadius(const QImage& image, double xRadius, double yRadius);
};
