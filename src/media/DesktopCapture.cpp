#include "DesktopCapture.h"

#include <cmath>
#include <cstring>

namespace nk::media {

QRectF flippedScreenBoundsToBounds(const QRectF& r, const QRectF& primary) {
    if (primary.isNull()) return r;
    return QRectF(r.x(), (primary.y() + primary.height()) - (r.y() + r.height()), r.width(), r.height());
}

QPointF carbonPointForCocoaPoint(const QPointF& p, const QRectF& primary) {
    if (primary.isNull()) return {0, 0};
    return {p.x(), primary.height() - p.y() - 1};
}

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

void writeCache(const uint8_t* bgr, int w, int h, DesktopCache* cache) {
    const int cw = roundTo16(w), ch = roundTo16(h);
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
    growTo(&cache->buffer, padded);
    cache->size = QSizeF(roundTo16(w), roundTo16(h));
    std::memset(cache->buffer.data(), 0xff, size_t(padded));
}

}  // namespace nk::media

QByteArray* VLImageHelper::convertImageToBitmapRGB(const QImage& image, QByteArray* buffer) {
    if (!buffer || image.isNull()) return nullptr;
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const int w = rgba.width(), h = rgba.height();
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
