#pragma once
// Stretched copies of an image: nine parts (corners kept, edges stretched
// along their edge, centre both ways) and three parts (caps kept, middle
// stretched horizontally). Nothing is cached. Main thread (QPainter on
// images is safe elsewhere too, but the callers draw on the main thread).

#include <QImage>
#include <QMarginsF>
#include <QSizeF>

class QNStretchableImage {
public:
    // `insets` are top, left, bottom and right cap sizes in points (the
    // image's device-independent size); the caller keeps them inside both
    // the image and the target. A zero or negative piece stays empty.
    static QImage stretchableImageWithSize(const QImage& image, const QSizeF& target, const QMarginsF& insets);
    // As wide as left + middle + right and as high as the image; the middle
    // is the image's region between the caps scaled to `middle`.
    static QImage stretchableImageWithLeftCapWidth(const QImage& image, float left, float middle, float right);
};
