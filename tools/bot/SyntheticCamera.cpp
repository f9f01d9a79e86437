#include "SyntheticCamera.h"

#include <chrono>

namespace {

struct Yuv {
    uint8_t y, u, v;
};

// Seven colour bars: white, yellow, cyan, green, magenta, red, blue.
constexpr Yuv kBars[] = {{235, 128, 128}, {210, 16, 146}, {170, 166, 16}, {145, 54, 34},
                         {106, 202, 222}, {81, 90, 240},  {41, 240, 110}};

}  // namespace

std::vector<uint8_t> SyntheticCamera::frame(int32_t width, int32_t height, uint64_t n) {
    const int32_t w = width & ~1;
    std::vector<uint8_t> bytes(size_t(w) * size_t(height) * 2);
    const int32_t sweep = w > 0 ? int32_t((n * 8) % uint64_t(w)) : 0;
    for (int32_t row = 0; row < height; ++row) {
        uint8_t* line = bytes.data() + size_t(row) * size_t(w) * 2;
        for (int32_t x = 0; x < w; x += 2) {
            Yuv c = kBars[size_t(x) * 7 / size_t(w)];
            if (x >= sweep && x < sweep + 16) c = {235, 128, 128};
            line[size_t(x) * 2] = c.y;
            line[size_t(x) * 2 + 1] = c.u;
            line[size_t(x) * 2 + 2] = c.y;
            line[size_t(x) * 2 + 3] = c.v;
        }
    }
    return bytes;
}

bool SyntheticCamera::start(IVideoDataSink* sink, int32_t width, int32_t height, int32_t fps) {
    stop();
    if (!sink || width < 2 || height < 1 || fps < 1) return false;
    m_running = true;
    m_thread = std::thread([=] { run(sink, width, height, fps); });
    return true;
}

void SyntheticCamera::stop() {
    m_running = false;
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
        m_pushed.fetch_add(1);
        next += period;
        std::this_thread::sleep_until(next);
    }
}
