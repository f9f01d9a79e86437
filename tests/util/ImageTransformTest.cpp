/*
 * Checks colour transforms, bit masks and quarter turns on tiny bitmaps whose stored bytes are
 * known exactly. Sources are written byte by byte as premultiplied R, G, B, A and results are read
 * back in the same layout, so a comparison sees the stored values and not colours rounded on the
 * way. One set of four pixels with different alphas serves most colour tests, and its order gives
 * the position: index i is column i % 2, row i / 2. Rotation is checked both on images and on raw
 * buffers, where a destination of another shape has to be refused.
 */
#include "util/MyImageColorTransform.h"
#include "util/MyImageRotateBytes.h"
#include "util/QNColorConfig.h"
#include "util/QNScaleUtility.h"

#include <QImage>
#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Rgba = std::array<int, 4>;  // premultiplied R, G, B, A as stored

// A tiny working bitmap from premultiplied pixels, row by row.
QImage imageOf(int w, int h, const std::vector<Rgba>& pixels, double ratio = 1.0) {
    // Bytes are written straight into the rows because setPixelColor would premultiply them a
    // second time. The list needs w x h entries; at() throws if it is shorter.
    QImage image(w, h, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba& p = pixels.at(static_cast<std::size_t>(y * w + x));
            uchar* px = image.scanLine(y) + x * 4;
            for (int k = 0; k < 4; ++k) px[k] = static_cast<uchar>(p[static_cast<std::size_t>(k)]);
        }
    image.setDevicePixelRatio(ratio);
    return image;
}

Rgba pixelAt(const QImage& image, int x, int y) {
    // Results may come back in another format, so they are brought to the R, G, B, A byte order
    // before the raw bytes are read.
    const QImage working = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const uchar* px = working.constScanLine(y) + x * 4;
    return {px[0], px[1], px[2], px[3]};
}

// Opaque, faint, fully transparent and half transparent. No colour byte exceeds its alpha, as
// premultiplied storage requires.
const std::vector<Rgba> kFour = {{200, 100, 50, 255}, {10, 20, 30, 40}, {0, 0, 0, 0}, {128, 64, 32, 128}};

QImage colorTransform(const QImage& image, double rm, double gm, double bm, double am, quint32 ro, quint32 go,
                      quint32 bo, quint32 ao) {
    return MyImageColorTransform::transformColorWithImage(image, rm, gm, bm, am, ro, go, bo, ao);
}

}  // namespace

TEST(ColorConfig, WordExchangesAndChannelArithmetic) {
    // Red and blue change places while alpha and green stay, so the same exchange serves both
    // directions.
    EXPECT_EQ(QNColorConfig::colorFromRgba(0x44332211u), 0x44112233u);
    EXPECT_EQ(QNColorConfig::colorToRgba(0x44112233u), 0x44332211u);
    EXPECT_EQ(QNColorConfig::getReplaceColor(0x12345678u, 0x1FFu), 0xFF345678u);
    // 0xAARRGGBB with red 200: x2 saturates, x-1 clamps to 0, x0.5 + 30 = 130,
    // and an offset of 2^32 - 50 subtracts 50.
    const quint32 c = 0xFFC80000u;
    EXPECT_EQ((QNColorConfig::getColorTransform(c, 2.0, 1, 1, 1, 0, 0, 0, 0) >> 16) & 0xFF, 255u);
    EXPECT_EQ((QNColorConfig::getColorTransform(c, -1.0, 1, 1, 1, 0, 0, 0, 0) >> 16) & 0xFF, 0u);
    EXPECT_EQ((QNColorConfig::getColorTransform(c, 0.5, 1, 1, 1, 30, 0, 0, 0) >> 16) & 0xFF, 130u);
    EXPECT_EQ((QNColorConfig::getColorTransform(c, 1.0, 1, 1, 1, 0xFFFFFFCEu, 0, 0, 0) >> 16) & 0xFF, 150u);
    // Products beyond 32 bits and NaN do not wrap around.
    EXPECT_EQ((QNColorConfig::getColorTransform(c, 1e300, 1, 1, 1, 0, 0, 0, 0) >> 16) & 0xFF, 255u);
    // Converting NaN or a huge double straight to an integer is undefined in C++, so the answers 0
    // and 255 are pinned here.
    EXPECT_EQ((QNColorConfig::getColorTransform(c, qQNaN(), 1, 1, 1, 0, 0, 0, 0) >> 16) & 0xFF, 0u);
}

TEST(ScaleUtility, SmallerRatioWithZeroSidesCountingAsOne) {
    // The width is the tighter side: 512 / 1920 is about 0.27 against 512 / 1080, about 0.47.
    EXPECT_FLOAT_EQ(QNScaleUtility::NSScaleOfSize(1920, 1080, 512, 512), 512.0f / 1920.0f);
    // The zero width counts as 1 and gives 50 / 1, so the height decides with 50 / 100 = 0.5. A
    // zero target in the next case is not replaced and gives 0.
    EXPECT_FLOAT_EQ(QNScaleUtility::NSScaleOfSize(0, 100, 50, 50), 0.5f);
    EXPECT_FLOAT_EQ(QNScaleUtility::NSScaleOfSize(10, 10, 0, 0), 0.0f);
}

TEST(ColorTransform, IdentityKeepsEveryPixelAndTheDisplaySize) {
    const QImage source = imageOf(2, 2, kFour, 2.0);
    const QImage result = colorTransform(source, 1, 1, 1, 1, 0, 0, 0, 0);
    ASSERT_FALSE(result.isNull());
    EXPECT_EQ(result.deviceIndependentSize(), source.deviceIndependentSize());
    // Exact equality on the translucent pixels leaves no room for rounding: unmultiplying and
    // multiplying again could shift a byte.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pixelAt(result, i % 2, i / 2), kFour[static_cast<std::size_t>(i)]) << i;
}

TEST(ColorTransform, OffsetsReplaceColoursAndAlphaIsAlwaysKept) {
    const QImage source = imageOf(2, 2, kFour);
    // Alpha multiplier 0 and alpha offset 9 change nothing either.
    const QImage result = colorTransform(source, 0, 0, 0, 0, 153, 170, 187, 9);
    // The third pixel has alpha 0 and still becomes 153, 170, 187, 0. The offsets go to the stored
    // bytes without being scaled or limited by alpha.
    for (int i = 0; i < 4; ++i) {
        const Rgba expected{153, 170, 187, kFour[static_cast<std::size_t>(i)][3]};
        EXPECT_EQ(pixelAt(result, i % 2, i / 2), expected) << i;
    }
}

TEST(ColorTransform, PerChannelArithmeticOnEveryPixel) {
    const QImage source = imageOf(2, 2, kFour);
    const QImage result = colorTransform(source, 0.5, 2.0, -1.0, 1.0, 30, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        const Rgba& p = kFour[static_cast<std::size_t>(i)];
        // The first pixel gives 200 / 2 + 30 = 130, 100 x 2 = 200 and 0 for the negative blue. The
        // red values in the set are even, so the integer division here matches the factor 0.5.
        const Rgba expected{std::min(255, p[0] / 2 + 30), std::min(255, p[1] * 2), 0, p[3]};
        EXPECT_EQ(pixelAt(result, i % 2, i / 2), expected) << i;
    }
}

TEST(ColorTransform, RectangleLimitsTheChangedPixels) {
    const QImage source = imageOf(2, 2, kFour);
    const Rgba transparent{0, 0, 0, 0};
    // A zero-width rectangle that is not the empty rectangle changes nothing:
    // the colour transform leaves everything transparent, the mask keeps all.
    const QImage none = MyImageColorTransform::transformColorWithImage(source, 1, 1, 1, 1, 0, 0, 0, 0, QRectF(0, 0, 0, 5));
    // The size is checked as well, since "nothing changed" must still mean a full 2 x 2 image and
    // not a null one.
    ASSERT_EQ(none.size(), QSize(2, 2));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pixelAt(none, i % 2, i / 2), transparent);
    const QImage kept = MyImageColorTransform::transformBitsWithImage(source, 0, QRectF(0, 0, 0, 5));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pixelAt(kept, i % 2, i / 2), kFour[static_cast<std::size_t>(i)]);

    // A rectangle elsewhere works on the pixels at its own place, clipped.
    const QImage one = MyImageColorTransform::transformColorWithImage(source, 1, 1, 1, 1, 0, 0, 0, 0,
                                                                      QRectF(1.9, 0, 5, 1.5));
    // The left edge 1.9 is cut to column 1, the width 5 is clipped at the image's edge, and the
    // height 1.5 covers just row 0. That leaves the single pixel (1, 0).
    EXPECT_EQ(pixelAt(one, 1, 0), kFour[1]);
    EXPECT_EQ(pixelAt(one, 0, 0), transparent);
    EXPECT_EQ(pixelAt(one, 0, 1), transparent);
    EXPECT_EQ(pixelAt(one, 1, 1), transparent);
    // The mask clears the colour bytes of pixel (1, 1) and leaves its alpha of 128. Pixels outside
    // the rectangle keep their values here, where the colour transform made them transparent.
    const QImage masked = MyImageColorTransform::transformBitsWithImage(source, 0xFF000000u, QRectF(1, 1, 1, 1));
    EXPECT_EQ(pixelAt(masked, 1, 1), (Rgba{0, 0, 0, 128}));
    EXPECT_EQ(pixelAt(masked, 0, 0), kFour[0]);
    EXPECT_EQ(pixelAt(masked, 1, 0), kFour[1]);
}

TEST(BitMaskTransform, MasksColourBytesAndKeepsAlpha) {
    const QImage source = imageOf(2, 2, kFour, 2.0);
    const QImage same = MyImageColorTransform::transformBitsWithImage(source, 0xFFFFFFFFu);
    // 0xEF clears the bit worth 16: in the first pixel 200 and 100 do not have it and stay, while
    // 50 becomes 34. In the second, 20 becomes 4 and 30 becomes 14.
    const QImage hover = MyImageColorTransform::transformBitsWithImage(source, 0xFFEFEFEFu);
    EXPECT_EQ(hover.deviceIndependentSize(), source.deviceIndependentSize());
    for (int i = 0; i < 4; ++i) {
        const Rgba& p = kFour[static_cast<std::size_t>(i)];
        EXPECT_EQ(pixelAt(same, i % 2, i / 2), p);
        EXPECT_EQ(pixelAt(hover, i % 2, i / 2), (Rgba{p[0] & 0xEF, p[1] & 0xEF, p[2] & 0xEF, p[3]})) << i;
    }
    EXPECT_EQ(pixelAt(source, 0, 0), kFour[0]);  // the source is untouched
}

TEST(BitMaskTransform, ImagesNotThirtyTwoBitsDeepComeBackUnchanged) {
    QImage rgb24(2, 1, QImage::Format_RGB888);
    rgb24.setPixel(0, 0, qRgb(255, 255, 255));
    rgb24.setPixel(1, 0, qRgb(16, 32, 48));
    rgb24.setDevicePixelRatio(2.0);
    QImage rgba64(2, 1, QImage::Format_RGBA64);
    rgba64.fill(QColor(255, 255, 255));
    // One format is 24 bits deep and the other 64. The mask would blacken the white pixels if it
    // were applied, so equality shows that both were passed through, with format and display size
    // kept.
    for (const QImage& image : {rgb24, rgba64}) {
        const QImage result = MyImageColorTransform::transformBitsWithImage(image, 0xFF000000u);
        EXPECT_EQ(result.format(), image.format());
        EXPECT_EQ(result, image);
        EXPECT_EQ(result.deviceIndependentSize(), image.deviceIndependentSize());
    }
}

TEST(ImageTransforms, NullImagesGiveNullAndSizesAndSwaps) {
    EXPECT_TRUE(colorTransform(QImage(), 1, 1, 1, 1, 0, 0, 0, 0).isNull());
    EXPECT_TRUE(MyImageColorTransform::transformBitsWithImage(QImage(), 0).isNull());
    EXPECT_TRUE(MyImageRotateBytes::rotateImageBitsByState(1, QImage()).isNull());
    EXPECT_EQ(MyImageColorTransform::imageRefSizeFromNSImage(QImage()), QSize(0, 0));
    // The size is in pixels: at ratio 2 the display size would be 1 x 1.
    EXPECT_EQ(MyImageColorTransform::imageRefSizeFromNSImage(imageOf(2, 2, kFour, 2.0)), QSize(2, 2));
    EXPECT_EQ(MyImageColorTransform::swapInt32(0x11223344u), 0x44332211u);
}

TEST(Rotation, EveryPixelGoesWhereTheTurnPutsIt) {
    // 3 x 2 source with distinct pixels.
    std::vector<Rgba> px;
    // Pixel i holds 10i, 10i + 1, 10i + 2, so a misplaced pixel and swapped channels both show.
    // The last one is 50, 51, 52.
    for (int i = 0; i < 6; ++i) px.push_back({i * 10, i * 10 + 1, i * 10 + 2, 255});
    const QImage source = imageOf(3, 2, px, 2.0);
    const struct {
        int state;
        QSize size;
        // The two functions map a source position to its place in the turned image. In state 1,
        // source (2, 1) goes to column 1 - 1 = 0, row 2.
        int (*column)(int x, int y);
        int (*row)(int x, int y);
    } turns[] = {
        {1, {2, 3}, [](int, int y) { return 1 - y; }, [](int x, int) { return x; }},
        {2, {3, 2}, [](int x, int) { return 2 - x; }, [](int, int y) { return 1 - y; }},
        {3, {2, 3}, [](int, int y) { return y; }, [](int x, int) { return 2 - x; }},
    };
    for (const auto& t : turns) {
        const QImage turned = MyImageRotateBytes::rotateImageBitsByState(t.state, source);
        // ASSERT, because the loops below read positions that exist only if the shape is right.
        ASSERT_EQ(turned.size(), t.size) << t.state;
        EXPECT_EQ(turned.devicePixelRatio(), 1.0);  // display size = pixel size
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(pixelAt(turned, t.column(x, y), t.row(x, y)), px[static_cast<std::size_t>(y * 3 + x)])
                    << "state " << t.state << " pixel " << x << "," << y;
    }
    // A quarter turn clockwise puts the top-left pixel at the top right; the
    // counter-clockwise one at the bottom left.
    EXPECT_EQ(pixelAt(MyImageRotateBytes::rotateImageBitsByState(1, source), 1, 0), px[0]);
    EXPECT_EQ(pixelAt(MyImageRotateBytes::rotateImageBitsByState(3, source), 0, 2), px[0]);

    // State 0 still returns a picture, with the pixels in place but the ratio reset to 1. States
    // outside 0 to 3 give a null image.
    const QImage unturned = MyImageRotateBytes::rotateImageBitsByState(0, source);
    EXPECT_EQ(unturned.size(), QSize(3, 2));
    EXPECT_EQ(unturned.devicePixelRatio(), 1.0);
    EXPECT_EQ(pixelAt(unturned, 2, 1), px[5]);
    EXPECT_TRUE(MyImageRotateBytes::rotateImageBitsByState(4, source).isNull());
    EXPECT_TRUE(MyImageRotateBytes::rotateImageBitsByState(-1, source).isNull());
}

TEST(Rotation, RawBuffersRefuseNullAndMisfitDestinations) {
    const quint32 src[6] = {1, 2, 3, 4, 5, 6};
    // The nines mark untouched entries, so a write by the state 0 call is visible.
    quint32 dst[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_FALSE(MyImageRotateBytes::rotateBitsByState(1, src, 3, 2, nullptr, 2, 3));
    EXPECT_FALSE(MyImageRotateBytes::rotateBitsByState(1, nullptr, 3, 2, dst, 2, 3));
    // Success for state 0 does not mean the destination was filled; a caller that wants the pixels
    // has to copy them itself.
    EXPECT_TRUE(MyImageRotateBytes::rotateBitsByState(0, src, 3, 2, dst, 3, 2));
    for (quint32 v : dst) EXPECT_EQ(v, 9u);  // state 0 copies nothing
    // A destination of the wrong shape would be written out of bounds.
    EXPECT_FALSE(MyImageRotateBytes::rotateBitsByState(1, src, 3, 2, dst, 3, 2));
    EXPECT_TRUE(MyImageRotateBytes::rotateBitsByState(1, src, 3, 2, dst, 2, 3));
    // The source rows are 1 2 3 and 4 5 6. Turned clockwise, the first column read from the bottom
    // up becomes the first row: 4 1, then 5 2, then 6 3.
    EXPECT_EQ(std::vector<quint32>(dst, dst + 6), (std::vector<quint32>{4, 1, 5, 2, 6, 3}));
}
