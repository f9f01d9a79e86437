#pragma once
// A camera for the scripted participant: once the engine starts a capture it
// pushes packed YUV 4:2:2 frames of a moving test pattern (colour bars with a
// bright bar sweeping across) into the engine's frame input at the asked rate,
// from its own thread, until the engine stops the capture.

#include "LqRoutine/VideoFrame.h"

#include <atomic>
#include <cstdint>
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

private:
    void run(IVideoDataSink* sink, int32_t width, int32_t height, int32_t fps);

    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<uint64_t> m_pushed{0};
};
