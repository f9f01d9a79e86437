#pragma once
// One image file of the program's images holding the states of a control in
// cells of equal size, cut by index (column from the left, row from the
// top, in pixels). A missing or unreadable file gives a source without an
// image, whose every cut is an image data without an image. Main thread.

#include "ui/QNImageData.h"

#include <QMap>
#include <QSize>
#include <QString>

class QNImageSource;
using QNImageSourcePtr = std::shared_ptr<QNImageSource>;

class QNImageSource {
public:
    // An empty folder means the program's image folder; an empty type "png".
    QNImageSource(const QString& path, const QString& name, const QString& type, double xStep = 0,
                  double yStep = 0, bool retina = false);

    static QNImageSourcePtr sourceWithPath(const QString& path, const QString& name, const QString& type,
                                           double xStep, double yStep, bool retina);
    static QNImageSourcePtr sourceWithPath(const QString& path, const QString& name, const QString& type,
                                           double xStep, bool retina);
    static QNImageSourcePtr sourceWithPath(const QString& path, const QString& name, bool retina = false);

    // Cell (index, yIndex); an image data without an image when the cell is
    // not wholly inside the image.
    QNImageDataPtr imageDataWithIndex(qint32 index, qint32 yIndex) const;
    QNImageDataPtr imageDataWithIndex(qint32 index) const { return imageDataWithIndex(index, 0); }
    QNImageDataPtr imageDataSource() const;
    // "imageCount", "imageWidth", "imageHeight" as decimal strings; empty
    // without an image.
    QMap<QString, QString> imageDataInfo() const;
    QSize itemSize() const;
    qint64 itemCount() const;

    bool hasImage() const { return !imageSource.isNull(); }

    double xStep = 0;
    double yStep = 0;
    bool isRetina = false;
    float scaleFix = 1.0f;
    qint64 scaleWidth = 0;
    qint64 scaleHeight = 0;
    QString sourcePath;
    QString sourceName;
    QString sourceType;
    QImage imageSource;  // sized to its pixel size

private:
    QNImageDataPtr wrapCut(const QImage& cut) const;
};
