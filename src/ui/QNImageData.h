#pragma once
// A bitmap as the controls draw it: the image, its size, whether it is a
// double-resolution image and the size in points it is drawn at. Shared by
// the controls that hold it (QNImageDataPtr); main thread.

#include <QImage>

#include <memory>

class QNImageData;
using QNImageDataPtr = std::shared_ptr<QNImageData>;

class QNImageData {
public:
    // Always an object; for a null image it keeps the values after creation
    // (retina flag included).
    static QNImageDataPtr imageDataWithImage(const QImage& image, bool isRetina = false);

    bool hasImage() const { return !imageData.isNull(); }

    double width = 0;
    double height = 0;
    QImage imageData;
    bool isRetina = false;
    float scaleFix = 1.0f;
    double scaleWidth = 0;
    double scaleHeight = 0;
};
