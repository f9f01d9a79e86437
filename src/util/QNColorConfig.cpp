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

// A single-precision value truncated toward zero and held in 0..255; NaN is 0.
quint32 clampComponent(float v) {
    if (std::isnan(v)) return 0;
    const float t = std::trunc(v);
    if (t <= 0.0f) return 0;
    if (t >= 255.0f) return 255;
    return static_cast<quint32>(t);
}

float fraction(quint32 component) {
    const float f = static_cast<float>(static_cast<double>(component & 0xFFu) / 255.0);
    return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

template <typename F>
quint32 combine(quint32 color, quint32 other, F f) {
    const QList<quint32> a = QNColorConfig::bgraListFromColor(color);
    const QList<quint32> b = QNColorConfig::bgraListFromColor(other);
    QList<quint32> out(4);
    for (int i = 0; i < 4; ++i) out[i] = f(i, a[i], b[i]);
    return QNColorConfig::bgraListToColor(out);
}

}  // namespace

quint32 QNColorConfig::redColor(quint32 c) { return (c >> 16) & 0xFFu; }
quint32 QNColorConfig::greenColor(quint32 c) { return (c >> 8) & 0xFFu; }
quint32 QNColorConfig::blueColor(quint32 c) { return c & 0xFFu; }
quint32 QNColorConfig::alphaColor(quint32 c) { return (c >> 24) & 0xFFu; }

float QNColorConfig::redFloat(quint32 c) { return fraction(redColor(c)); }
float QNColorConfig::greenFloat(quint32 c) { return fraction(greenColor(c)); }
float QNColorConfig::blueFloat(quint32 c) { return fraction(blueColor(c)); }
float QNColorConfig::alphaFloat(quint32 c) { return fraction(alphaColor(c)); }
float QNColorConfig::colorToFloat(quint32 component) { return fraction(component); }

quint32 QNColorConfig::colorFromFloat(float f) {
    float v = static_cast<float>(static_cast<double>(f) * 255.0);
    if (std::isnan(v)) return 255;
    if (v < 0.0f) v = 0.0f;
    if (v > 255.0f) v = 255.0f;
    return static_cast<quint32>(std::trunc(v));
}

quint32 QNColorConfig::bgraColorWithRed(quint32 red, quint32 green, quint32 blue, quint32 alpha) {
    return ((alpha & 0xFFu) << 24) | ((red & 0xFFu) << 16) | ((green & 0xFFu) << 8) | (blue & 0xFFu);
}

quint32 QNColorConfig::bgraMakeWithRed(double red, double green, double blue, double alpha) {
    return bgraColorWithRed(colorFromFloat(static_cast<float>(red)), colorFromFloat(static_cast<float>(green)),
                            colorFromFloat(static_cast<float>(blue)), colorFromFloat(static_cast<float>(alpha)));
}

QColor QNColorConfig::colorToNSColor(quint32 c) {
    return QColor::fromRgbF(redFloat(c), greenFloat(c), blueFloat(c), alphaFloat(c));
}

quint32 QNColorConfig::colorFromNSColor(const QColor& color) {
    if (!color.isValid()) return 0;
    const QColor rgb = color.toRgb();
    if (!rgb.isValid()) return 0;
    float r = 0, g = 0, b = 0, a = 0;
    rgb.getRgbF(&r, &g, &b, &a);
    return bgraMakeWithRed(r, g, b, a);
}

quint32 QNColorConfig::colorFromRgba(quint32 rgba) {
    return (rgba & 0xFF00FF00u) | ((rgba & 0xFFu) << 16) | ((rgba >> 16) & 0xFFu);
}

quint32 QNColorConfig::colorToRgba(quint32 color) { return colorFromRgba(color); }

QList<quint32> QNColorConfig::bgraListFromColor(quint32 c) {
    return {blueColor(c), greenColor(c), redColor(c), alphaColor(c)};
}

quint32 QNColorConfig::bgraListToColor(const QList<quint32>& list) {
    auto at = [&list](int i) { return i < list.size() ? list.at(i) : 0u; };
    return bgraColorWithRed(at(2), at(1), at(0), at(3));
}

quint32 QNColorConfig::getXorColor(quint32 color) {
    QList<quint32> l = bgraListFromColor(color);
    for (quint32& v : l) v = 255u - v;
    return bgraListToColor(l);
}

quint32 QNColorConfig::getReplaceColor(quint32 color, quint32 alpha) {
    return (color & 0x00FFFFFFu) | ((alpha & 0xFFu) << 24);
}
quint32 QNColorConfig::getReplaceColorRed(quint32 color, quint32 red) {
    return (color & 0xFF00FFFFu) | ((red & 0xFFu) << 16);
}
quint32 QNColorConfig::getReplaceColorGreen(quint32 color, quint32 green) {
    return (color & 0xFFFF00FFu) | ((green & 0xFFu) << 8);
}
quint32 QNColorConfig::getReplaceColorBlue(quint32 color, quint32 blue) {
    return (color & 0xFFFFFF00u) | (blue & 0xFFu);
}

quint32 QNColorConfig::getMinColor(quint32 color, quint32 other) {
    return combine(color, other, [](int, quint32 a, quint32 b) { return a < b ? a : b; });
}
quint32 QNColorConfig::getMaxColor(quint32 color, quint32 other) {
    return combine(color, other, [](int, quint32 a, quint32 b) { return a > b ? a : b; });
}
quint32 QNColorConfig::getSumColor(quint32 color, quint32 other) {
    return combine(color, other, [](int i, quint32 a, quint32 b) { return i == 3 ? a : (a + b) & 0xFFu; });
}
quint32 QNColorConfig::getSubColor(quint32 color, quint32 other) {
    return combine(color, other, [](int i, quint32 a, quint32 b) { return i == 3 ? a : (a - b) & 0xFFu; });
}

quint32 QNColorConfig::getScaleColor(quint32 color, float percent) {
    QList<quint32> l = bgraListFromColor(color);
    for (quint32& v : l) v = clampComponent(static_cast<float>(v) * percent);
    return bgraListToColor(l);
}

quint32 QNColorConfig::getBlendColor(quint32 color, quint32 other, float percent) {
    return combine(color, other, [percent](int, quint32 a, quint32 b) {
        const float diff = static_cast<float>(static_cast<int>(b) - static_cast<int>(a));
        return clampComponent(static_cast<float>(a) + diff * percent);
    });
}

quint32 QNColorConfig::getColorTransform(quint32 color, double redMultiplier, double greenMultiplier,
                                         double blueMultiplier, double alphaMultiplier, quint32 redOffset,
                                         quint32 greenOffset, quint32 blueOffset, quint32 alphaOffset) {
    const quint32 a = transformChannel((color >> 24) & 0xFF, alphaMultiplier, alphaOffset);
    const quint32 r = transformChannel((color >> 16) & 0xFF, redMultiplier, redOffset);
    const quint32 g = transformChannel((color >> 8) & 0xFF, greenMultiplier, greenOffset);
    const quint32 b = transformChannel(color & 0xFF, blueMultiplier, blueOffset);
    return (a << 24) | (r << 16) | (g << 8) | b;
}
