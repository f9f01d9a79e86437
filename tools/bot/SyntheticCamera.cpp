/*
 * Draws test pictures computed from a frame number, reads that number back from a picture, and
 * feeds the pictures to a sink at a steady rate. start() launches a thread in run(), which draws
 * with frame(), pushes to the sink and then calls m_sent. stop() clears m_running, the flag that
 * run() tests before each picture, and joins the thread, so the sink must stay valid until stop()
 * returns.
 */
#include "SyntheticCamera.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

struct Yuv {
    uint8_t y, u, v;
};

// Seven colour bars: white, yellow, cyan, green, magenta, red, blue.
constexpr Yuv kBars[] = {{235, 128, 128}, {210, 16, 146}, {170, 166, 16}, {145, 54, 34},
                         {106, 202, 222}, {81, 90, 240},  {41, 240, 110}};

}  // namespace

namespace {

constexpr int32_t kCodeBits = 20;  // 16 bits of the frame number, 4 of their count of ones
constexpr int32_t kCodeBlock = 16;
constexpr int32_t kCodeTop = 8;

// Number 5 has two ones, so its code is 5 | 2 << 16 = 131077. The count is kept modulo 16: 65535
// has 16 ones and stores 0.
uint32_t codeOf(uint64_t n) {
    const uint32_t number = uint32_t(n & 0xffff);
    return number | (uint32_t(__builtin_popcount(number) & 0xf) << 16);
}

}  // namespace

std::vector<uint8_t> SyntheticCamera::frame(int32_t width, int32_t height, uint64_t n) {
    const int32_t w = width & ~1;
    std::vector<uint8_t> bytes(size_t(w) * size_t(height) * 2);
    // 8 pixels a picture, starting over at the right edge: at width 640, picture 80 is back at 0.
    const int32_t sweep = w > 0 ? int32_t((n * 8) % uint64_t(w)) : 0;
    // A grating of 6-pixel period moving 2 pixels a picture, over the bars.
    static const std::vector<int> grating = [] {
        std::vector<int> g(6);
        for (int i = 0; i < 6; ++i) g[size_t(i)] = int(std::lround(28.0 * std::sin(2.0 * M_PI * i / 6.0)));
        return g;
    }();
    const uint32_t code = codeOf(n);
    // At least 336 x 96: 320 pixels of blocks with 8 on each side, and a top quarter of 24 rows to
    // hold rows 8 to 23. frameNumber() makes the same test, so change both together.
    const bool coded = w >= kCodeBits * kCodeBlock + 16 && height >= 4 * (kCodeTop + kCodeBlock);
    for (int32_t row = 0; row < height; ++row) {
        uint8_t* line = bytes.data() + size_t(row) * size_t(w) * 2;
        const bool plain = row >= height / 4 && row < height - height / 4;
        for (int32_t x = 0; x < w; x += 2) {
            Yuv c = kBars[size_t(x) * 7 / size_t(w)];
            if (x >= sweep && x < sweep + 16) c = {235, 128, 128};
            int y0 = c.y, y1 = c.y;
            if (!plain) {
                const uint64_t phase = uint64_t(x + row) + 2 * n;
                y0 += grating[size_t(phase % 6)];
                y1 += grating[size_t((phase + 1) % 6)];
            }
            // Comes after the sweep and the grating so that it overwrites both; neither can
            // disturb the code.
            if (coded && row >= kCodeTop && row < kCodeTop + kCodeBlock && x >= 8 && x < 8 + kCodeBits * kCodeBlock) {
                const bool bit = (code >> ((x - 8) / kCodeBlock)) & 1;
                y0 = y1 = bit ? 235 : 16;
                c.u = c.v = 128;
            }
            line[size_t(x) * 2] = uint8_t(std::clamp(y0, 16, 235));
            line[size_t(x) * 2 + 1] = c.u;
            line[size_t(x) * 2 + 2] = uint8_t(std::clamp(y1, 16, 235));
            line[size_t(x) * 2 + 3] = c.v;
        }
    }
    return bytes;
}

int64_t SyntheticCamera::frameNumber(const uint8_t* yuyv, int32_t width, int32_t height) {
    const int32_t w = width & ~1;
    if (!yuyv || w < kCodeBits * kCodeBlock + 16 || height < 4 * (kCodeTop + kCodeBlock)) return -1;
    uint32_t code = 0;
    for (int32_t bit = 0; bit < kCodeBits; ++bit) {
        // Samples the middle of each block, away from blurred edges: bit 0 at x = 16, bit 3 at x =
        // 64, all in row 16.
        const int32_t x = 8 + bit * kCodeBlock + kCodeBlock / 2;
        const uint8_t y = yuyv[(size_t(kCodeTop + kCodeBlock / 2) * size_t(w) + size_t(x)) * 2];
        if (y >= 128) code |= 1u << bit;
    }
    const uint32_t number = code & 0xffff;
    // One flipped bit in the number changes its count of ones by one, so the picture is refused.
    if ((code >> 16) != (uint32_t(__builtin_popcount(number)) & 0xf)) return -1;
    return number;
}

bool SyntheticCamera::start(IVideoDataSink* sink, int32_t width, int32_t height, int32_t fps) {
    // A running thread must be joined first: assigning over a joinable std::thread ends the
    // program. Refused arguments therefore stop an earlier run too.
    stop();
    if (!sink || width < 2 || height < 1 || fps < 1) return false;
    m_running = true;
    m_thread = std::thread([=] { run(sink, width, height, fps); });
    return true;
}

void SyntheticCamera::stop() {
    m_running = false;
    // Waits out the current picture and its sleep. Must not run on the camera's own thread, such
    // as from the Sent callback, since a thread cannot join itself.
    if (m_thread.joinable()) m_thread.join();
}

void SyntheticCamera::run(IVideoDataSink* sink, int32_t width, int32_t height, int32_t fps) {
    VideoParam param;
    param.width = width & ~1;
    param.height = height;
    param.format = LQ_VIDEO_FORMAT_YUYV422;
    param.extra2 = 0;
    const auto period = std::chrono::microseconds(1000000 / fps);
    auto next = std::chrono::steady_clock::now();
    for (uint64_t n = 0; m_running; ++n) {
        const std::vector<uint8_t> bytes = frame(width, height, n);
        sink->PushVideoData(&param, bytes.data(), uint32_t(bytes.size()));
        if (m_sent) m_sent(n, param.width, param.height, bytes);
        m_pushed.fetch_add(1);
        // Adds to the planned time, not to the present, so drawing time does not pile up; after a
        // delay the sleeps return at once until the schedule is met.
        next += period;
        std::this_thread::sleep_until(next);
    }
}
