/*
 * Paints derived copies of an image (grey, thumbnail, crop, rounded) and a blurred shadow along
 * the inside of a rectangle. Sizes in points become pixels in pixelsFor, which answers 0 for an
 * unusable size, and emptyImage pairs those pixels with the device pixel ratio so that painting
 * goes on in points. Work that needs raw pixels first passes the image through CGImage, which sets
 * the ratio to 1. The rounded forms all end in roundedCopy, and both thumbnail forms end in the
 * bitmap one. The methods share no state beyond the constants below.
 */
#include "QNImageAdditions.h"

#include "ImageBitmaps.h"
#include "QNScaleUtility.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Both lengths are in points; drawInnerShadow multiplies them by the painter's pixel ratio.
constexpr double kInnerShadowBlur = 2.0;
constexpr double kInnerShadowOffset = 0.1;
const QColor kRoundedOutline(33, 30, 39);

QSizeF displaySize(const QImage& image) { return image.deviceIndependentSize(); }

// Pixel extent of `points` at `ratio`; 0 for anything not a usable size.
int pixelsFor(double points, double ratio) {
    // The small subtraction keeps rounding noise from adding a pixel: 200.0000000001 gives 200,
    // while a true fraction such as 100.2 still rounds up to 101.
    const double pixels = std::ceil(points * ratio - 1e-9);
    // Refused before the cast because converting NaN or an out-of-range double to int is
    // undefined. The largest side allowed is 32768 pixels.
    if (!std::isfinite(pixels) || pixels <= 0 || pixels > 1 << 15) return 0;
    return static_cast<int>(pixels);
}

// A transparent image of display size `size` at `ratio`; null when unusable.
QImage emptyImage(const QSizeF& size, double ratio) {
    const int w = pixelsFor(size.width(), ratio), h = pixelsFor(size.height(), ratio);
    QImage image = nk::image::newWorkingBitmap(w, h);
    // Set after the allocation, so 10.5 by 4 points at ratio 2 is 21 by 8 pixels that a painter
    // addresses in points.
    if (!image.isNull()) image.setDevicePixelRatio(ratio);
    return image;
}

// Box blur of an alpha channel, three passes (close to a Gaussian).
void blurAlpha(std::vector<float>& a, int w, int h, int radius) {
    // Each pass averages along the rows into tmp and then along the columns back into a, so the
    // result ends up in a. The vector must hold w * h values, row by row.
    if (radius <= 0) return;
    std::vector<float> tmp(a.size());
    const float n = static_cast<float>(2 * radius + 1);
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float s = 0;
                // Clamping repeats the border value, so the divisor n stays right at the edges:
                // with radius 2 and x = 0 the columns read are 0, 0, 0, 1 and 2.
                for (int k = -radius; k <= radius; ++k) s += a[y * w + std::clamp(x + k, 0, w - 1)];
                tmp[y * w + x] = s / n;
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float s = 0;
                for (int k = -radius; k <= radius; ++k) s += tmp[std::clamp(y + k, 0, h - 1) * w + x];
                a[y * w + x] = s / n;
            }
    }
}

QImage roundedCopy(const QImage& image, double xRadius, double yRadius, bool stroke) {
    if (image.isNull()) return QImage();
    const QSizeF size = displaySize(image);
    QImage result = emptyImage(size, image.devicePixelRatio());
    // An image of 1 point or less on a side yields a transparent image of its size rather than a
    // null one.
    if (result.isNull() || size.width() <= 1.0 || size.height() <= 1.0) return result;
    QPainter p(&result);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF bounds(QPointF(0, 0), size);
    QPainterPath path;
    // A negative radius counts as 0 and gives square corners. Qt limits a radius to half of the
    // side, so oversized values still make a valid shape.
    path.addRoundedRect(bounds, std::max(0.0, xRadius), std::max(0.0, yRadius));
    p.setClipPath(path);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(bounds, image);
    // The pen is centred on the path and the clip set above still applies, so the part of the line
    // outside the shape is cut away.
    if (stroke) {
        QPen pen(kRoundedOutline, 1.0);
        pen.setJoinStyle(Qt::MiterJoin);
        p.strokePath(path, pen);
    }
    return result;
}

}  // namespace

QImage QNImageAdditions::CGImage(const QImage& image) {
    if (image.isNull()) return QImage();
    QImage bitmap = image;
    // QImage data is shared until written; this setter detaches the copy first, so the caller's
    // image keeps its own ratio.
    bitmap.setDevicePixelRatio(1.0);
    return bitmap;
}

QImage QNImageAdditions::imageFromCGImageRef(const QImage& bitmap) {
    if (bitmap.isNull() || bitmap.width() == 0 || bitmap.height() == 0) return QImage();
    QImage image = bitmap;
    image.setDevicePixelRatio(1.0);
    return image;
}

QImage QNImageAdditions::grayImage(const QImage& image) {
    if (image.isNull()) return QImage();
    const QSizeF size = displaySize(image);
    // A 201 by 100 pixel image at ratio 2 measures 100.5 by 50 points and becomes 100 by 50
    // pixels. A display side below 1 truncates to 0 and gives null.
    const int w = pixelsFor(std::trunc(size.width()), 1.0), h = pixelsFor(std::trunc(size.height()), 1.0);
    if (w == 0 || h == 0) return QImage();
    // Drawn over black with no alpha kept, then reduced to one grey channel.
    QImage canvas(w, h, QImage::Format_RGB32);
    if (canvas.isNull()) return QImage();
    canvas.fill(Qt::black);
    {
        // The block ends the painter before the canvas is read for the conversion.
        QPainter p(&canvas);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(0, 0, w, h), CGImage(image));
    }
    return imageFromCGImageRef(canvas.convertToFormat(QImage::Format_Grayscale8));
}

QImage QNImageAdditions::thumbnailImageWithNSImage(const QImage& image, const QSizeF& maxSize) {
    const QImage bitmap = CGImage(image);
    if (bitmap.isNull()) return QImage();
    return thumbnailImageWithCGImageRef(bitmap, maxSize);
}

QImage QNImageAdditions::thumbnailImageWithCGImageRef(const QImage& bitmap, const QSizeF& maxSize) {
    if (bitmap.isNull()) return QImage();
    const double w = bitmap.width(), h = bitmap.height();
    // For example, 400 by 300 pixels into 100 by 100 gives the ratios 0.25 and 0.33; the smaller
    // one wins and the result is 100 by 75.
    float scale = QNScaleUtility::NSScaleOfSize(w, h, maxSize.width(), maxSize.height());
    // NaN needs its own test because every comparison with it is false. It counts as 1, which
    // keeps the original size.
    if (std::isnan(scale) || scale > 1.0f) scale = 1.0f;
    const double newWidth = std::floor(w * static_cast<double>(scale));
    const double newHeight = std::floor(h * static_cast<double>(scale));
    // 1000 by 2 pixels into 100 by 100 scales to 100 by 0 and ends here, as does a negative side
    // in maxSize, which makes the scale negative.
    if (!(newWidth >= 1 && newHeight >= 1)) return QImage();
    QImage thumbnail = nk::image::newWorkingBitmap(static_cast<int>(newWidth), static_cast<int>(newHeight));
    if (thumbnail.isNull()) return QImage();
    {
        QPainter p(&thumbnail);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(0, 0, newWidth, newHeight), CGImage(bitmap));
    }
    return imageFromCGImageRef(thumbnail);
}

void QNImageAdditions::drawInnerShadow(QPainter* painter, const QRectF& rect) {
    if (!painter || !painter->isActive() || !rect.isValid()) return;
    // The shadow is built in device pixels so that it stays smooth on a dense display; a ratio
    // below 1 is raised to 1.
    const double ratio = std::max(1.0, painter->device() ? painter->device()->devicePixelRatioF() : 1.0);
    const int w = pixelsFor(rect.width(), ratio), h = pixelsFor(rect.height(), ratio);
    if (w == 0 || h == 0) return;
    // Coverage of the shape, shifted by the shadow offset, then blurred: the
    // shadow shows where the blurred coverage falls short of full, which is
    // along the inside of the edges.
    const int margin = static_cast<int>(std::ceil(kInnerShadowBlur * ratio)) * 2;
    const int cw = w + 2 * margin, ch = h + 2 * margin;
    std::vector<float> cover(static_cast<std::size_t>(cw) * ch, 0.0f);
    const int shift = static_cast<int>(std::lround(kInnerShadowOffset * ratio));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) cover[(y + margin + shift) * cw + x + margin + shift] = 1.0f;
    blurAlpha(cover, cw, ch, static_cast<int>(std::lround(kInnerShadowBlur * ratio / 2)));

    QImage shadow(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Far from the edges the coverage stays 1 and the alpha is 0; near an edge the zeros
            // of the margin lower the coverage and the alpha rises.
            const float a = 1.0f - cover[(y + margin) * cw + x + margin];
            // Black needs no multiplication by alpha to be valid premultiplied data. The clamp
            // absorbs float error from the blur.
            line[x] = qRgba(0, 0, 0, std::clamp(static_cast<int>(std::lround(a * 255)), 0, 255));
        }
    }
    shadow.setDevicePixelRatio(ratio);
    painter->save();
    // Sides were rounded up to whole pixels, so the shadow can overhang the rectangle by a
    // fraction; the clip trims that and keeps the clip the caller already had.
    painter->setClipRect(rect, Qt::IntersectClip);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->drawImage(rect.topLeft(), shadow);
    painter->restore();
}

QImage QNImageAdditions::getSourceSubImageFromRect(const QImage& image, const QRectF& rect) {
    if (image.isNull()) return QImage();
    const double ratio = image.devicePixelRatio();
    QImage result = emptyImage(rect.size(), ratio);
    if (result.isNull() || rect.width() <= 1.0 || rect.height() <= 1.0) return result;
    if (!std::isfinite(rect.x()) || !std::isfinite(rect.y())) return result;
    // y up in the caller's rectangle, y down in the bitmap.
    const double top = displaySize(image).height() - rect.y() - rect.height();
    // QPainter takes the source rectangle in image pixels, unlike the target, which is in points.
    // At ratio 2 a top of 60 becomes 120.
    const QRectF source(rect.x() * ratio, top * ratio, rect.width() * ratio, rect.height() * ratio);
    QPainter p(&result);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(QPointF(0, 0), rect.size()), image, source);
    return result;
}

QImage QNImageAdditions::getSourceSubImageFromRectCGImageMode(const QImage& image, const QRectF& rect) {
    const QImage bitmap = CGImage(image);
    if (bitmap.isNull()) return QImage();
    QImage result = emptyImage(rect.size(), 1.0);
    if (result.isNull() || rect.width() <= 1.0 || rect.height() <= 1.0) return result;
    // Only the overlap is drawn, at its offset within the rectangle: with x = -10 the crop starts
    // at column 0 and lands at x = 10, leaving ten transparent columns on the left.
    const QRectF crop = rect.intersected(QRectF(bitmap.rect()));
    if (crop.isEmpty()) return result;
    QPainter p(&result);
    p.drawImage(crop.topLeft() - rect.topLeft(), bitmap, crop);
    return result;
}

QImage QNImageAdditions::createRoundedImage(const QImage& image) {
    if (image.isNull()) return QImage();
    const QSizeF size = displaySize(image);
    // Half of each side as radius makes the corners meet: 40 by 20 points gets radii 20 and 10 and
    // becomes an ellipse.
    return createRoundedImageWithRadius(image, size.width() / 2, size.height() / 2);
}

QImage QNImageAdditions::createRoundedImageWithImage(const QImage& image, double xRadius, double yRadius) {
    if (image.isNull()) return QImage();
    return createRoundedImageWithRadius(image, xRadius, yRadius);
}

QImage QNImageAdditions::createRoundedImageWithRadius(const QImage& image, double xRadius, double yRadius) {
    return roundedCopy(image, xRadius, yRadius, false);
}

QImage QNImageAdditions::createRoundedStrokeImageWithRadius(const QImage& image, double xRadius, double yRadius) {
    return roundedCopy(image, xRadius, yRadius, true);
}
