#pragma once
// What the video family asks of the video renderer (media layer): take a
// received frame. The renderer copies the bytes before it returns (the engine
// may reuse its buffer at once) and does its drawing work on the main thread.
// Called on the engine's calling thread.

#include "platform/CallSlot.h"

#include <cstdint>

class VideoRenderCalls : public nk::CallSlot<VideoRenderCalls> {
public:
    virtual ~VideoRenderCalls() = default;

    virtual void OnVideoData4Render(int64_t userId, int32_t width, int32_t height, uint32_t frameFormat,
                                    float displayRatio, const uint8_t* data, int32_t length) {
        (void)userId, (void)width, (void)height, (void)frameFormat, (void)displayRatio, (void)data,
            (void)length;
    }
};
