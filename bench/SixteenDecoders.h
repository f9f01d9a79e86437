#pragma once
// Decoding 16 cameras alone, the baseline of the video benchmarks: 10 s
// (150 pictures) of the bot camera's picture (bars, a moving grating and
// the frame number), coded as a 640x480 15 fps camera is coded, decoded in
// 16 decoders, each picture converted to the client's packed 4:2:2.

#include "SyntheticCamera.h"
#include "engine/video/VideoCodec.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <libyuv/convert.h>
#include <libyuv/convert_from.h>
#include <malloc.h>
#include <vector>

namespace nk::bench {

constexpr int kCameraWidth = 640, kCameraHeight = 480, kCameraFps = 15, kCameraPictures = 150;

// The camera's pictures, as the bot's camera makes them.
inline std::vector<std::vector<uint8_t>> cameraPictures() {
    std::vector<std::vector<uint8_t>> pictures;
    for (int n = 0; n < kCameraPictures; ++n)
        pictures.push_back(SyntheticCamera::frame(kCameraWidth, kCameraHeight, uint64_t(n)));
    return pictures;
}

// Codes one camera picture (packed 4:2:2) with `encoder`, handing each
// coded frame to `sink(data, size)`.
template <typename Sink>
void encodeCameraPicture(nk::engine::video::VideoEncoder& encoder, const std::vector<uint8_t>& yuyv, Sink&& sink) {
    const nk::engine::video::I420View in = encoder.input();
    libyuv::YUY2ToI420(yuyv.data(), kCameraWidth * 2, in.y, in.strideY, in.u, in.strideU, in.v, in.strideV,
                       kCameraWidth, kCameraHeight);
    encoder.encode(false, [&](const uint8_t* data, size_t size, bool) { sink(data, size); });
}

inline bool openCameraEncoder(nk::engine::video::VideoEncoder& encoder) {
    using namespace nk::engine::video;
    QString error;
    return encoder.open(StreamKind::Camera, kCameraWidth, kCameraHeight, kCameraFps,
                        targetKbps(StreamKind::Camera, kCameraWidth, kCameraHeight, kCameraFps), &error);
}

// The camera's 10 s, coded.
inline std::vector<std::vector<uint8_t>> codedCamera() {
    std::vector<std::vector<uint8_t>> coded;
    nk::engine::video::VideoEncoder encoder;
    if (!openCameraEncoder(encoder)) return coded;
    for (const auto& yuyv : cameraPictures())
        encodeCameraPicture(encoder, yuyv, [&](const uint8_t* data, size_t size) { coded.emplace_back(data, data + size); });
    return coded;
}

struct DecodingAlone {
    // Decoding time as a share of the stream's real time (1.0: one core's
    // whole time).
    double realtime = 0;
    // Memory the 16 decoders hold (allocated while they decode), megabytes.
    double decodersMb = 0;
};

// Decodes `coded` in 16 decoders at once, on the calling thread.
inline DecodingAlone decodeSixteen(const std::vector<std::vector<uint8_t>>& coded) {
    using namespace nk::engine::video;
    DecodingAlone result;
    if (coded.empty()) return result;
    std::vector<uint8_t> yuyv(size_t(kCameraWidth) * kCameraHeight * 2);
    auto allocated = [] {
        const struct mallinfo2 info = mallinfo2();
        return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
    };
    const double before = allocated();
    std::vector<VideoDecoder> decoders(16);
    QString error;
    for (auto& d : decoders) d.open(VideoDecoder::Codec::Vp8, &error);
    const auto start = std::chrono::steady_clock::now();
    for (const auto& frame : coded)
        for (auto& d : decoders) {
            I420View out;
            if (d.decode(frame.data(), frame.size(), &out, &error))
                libyuv::I420ToYUY2(out.y, out.strideY, out.u, out.strideU, out.v, out.strideV, yuyv.data(),
                                   kCameraWidth * 2, kCameraWidth, kCameraHeight);
        }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.realtime = seconds / (double(coded.size()) / kCameraFps);
    result.decodersMb = std::max(0.0, allocated() - before);
    return result;
}

}  // namespace nk::bench
