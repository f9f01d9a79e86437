#include "MyImageRotateBytes.h"

#include "ImageBitmaps.h"

QImage MyImageRotateBytes::rotateImageBitsByState(qint64 state, const QImage& image) {
    if (image.isNull() || state < 0 || state > 3) return QImage();
    const QImage source = nk::image::workingBitmapOf(image);
    if (source.isNull()) return QImage();
    if (state == 0) return source.copy();

    const bool quarter = state != 2;
    QImage turned = quarter ? nk::image::newWorkingBitmap(source.height(), source.width())
                            : nk::image::newWorkingBitmap(source.width(), source.height());
    if (turned.isNull()) return QImage();
    const auto* src = reinterpret_cast<const quint32*>(source.constBits());
    auto* dst = reinterpret_cast<quint32*>(turned.bits());
    if (!rotateBitsByState(state, src, source.width(), source.height(), dst, turned.width(), turned.height()))
        return QImage();
    return turned;
}

bool MyImageRotateBytes::rotateBitsByState(qint64 state, const quint32* srcBytes, qint64 srcWidth,
                                           qint64 srcHeight, quint32* tagBytes, qint64 tagWidth,
                                           qint64 tagHeight) {
    if (!tagBytes || !srcBytes) return false;
    if (state < 1 || state > 3) return true;
    if (srcWidth < 0 || srcHeight < 0) return false;
    const bool quarter = state != 2;
    if (tagWidth != (quarter ? srcHeight : srcWidth) || tagHeight != (quarter ? srcWidth : srcHeight)) return false;

    for (qint64 y = 0; y < srcHeight; ++y) {
        const quint32* row = srcBytes + y * srcWidth;
        for (qint64 x = 0; x < srcWidth; ++x) {
            qint64 column = 0, line = 0;
            switch (state) {
            case 1: column = srcHeight - 1 - y; line = x; break;
            case 2: column = tagWidth - 1 - x; line = tagHeight - 1 - y; break;
            default: column = y; line = srcWidth - 1 - x; break;
            }
            tagBytes[line * tagWidth + column] = row[x];
        }
    }
    return true;
}

QImage MyImageRotateBytes::imageFromNSImage(const QImage& image) { return image; }
