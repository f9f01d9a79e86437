#include "QNScaleUtility.h"

#include <algorithm>

float QNScaleUtility::NSScaleOfSize(double width, double height, double frameWidth, double frameHeight) {
    const double w = width == 0 ? 1.0 : width;
    const double h = height == 0 ? 1.0 : height;
    return static_cast<float>(std::min(frameWidth / w, frameHeight / h));
}
