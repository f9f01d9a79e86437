#pragma once
// Scale arithmetic for fitting a size into a frame. Stateless; any thread.

#include <QSizeF>

class QNScaleUtility {
public:
    // min(frameWidth / width, frameHeight / height), each ratio in single
    // precision; a side of exactly 0 counts as 1; nothing else is adjusted
    // (no cap at 1, negative sizes compare as they are). When a ratio is not
    // a number the width ratio is answered.
    static float ScaleOfScaleWidth(double width, double height, double frameWidth, double frameHeight);
    static float NSScaleOfSize(double width, double height, double frameWidth, double frameHeight);
    static float NSScaleOfSize(const QSizeF& size, const QSizeF& frameSize);
    static float CGScaleOfSize(const QSizeF& size, const QSizeF& frameSize);
};
