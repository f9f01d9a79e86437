// Pixel converters: the table-driven family and its table, the planar
// frame conversions (24-bit over the table, 32-bit over libyuv), the integer BT.601 conversions and blending,
// and the libyuv conversions between BGRA and packed 4:2:2.

#include "media/QNVideoConvert.h"
#include "media/QNYUV2RGBFFMpeg.h"
#include "media/QNYUV2RGBTest.h"
#include "media/yuv2rgb/yuv2rgb.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using Converter = void (*)(uint8_t*, const uint8_t*, const uint8_t*, const uint8_t*, int32_t, int32_t, int32_t,
                           int32_t, int32_t, const uint32_t*, int32_t);

enum class Chroma { k420, k422, k444 };

struct Member {
    const char* name;
    Converter convert;
    Chroma chroma;
    int bytesPerPixel;  // 2 RGB565, 3 B-G-R, 4 B-G-R-0
};

const Member kMembers[] = {
    {"yuv420_2_rgb565", yuv420_2_rgb565, Chroma::k420, 2},   {"yuv420_2_rgb888", yuv420_2_rgb888, Chroma::k420, 3},
    {"yuv420_2_rgb8888", yuv420_2_rgb8888, Chroma::k420, 4}, {"yuv422_2_rgb565", yuv422_2_rgb565, Chroma::k422, 2},
    {"yuv422_2_rgb888", yuv422_2_rgb888, Chroma::k422, 3},   {"yuv422_2_rgb8888", yuv422_2_rgb8888, Chroma::k422, 4},
    {"yuv444_2_rgb565", yuv444_2_rgb565, Chroma::k444, 2},   {"yuv444_2_rgb888", yuv444_2_rgb888, Chroma::k444, 3},
    {"yuv444_2_rgb8888", yuv444_2_rgb8888, Chroma::k444, 4},
};

// Planes of width x height with their spans for a member's chroma layout.
struct Planes {
    std::vector<uint8_t> y, u, v;
    int32_t ySpan = 0, uvSpan = 0;
};

Planes planes(Chroma chroma, int w, int h, uint8_t y, uint8_t u, uint8_t v) {
    Planes p;
    p.ySpan = w;
    const int cw = chroma == Chroma::k444 ? w : (w + 1) / 2;
    const int ch = chroma == Chroma::k420 ? (h + 1) / 2 : h;
    p.uvSpan = cw;
    p.y.assign(size_t(w) * h, y);
    p.u.assign(size_t(cw) * ch, u);
    p.v.assign(size_t(cw) * ch, v);
    return p;
}

uint16_t rgb565(int r, int g, int b) { return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); }

// Pixel (x, y) of a member's output, as r, g, b (RGB565 widened as stored).
struct Rgb {
    int r, g, b;
};
uint32_t pixelWord(const Member& m, const std::vector<uint8_t>& dst, int span, int x, int y) {
    const uint8_t* p = dst.data() + size_t(y) * span + size_t(x) * m.bytesPerPixel;
    if (m.bytesPerPixel == 2) return uint32_t(p[0] | (p[1] << 8));
    return uint32_t(p[0] | (p[1] << 8) | (p[2] << 16));  // 0xRRGGBB from B, G, R
}
uint32_t expectedWord(const Member& m, Rgb c) {
    return m.bytesPerPixel == 2 ? rgb565(c.r, c.g, c.b) : uint32_t((c.r << 16) | (c.g << 8) | c.b);
}

TEST(Yuv2RgbTableTest, TellingEntries) {
    const std::pair<int, uint32_t> entries[] = {
        {0, 0x7fffffed},         {16, 0x80000000},        {17, 0x80400801},        {235, 0xbfc7f8ff},
        {239, 0xc0e82104},       {255, 0xc0e82104},       {256 + 0, 0x0c400103},   {256 + 128, 0x00000200},
        {256 + 255, 0xf3e002fb}, {512 + 0, 0x1a09a000},   {512 + 128, 0x00100000}, {512 + 255, 0xe6365800},
    };
    for (auto [index, entry] : entries) EXPECT_EQ(yuv2rgb565_table[index], entry) << "index " << index;
    // Neutral chroma over Y 16 sums to 512 in every channel: black.
    EXPECT_EQ(yuv2rgb565_table[16] + yuv2rgb565_table[256 + 128] + yuv2rgb565_table[512 + 128], 0x80100200u);
}

TEST(Yuv2RgbTest, EveryMemberConvertsTheKnownColours) {
    struct Case {
        uint8_t y, u, v;
        Rgb rgb;
    };
    const Case cases[] = {
        {16, 128, 128, {0, 0, 0}},        {235, 128, 128, {255, 255, 255}}, {128, 128, 128, {130, 130, 130}},
        {81, 90, 240, {255, 0, 1}},       {0, 128, 128, {0, 0, 0}},         {255, 128, 128, {255, 255, 255}},
    };
    for (const Member& m : kMembers) {
        for (const Case& c : cases) {
            const Planes p = planes(m.chroma, 4, 4, c.y, c.u, c.v);
            const int span = 4 * m.bytesPerPixel;
            std::vector<uint8_t> dst(size_t(span) * 4, 0xAA);
            m.convert(dst.data(), p.y.data(), p.u.data(), p.v.data(), 4, 4, p.ySpan, p.uvSpan, span, yuv2rgb565_table,
                      0);
            EXPECT_EQ(pixelWord(m, dst, span, 0, 0), expectedWord(m, c.rgb))
                << m.name << " Y " << int(c.y) << " U " << int(c.u) << " V " << int(c.v);
            if (m.bytesPerPixel == 4) {
                EXPECT_EQ(dst[3], 0) << m.name;
            }
        }
    }
    // The telling words themselves.
    EXPECT_EQ(rgb565(130, 130, 130), 0x8410);
    EXPECT_EQ(rgb565(255, 255, 255), 0xffff);
}

TEST(Yuv2RgbTest, ThreeByThreeFramesConvertEveryPixelWithItsOwnLuma) {
    // Neutral chroma: each pixel's grey comes from its own Y alone.
    const uint8_t lumas[9] = {16, 40, 60, 80, 100, 120, 140, 160, 235};
    for (const Member& m : kMembers) {
        Planes p = planes(m.chroma, 3, 3, 0, 128, 128);
        std::memcpy(p.y.data(), lumas, 9);
        const int span = 3 * m.bytesPerPixel + 2;  // a gap at each row end must stay untouched
        std::vector<uint8_t> dst(size_t(span) * 3, 0xAA);
        m.convert(dst.data(), p.y.data(), p.u.data(), p.v.data(), 3, 3, p.ySpan, p.uvSpan, span, yuv2rgb565_table, 0);
        // RGB565 adds its dither offsets (mode 0) before the truncation.
        const int square[4] = {0, m.chroma == Chroma::k420 ? 6 : 4, m.chroma == Chroma::k420 ? 4 : 6, 2};
        for (int i = 0; i < 9; ++i) {
            const int x = i % 3, y = i / 3;
            const uint32_t sum = yuv2rgb565_table[lumas[i]] + yuv2rgb565_table[256 + 128] + yuv2rgb565_table[512 + 128];
            // Green comes in half steps, so it may differ from red and blue by one.
            Rgb grey{int((sum >> 11) & 0xff), int((sum >> 22) & 0xff), int(sum & 0xff)};
            if (m.bytesPerPixel == 2) {
                const int offset = square[(y & 1) * 2 + (x & 1)];
                grey = {std::min(255, grey.r + offset), std::min(255, grey.g + offset), std::min(255, grey.b + offset)};
            }
            EXPECT_EQ(pixelWord(m, dst, span, x, y), expectedWord(m, grey)) << m.name << " pixel " << i;
        }
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(dst[size_t(row) * span + size_t(3 * m.bytesPerPixel)], 0xAA) << m.name;
        }
    }
}

TEST(Yuv2RgbTest, Rgb565DitherOffsetsFollowEachRoutinesSquare) {
    // Y 100, neutral chroma: offset 0 gives 0x630c, 2 and 4 give 0x632c, 6 gives 0x6b4d.
    auto word = [](int offset) -> uint16_t { return offset == 0 ? 0x630c : offset == 6 ? 0x6b4d : 0x632c; };
    struct Case {
        const Member* member;
        int mode;
        int square[4];  // first row even, odd; second row even, odd
    };
    const Case cases[] = {
        {&kMembers[0], 0, {0, 6, 4, 2}}, {&kMembers[0], 1, {2, 4, 6, 0}}, {&kMembers[0], 2, {4, 2, 0, 6}},
        {&kMembers[0], 3, {6, 0, 2, 4}}, {&kMembers[3], 0, {0, 4, 6, 2}}, {&kMembers[3], 1, {2, 6, 4, 0}},
        {&kMembers[6], 2, {4, 0, 2, 6}}, {&kMembers[6], 3, {6, 2, 0, 4}},
    };
    for (const Case& c : cases) {
        const Member& m = *c.member;
        // 3 x 3: the odd last column counts as even, the odd last row as a first row.
        const Planes p = planes(m.chroma, 3, 3, 100, 128, 128);
        std::vector<uint8_t> dst(6 * 3);
        m.convert(dst.data(), p.y.data(), p.u.data(), p.v.data(), 3, 3, p.ySpan, p.uvSpan, 6, yuv2rgb565_table,
                  c.mode);
        const int expected[3][3] = {{c.square[0], c.square[1], c.square[0]},
                                    {c.square[2], c.square[3], c.square[2]},
                                    {c.square[0], c.square[1], c.square[0]}};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(pixelWord(m, dst, 6, x, y), word(expected[y][x]))
                    << m.name << " mode " << c.mode << " at " << x << "," << y;
    }
    // 255 plus 6 stays 255 in its own channel.
    const Planes white = planes(Chroma::k444, 2, 2, 235, 128, 128);
    std::vector<uint8_t> dst(8);
    yuv444_2_rgb565(dst.data(), white.y.data(), white.u.data(), white.v.data(), 2, 2, 2, 2, 4, yuv2rgb565_table, 3);
    EXPECT_EQ(dst[0] | (dst[1] << 8), 0xffff);
}

// An I420 frame of one colour.
std::vector<uint8_t> planarFrame(int w, int h, uint8_t y, uint8_t u, uint8_t v) {
    std::vector<uint8_t> f(size_t(w) * h, y);
    f.resize(size_t(w) * h + size_t(w / 2) * (h / 2), u);
    f.resize(size_t(w) * h + 2 * size_t(w / 2) * (h / 2), v);
    return f;
}

TEST(QNVideoConvertTest, PlanarFramesConvertToPackedRgbOfExactlyTheirSize) {
    const auto red = planarFrame(4, 2, 81, 90, 240);
    const QByteArray rgb24 = QNVideoConvert::ConvertYV12ToRGB24(red.data(), int32_t(red.size()), 4, 2);
    ASSERT_EQ(rgb24.size(), 4 * 2 * 3);
    EXPECT_EQ(uint8_t(rgb24[0]), 1);
    EXPECT_EQ(uint8_t(rgb24[1]), 0);
    EXPECT_EQ(uint8_t(rgb24[2]), 255);
    // 32-bit: BT.601 studio range as libyuv computes it.
    const QByteArray rgb32 = QNVideoConvert::ConvertYV12ToRGB32(red.data(), int32_t(red.size()), 4, 2);
    ASSERT_EQ(rgb32.size(), 4 * 2 * 4);
    EXPECT_EQ(uint8_t(rgb32[0]), 0);
    EXPECT_EQ(uint8_t(rgb32[2]), 254);
    EXPECT_EQ(uint8_t(rgb32[3]), 0);
    const QImage image = QNVideoConvert::ConvertYV12ToRGB32Image(red.data(), int32_t(red.size()), 4, 2);
    ASSERT_EQ(image.size(), QSize(4, 2));
    EXPECT_EQ(image.pixel(3, 1), qRgb(254, 0, 0));

    // Refused: missing or short bytes, sides below 1.
    EXPECT_TRUE(QNVideoConvert::ConvertYV12ToRGB32(nullptr, 12, 4, 2).isEmpty());
    EXPECT_TRUE(QNVideoConvert::ConvertYV12ToRGB32(red.data(), 0, 4, 2).isEmpty());
    EXPECT_TRUE(QNVideoConvert::ConvertYV12ToRGB32(red.data(), int32_t(red.size()) - 1, 4, 2).isEmpty());
    EXPECT_TRUE(QNVideoConvert::ConvertYV12ToRGB32(red.data(), int32_t(red.size()), 0, 2).isEmpty());
    EXPECT_TRUE(QNVideoConvert::ConvertYV12ToRGB32Image(red.data(), 5, 4, 2).isNull());
    uint8_t untouched[4] = {7, 7, 7, 7};
    EXPECT_EQ(YV12ToRGB24(red.data(), untouched, 0, 2), 0);
    EXPECT_EQ(untouched[0], 7);
    // What an odd frame reads: the V plane at w*h*5/4 and a last chroma sample past its pair.
    EXPECT_EQ(*QNVideoConvert::planarFrameBytes(640, 480), 640u * 480 * 3 / 2);
    EXPECT_EQ(*QNVideoConvert::planarFrameBytes(3, 3), 14u);
}

// Every pixel of a frame whose samples all differ, against the BT.601
// formula on the chroma sample the pixel belongs to (chroma rows width / 2
// apart, an odd last column or row reading its own sample): the buffer, the
// image and the rows widened to a multiple of four (the padding repeating
// the row's last pixel) all agree with it, for odd sides too. The buffers'
// fourth byte is 0, the image's 255.
TEST(QNVideoConvertTest, ThirtyTwoBitPixelsFollowTheirOwnSamples) {
    const int sizes[][2] = {{4, 2}, {3, 3}, {5, 4}, {6, 1}, {1, 5}, {34, 7}};
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        const uint64_t bytes = *QNVideoConvert::planarFrameBytes(w, h);
        std::vector<uint8_t> frame(bytes);
        for (size_t i = 0; i < frame.size(); ++i) frame[i] = uint8_t(16 + (i * 37) % 224);
        const QByteArray rgb = QNVideoConvert::ConvertYV12ToRGB32(frame.data(), int32_t(frame.size()), w, h);
        const QImage image = QNVideoConvert::ConvertYV12ToRGB32Image(frame.data(), int32_t(frame.size()), w, h);
        const QByteArray aligned =
            QNVideoConvert::ConvertYV12ToAlignedRGB32(frame.data(), int32_t(frame.size()), w, h);
        const int stride = (w + 3) / 4 * 4;
        ASSERT_EQ(rgb.size(), w * h * 4) << w << "x" << h;
        ASSERT_EQ(image.size(), QSize(w, h));
        ASSERT_EQ(aligned.size(), stride * h * 4);
        const size_t luma = size_t(w) * h;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const size_t chroma = size_t(y / 2) * size_t(w / 2) + size_t(x / 2);
                const double Y = 1.164 * (frame[size_t(y) * w + x] - 16);
                const double U = frame[luma + chroma] - 128.0, V = frame[luma * 5 / 4 + chroma] - 128.0;
                const double expected[3] = {Y + 2.018 * U, Y - 0.391 * U - 0.813 * V, Y + 1.596 * V};
                const auto* px = reinterpret_cast<const uint8_t*>(rgb.constData()) + (size_t(y) * w + x) * 4;
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(px[c], std::clamp(expected[c], 0.0, 255.0), 2.5)
                        << w << "x" << h << " at " << x << "," << y << " channel " << c;
                EXPECT_EQ(px[3], 0);
                EXPECT_EQ(image.pixel(x, y), qRgb(px[2], px[1], px[0]));
                EXPECT_EQ(std::memcmp(aligned.constData() + (size_t(y) * stride + x) * 4, px, 4), 0);
            }
            for (int x = w; x < stride; ++x)
                EXPECT_EQ(std::memcmp(aligned.constData() + (size_t(y) * stride + x) * 4,
                                      rgb.constData() + (size_t(y) * w + w - 1) * 4, 4),
                          0);
        }
    }
    EXPECT_TRUE(QNVideoConvert::ConvertYV12ToAlignedRGB32(nullptr, 12, 4, 2).isEmpty());
    const auto red = planarFrame(4, 2, 81, 90, 240);
    EXPECT_TRUE(QNVideoConvert::ConvertYV12ToAlignedRGB32(red.data(), int32_t(red.size()) - 1, 4, 2).isEmpty());
}

TEST(QNYUV2RGBTestTest, IntegerConversionsTurnRowsBottomUp) {
    // Row 0 white, row 1 black.
    const uint8_t yuv[] = {235, 128, 235, 128, 16, 128, 16, 128};
    uint8_t rgb[2 * 2 * 3];
    ASSERT_EQ(QNYUV2RGBTest::YUV2RGB(yuv, rgb, 2, 2, false, false), 0);
    EXPECT_EQ(rgb[0], 0);  // output row 0 is the source's last row
    for (int i = 6; i < 12; ++i) EXPECT_EQ(rgb[i], 255) << i;
    uint8_t rgba[2 * 2 * 4];
    ASSERT_EQ(QNYUV2RGBTest::YUV2RGB(yuv, rgba, 2, 2, false, true), 0);
    EXPECT_EQ(rgba[3], 255);

    uint8_t back[8] = {};
    ASSERT_EQ(QNYUV2RGBTest::RGB2YUV(rgb, back, 2, 2, false, false), 0);
    const uint8_t expected[] = {235, 128, 235, 128, 16, 128, 16, 128};
    EXPECT_EQ(std::memcmp(back, expected, 8), 0);
    // Alpha travels from RGB to the YUV pair's A0, A1.
    const uint8_t bgra[] = {0, 0, 0, 10, 0, 0, 0, 20};
    uint8_t yuva[6] = {};
    ASSERT_EQ(QNYUV2RGBTest::RGB2YUV(bgra, yuva, 2, 1, true, true), 0);
    EXPECT_EQ(yuva[4], 10);
    EXPECT_EQ(yuva[5], 20);

    EXPECT_EQ(QNYUV2RGBTest::YUV2RGB(nullptr, rgb, 2, 2, false, false), -1);
    EXPECT_EQ(QNYUV2RGBTest::RGB2YUV(nullptr, back, 2, 2, false, false), -1);
    EXPECT_EQ(QNYUV2RGBTest::YUV2RGB(yuv, nullptr, 2, 2, false, false), 0);  // into a buffer of its own
}

TEST(QNYUV2RGBTestTest, BlendingWithFullAndNoAlphaGivesForegroundAndBackground) {
    const uint8_t bg[] = {100, 110, 120, 130};
    const uint8_t opaque[] = {200, 50, 60, 70, 255, 255};
    const uint8_t clear[] = {200, 50, 60, 70, 0, 0};
    uint8_t out[4];
    std::memcpy(out, bg, 4);
    ASSERT_EQ(QNYUV2RGBTest::YUVBlending(out, opaque, 2, 1, false, true), 0);
    EXPECT_EQ(std::memcmp(out, opaque, 4), 0);
    std::memcpy(out, bg, 4);
    ASSERT_EQ(QNYUV2RGBTest::YUVBlending(out, clear, 2, 1, false, true), 0);
    EXPECT_EQ(std::memcmp(out, bg, 4), 0);
    // A foreground without alpha replaces the pair but not the background's alpha.
    uint8_t withAlpha[] = {1, 2, 3, 4, 9, 9};
    ASSERT_EQ(QNYUV2RGBTest::YUVBlending(withAlpha, bg, 2, 1, true, false), 0);
    EXPECT_EQ(std::memcmp(withAlpha, bg, 4), 0);
    EXPECT_EQ(withAlpha[4], 9);
    EXPECT_EQ(QNYUV2RGBTest::YUVBlending(out, nullptr, 2, 1, false, false), -1);
}

TEST(QNYUV2RGBFFMpegTest, BgraAndPackedYuvConvertIntoTheCallersBuffers) {
    // 3 x 2 (odd width): white BGRA to 4:2:2 writes exactly w*h*2 bytes.
    std::vector<uint8_t> bgra(3 * 2 * 4, 255);
    std::vector<uint8_t> yuyv(3 * 2 * 2 + 4, 0xEE);
    ASSERT_TRUE(BGRAToYV12_FFmpeg(bgra.data(), yuyv.data(), 3, 2));
    EXPECT_NEAR(yuyv[0], 235, 1);
    EXPECT_NEAR(yuyv[1], 128, 1);
    for (size_t i = 12; i < yuyv.size(); ++i) EXPECT_EQ(yuyv[i], 0xEE) << i;

    // Red 4:2:2 to RGBA: red first, opaque.
    const uint8_t red[] = {81, 90, 81, 240, 81, 90, 81, 240};
    std::vector<uint8_t> rgba(4 * 1 * 4 + 4, 0xEE);
    ASSERT_TRUE(YV12ToBGRA_FFmpeg(red, rgba.data(), 4, 1));
    EXPECT_GE(rgba[0], 250);
    EXPECT_LE(rgba[1], 3);
    EXPECT_LE(rgba[2], 3);
    EXPECT_EQ(rgba[3], 255);
    EXPECT_EQ(rgba[16], 0xEE);
    EXPECT_EQ(QNYUV2RGBFFMpeg::YUV2RGB(red, rgba.data(), 4, 1), 0);
    // An odd width reads no byte past width x height x 2.
    std::vector<uint8_t> odd(3 * 2 * 2, 128);
    std::vector<uint8_t> oddOut(3 * 2 * 4);
    EXPECT_TRUE(YV12ToBGRA_FFmpeg(odd.data(), oddOut.data(), 3, 2));

    for (auto [w, h] : {std::pair{0, 2}, std::pair{2, 0}, std::pair{-1, 2}}) {
        EXPECT_FALSE(BGRAToYV12_FFmpeg(bgra.data(), yuyv.data(), w, h));
        EXPECT_FALSE(YV12ToBGRA_FFmpeg(red, rgba.data(), w, h));
    }
    EXPECT_FALSE(BGRAToYV12_FFmpeg(nullptr, yuyv.data(), 2, 2));
    EXPECT_FALSE(YV12ToBGRA_FFmpeg(red, nullptr, 2, 1));
    EXPECT_EQ(QNYUV2RGBFFMpeg::RGB2YUV(nullptr, yuyv.data(), 2, 2), -1);
}

}  // namespace

namespace {

TEST(Yuv420File2PnmTest, ConvertsOutYuvIntoARedFirstPnm) {
    QTemporaryDir dir;
    QProcess tool;
    tool.setWorkingDirectory(dir.path());
    tool.start(QStringLiteral(NK_YUV2PNM_PATH), {});
    ASSERT_TRUE(tool.waitForFinished(10000));
    EXPECT_EQ(tool.exitCode(), 1);
    EXPECT_EQ(tool.readAllStandardError(), QByteArray("Failed to read out.yuv\n"));

    // A red frame.
    QByteArray yuv(256 * 192, char(81));
    yuv.append(QByteArray(256 * 192 / 4, char(90)));
    yuv.append(QByteArray(256 * 192 / 4, char(240)));
    QFile in(dir.filePath(QStringLiteral("out.yuv")));
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write(yuv);
    in.close();
    tool.start(QStringLiteral(NK_YUV2PNM_PATH), {});
    ASSERT_TRUE(tool.waitForFinished(10000));
    EXPECT_EQ(tool.exitCode(), 0);
    QFile out(dir.filePath(QStringLiteral("out.pnm")));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray pnm = out.readAll();
    const QByteArray header("P6\n256 192\n255\n");
    ASSERT_EQ(pnm.size(), header.size() + 256 * 192 * 3);
    EXPECT_TRUE(pnm.startsWith(header));
    EXPECT_EQ(uint8_t(pnm[header.size()]), 255);
    EXPECT_EQ(uint8_t(pnm[header.size() + 1]), 0);
    EXPECT_EQ(uint8_t(pnm[pnm.size() - 1]), 1);
}

}  // namespace
