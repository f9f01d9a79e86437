#pragma once
// Desktop-share events (rules of IRoomEvent.h). Received frames are packed
// YUV 4:2:2, width x height x 2 bytes. While my own share runs the engine
// pulls frames: it asks OnAsQueryFps for the rate and OnAsCaptureData for
// each frame.

#include <cstdint>
#include <string>

class IAsEvent {
public:
    virtual void OnAsJoinConfirm(int8_t result) = 0;                                   // 0
    virtual void OnAsBegin(int64_t userId) = 0;                                        // 1
    virtual void OnAsData(const uint8_t* data, uint32_t dataLen, int32_t width,
                          int32_t height) = 0;                                         // 2
    virtual void OnAsEnd() = 0;                                                        // 3
    // Fills data with width x height x 3 bytes (blue, green, red; bottom row
    // first) and answers true; answers false with the outputs untouched when
    // no frame is ready.
    virtual bool OnAsCaptureData(std::string& data, int32_t& width, int32_t& height) = 0;  // 4
    virtual int32_t OnAsQueryFps() = 0;                                                // 5

protected:
    ~IAsEvent() = default;
};
