// The camera codec on one core, with the bot camera's picture (bars, a moving
// grating and the frame number). Reported as fractions measured in one run:
//   BM_CameraEncode  coded bytes per second of one 640x480 15 fps camera
//                    against its raw packed 4:2:2 ("coded/raw"), and the
//                    encoding time (conversion into I420 included) as a share
//                    of real time ("realtime"; 1.0 is one core's whole time)
//   BM_Decode16      decoding 16 such cameras, each picture converted to the
//                    client's 4:2:2, as a share of real time

#include "FrameSaver.h"
#include "SyntheticCamera.h"
#include "engine/video/VideoCodec.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <libyuv/convert.h>
#include <libyuv/convert_from.h>
#include <vector>

namespace {

using namespace nk::engine::video;
constexpr int kW = 640, kH = 480, kFps = 15, kFrames = 150;

struct Coded {
    std::vector<std::vector<uint8_t>> frames;
};

std::vector<std::vector<uint8_t>> cameraPictures() {
    std::vector<std::vector<uint8_t>> pictures;
    for (int n = 0; n < kFrames; ++n) pictures.push_back(SyntheticCamera::frame(kW, kH, uint64_t(n)));
    return pictures;
}

void BM_CameraEncode(benchmark::State& state) {
    const auto pictures = cameraPictures();
    double seconds = 0, bytes = 0, frames = 0;
    for (auto _ : state) {
        VideoEncoder encoder;
        QString error;
        encoder.open(StreamKind::Camera, kW, kH, kFps, targetKbps(StreamKind::Camera, kW, kH, kFps), &error);
        const auto start = std::chrono::steady_clock::now();
        for (const auto& yuyv : pictures) {
            const I420View in = encoder.input();
            libyuv::YUY2ToI420(yuyv.data(), kW * 2, in.y, in.strideY, in.u, in.strideU, in.v, in.strideV, kW, kH);
            encoder.encode(false, [&](const uint8_t*, size_t size, bool) { bytes += double(size); });
            ++frames;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double streamSeconds = frames / kFps;
    state.counters["coded/raw"] = (bytes / streamSeconds) / (double(kW) * kH * 2 * kFps);
    state.counters["kbit/s"] = bytes * 8 / streamSeconds / 1000;
    state.counters["realtime"] = seconds / streamSeconds;
}

void BM_Decode16(benchmark::State& state) {
    const auto pictures = cameraPictures();
    std::vector<std::vector<uint8_t>> coded;
    {
        VideoEncoder encoder;
        QString error;
        encoder.open(StreamKind::Camera, kW, kH, kFps, targetKbps(StreamKind::Camera, kW, kH, kFps), &error);
        for (const auto& yuyv : pictures) {
            const I420View in = encoder.input();
            libyuv::YUY2ToI420(yuyv.data(), kW * 2, in.y, in.strideY, in.u, in.strideU, in.v, in.strideV, kW, kH);
            encoder.encode(false, [&](const uint8_t* data, size_t size, bool) { coded.emplace_back(data, data + size); });
        }
    }
    std::vector<uint8_t> yuyv(size_t(kW) * kH * 2);
    double seconds = 0, frames = 0;
    for (auto _ : state) {
        std::vector<VideoDecoder> decoders(16);
        QString error;
        for (auto& d : decoders) d.open(VideoDecoder::Codec::Vp8, &error);
        const auto start = std::chrono::steady_clock::now();
        for (const auto& frame : coded)
            for (auto& d : decoders) {
                I420View out;
                if (d.decode(frame.data(), frame.size(), &out, &error))
                    libyuv::I420ToYUY2(out.y, out.strideY, out.u, out.strideU, out.v, out.strideV, yuyv.data(), kW * 2, kW, kH);
            }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += double(coded.size());
    }
    state.counters["realtime"] = seconds / (frames / kFps);
}

BENCHMARK(BM_CameraEncode)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Decode16)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
