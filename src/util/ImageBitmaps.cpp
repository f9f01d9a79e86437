#include "ImageBitmaps.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace nk::image {
namespace {

int truncated(double v) {
    if (std::isnan(v)) return 0;
    v = std::trunc(v);
    return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
}

}  // namespace

QImage newWorkingBitmap(int width, int height) {
    if (width <= 0 || height <= 0) return QImage();
    QImage bitmap(width, height, kWorkingFormat);
    if (bitmap.isNull()) return QImage();
    bitmap.fill(Qt::transparent);
    return bitmap;
}

QImage workingBitmapOf(const QImage& source) {
    if (source.isNull()) return QImage();
    QImage bitmap = source.convertToFormat(kWorkingFormat);
    bitmap.setDevicePixelRatio(1.0);
    return bitmap;
}

QRect pixelArea(const QRectF& rect, int width, int height) {
    if (rect.x() == 0 && rect.y() == 0 && rect.width() == 0 && rect.height() == 0)
        return QRect(0, 0, width, height);
    const long long x = truncated(rect.x());
    const long long y = truncated(rect.y());
    const long long w = truncated(rect.width());
    const long long h = truncated(rect.height());
    const long long left = std::max(0LL, x), top = std::max(0LL, y);
    const long long right = std::min<long long>(width, x + std::max(0LL, w));
    const long long bottom = std::min<long long>(height, y + std::max(0LL, h));
    if (right <= left || bottom <= top) return QRect();
    return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                 static_cast<int>(bottom - top));
}

}  // namespace nk::image
