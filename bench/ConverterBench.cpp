// The pixel conversions of received and captured frames at 640x480 and
// 1280x720, each reported against a memcpy of width x height x 4 bytes (the
// "x_memcpy" counter: the conversion's time divided by the copy's):
//   share_one_pass   packed 4:2:2 to the opaque RGB32 image the desktop-share
//                    render delivers (libyuv, into the reused image)
//   yuyv_to_rgba     YV12ToBGRA_FFmpeg (libyuv, then the byte swap to RGBA)
//   bgra_to_yuyv     BGRAToYV12_FFmpeg (libyuv)
//   swscale_per_call libswscale with a context made and freed per frame
//   i420_to_rgb32    YV12ToRGB32, a received I420 frame into a reused buffer
//   i420_to_buffer   QNVideoConvert::ConvertYV12ToRGB32 (a new buffer)
//   i420_to_image    QNVideoConvert::ConvertYV12ToRGB32Image (a new image)
//   i420_table       the table-driven yuv420_2_rgb8888 of the same frame,
//                    beside them for comparison
// BM_ShareRenderBuffers sends 100 frames through the share render (engine
// thread copy, main-thread conversion and delivery) and counts the
// allocations of a frame's size or more ("big_allocs"), and how many distinct
// image memories were delivered ("images").

#include "bridge/QNMeetingManager.h"
#include "bridge/VLBroadcastASStreamDelegate.h"
#include "media/QNVideoConvert.h"
#include "media/QNYUV2RGBFFMpeg.h"
#include "media/yuv2rgb/yuv2rgb.h"
#include "media/VLASStreamRender.h"
#include "platform/MainDispatcher.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <QCoreApplication>
#include <QImage>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <set>
#include <vector>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_realloc(void*, size_t);
}

namespace {

std::atomic<size_t> g_bigThreshold{0};
std::atomic<int> g_bigAllocations{0};

void noteAllocation(size_t n) {
    const size_t threshold = g_bigThreshold.load(std::memory_order_relaxed);
    if (threshold && n >= threshold) g_bigAllocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

extern "C" void* malloc(size_t n) {
    noteAllocation(n);
    return __libc_malloc(n);
}
extern "C" void* realloc(void* p, size_t n) {
    noteAllocation(n);
    return __libc_realloc(p, n);
}

namespace {

using Clock = std::chrono::steady_clock;

std::vector<uint8_t> yuyvFrame(int w, int h) {
    std::vector<uint8_t> f(size_t(w) * h * 2);
    for (size_t i = 0; i < f.size(); ++i) f[i] = uint8_t(i * 7);
    return f;
}

// Seconds of one memcpy of w*h*4 bytes, the median of 101 runs.
double memcpySeconds(int w, int h) {
    std::vector<uint8_t> src(size_t(w) * h * 4, 1), dst(src.size());
    std::vector<double> runs;
    for (int i = 0; i < 101; ++i) {
        const auto start = Clock::now();
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
        runs.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::nth_element(runs.begin(), runs.begin() + 50, runs.end());
    return runs[50];
}

// Runs `convert` for the benchmark's iterations and reports its time
// against the memcpy of the same size.
template <typename F>
void measure(benchmark::State& state, F convert) {
    const int w = int(state.range(0)), h = int(state.range(1));
    const double copy = memcpySeconds(w, h);
    double total = 0;
    int64_t n = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        convert();
        benchmark::ClobberMemory();
        total += std::chrono::duration<double>(Clock::now() - start).count();
        ++n;
    }
    state.counters["x_memcpy"] = n ? (total / double(n)) / copy : 0;
}

void BM_ShareOnePass(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    const auto frame = yuyvFrame(w, h);
    const QByteArray yuyv(reinterpret_cast<const char*>(frame.data()), qsizetype(frame.size()));
    QImage image = VLASStreamRender::imageOf(yuyv, w, h);
    measure(state, [&] {
        image = VLASStreamRender::imageOf(yuyv, w, h, std::move(image));
        benchmark::DoNotOptimize(image.constBits());
    });
}

void BM_YuyvToRgba(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    const auto frame = yuyvFrame(w, h);
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    measure(state, [&] { YV12ToBGRA_FFmpeg(frame.data(), rgba.data(), w, h); });
}

void BM_BgraToYuyv(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    std::vector<uint8_t> bgra(size_t(w) * h * 4);
    for (size_t i = 0; i < bgra.size(); ++i) bgra[i] = uint8_t(i * 13);
    std::vector<uint8_t> yuyv(size_t(w) * h * 2);
    measure(state, [&] { BGRAToYV12_FFmpeg(bgra.data(), yuyv.data(), w, h); });
}

void BM_SwscalePerCall(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    const auto frame = yuyvFrame(w, h);
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    measure(state, [&] {
        SwsContext* context = sws_getContext(w, h, AV_PIX_FMT_YUYV422, w, h, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr,
                                             nullptr, nullptr);
        const uint8_t* src[4] = {frame.data()};
        const int srcLines[4] = {w * 2};
        uint8_t* dst[4] = {rgba.data()};
        const int dstLines[4] = {w * 4};
        sws_scale(context, src, srcLines, 0, h, dst, dstLines);
        sws_freeContext(context);
    });
}

// An I420 frame: the luma plane, then the quarter-size U and V planes.
std::vector<uint8_t> i420Frame(int w, int h) {
    std::vector<uint8_t> f(size_t(w) * h * 3 / 2);
    for (size_t i = 0; i < f.size(); ++i) f[i] = uint8_t(16 + (i * 7) % 224);
    return f;
}

void BM_I420ToRgb32(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    const auto frame = i420Frame(w, h);
    std::vector<uint8_t> rgb(size_t(w) * h * 4);
    measure(state, [&] { YV12ToRGB32(frame.data(), rgb.data(), w, h); });
}

void BM_I420Table(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    const auto frame = i420Frame(w, h);
    std::vector<uint8_t> rgb(size_t(w) * h * 4);
    const uint8_t* y = frame.data();
    const uint8_t* u = y + size_t(w) * h;
    const uint8_t* v = y + size_t(w) * h * 5 / 4;
    measure(state, [&] { yuv420_2_rgb8888(rgb.data(), y, u, v, w, h, w, w / 2, w * 4, yuv2rgb565_table, 0); });
}

void BM_I420ToBuffer(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    const auto frame = i420Frame(w, h);
    measure(state, [&] {
        const QByteArray pixels = QNVideoConvert::ConvertYV12ToRGB32(frame.data(), int32_t(frame.size()), w, h);
        benchmark::DoNotOptimize(pixels.constData());
    });
}

void BM_I420ToImage(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    const auto frame = i420Frame(w, h);
    measure(state, [&] {
        const QImage image = QNVideoConvert::ConvertYV12ToRGB32Image(frame.data(), int32_t(frame.size()), w, h);
        benchmark::DoNotOptimize(image.constBits());
    });
}

// A delegate that looks at each image and keeps none.
struct Viewer final : VLBroadcastASStreamDelegate {
    std::set<const uchar*> memories;
    int frames = 0;
    void renderDesktopShareFrame(QNMeetingManager*, const QImage& image) override {
        memories.insert(image.constBits());
        ++frames;
    }
};

void BM_ShareRenderBuffers(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    const auto frame = yuyvFrame(w, h);
    Viewer viewer;
    QNMeetingManager::sharedInstance()->setStreamDelegate(&viewer);
    int big = 0;
    for (auto _ : state) {
        viewer.memories.clear();
        g_bigAllocations = 0;
        g_bigThreshold = size_t(w) * h;
        for (int i = 0; i < 100; ++i) {
            VLASStreamRender::sharedInstance()->OnAsStreamData(frame.data(), uint32_t(frame.size()), w, h);
            nk::MainDispatcher::drain();
        }
        g_bigThreshold = 0;
        big = g_bigAllocations.load();
    }
    QNMeetingManager::sharedInstance()->setStreamDelegate(nullptr);
    state.counters["big_allocs"] = big;
    state.counters["images"] = double(viewer.memories.size());
    state.SetLabel("conversion on the main thread");
}

#define NK_SIZES ->Args({640, 480})->Args({1280, 720})
BENCHMARK(BM_ShareOnePass) NK_SIZES;
BENCHMARK(BM_YuyvToRgba) NK_SIZES;
BENCHMARK(BM_BgraToYuyv) NK_SIZES;
BENCHMARK(BM_SwscalePerCall) NK_SIZES;
BENCHMARK(BM_I420ToRgb32) NK_SIZES;
BENCHMARK(BM_I420Table) NK_SIZES;
BENCHMARK(BM_I420ToBuffer) NK_SIZES;
BENCHMARK(BM_I420ToImage) NK_SIZES;
BENCHMARK(BM_ShareRenderBuffers) NK_SIZES->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
