#include "MyImageColorTransform.h"

#include "ImageBitmaps.h"
#include "QNColorConfig.h"

#include <QtEndian>

namespace {

quint32 wordAt(const uchar* p) { return qFromLittleEndian<quint32>(p); }
void storeWord(uchar* p, quint32 word) { qToLittleEndian<quint32>(word, p); }

}  // namespace

QImage MyImageColorTransform::transformColorWithImage(const QImage& image, double redMultiplier,
                                                      double greenMultiplier, double blueMultiplier,
                                                      double alphaMultiplier, quint32 redOffset,
                                                      quint32 greenOffset, quint32 blueOffset, quint32 alphaOffset) {
    if (image.isNull()) return QImage();
    return transformColorWithImage(image, redMultiplier, greenMultiplier, blueMultiplier, alphaMultiplier, redOffset,
                                   greenOffset, blueOffset, alphaOffset, QRectF());
}

QImage MyImageColorTransform::transformColorWithImage(const QImage& image, double redMultiplier,
                                                      double greenMultiplier, double blueMultiplier,
                                                      double alphaMultiplier, quint32 redOffset,
                                                      quint32 greenOffset, quint32 blueOffset, quint32 alphaOffset,
                                                      const QRectF& transformRect) {
    const QImage source = nk::image::workingBitmapOf(image);
    if (source.isNull() || source.width() == 0 || source.height() == 0) return QImage();
    QImage result = nk::image::newWorkingBitmap(source.width(), source.height());
    if (result.isNull()) return QImage();

    const QRect area = nk::image::pixelArea(transformRect, source.width(), source.height());
    for (int y = area.top(); y < area.top() + area.height(); ++y) {
        const uchar* in = source.constScanLine(y) + area.left() * 4;
        uchar* out = result.scanLine(y) + area.left() * 4;
        for (int x = 0; x < area.width(); ++x, in += 4, out += 4) {
            const quint32 word = wordAt(in);
            quint32 color = QNColorConfig::colorFromRgba(word);
            color = QNColorConfig::getColorTransform(color, redMultiplier, greenMultiplier, blueMultiplier,
                                                     alphaMultiplier, redOffset, greenOffset, blueOffset, alphaOffset);
            color = QNColorConfig::getReplaceColor(color, word >> 24);
            storeWord(out, QNColorConfig::colorToRgba(color));
        }
    }
    result.setDevicePixelRatio(image.devicePixelRatio());
    return result;
}

QImage MyImageColorTransform::transformBitsWithImage(const QImage& image, quint32 theBit) {
    if (image.isNull()) return QImage();
    return transformBitsWithImage(image, theBit, QRectF());
}

QImage MyImageColorTransform::transformBitsWithImage(const QImage& image, quint32 theBit,
                                                     const QRectF& transformRect) {
    if (image.isNull()) return QImage();
    if (image.depth() != 32) {
        QImage unchanged = image.copy();
        unchanged.setDevicePixelRatio(image.devicePixelRatio());
        return unchanged;
    }
    QImage bitmap = nk::image::workingBitmapOf(image);
    if (bitmap.isNull()) return QImage();
    const QRect area = nk::image::pixelArea(transformRect, bitmap.width(), bitmap.height());
    for (int y = area.top(); y < area.top() + area.height(); ++y) {
        uchar* p = bitmap.scanLine(y) + area.left() * 4;
        for (int x = 0; x < area.width(); ++x, p += 4) storeWord(p, wordAt(p) & theBit);
    }
    bitmap.setDevicePixelRatio(image.devicePixelRatio());
    return bitmap;
}

QImage MyImageColorTransform::imageFromNSImage(const QImage& image) { return image; }

QSize MyImageColorTransform::imageRefSizeFromNSImage(const QImage& image) {
    return image.isNull() ? QSize(0, 0) : image.size();
}

quint32 MyImageColorTransform::swapInt32(quint32 value) { return qbswap(value); }
