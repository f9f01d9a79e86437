#include "QNColorConfig.h"

#include <cmath>
#include <cstdint>

namespace {

quint32 transformChannel(quint32 value, double multiplier, quint32 offset) {
    double product = std::trunc(static_cast<double>(value) * multiplier);
    // A product beyond 32 bits (or NaN) has no defined integer; saturate it.
    if (std::isnan(product)) product = 0;
    if (product > INT32_MAX) product = INT32_MAX;
    if (product < INT32_MIN) product = INT32_MIN;
    const quint32 sum = static_cast<quint32>(static_cast<qint32>(product)) + offset;
    const qint32 v = static_cast<qint32>(sum);
    return v < 0 ? 0u : (v > 255 ? 255u : static_cast<quint32>(v));
}

}  // namespace

quint32 QNColorConfig::colorFromRgba(quint32 rgba) {
    return (rgba & 0xFF00FF00u) | ((rgba & 0xFFu) << 16) | ((rgba >> 16) & 0xFFu);
}

quint32 QNColorConfig::colorToRgba(quint32 color) { return colorFromRgba(color); }

quint32 QNColorConfig::getColorTransform(quint32 color, double redMultiplier, double greenMultiplier,
                                         double blueMultiplier, double alphaMultiplier, quint32 redOffset,
                                         quint32 greenOffset, quint32 blueOffset, quint32 alphaOffset) {
    const quint32 a = transformChannel((color >> 24) & 0xFF, alphaMultiplier, alphaOffset);
    const quint32 r = transformChannel((color >> 16) & 0xFF, redMultiplier, redOffset);
    const quint32 g = transformChannel((color >> 8) & 0xFF, greenMultiplier, greenOffset);
    const quint32 b = transformChannel(color & 0xFF, blueMultiplier, blueOffset);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

quint32 QNColorConfig::getReplaceColor(quint32 color, quint32 alpha) {
    return (color & 0x00FFFFFFu) | ((alpha & 0xFFu) << 24);
}
