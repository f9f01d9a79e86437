#pragma once
// Colour-word arithmetic on 0xAARRGGBB colour integers and on RGBA pixel
// words (red in bits 0-7, as a pixel of an RGBA8888 bitmap reads as a
// little-endian word). Stateless; any thread.

#include <QtGlobal>

class QNColorConfig {
public:
    // RGBA word -> 0xAARRGGBB: exchanges bits 0-7 and 16-23.
    static quint32 colorFromRgba(quint32 rgba);
    // 0xAARRGGBB -> RGBA word, the same exchange.
    static quint32 colorToRgba(quint32 color);
    // Each channel v becomes trunc(v * multiplier) + offset, summed in 32-bit
    // two's complement (an offset of 2^32 - n acts as -n) and limited to 0..255.
    static quint32 getColorTransform(quint32 color, double redMultiplier, double greenMultiplier,
                                     double blueMultiplier, double alphaMultiplier, quint32 redOffset,
                                     quint32 greenOffset, quint32 blueOffset, quint32 alphaOffset);
    // The colour with its alpha byte replaced by the low eight bits of `alpha`.
    static quint32 getReplaceColor(quint32 color, quint32 alpha);
};
