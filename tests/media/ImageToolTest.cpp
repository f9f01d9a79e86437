// Image and pixel-buffer utilities: the resizer's crop rule and scale, the
// conversions between QImage and BGRA buffers, and the received-video
// render's row helpers.

#include "media/QNImageTool.h"
#include "media/VLVideoRender.h"

#include <gtest/gtest.h>

namespace {

// A BGRA buffer whose every pixel holds its own column and row (blue = x,
// green = y), so that a crop shows where it started.
QNPixelBuffer coordinateBuffer(int w, int h, int padding = 0) {
    QNPixelBuffer b;
    b.width = w;
    b.height = h;
    b.bytesPerRow = w * 4 + padding;
    b.bytes = QByteArray(qsizetype(b.bytesPerRow) * h, '\0');
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = reinterpret_cast<uint8_t*>(b.bytes.data()) + qsizetype(y) * b.bytesPerRow + x * 4;
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = uint8_t(x >> 8);
            p[3] = 255;
        }
    return b;
}

const uint8_t* pixel(const QNPixelBuffer& b, int x, int y) {
    return b.constData() + qsizetype(y) * b.bytesPerRow + x * 4;
}

TEST(QNImageToolTest, TheResizerCropsToTheTargetsAspectRatioAndScalesToItsSize) {
    struct Case {
        int sw, sh, fw, fh;
        float scale;
        int left, top;  // the crop's first column and row, seen in the output's first pixel
    };
    const Case cases[] = {
        {1280, 720, 640, 480, 1.5f, 160, 0},
        {640, 480, 640, 360, 1.0f, 0, 96},
        {320, 240, 640, 480, 0.5f, 0, 0},
        {320, 240, 640, 360, 0.5f, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(pixelScaleOfSize(QSizeF(c.fw, c.fh), QSizeF(c.sw, c.sh)), c.scale);
        QNSampleBuffer out;
        ASSERT_TRUE(QNImageTool::pixelImageCreateResizedSampleBuffer(coordinateBuffer(c.sw, c.sh, 8),
                                                                     QSizeF(c.fw, c.fh), &out));
        const QNPixelBuffer& p = out.pixelBuffer;
        EXPECT_EQ(p.width, c.fw);
        EXPECT_EQ(p.height, c.fh);
        EXPECT_EQ(p.bytesPerRow, c.fw * 4);
        EXPECT_EQ(p.bytes.size(), qsizetype(c.fw) * c.fh * 4);
        const uint8_t* first = pixel(p, 0, 0);
        EXPECT_NEAR(first[0] | (first[2] << 8), c.left, 1) << c.sw << "x" << c.sh << " to " << c.fw << "x" << c.fh;
        EXPECT_NEAR(first[1], c.top, 1) << c.sw << "x" << c.sh << " to " << c.fw << "x" << c.fh;
        EXPECT_EQ(out.duration.value, 1);
        EXPECT_EQ(out.duration.timescale, 30);
        EXPECT_EQ(out.presentationTime.timescale, 30);
        EXPECT_FALSE(out.decodeTime.isValid());
    }
    // 640 x 360: the cut ends at row 96 + 360 - 1, where the last output row lies.
    QNSampleBuffer cut;
    ASSERT_TRUE(QNImageTool::pixelImageCreateResizedSampleBuffer(coordinateBuffer(640, 480), QSizeF(640, 360), &cut));
    EXPECT_EQ(pixel(cut.pixelBuffer, 0, 359)[1], uint8_t(96 + 359));
    // A 320 x 240 to 640 x 360 upscale reads only the first 180 rows.
    ASSERT_TRUE(QNImageTool::pixelImageCreateResizedSampleBuffer(coordinateBuffer(320, 240), QSizeF(640, 360), &cut));
    EXPECT_LE(pixel(cut.pixelBuffer, 0, 359)[1], 179);
    EXPECT_GE(pixel(cut.pixelBuffer, 0, 359)[1], 177);

    // Nothing is stored for an empty source or target.
    QNSampleBuffer untouched;
    EXPECT_FALSE(QNImageTool::pixelImageCreateResizedSampleBuffer(QNPixelBuffer(), QSizeF(640, 480), &untouched));
    EXPECT_FALSE(QNImageTool::pixelImageCreateResizedSampleBuffer(coordinateBuffer(4, 4), QSizeF(0, 480), &untouched));
    QNPixelBuffer shortBuffer = coordinateBuffer(4, 4);
    shortBuffer.bytes.chop(1);
    EXPECT_FALSE(QNImageTool::pixelImageCreateResizedSampleBuffer(shortBuffer, QSizeF(2, 2), &untouched));
    EXPECT_TRUE(untouched.pixelBuffer.bytes.isEmpty());
    // A zero side of the first size divides by 1.
    EXPECT_FLOAT_EQ(pixelScaleOfSize(QSizeF(0, 100), QSizeF(3, 50)), 0.5f);
    EXPECT_FLOAT_EQ(pixelScaleOfSize(QSizeF(0, 100), QSizeF(3, 500)), 3.0f);
}

TEST(QNImageToolTest, ImagesAndBgraBuffersConvertBothWays) {
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(qRgb(10, 20, 30));
    const QByteArray rgba = QNImageTool::imageDataFromCGImage(image);
    ASSERT_EQ(rgba.size(), 24);
    EXPECT_EQ(uint8_t(rgba[0]), 10);
    EXPECT_EQ(uint8_t(rgba[1]), 20);
    EXPECT_EQ(uint8_t(rgba[2]), 30);
    EXPECT_EQ(uint8_t(rgba[3]), 255);

    const QNPixelBuffer bgra = QNImageTool::pixelBufferFromCGImage(image);
    ASSERT_TRUE(bgra.isValid());
    EXPECT_EQ(bgra.bytesPerRow, 12);
    EXPECT_EQ(uint8_t(bgra.bytes[0]), 30);
    EXPECT_EQ(uint8_t(bgra.bytes[2]), 10);
    const QImage back = QNImageTool::imageFromPixelBuffer(bgra);
    EXPECT_EQ(back.pixel(2, 1), qRgb(10, 20, 30));
    // The image of a buffer outlives the buffer it came from.
    QImage view;
    {
        QNPixelBuffer padded = coordinateBuffer(5, 3, 12);
        view = QNImageTool::nsimageFromPixelBuffer(padded);
        EXPECT_EQ(QNImageTool::pixelBufferBitmapData(padded).size(), padded.bytes.size());
    }
    EXPECT_EQ(qBlue(view.pixel(4, 2)), 4);
    EXPECT_EQ(qGreen(view.pixel(4, 2)), 2);

    EXPECT_TRUE(QNImageTool::imageDataFromCGImage(QImage()).isEmpty());
    EXPECT_FALSE(QNImageTool::pixelBufferFromCGImage(QImage()).isValid());
    EXPECT_TRUE(QNImageTool::imageFromPixelBuffer(QNPixelBuffer()).isNull());
    EXPECT_TRUE(QNImageTool::pixelBufferBitmapData(QNPixelBuffer()).isEmpty());
}

TEST(VLVideoRenderRowsTest, CopyFrameDataKeepsTheShorterOfLineAndWidth) {
    const QByteArray src = QByteArray("0123456789abcdefghij");
    const auto* bytes = reinterpret_cast<const uint8_t*>(src.constData());
    EXPECT_EQ(VLVideoRender::copyFrameData(bytes, 10, 8, 2), QByteArray("01234567abcdefgh"));
    EXPECT_EQ(VLVideoRender::copyFrameData(bytes, 8, 10, 2), QByteArray("0123456789abcdef"));
    EXPECT_TRUE(VLVideoRender::copyFrameData(nullptr, 8, 8, 2).isEmpty());
    EXPECT_TRUE(VLVideoRender::copyFrameData(bytes, 8, 8, 0).isEmpty());
}

TEST(VLVideoRenderRowsTest, AlignedRowsRepeatTheLastPixel) {
    // 6 x 2 pixels, each word its index.
    QByteArray pixels(6 * 2 * 4, '\0');
    for (int i = 0; i < 12; ++i) reinterpret_cast<uint32_t*>(pixels.data())[i] = uint32_t(i);
    const QByteArray aligned = VLVideoRender::copyFrameDataAlgin(pixels, 6, 2);
    ASSERT_EQ(aligned.size(), 8 * 2 * 4);
    const auto* w = reinterpret_cast<const uint32_t*>(aligned.constData());
    const uint32_t expected[16] = {0, 1, 2, 3, 4, 5, 5, 5, 6, 7, 8, 9, 10, 11, 11, 11};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(w[i], expected[i]) << i;
    // Width 8 keeps the buffer itself.
    QByteArray eight(8 * 2 * 4, 'x');
    EXPECT_EQ(VLVideoRender::copyFrameDataAlgin(eight, 8, 2).constData(), eight.constData());
    EXPECT_TRUE(VLVideoRender::copyFrameDataAlgin(pixels, 6, 3).isEmpty());  // short
    EXPECT_TRUE(VLVideoRender::copyFrameDataAlgin(pixels, 0, 2).isEmpty());
}

}  // namespace
