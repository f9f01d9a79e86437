#pragma once
// Frames and colours for the video view tests: packed YUV 4:2:2 colour
// bars and the BT.601 video-range conversion on the CPU as the reference.

#include "media/VLVideoFrame.h"

#include <QByteArray>
#include <QColor>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

namespace nk::test::video {

struct Yuv {
    uint8_t y, u, v;
};

// Eight bars from white to black (full-intensity colours, video range).
inline const std::array<Yuv, 8>& barColours() {
    static const std::array<Yuv, 8> bars = [] {
        const int rgb[8][3] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                               {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
        std::array<Yuv, 8> out{};
        for (int i = 0; i < 8; ++i) {
            const double r = rgb[i][0] / 255.0, g = rgb[i][1] / 255.0, b = rgb[i][2] / 255.0;
            const double y = 0.299 * r + 0.587 * g + 0.114 * b;
            auto byte = [](double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); };
            out[size_t(i)] = {byte(16 + 219 * y), byte(128 + 224 * (b - y) / 1.772), byte(128 + 224 * (r - y) / 1.402)};
        }
        return out;
    }();
    return bars;
}

// The RGB a BT.601 video-range decoder gives for the bytes.
inline QColor referenceColour(const Yuv& s) {
    const double l = 1.164384 * (s.y - 16);
    const double u = s.u - 128, v = s.v - 128;
    auto c = [](double x) { return int(std::clamp(std::lround(x), 0L, 255L)); };
    return QColor(c(l + 1.596027 * v), c(l - 0.391762 * u - 0.812968 * v), c(l + 2.017232 * u));
}

// Bars left to right across the width (width a multiple of 16); the lower
// half of the rows, when `reversedBelow`, holds them in the reverse order.
inline QByteArray colourBars(int width, int height, bool reversedBelow = true) {
    QByteArray bytes(qsizetype(width) * height * 2, Qt::Uninitialized);
    auto* p = reinterpret_cast<uint8_t*>(bytes.data());
    const int barWidth = width / 8;
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; x += 2) {
            int bar = x / barWidth;
            if (reversedBelow && row >= height / 2) bar = 7 - bar;
            const Yuv& s = barColours()[size_t(bar)];
            uint8_t* q = p + (qsizetype(row) * width + x) * 2;
            q[0] = s.y;
            q[1] = s.u;
            q[2] = s.y;
            q[3] = s.v;
        }
    }
    return bytes;
}

inline std::shared_ptr<VLVideoFrame> yuvFrame(int width, int height, const QByteArray& bytes) {
    auto frame = std::make_shared<VLVideoFrame>();
    frame->setWidth(float(width));
    frame->setHeight(float(height));
    frame->setYuvData(bytes);
    return frame;
}

inline int channelDistance(const QColor& a, const QColor& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

}  // namespace nk::test::video
