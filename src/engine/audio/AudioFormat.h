#pragma once
// The engine's one sound format: 48 kHz mono, signed 16-bit samples. The
// capture and the mix work in 10 ms blocks (what the echo canceller takes);
// the codec sends 20 ms frames, two blocks each.

#include <cstdint>

namespace nk::engine::audio {

inline constexpr int kSampleRate = 48000;
inline constexpr int kBlockMs = 10;
inline constexpr int kBlockSamples = kSampleRate * kBlockMs / 1000;  // 480
inline constexpr int kFrameMs = 20;
inline constexpr int kFrameSamples = kSampleRate * kFrameMs / 1000;  // 960
// The codec's name as the hello carries it and a meeting configures it.
inline constexpr char kCodecName[] = "opus/48000/1";

// Unity gain of the 0..65535 volume scale: 32768 leaves samples as they are,
// 65535 doubles them, 0 silences them.
inline constexpr int kUnityVolume = 32768;

}  // namespace nk::engine::audio
