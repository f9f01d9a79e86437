#pragma once
// The renderer of received video: takes each frame from the video family on
// the engine's calling thread, checks its size against the bytes delivered,
// copies it before the engine's call returns and, on the main thread, hands
// it to the bridge's raw video observer and then to the video delegate.
// Installed as the bridge's VideoRenderCalls at start-up.

#include "bridge/VideoRenderCalls.h"

#include <QtGlobal>
#include <memory>

class VLVideoFrame;

class VLVideoRender final : public VideoRenderCalls {
public:
    static VLVideoRender* sharedInstance();

    void OnVideoData4Render(int64_t userId, int32_t width, int32_t height, uint32_t frameFormat, float displayRatio,
                            const uint8_t* data, int32_t length) override;

private:
    VLVideoRender() = default;
    static void deliver(qint64 userId, const std::shared_ptr<VLVideoFrame>& frame);
};
