// The document page format: image headers read without an image library,
// strict base64, and the engine's own PNG writer.

#include "engine/protocol/PageFormat.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

using nk::proto::PageFormat;

namespace {

// Checks PageFormat against Qt in both directions: encoded() has QImage write the real PNG and
// JPEG bytes that the size test measures, cuts short and alters, and the writer test has QImage
// decode what PageFormat::png() built. Refused input has to come back as an empty optional with an
// error text, or from the writer as an empty array. The tests share no state and run in any order.
QByteArray encoded(QSize size, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

TEST(PageFormat, ImageSizeComesFromTheHeader) {
    const QByteArray png = encoded({321, 123}, "png"), jpeg = encoded({77, 55}, "jpeg");
    EXPECT_EQ(PageFormat::imageSize(png), QSize(321, 123));
    EXPECT_EQ(PageFormat::imageSize(jpeg), QSize(77, 55));
    EXPECT_EQ(PageFormat::imageSize(png.left(24)), QSize(321, 123));  // the header is enough

    QByteArray zeroWide = png;
    // The width is the four bytes at offset 16, after the signature and the IHDR length and type.
    // The height ends at byte 24, so 24 bytes are enough above and 20 are not.
    zeroWide.replace(16, 4, QByteArray(4, '\0'));
    // The segment length 4 counts its own two bytes, so the two dots are its content and the scan
    // marker follows with no frame header before it. The size is passed because the literal holds
    // zero bytes.
    QByteArray jpegNoFrame("\xFF\xD8\xFF\xE0\x00\x04..\xFF\xDA\x00\x02", 12);
    QByteArray jpegLongSegment("\xFF\xD8\xFF\xE0\xFF\xFF..", 8);
    const struct {
        const char* name;
        QByteArray bytes;
    } refused[] = {
        {"empty", {}},
        {"gif", "GIF89a\x10\x00\x10\x00"},
        {"png signature only", png.left(8)},
        {"png cut in IHDR", png.left(20)},
        {"png of width 0", zeroWide},
        {"jpeg signature only", jpeg.left(3)},
        {"jpeg cut in a segment", jpeg.left(5)},
        {"jpeg data before a frame", jpegNoFrame},
        {"jpeg segment past the end", jpegLongSegment},
        {"jpeg all fill bytes", QByteArray("\xFF\xD8\xFF\xFF\xFF\xFF", 6)},
    };
    for (const auto& c : refused) {
        QString error;
        EXPECT_FALSE(PageFormat::imageSize(c.bytes, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

TEST(PageFormat, DataTravelsAsStrictBase64) {
    const QByteArray bytes("\x89PNG\0\xff\x01", 7);
    const QString text = PageFormat::encodeData(bytes);
    EXPECT_EQ(PageFormat::decodeData(text), bytes);
    EXPECT_EQ(PageFormat::decodeData(QString()), QByteArray());
    for (const QString& bad : {QStringLiteral("iVBO*w=="), QStringLiteral("iVBORw0KGgo= x"), QStringLiteral("äöü="),
                               QStringLiteral("AAAA====")}) {
        QString error;
        EXPECT_FALSE(PageFormat::decodeData(bad, &error)) << bad.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    // (n + 2) / 3 * 4 is the base64 length of n bytes: 4 for 1 to 3 bytes, 8 for 4. This text is
    // one group longer than the limit allows.
    const QString tooLong((PageFormat::kMaxPageDataBytes + 2) / 3 * 4 + 4, u'A');
    EXPECT_FALSE(PageFormat::decodeData(tooLong));
    const QString atTheLimit((PageFormat::kMaxPageDataBytes + 2) / 3 * 4, u'A');
    // Unpadded text decodes to whole groups of three, so the expected size is the limit rounded up
    // to a multiple of 3. A refusal would show as size 0.
    EXPECT_EQ(PageFormat::decodeData(atTheLimit).value_or(QByteArray()).size(), (PageFormat::kMaxPageDataBytes + 2) / 3 * 3);
}

TEST(PageFormat, ThePngWriterMakesWhatQtDecodes) {
    constexpr int w = 5, h = 3;
    QByteArray rgb(w * h * 3, '\0');
    // Pixel i sits at column i % 5, row i / 5, so pixel 7 is at (2, 1). All 15 colours differ,
    // which makes swapped rows or channels visible.
    for (int i = 0; i < w * h; ++i) {
        rgb[i * 3] = char(i * 10);
        rgb[i * 3 + 1] = char(255 - i);
        rgb[i * 3 + 2] = char(i % 2 ? 255 : 0);
    }
    const QByteArray png = PageFormat::png(w, h, rgb);
    EXPECT_EQ(PageFormat::kindOf(png), PageFormat::Kind::Png);
    EXPECT_EQ(PageFormat::imageSize(png), QSize(w, h));
    QImage image;
    ASSERT_TRUE(image.loadFromData(png, "png"));
    ASSERT_EQ(image.size(), QSize(w, h));
    for (int i = 0; i < w * h; ++i)
        EXPECT_EQ(image.pixel(i % w, i / w), qRgb(uchar(rgb[i * 3]), uchar(rgb[i * 3 + 1]), uchar(rgb[i * 3 + 2]))) << i;
    // One byte too few for the dimensions, or a width of 0, yields no PNG at all.
    EXPECT_TRUE(PageFormat::png(w, h, rgb.left(rgb.size() - 1)).isEmpty());
    EXPECT_TRUE(PageFormat::png(0, h, {}).isEmpty());
}

}  // namespace
