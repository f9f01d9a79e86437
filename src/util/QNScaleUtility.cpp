/*
 * Computes the factor that fits a size into a frame; the other forms all pass their arguments to
 * ScaleOfScaleWidth.
 */
#include "QNScaleUtility.h"

float QNScaleUtility::ScaleOfScaleWidth(double width, double height, double frameWidth, double frameHeight) {
    // Avoids a division by zero: 200 by 0 into 100 by 50 gives the ratios 0.5 and 50, and the
    // answer is 0.5.
    const double w = width == 0 ? 1.0 : width;
    const double h = height == 0 ? 1.0 : height;
    const float widthRatio = static_cast<float>(frameWidth / w);
    const float heightRatio = static_cast<float>(frameHeight / h);
    return widthRatio > heightRatio ? heightRatio : widthRatio;
}

float QNScaleUtility::NSScaleOfSize(double width, double height, double frameWidth, double frameHeight) {
    return ScaleOfScaleWidth(width, height, frameWidth, frameHeight);
}

float QNScaleUtility::NSScaleOfSize(const QSizeF& size, const QSizeF& frameSize) {
    return ScaleOfScaleWidth(size.width(), size.height(), frameSize.width(), frameSize.height());
}

float QNScaleUtility::CGScaleOfSize(const QSizeF& size, const QSizeF& frameSize) { return NSScaleOfSize(size, frameSize); }
