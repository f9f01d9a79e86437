#include "QNImageData.h"

QNImageDataPtr QNImageData::imageDataWithImage(const QImage& image, bool isRetina) {
    auto data = std::make_shared<QNImageData>();
    if (image.isNull()) return data;
    data->imageData = image;
    // The size the image reports: its pixel size (the cells keep ratio 1).
    data->width = image.width();
    data->height = image.height();
    data->isRetina = isRetina;
    data->scaleFix = isRetina ? 2.0f : 1.0f;
    data->scaleWidth = data->width / data->scaleFix;
    data->scaleHeight = data->height / data->scaleFix;
    data->imageData.setDevicePixelRatio(1.0);
    return data;
}
