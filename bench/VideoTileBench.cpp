// One 640x480 packed 4:2:2 frame through a video tile's OpenGL view, against
// a memcpy of the frame's 614,400 bytes (the "x_memcpy" counter: the step's
// time divided by the copy's):
//   BM_TileFrame/0   the renderer's copy of the engine's bytes into the frame
//                    record and its hand-over to the view
//   BM_TileFrame/1   the whole path: that, the texture upload and the draw
//                    into a 320x240 tile, finished (glFinish)
// Run under Xvfb (Mesa).

#include "media/VLVideoFrame.h"
#include "meeting/video/QNVideoSurface.h"
#include "meeting/video/VLShowVideoView.h"

#include "ResidentMemory.h"

#include <QApplication>
#include <QFile>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 640, kHeight = 480;
constexpr size_t kBytes = size_t(kWidth) * kHeight * 2;

// The tile's video view, drawn at once instead of on the next paint.
class BenchView : public VLShowVideoView {
public:
    using VLShowVideoView::VLShowVideoView;
    void drawNow() {
        if (QNVideoSurface* drawable = surface()) drawable->drawNow();
    }
};

double memcpySeconds() {
    std::vector<uint8_t> src(kBytes, 1), dst(kBytes);
    std::vector<double> runs;
    for (int i = 0; i < 101; ++i) {
        const auto start = Clock::now();
        std::memcpy(dst.data(), src.data(), kBytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
        runs.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::nth_element(runs.begin(), runs.begin() + 50, runs.end());
    return runs[50];
}

struct Stage {
    QWidget window;
    BenchView* view = nullptr;
    Stage() {
        window.resize(320, 240);
        view = new BenchView(QRectF(0, 0, 320, 240), &window);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) qWarning("the benchmark's window was not exposed: its figures count no drawing");
    }
};

// Made on first use, gone before the application.
std::unique_ptr<Stage> g_stage;

Stage& stage() {
    if (!g_stage) g_stage = std::make_unique<Stage>();
    return *g_stage;
}

// 0 the copy and hand-over, 1 the whole path.
void BM_TileFrame(benchmark::State& state) {
    const int depth = int(state.range(0));
    Stage& s = stage();
    std::vector<uint8_t> engine(kBytes);
    for (size_t i = 0; i < kBytes; ++i) engine[i] = uint8_t(i * 7);
    const double copy = memcpySeconds();
    double total = 0;
    int64_t n = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto frame = std::make_shared<VLVideoFrame>();
        frame->setWidth(kWidth);
        frame->setHeight(kHeight);
        frame->setYuvData(QByteArray(reinterpret_cast<const char*>(engine.data()), qsizetype(kBytes)));
        s.view->setPixelBuffer(frame);
        frame->cleanObj();
        if (depth >= 1) s.view->drawNow();
        total += std::chrono::duration<double>(Clock::now() - start).count();
        ++n;
    }
    QCoreApplication::processEvents();
    state.counters["x_memcpy"] = n ? (total / double(n)) / copy : 0;
}
BENCHMARK(BM_TileFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The resident memory 16 tiles' video views add once each has drawn a frame
// ("mb_per_view"): /0 each view with an OpenGL surface of its own, /1 the
// sixteen drawn by one surface shared in their window, as in the region.
void BM_SixteenViewsMemory(benchmark::State& state) {
    const bool shared = state.range(0) == 1;
    for (auto _ : state) {
        QWidget window;
        window.resize(1280, 960);
        if (shared) QNVideoSurface::installShared(&window);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) qWarning("the benchmark's window was not exposed: its figures count no drawing");
        QCoreApplication::processEvents();
        const double before = nk::bench::residentMegabytes();
        std::vector<BenchView*> views;
        std::vector<uint8_t> engine(kBytes, 0x80);
        for (int i = 0; i < 16; ++i) {
            auto* view = new BenchView(QRectF((i % 4) * 320, (i / 4) * 240, 320, 240), &window);
            view->show();
            auto frame = std::make_shared<VLVideoFrame>();
            frame->setWidth(kWidth);
            frame->setHeight(kHeight);
            frame->setYuvData(QByteArray(reinterpret_cast<const char*>(engine.data()), qsizetype(kBytes)));
            view->setPixelBuffer(frame);
            views.push_back(view);
        }
        for (int i = 0; i < 20; ++i) QTest::qWait(10);
        for (BenchView* view : views) view->drawNow();
        QCoreApplication::processEvents();
        state.counters["mb_per_view"] = (nk::bench::residentMegabytes() - before) / 16.0;
    }
}
BENCHMARK(BM_SixteenViewsMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_stage.reset();
    return 0;
}
