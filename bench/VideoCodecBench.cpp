// The camera codec on one core, with the bot camera's picture (bars, a moving
// grating and the frame number). Reported as fractions measured in one run:
//   BM_CameraEncode  coded bytes per second of one 640x480 15 fps camera
//                    against its raw packed 4:2:2 ("coded/raw"), and the
//                    encoding time (conversion into I420 included) as a share
//                    of real time ("realtime"; 1.0 is one core's whole time)
//   BM_Decode16      decoding 16 such cameras, each picture converted to the
//                    client's 4:2:2, as a share of real time ("realtime"),
//                    and the resident memory the 16 decoders hold
//                    ("decoders_mb")

#include "SixteenDecoders.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using namespace nk::bench;

void BM_CameraEncode(benchmark::State& state) {
    const auto pictures = cameraPictures();
    double seconds = 0, bytes = 0, frames = 0;
    for (auto _ : state) {
        nk::engine::video::VideoEncoder encoder;
        openCameraEncoder(encoder);
        const auto start = std::chrono::steady_clock::now();
        for (const auto& yuyv : pictures) {
            encodeCameraPicture(encoder, yuyv, [&](const uint8_t*, size_t size) { bytes += double(size); });
            ++frames;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double streamSeconds = frames / kCameraFps;
    const double rawPerSecond = double(kCameraWidth) * kCameraHeight * 2 * kCameraFps;
    state.counters["coded/raw"] = (bytes / streamSeconds) / rawPerSecond;
    state.counters["kbit/s"] = bytes * 8 / streamSeconds / 1000;
    state.counters["realtime"] = seconds / streamSeconds;
}

void BM_Decode16(benchmark::State& state) {
    const auto coded = codedCamera();
    double realtime = 0, decodersMb = 0, runs = 0;
    for (auto _ : state) {
        const DecodingAlone alone = decodeSixteen(coded);
        realtime += alone.realtime;
        decodersMb = std::max(decodersMb, alone.decodersMb);
        ++runs;
    }
    state.counters["realtime"] = runs > 0 ? realtime / runs : 0;
    state.counters["decoders_mb"] = decodersMb;
}

BENCHMARK(BM_CameraEncode)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Decode16)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
