/*
 * Checks the packed-integer colour arithmetic, the QColor forms built on the same numbers, and the
 * text measuring, text attribute and image lookup helpers. Colours are packed as 0xAARRGGBB by a
 * local helper, so an expected value reads as alpha, red, green, blue. The integer results are
 * pinned first, and the QColor forms are then expected to give matching components, including the
 * cut fractions. The tests share no variables, so each can be run alone.
 */
#include "util/MyColorConfig.h"
#include "util/NSContorlUtility.h"
#include "util/QNColorConfig.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The arguments are not masked, so each must be 0 to 255: a blue of 256 would set the lowest bit
// of green.
constexpr quint32 argb(quint32 a, quint32 r, quint32 g, quint32 b) { return (a << 24) | (r << 16) | (g << 8) | b; }

}  // namespace

TEST(ColorConfig, CombiningOperationsTable) {
    using C = QNColorConfig;
    // The rows fix what overflow does in each operation: the sum wraps, 200 + 100 = 300 giving 44,
    // while scaling saturates, 240 x 1.1 = 264 giving 255. Fractions are cut, not rounded: 255 x
    // 0.85 = 216.75 gives 216. In the list form the first entry is the lowest byte, so {1, 2} is 1
    // + 2 x 256 = 513.
    const struct {
        const char* what;
        quint32 got;
        quint32 want;
    } cases[] = {
        {"inverse includes alpha", C::getXorColor(argb(255, 51, 102, 153)), argb(0, 204, 153, 102)},
        {"sum wraps, keeps first alpha", C::getSumColor(argb(128, 200, 100, 50), argb(64, 100, 50, 100)),
         argb(128, 44, 150, 150)},
        {"difference wraps", C::getSubColor(argb(10, 100, 0, 0), argb(99, 200, 0, 0)), argb(10, 156, 0, 0)},
        {"scale lowers alpha too", C::getScaleColor(argb(255, 128, 128, 128), 0.85f), argb(216, 108, 108, 108)},
        {"scale saturates", C::getScaleColor(argb(255, 240, 240, 240), 1.1f), argb(255, 255, 255, 255)},
        {"negative scale", C::getScaleColor(argb(255, 1, 2, 3), -1.0f), 0u},
        {"NaN scale", C::getScaleColor(argb(255, 1, 2, 3), std::nanf("")), 0u},
        {"blend half", C::getBlendColor(argb(255, 200, 0, 0), argb(255, 100, 0, 0)), argb(255, 150, 0, 0)},
        {"blend 0 is first", C::getBlendColor(argb(1, 2, 3, 4), argb(200, 100, 50, 25), 0.0f), argb(1, 2, 3, 4)},
        {"blend 1 is other", C::getBlendColor(argb(1, 2, 3, 4), argb(200, 100, 50, 25), 1.0f),
         argb(200, 100, 50, 25)},
        {"min per component", C::getMinColor(argb(10, 200, 5, 7), argb(20, 100, 50, 1)), argb(10, 100, 5, 1)},
        {"max per component", C::getMaxColor(argb(10, 200, 5, 7), argb(20, 100, 50, 1)), argb(20, 200, 50, 7)},
        {"replace alpha low bits", C::getReplaceColor(argb(1, 2, 3, 4), 0x1FFu), argb(255, 2, 3, 4)},
        {"replace red", C::getReplaceColorRed(argb(1, 2, 3, 4), 9), argb(1, 9, 3, 4)},
        {"replace green", C::getReplaceColorGreen(argb(1, 2, 3, 4), 9), argb(1, 2, 9, 4)},
        {"replace blue", C::getReplaceColorBlue(argb(1, 2, 3, 4), 9), argb(1, 2, 3, 9)},
        {"to RGBA swaps red and blue", C::colorToRgba(argb(17, 34, 51, 68)), argb(17, 68, 51, 34)},
        {"from RGBA restores", C::colorFromRgba(C::colorToRgba(argb(17, 34, 51, 68))), argb(17, 34, 51, 68)},
        {"two-entry list", C::bgraListToColor({1, 2}), 513u},
        {"empty list", C::bgraListToColor({}), 0u},
        {"transform below 0", C::getColorTransform(argb(255, 10, 10, 10), 1, 1, 1, 1, quint32(-16), 0, 0, 0),
         argb(255, 0, 10, 10)},
        {"transform above 255", C::getColorTransform(argb(255, 200, 10, 10), 2, 1, 1, 1, 0, 0, 0, 0),
         argb(255, 255, 10, 10)},
        {"transform inverts", C::getColorTransform(argb(255, 10, 10, 10), -1, 1, 1, 1, 255, 0, 0, 0),
         argb(255, 245, 10, 10)},
        {"nil colour", C::colorFromNSColor(QColor()), 0u},
    };
    // The row's text is printed on failure, and EXPECT lets the later rows still run.
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(ColorConfig, FractionsAndPlatformColourRoundTrip) {
    // 0.5 x 255 = 127.5 is cut to 127. NaN becomes 255 here, whereas a NaN scale factor gives 0,
    // so the two conversions are not interchangeable.
    const struct {
        float in;
        quint32 out;
    } fractions[] = {{0.5f, 127}, {1.0f, 255}, {-0.2f, 0}, {2.0f, 255}, {std::nanf(""), 255}};
    for (const auto& f : fractions) EXPECT_EQ(QNColorConfig::colorFromFloat(f.in), f.out) << f.in;

    // 7 and 13 are odd, so over the 256 steps each channel takes each byte value once. At k = 0
    // the colour is a fully transparent red that must keep its 255; a trip through premultiplied
    // colour would lose it.
    for (quint32 k = 0; k < 256; ++k) {
        const quint32 c = argb(k, 255 - k, (k * 7) & 0xFF, (k * 13) & 0xFF);
        EXPECT_EQ(QNColorConfig::colorFromNSColor(QNColorConfig::colorToNSColor(c)), c) << k;
    }
    EXPECT_FLOAT_EQ(QNColorConfig::alphaFloat(argb(255, 0, 0, 0)), 1.0f);
    // 0x1FF is 511, yet the answer is 1.0 and not 511 / 255.
    EXPECT_FLOAT_EQ(QNColorConfig::colorToFloat(0x1FF), 1.0f);
}

TEST(ColorConfig, QColorFormsGoThroughTheIntegers) {
    const QColor opaqueGrey = QColor::fromRgb(128, 128, 128, 255);
    const QColor scaled = MyColorConfig::getScaleColor(opaqueGrey, 0.85f);
    // 128 x 0.85 = 108.8 is cut to 108, and alpha is scaled along with the colour.
    EXPECT_EQ(scaled.red(), 108);
    EXPECT_EQ(scaled.alpha(), 216);
    // The fraction goes to a component unclamped: only its low eight bits count.
    EXPECT_EQ(MyColorConfig::getReplaceColorRed(opaqueGrey, 0.5f).red(), 127);
    EXPECT_EQ(MyColorConfig::getReplaceColorRed(opaqueGrey, 1.0f).red(), 255);
    // 257 / 255 becomes the integer 257, whose low byte is 1; a clamp would give 255.
    EXPECT_EQ(MyColorConfig::getReplaceColorAlpha(opaqueGrey, 257.0f / 255.0f).alpha(), 1);
    EXPECT_EQ(MyColorConfig::getBlendColor(QColor(200, 0, 0), QColor(100, 0, 0)).red(), 150);
}

TEST(ControlUtility, MeasuringAndAttributes) {
    const QFont font = NSContorlUtility::systemFont(12);
    EXPECT_EQ(NSContorlUtility::sizeForText(QString(), font), QSizeF(0, 0));
    EXPECT_EQ(NSContorlUtility::sizeForText(QString(), font, QSizeF(100, 100), 0), QSizeF(0, 0));
    const QSizeF one = NSContorlUtility::sizeForText(QStringLiteral("Hello"), font);
    EXPECT_GT(one.width(), 0);
    // Two words do not fit in 1.5 times the width of one, so the text must break, and the huge
    // height leaves room for each line.
    const QSizeF wrapped =
        NSContorlUtility::sizeForText(QStringLiteral("Hello Hello Hello Hello"), font, QSizeF(one.width() * 1.5, 1e6), 0);
    EXPECT_GT(wrapped.height(), one.height() * 1.5);

    // An invalid colour falls back to black and a null font argument to 12 pixels; a numeric zero
    // below gives the same size.
    const QNTextAttributes nilBoth = NSContorlUtility::attributeStringInfo(QColor(), nullptr);
    EXPECT_EQ(nilBoth.foregroundColor, QColor(Qt::black));
    EXPECT_EQ(nilBoth.font.pixelSize(), 12);
    EXPECT_EQ(nilBoth.alignment, Qt::AlignHCenter);
    EXPECT_EQ(NSContorlUtility::attributeStringInfo(QColor(Qt::red), qint64(0)).font.pixelSize(), 12);
    EXPECT_EQ(NSContorlUtility::attributeStringText(QString(), nilBoth).text, QString());
    EXPECT_TRUE(NSContorlUtility::imageWithName(QString()).isNull());
    EXPECT_TRUE(NSContorlUtility::imageWithName(QStringLiteral("no-such-image-anywhere")).isNull());
}
