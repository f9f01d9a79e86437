#pragma once
// The fitted size of an image in a rectangle's size, keeping its aspect.
// Stateless; any thread.

#include <QSizeF>

class VLSizeScale {
public:
    // The image sides (0 counting as 1) go to single precision before the
    // ratios are taken; the result multiplies the image's own sides, so a
    // zero side stays zero.
    static QSizeF getImageScaleFromRect(const QSizeF& rectSize, const QSizeF& imageSize);
};
