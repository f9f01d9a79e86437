#pragma once
// A camera for the scripted participant: once the engine starts a capture it
// pushes packed YUV 4:2:2 frames of a moving test pattern into the engine's
// frame input at the asked rate, from its own thread, until the engine stops
// the capture. The pattern: seven colour bars with a bright bar sweeping
// across; in the top and bottom quarters a fine grating moves over them (a
// still picture would code to nothing), and the top quarter carries the
// frame's number as a row of black and white blocks (frameNumber() reads it
// back from a received picture). The middle rows stay plain bars.

#include "LqRoutine/VideoFrame.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class SyntheticCamera {
public:
    SyntheticCamera() = default;
    ~SyntheticCamera() { stop(); }
    SyntheticCamera(const SyntheticCamera&) = delete;
    SyntheticCamera& operator=(const SyntheticCamera&) = delete;

    bool start(IVideoDataSink* sink, int32_t width, int32_t height, int32_t fps);
    void stop();
    uint64_t framesPushed() const { return m_pushed.load(); }

    // Frame `n` of the pattern, width x height x 2 bytes (the width is even).
    static std::vector<uint8_t> frame(int32_t width, int32_t height, uint64_t n);
    // The number (modulo 65536) a picture of the pattern carries, -1 when it
    // carries none readable (too small, or damaged).
    static int64_t frameNumber(const uint8_t* yuyv, int32_t width, int32_t height);
    // Called with each frame pushed, from the camera's thread. Set before start().
    using Sent = std::function<void(uint64_t n, int32_t width, int32_t height, const std::vector<uint8_t>& yuyv)>;
    void onSent(Sent sent) { m_sent = std::move(sent); }

private:
    void run(IVideoDataSink* sink, int32_t width, int32_t height, int32_t fps);

    Sent m_sent;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<uint64_t> m_pushed{0};
};
