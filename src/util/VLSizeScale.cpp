/*
 * Multiplies both image sides by the smaller of the width and height ratios: 200x100 in a 100x100
 * rectangle has ratios 0.5 and 1, giving 100x50.
 */
#include "VLSizeScale.h"

QSizeF VLSizeScale::getImageScaleFromRect(const QSizeF& rect, const QSizeF& image) {
    const float w = static_cast<float>(image.width() == 0 ? 1.0 : image.width());
    const float h = static_cast<float>(image.height() == 0 ? 1.0 : image.height());
    const float heightRatio = static_cast<float>(rect.height() / double(h));
    const float widthRatio = static_cast<float>(rect.width() / double(w));
    const float factor = widthRatio > heightRatio ? heightRatio : widthRatio;
    return QSizeF(image.width() * double(factor), image.height() * double(factor));
}
