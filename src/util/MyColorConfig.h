#pragma once
// The combining operations of QNColorConfig on QColor values: each argument
// goes to a colour integer, the integer operation of the same name runs, and
// the result comes back as a new RGB QColor. Stateless; any thread.

#include <QColor>

class MyColorConfig {
public:
    static QColor getXorColor(const QColor& color);
    static QColor getMinColor(const QColor& color, const QColor& other);
    static QColor getMaxColor(const QColor& color, const QColor& other);
    static QColor getSumColor(const QColor& color, const QColor& other);
    static QColor getSubColor(const QColor& color, const QColor& other);
    static QColor getBlendColor(const QColor& color, const QColor& other, float percent = 0.5f);
    static QColor getScaleColor(const QColor& color, float percent);
    // The fraction becomes fraction * 255 in single precision, truncated and
    // not held in range: only its low eight bits count.
    static QColor getReplaceColorRed(const QColor& color, float red);
    static QColor getReplaceColorGreen(const QColor& color, float green);
    static QColor getReplaceColorBlue(const QColor& color, float blue);
    static QColor getReplaceColorAlpha(const QColor& color, float alpha);
};
