#pragma once
// What the video family asks of the video renderer (media layer): take a
// received frame. The renderer copies the bytes before it returns (the engine
// may reuse its buffer at once) and does its drawing work on the main thread.
// Called on the engine's calling thread.

#include "platform/CallSlot.h"

#include <LqRoutine/VideoPicture.h>

#include <cstdint>
#include <memory>

class VideoRenderCalls : public nk::CallSlot<VideoRenderCalls> {
public:
    virtual ~VideoRenderCalls() = default;

    virtual void OnVideoData4Render(int64_t userId, int32_t width, int32_t height, uint32_t frameFormat,
                                    float displayRatio, const uint8_t* data, int32_t length) {
        (void)userId, (void)width, (void)height, (void)frameFormat, (void)displayRatio, (void)data,
            (void)length;
    }
    // The frame by reference, held for as long as a view needs its bytes;
    // false when the renderer takes no reference (the bytes then come to
    // OnVideoData4Render).
    virtual bool OnVideoPicture4Render(int64_t userId, const std::shared_ptr<const VideoPicture>& picture) {
        (void)userId, (void)picture;
        return false;
    }
};
