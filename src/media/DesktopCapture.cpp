/*
 * Turns captured pictures into the engine's frames, with the geometry, scaling and logging around
 * that. fitFactor gives the scale for an oversized picture, VLImageHelper::convertImageToBitmapRGB
 * packs it, and writeCache takes those tight bottom-up rows as its input. In the DesktopCache they
 * fill, size and not the buffer's length tells how much belongs to the current frame. Nothing here
 * locks, so callers that share a cache between threads must hold a lock of their own.
 */
#include "DesktopCapture.h"

#include "platform/Log.h"

#include <QPainter>
#include <cstdio>
#include <cstdlib>

#include <cmath>
#include <cstring>

namespace nk::media {

// With a primary screen at the origin and 1080 high, a rectangle at y 100 and 200 high goes to
// 1080 - 300 = 780, and a second flip takes it back to 100.
QRectF flippedScreenBoundsToBounds(const QRectF& r, const QRectF& primary) {
    if (primary.isNull()) return r;
    return QRectF(r.x(), (primary.y() + primary.height()) - (r.y() + r.height()), r.width(), r.height());
}

// The extra 1 maps pixel rows rather than edges: with height 1080, y 1079 becomes 0 and y 0
// becomes 1079.
QPointF carbonPointForCocoaPoint(const QPointF& p, const QRectF& primary) {
    if (primary.isNull()) return {0, 0};
    return {p.x(), primary.height() - p.y() - 1};
}

// 5120 x 2880 gives 0.75 on both sides; 800 x 600 gives min(4.8, 3.6) = 3.6 and is capped at 1.
float fitFactor(QSizeF size) {
    const double w = size.width() == 0 ? 1 : size.width();
    const double h = size.height() == 0 ? 1 : size.height();
    const float s = std::min(float(kMaxFrameWidth / w), float(kMaxFrameHeight / h));
    if (std::isnan(s)) return 1;
    return std::min(1.0f, s);
}

namespace {

void growTo(QByteArray* buffer, qsizetype size) {
    if (buffer->size() < size) buffer->append(QByteArray(size - buffer->size(), '\0'));
}

}  // namespace

// The rounding goes either way: 1366 columns become 1360 and lose 6, 1450 become 1456 and gain 6
// white ones. 1080 rows become 1072, and since the bottom row comes first, the 8 rows dropped are
// the top of the picture.
void writeCache(const uint8_t* bgr, int w, int h, DesktopCache* cache) {
    const int cw = roundTo16(w), ch = roundTo16(h);
    // Sized by rounding up, which is never less than cw x ch, so the loop below stays inside the
    // buffer.
    growTo(&cache->buffer, qsizetype((w + 15) / 16 * 16) * 3 * ((h + 15) / 16 * 16));
    cache->size = QSizeF(cw, ch);
    char* out = cache->buffer.data();
    for (int r = 0; r < ch; ++r) {
        char* row = out + qsizetype(r) * cw * 3;
        if (r < h && cw < w) {
            std::memcpy(row, bgr + qsizetype(r) * w * 3, size_t(cw) * 3);
        } else if (r < h) {
            std::memcpy(row, bgr + qsizetype(r) * w * 3, size_t(w) * 3);
            std::memset(row + qsizetype(w) * 3, 0xff, size_t(cw - w) * 3);
        } else {
            std::memset(row, 0xff, size_t(cw) * 3);
        }
    }
}

void writeWhiteCache(int w, int h, DesktopCache* cache) {
    const qsizetype padded = qsizetype((w + 15) / 16 * 16) * ((h + 15) / 16 * 16) * 3;
    // The whole rounded-up area is whitened, which covers the rounded size set below.
    growTo(&cache->buffer, padded);
    cache->size = QSizeF(roundTo16(w), roundTo16(h));
    std::memset(cache->buffer.data(), 0xff, size_t(padded));
}

QImage createBitmapContextWithSize(QSizeF size) {
    const int w = int(std::floor(size.width())), h = int(std::floor(size.height()));
    if (w < 1 || h < 1) return {};
    const qsizetype bytesPerRow = (qsizetype(w) * 4 + 15) / 16 * 16;
    void* memory = std::calloc(size_t(bytesPerRow) * size_t(h), 1);
    if (!memory) {
        std::fputs("bitmapData memory not allocated!\n", stderr);
        return {};
    }
    // std::free is handed over as the image's cleanup, so the memory lives until the last QImage
    // sharing it is gone.
    QImage bitmap(static_cast<uchar*>(memory), w, h, bytesPerRow, QImage::Format_RGBA8888_Premultiplied, std::free, memory);
    if (bitmap.isNull()) {
        std::free(memory);
        std::fputs("bitmapData context not created!\n", stderr);
    }
    return bitmap;
}

int releaseBitmapContextData(QImage* bitmap) {
    if (!bitmap) return -1;
    if (bitmap->isNull()) return -2;
    *bitmap = QImage();  // its cleanup frees the memory, once
    return 0;
}

QImage createScaleImageRefWithCGImage(const QImage& image, double factor) {
    if (image.isNull() || factor <= 0) return {};
    const int w = int(std::floor(image.width() * factor)), h = int(std::floor(image.height() * factor));
    if (w < 1 || h < 1) return {};
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (w > 1 && h > 1) {
        QPainter painter(&out);
        painter.drawImage(QRect(0, 0, w, h), image);
    }
    return out;
}

QImage createScaleImageRefWithCGImage2(const QImage& image, double factor) {
    if (image.isNull() || factor <= 0) return {};
    const int w = int(std::floor(image.width() * factor)), h = int(std::floor(image.height() * factor));
    if (w < 1 || h < 1) return {};
    // The result keeps the source's format, where createScaleImageRefWithCGImage always gives
    // ARGB32_Premultiplied.
    QImage out(w, h, image.format());
    if (out.isNull()) {
        LQSDK_LOG(QStringLiteral("create bitmap data buffer is nil"));
        return {};
    }
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.drawImage(QRect(0, 0, w, h), image);
    return out;
}

QImage thumbnailImageWithCGImageRef(const QImage& image, QSizeF maxSize, const QImage& cursor, const QRectF& cursorRect) {
    if (image.isNull()) return {};
    const double fx = maxSize.width() / (image.width() ? image.width() : 1);
    const double fy = maxSize.height() / (image.height() ? image.height() : 1);
    float s = float(std::min(fx, fy));
    if (std::isnan(s) || s > 1) s = 1;
    const int w = int(std::floor(image.width() * s)), h = int(std::floor(image.height() * s));
    if (w < 1 || h < 1) return {};
    QImage out(w, h, QImage::Format_RGBA8888_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.drawImage(QRect(0, 0, w, h), image);
    // The painter counts y downwards: with h 100, a cursor at y 10 and 20 high is drawn from 100 -
    // 10 - 20 = 70.
    if (!cursor.isNull())  // the rectangle's origin is its lower-left corner
        painter.drawImage(QRectF(cursorRect.x(), h - cursorRect.y() - cursorRect.height(), cursorRect.width(),
                                 cursorRect.height()),
                          cursor);
    return out;
}

// Logs the bytes of an RGBA copy, not the picture's own layout. The text is built whole in memory
// at about 15 characters a pixel, so it suits small pictures.
int NSLogCGImageDataDescriptions(const QImage& image) {
    if (image.isNull()) return -1;
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    const int perLine = rgba.depth() == 8 ? 16 : rgba.depth() == 16 ? 12 : rgba.depth() == 24 ? 8 : 6;
    QString text = QStringLiteral("CGImage Pixel Data:\n");
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* row = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x) {
            const uchar* p = row + x * 4;
            text += QStringLiteral("(%1,%2,%3,%4)")
                        .arg(p[0], 2, 16, QLatin1Char('0'))
                        .arg(p[1], 2, 16, QLatin1Char('0'))
                        .arg(p[2], 2, 16, QLatin1Char('0'))
                        .arg(p[3], 2, 16, QLatin1Char('0'))
                        .toUpper();
            text += (x + 1) % perLine == 0 ? QStringLiteral("\n") : QStringLiteral(", ");
        }
        text += QLatin1Char('\n');
    }
    LQSDK_LOG(text);
    return 0;
}

int NSLogCGImageInfoDescriptions(const QImage& image) {
    if (image.isNull()) return -1;
    LQSDK_LOG(QStringLiteral("width %1 height %2 bits per pixel %3 bytes per row %4 format %5 alpha %6")
                  .arg(image.width())
                  .arg(image.height())
                  .arg(image.depth())
                  .arg(image.bytesPerLine())
                  .arg(int(image.format()))
                  .arg(image.hasAlphaChannel() ? QStringLiteral("YES") : QStringLiteral("NO")));
    return 0;
}

}  // namespace nk::media

// Going through RGBA first makes p[2], p[1], p[0] blue, green and red whatever the source format.
// A 0 is written as 1: red 255, green 0, blue 16 gives 16, 1, 255, and a fully transparent pixel
// gives 1, 1, 1.
QByteArray* VLImageHelper::convertImageToBitmapRGB(const QImage& image, QByteArray* buffer) {
    if (!buffer || image.isNull()) return nullptr;
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const int w = rgba.width(), h = rgba.height();
    // A short buffer is refused before a byte is written; a longer one keeps its tail.
    if (buffer->size() < qsizetype(w) * h * 3) return nullptr;
    auto* out = reinterpret_cast<uint8_t*>(buffer->data());
    for (int y = h - 1; y >= 0; --y) {
        const uint8_t* p = rgba.constScanLine(y);
        for (int x = 0; x < w; ++x, p += 4) {
            *out++ = p[2] ? p[2] : 1;
            *out++ = p[1] ? p[1] : 1;
            *out++ = p[0] ? p[0] : 1;
        }
    }
    return buffer;
}
