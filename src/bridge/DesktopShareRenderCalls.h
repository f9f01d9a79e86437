#pragma once
// What the desktop-share family asks of the desktop-share renderer (media
// layer): take a received packed YUV 4:2:2 frame. The renderer copies the
// bytes before it returns and converts and delivers the frame on the main
// thread. Called on the engine's calling thread.

#include "platform/CallSlot.h"

#include <cstdint>

class DesktopShareRenderCalls : public nk::CallSlot<DesktopShareRenderCalls> {
public:
    virtual ~DesktopShareRenderCalls() = default;

    virtual void OnAsStreamData(const uint8_t* data, uint32_t dataLen, int32_t width, int32_t height) {
        (void)data, (void)dataLen, (void)width, (void)height;
    }
};
