#pragma once
// What the video family asks of the camera renderer (media layer): the four
// capture fields it arms on a capture start and clears on a stop. The fields
// are written only while lock() is held; the renderer pushes frames into the
// data sink under the same lock, so a frame goes into the old sink, the new
// one or nowhere.

#include "platform/CallSlot.h"

#include <cstdint>
#include <mutex>

class IVideoDataSink;

class CameraRenderCalls : public nk::CallSlot<CameraRenderCalls> {
public:
    virtual ~CameraRenderCalls() = default;

    virtual std::recursive_mutex& lock() {
        static std::recursive_mutex standIn;
        return standIn;
    }
    // The engine's frame input; owned by the engine, never deleted here.
    virtual void setDataSink(IVideoDataSink* sink) { (void)sink; }
    virtual void setIsStart(bool start) { (void)start; }
    virtual void setTimePrev(uint64_t time) { (void)time; }
    virtual void setCloseSendCount(uint64_t count) { (void)count; }
};
