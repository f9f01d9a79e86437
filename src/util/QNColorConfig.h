#pragma once
// Colour-word arithmetic on 0xAARRGGBB colour integers and on RGBA pixel
// words (red in bits 0-7, as a pixel of an RGBA8888 bitmap reads as a
// little-endian word). Combining operations work component by component on
// the component list [blue, green, red, alpha]. Stateless; any thread
// (the QColor forms only build values).

#include <QColor>
#include <QList>
#include <QtGlobal>

class QNColorConfig {
public:
    // Components: the low eight bits of the named channel.
    static quint32 redColor(quint32 color);
    static quint32 greenColor(quint32 color);
    static quint32 blueColor(quint32 color);
    static quint32 alphaColor(quint32 color);

    // Fractions: component / 255 rounded to single precision, held in 0..1.
    static float redFloat(quint32 color);
    static float greenFloat(quint32 color);
    static float blueFloat(quint32 color);
    static float alphaFloat(quint32 color);
    static float colorToFloat(quint32 component);
    // fraction * 255 in single precision, held in 0..255 (NaN gives 255),
    // truncated toward zero.
    static quint32 colorFromFloat(float fraction);

    static quint32 bgraColorWithRed(quint32 red, quint32 green, quint32 blue, quint32 alpha);
    static quint32 bgraMakeWithRed(double red, double green, double blue, double alpha);

    // The platform colour: an RGB QColor of the four fractions; an invalid
    // QColor reads as 0.
    static QColor colorToNSColor(quint32 color);
    static quint32 colorFromNSColor(const QColor& color);

    // RGBA word -> 0xAARRGGBB: exchanges bits 0-7 and 16-23.
    static quint32 colorFromRgba(quint32 rgba);
    // 0xAARRGGBB -> RGBA word, the same exchange.
    static quint32 colorToRgba(quint32 color);

    // [blue, green, red, alpha]; a missing entry of a list reads as 0.
    static QList<quint32> bgraListFromColor(quint32 color);
    static quint32 bgraListToColor(const QList<quint32>& list);

    // Every component, alpha included, becomes 255 minus itself.
    static quint32 getXorColor(quint32 color);
    // The colour with its alpha byte replaced by the low eight bits of `alpha`.
    static quint32 getReplaceColor(quint32 color, quint32 alpha);
    static quint32 getReplaceColorRed(quint32 color, quint32 red);
    static quint32 getReplaceColorGreen(quint32 color, quint32 green);
    static quint32 getReplaceColorBlue(quint32 color, quint32 blue);
    static quint32 getMinColor(quint32 color, quint32 other);
    static quint32 getMaxColor(quint32 color, quint32 other);
    // Red, green and blue wrap modulo 256; alpha is the first colour's.
    static quint32 getSumColor(quint32 color, quint32 other);
    static quint32 getSubColor(quint32 color, quint32 other);
    // Every component, alpha included, times `percent` (single precision),
    // truncated and held in 0..255.
    static quint32 getScaleColor(quint32 color, float percent);
    // a + (b - a) * percent per component, single precision, held in 0..255.
    static quint32 getBlendColor(quint32 color, quint32 other, float percent = 0.5f);
    // Each channel v becomes trunc(v * multiplier) + offset, summed in 32-bit
    // two's complement (an offset of 2^32 - n acts as -n) and limited to 0..255.
    static quint32 getColorTransform(quint32 color, double redMultiplier, double greenMultiplier,
                                     double blueMultiplier, double alphaMultiplier, quint32 redOffset,
                                     quint32 greenOffset, quint32 blueOffset, quint32 alphaOffset);
};
