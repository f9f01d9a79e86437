/*
 * Checks the image helpers on small generated bitmaps: wrapping, thumbnails, grey copies,
 * cut-outs, rounded copies and the inner shadow. Expected values turn on the difference between
 * pixels and display points, which the device pixel ratio links: 4 pixels at ratio 2 are 2 points.
 * The four-colour image reveals flipped or shifted coordinates, and the plain one serves where
 * size or shape matters. Null or too small inputs are checked beside the normal cases, because
 * some give a null image and others a transparent one.
 */
#include "util/QNImageAdditions.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Four quadrants of a 4 x 4 image: top-left red, top-right green,
// bottom-left blue, bottom-right white, all opaque.
QImage quadrants(double ratio = 1.0) {
    // The constructor leaves the pixels uninitialised, so the loops below must write each of them.
    QImage image(4, 4, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool right = x >= 2, bottom = y >= 2;
            image.setPixelColor(x, y, !bottom ? (right ? Qt::green : Qt::red) : (right ? Qt::white : Qt::blue));
        }
    // Changes the display size and not the pixels: at ratio 2 the 4 x 4 bitmap covers 2 x 2
    // points.
    image.setDevicePixelRatio(ratio);
    return image;
}

QImage solid(int w, int h, QColor color) {
    QImage image(w, h, QImage::Format_RGBA8888_Premultiplied);
    image.fill(color);
    return image;
}

}  // namespace

TEST(ImageAdditions, BitmapWrappingTakesThePixelSizeAsDisplaySize) {
    const QImage wrapped = QNImageAdditions::imageFromCGImageRef(solid(640, 480, Qt::red));
    EXPECT_EQ(wrapped.deviceIndependentSize(), QSizeF(640, 480));
    EXPECT_TRUE(QNImageAdditions::imageFromCGImageRef(QImage(0, 480, QImage::Format_RGBA8888)).isNull());
    EXPECT_TRUE(QNImageAdditions::imageFromCGImageRef(QImage()).isNull());
    // Going back to a bitmap drops the ratio, so the size in pixels and the size in points agree
    // again at 4 x 4.
    EXPECT_EQ(QNImageAdditions::CGImage(quadrants(2.0)).devicePixelRatio(), 1.0);
    EXPECT_EQ(QNImageAdditions::CGImage(quadrants(2.0)).size(), QSize(4, 4));
}

TEST(ImageAdditions, ThumbnailsFitTheBoundAndNeverGrow) {
    // The scale is the smaller of the two side ratios, capped at 1, and the results are cut to
    // whole pixels. For 1366 x 768 it is 512 / 1366, and 768 x 512 / 1366 = 287.9 gives 287. For 1
    // x 2000 it is 0.256, which leaves a width of 0 and so no thumbnail.
    const struct {
        QSize source;
        QSizeF maxSize;
        QSize expected;  // empty: no thumbnail
    } cases[] = {
        {{1920, 1080}, {512, 512}, {512, 288}},
        {{1366, 768}, {512, 512}, {512, 287}},  // rounded down
        {{300, 200}, {512, 512}, {300, 200}},
        {{1, 2000}, {512, 512}, {}},            // its width rounds down to 0
        {{300, 200}, {0, 0}, {}},
    };
    for (const auto& c : cases) {
        const QImage thumb = QNImageAdditions::thumbnailImageWithNSImage(solid(c.source.width(), c.source.height(), Qt::red), c.maxSize);
        // An empty pair of braces makes an invalid QSize, for which isEmpty() is true; such rows
        // expect a null image.
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(thumb.isNull()) << c.source.width() << "x" << c.source.height();
            continue;
        }
        ASSERT_FALSE(thumb.isNull());
        EXPECT_EQ(thumb.size(), c.expected);
        EXPECT_EQ(thumb.deviceIndependentSize(), QSizeF(c.expected));
        EXPECT_EQ(thumb.pixelColor(thumb.width() / 2, thumb.height() / 2), QColor(Qt::red));
    }
    EXPECT_TRUE(QNImageAdditions::thumbnailImageWithNSImage(QImage(), {512, 512}).isNull());
}

TEST(ImageAdditions, GrayCopyIsOnePixelPerPointWithBlackForTransparency) {
    QImage image(201, 101, QImage::Format_RGBA8888_Premultiplied);  // 100.5 x 50.5 points
    image.fill(Qt::transparent);
    // Painted before the ratio is set, so the rectangle is in pixels; at ratio 2 the painter would
    // double it. The temporary painter ends with the statement, which frees the image for the
    // change that follows.
    QPainter(&image).fillRect(QRect(0, 0, 100, 101), Qt::white);
    image.setDevicePixelRatio(2.0);
    const QImage gray = QNImageAdditions::grayImage(image);
    ASSERT_EQ(gray.size(), QSize(100, 50));
    EXPECT_EQ(gray.format(), QImage::Format_Grayscale8);
    // Column 10 of the copy lies over pixel column 20, inside the white 100 columns; column 90
    // lies over 180, which is transparent and must come out black.
    EXPECT_EQ(qGray(gray.pixel(10, 25)), 255);
    EXPECT_EQ(qGray(gray.pixel(90, 25)), 0);
    EXPECT_TRUE(QNImageAdditions::grayImage(QImage()).isNull());
}

TEST(ImageAdditions, SubImagesInDisplayAndPixelCoordinates) {
    // Display coordinates are y up: (0, 0, 2, 2) is the bottom-left quadrant.
    const QImage bottomLeft = QNImageAdditions::getSourceSubImageFromRect(quadrants(), QRectF(0, 0, 2, 2));
    ASSERT_EQ(bottomLeft.size(), QSize(2, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(bottomLeft.pixelColor(x, y), QColor(Qt::blue));
    // A double-resolution source keeps its resolution.
    QImage retinaSource = quadrants().scaled(8, 8);  // 4 x 4 points at ratio 2
    // scaled() takes the nearest pixel by default, so the quadrants stay sharp, each now 4 x 4
    // pixels or 2 x 2 points.
    retinaSource.setDevicePixelRatio(2.0);
    // The right half at full height: 2 x 4 points become 4 x 8 pixels, with green at the top and
    // white at the bottom.
    const QImage retina = QNImageAdditions::getSourceSubImageFromRect(retinaSource, QRectF(2, 0, 2, 4));
    EXPECT_EQ(retina.deviceIndependentSize(), QSizeF(2, 4));
    ASSERT_EQ(retina.size(), QSize(4, 8));
    EXPECT_EQ(retina.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(retina.pixelColor(3, 7), QColor(Qt::white));
    // A side of 1 or less: a transparent image of the rectangle's size.
    const QImage thin = QNImageAdditions::getSourceSubImageFromRect(quadrants(), QRectF(0, 0, 1, 40));
    // The source has blue pixels under this rectangle, so the zero alpha shows that nothing was
    // drawn.
    ASSERT_EQ(thin.size(), QSize(1, 40));
    for (int y = 0; y < 40; ++y) EXPECT_EQ(thin.pixelColor(0, y).alpha(), 0);

    // Pixel coordinates are y down: (2, 0, 2, 2) is the top-right quadrant.
    const QImage topRight = QNImageAdditions::getSourceSubImageFromRectCGImageMode(quadrants(), QRectF(2, 0, 2, 2));
    ASSERT_EQ(topRight.size(), QSize(2, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(topRight.pixelColor(x, y), QColor(Qt::green));
    // The part beyond the bitmap stays transparent and nothing is stretched.
    const QImage over = QNImageAdditions::getSourceSubImageFromRectCGImageMode(quadrants(), QRectF(2, 2, 4, 4));
    ASSERT_EQ(over.size(), QSize(4, 4));
    // Pixel (1, 1) comes from source pixel (3, 3), the last one inside; (2, 2) would come from (4,
    // 4), beyond the edge.
    EXPECT_EQ(over.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(over.pixelColor(2, 2).alpha(), 0);
    EXPECT_TRUE(QNImageAdditions::getSourceSubImageFromRectCGImageMode(QImage(), QRectF(0, 0, 2, 2)).isNull());
}

TEST(ImageAdditions, RoundedCopies) {
    const QImage disc = QNImageAdditions::createRoundedImage(solid(32, 32, Qt::blue));
    ASSERT_EQ(disc.size(), QSize(32, 32));
    // (3, 3) tells a circle from a slightly rounded square: its centre is 12.5 pixels from the
    // middle on both axes, about 17.7 away, outside the radius of 16.
    for (QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31), QPoint(3, 3)})
        EXPECT_EQ(disc.pixelColor(corner).alpha(), 0) << corner.x() << "," << corner.y();
    // These points lie at most about 14.5 pixels from the middle. The loose alpha bound leaves
    // room for smoothing at the rim.
    for (QPoint inside : {QPoint(16, 16), QPoint(16, 1), QPoint(1, 16), QPoint(30, 16)})
        EXPECT_GT(disc.pixelColor(inside).alpha(), 128) << inside.x() << "," << inside.y();

    // With both radii 0 nothing is cut off, so the copy must match the source pixel for pixel.
    const QImage square = QNImageAdditions::createRoundedImageWithRadius(quadrants(), 0, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(square.pixelColor(x, y), quadrants().pixelColor(x, y));

    const QImage outlined = QNImageAdditions::createRoundedStrokeImageWithRadius(solid(16, 16, Qt::white), 0, 0);
    const QColor edge = outlined.pixelColor(0, 8);
    EXPECT_LT(edge.red(), 200);  // the inner half of the outline darkens the edge
    EXPECT_EQ(outlined.pixelColor(8, 8), QColor(Qt::white));

    EXPECT_TRUE(QNImageAdditions::createRoundedImage(QImage()).isNull());
    EXPECT_TRUE(QNImageAdditions::createRoundedImageWithImage(QImage(), 2, 2).isNull());
    const QImage tiny = QNImageAdditions::createRoundedImage(solid(1, 5, Qt::blue));
    // Unlike a null source, a source that is too thin still gives an image of its own size.
    ASSERT_EQ(tiny.size(), QSize(1, 5));
    EXPECT_EQ(tiny.pixelColor(0, 2).alpha(), 0);  // a side of 1 or less stays empty
}

TEST(ImageAdditions, InnerShadowDarkensTheInsideEdgesOnly) {
    QImage canvas(30, 30, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the canvas is read.
        QPainter p(&canvas);
        QNImageAdditions::drawInnerShadow(&p, QRectF(5, 5, 20, 20));
    }
    EXPECT_EQ(canvas.pixelColor(2, 2).alpha(), 0);    // outside the rectangle
    EXPECT_GT(canvas.pixelColor(5, 15).alpha(), 60);   // along its edge
    // The middle is 10 pixels from each side of the rectangle, far enough for the shadow to have
    // faded.
    EXPECT_LT(canvas.pixelColor(15, 15).alpha(), 10);  // its middle
    EXPECT_EQ(canvas.pixelColor(5, 15).red(), 0);
}
