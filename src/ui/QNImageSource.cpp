/*
 * Loads one image file in the constructor and cuts cells from it on request. The two steps drive
 * both the cell figures of imageDataInfo, from which itemSize and itemCount read, and the
 * rectangle that imageDataWithIndex cuts; a step of 0 stands for the full side of the image. A
 * successful cut goes through wrapCut, which adds the sizes and the retina scale. A failed load is
 * not reported: it leaves imageSource null, and the methods test for that.
 */
#include "QNImageSource.h"

#include "util/QNImageAdditions.h"
#include "util/QNResourceFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

QNImageSource::QNImageSource(const QString& path, const QString& name, const QString& type, double xs, double ys,
                             bool retina)
    : xStep(xs), yStep(ys), isRetina(retina), scaleFix(retina ? 2.0f : 1.0f) {
    sourceName = name;
    sourceType = type.isEmpty() ? QStringLiteral("png") : type;
    sourcePath = path.isEmpty() ? QNResourceFolder::imagesPath() : path;
    if (sourcePath.isEmpty() || name.isEmpty()) return;
    const QString file = QDir(sourcePath).filePath(name + QLatin1Char('.') + sourceType);
    if (!QFileInfo(file).isFile()) return;
    QImage image(file);
    if (image.isNull()) return;
    // Steps and cells count pixels: the image is kept at its pixel size.
    image.setDevicePixelRatio(1.0);
    // Premultiplied ARGB gives every sheet the same pixel layout, with alpha, whatever the file
    // held.
    imageSource = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QNImageSourcePtr QNImageSource::sourceWithPath(const QString& path, const QString& name, const QString& type,
                                               double xs, double ys, bool retina) {
    return std::make_shared<QNImageSource>(path, name, type, xs, ys, retina);
}

QNImageSourcePtr QNImageSource::sourceWithPath(const QString& path, const QString& name, const QString& type,
                                               double xs, bool retina) {
    // A yStep of 0 makes a single row of full height.
    return sourceWithPath(path, name, type, xs, 0, retina);
}

QNImageSourcePtr QNImageSource::sourceWithPath(const QString& path, const QString& name, bool retina) {
    return sourceWithPath(path, name, QStringLiteral("png"), 0, 0, retina);
}

QMap<QString, QString> QNImageSource::imageDataInfo() const {
    if (!hasImage()) return {};
    const double w = imageSource.width(), h = imageSource.height();
    // For a 110 by 20 image with xStep 25 and yStep 0 this gives 4 columns of width 25 and 1 row
    // of height 20; the 10 pixels left over are not counted.
    qint64 columns = 1, cellW = qint64(w), rows = 1, cellH = qint64(h);
    if (xStep != 0) {
        columns = qint64(w / xStep);
        cellW = qint64(xStep);
    }
    if (yStep != 0) {
        rows = qint64(h / yStep);
        cellH = qint64(yStep);
    }
    return {{QStringLiteral("imageCount"), QString::number(columns * rows)},
            {QStringLiteral("imageWidth"), QString::number(cellW)},
            {QStringLiteral("imageHeight"), QString::number(cellH)}};
}

QSize QNImageSource::itemSize() const {
    const auto info = imageDataInfo();
    if (info.isEmpty()) return QSize(0, 0);
    return QSize(info.value(QStringLiteral("imageWidth")).toInt(), info.value(QStringLiteral("imageHeight")).toInt());
}

qint64 QNImageSource::itemCount() const {
    // Without an image the key is absent, and the empty string converts to 0.
    return imageDataInfo().value(QStringLiteral("imageCount")).toLongLong();
}

QNImageDataPtr QNImageSource::wrapCut(const QImage& cut) const {
    auto data = std::make_shared<QNImageData>();
    if (cut.isNull()) return data;
    data->imageData = cut;
    data->width = cut.width();
    data->height = cut.height();
    data->isRetina = isRetina;
    // scaleFix is a public field and may have been set to 0; the fallback keeps the divisions
    // below valid. A retina cut 50 pixels wide gets a scaleWidth of 25.
    data->scaleFix = scaleFix != 0 ? scaleFix : (isRetina ? 2.0f : 1.0f);
    data->scaleWidth = data->width / data->scaleFix;
    data->scaleHeight = data->height / data->scaleFix;
    return data;
}

QNImageDataPtr QNImageSource::imageDataSource() const { return wrapCut(imageSource); }

QNImageDataPtr QNImageSource::imageDataWithIndex(qint32 index, qint32 yIndex) const {
    const double W = hasImage() ? imageSource.width() : 0, H = hasImage() ? imageSource.height() : 0;
    // With a 100 by 20 image, xStep 25 and yStep 0, index 2 gives the cell (50, 0, 25, 20), while
    // index 4 would end at 125 and yields blank data. Along a side whose step is 0 the index has
    // no effect, as it is multiplied by 0.
    const QRectF cell(double(index) * xStep, double(yIndex) * yStep, xStep != 0 ? xStep : W, yStep != 0 ? yStep : H);
    if (!hasImage() || cell.x() < 0 || cell.y() < 0 || cell.x() + cell.width() > W || cell.y() + cell.height() > H)
        return std::make_shared<QNImageData>();
    // A cell with a side of 1 or less stays blank, as the cut draws nothing into it.
    QImage cut = yStep == 0 ? QNImageAdditions::getSourceSubImageFromRect(imageSource, cell)
                            : QNImageAdditions::getSourceSubImageFromRectCGImageMode(imageSource, cell);
    if (!cut.isNull()) cut.setDevicePixelRatio(1.0);
    return wrapCut(cut);
}
