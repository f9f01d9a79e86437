#pragma once
// Frames towards the engine: the descriptor and the engine's frame input that
// IVideoEvent::OnVideoStartCaptureVideo hands to the client. Frame bytes are
// const uint8_t* everywhere in this interface (this input, received video and
// received desktop-share frames).

#include <cstdint>

// Pixel format codes of VideoParam::format and of the frame format of
// IVideoEvent::OnVideoData4Render.
inline constexpr int32_t LQ_VIDEO_FORMAT_BGRA32 = 2;   // 4 bytes per pixel: blue, green, red, alpha
inline constexpr int32_t LQ_VIDEO_FORMAT_YUYV422 = 22; // packed YUV 4:2:2, 2 bytes per pixel

// Seven signed 32-bit fields in this order. extra1..extra3 are passed through
// by the engine; camera frames send 0 in all three.
struct VideoParam {
    int32_t width = 0;    // pixels
    int32_t height = 0;   // pixels
    int32_t format = -1;  // LQ_VIDEO_FORMAT_*; -1 unset
    int32_t stride = 0;   // bytes per row; 0 for tightly packed rows
    int32_t extra1 = 0;
    int32_t extra2 = 3;
    int32_t extra3 = 0;
};

// The engine's frame input. Implemented by the engine, called by the client
// from any thread (the capture queue) while the capture runs; it copies the
// bytes before it returns. The client never deletes it.
class IVideoDataSink {
public:
    // Answers the engine's status; the client does not examine it.
    virtual int32_t PushVideoData(const VideoParam* param, const uint8_t* data, uint32_t length) = 0;

protected:
    ~IVideoDataSink() = default;
};
