#pragma once
// libvpx behind two small classes: VP8 in real-time mode with error
// resilience for cameras, VP9 tuned for screen content for desktop shares.
// An encoder owns its I420 input picture, which callers convert into (no
// copy and no allocation per frame); a decoder hands back its own picture,
// valid until the next decode. Neither is thread-safe: one owner thread each.

#include <QString>
#include <cstdint>
#include <functional>

struct vpx_codec_ctx;
struct vpx_image;

namespace nk::engine::video {

// An I420 picture: three planes, chroma halved both ways (rounded up).
struct I420View {
    uint8_t* y = nullptr;
    uint8_t* u = nullptr;
    uint8_t* v = nullptr;
    int strideY = 0;
    int strideU = 0;
    int strideV = 0;
    int width = 0;
    int height = 0;
};

enum class StreamKind { Camera, Screen };

// The coded rate a stream aims at: a camera of 640 x 480 at 15 fps 650
// kbit/s, scaled with its pixels per second; a screen 1500 kbit/s at
// 1920 x 1080 and 5 fps, likewise; between 100 and 6000 either way.
int targetKbps(StreamKind kind, int width, int height, int fps);
// The least a congested stream goes down to: a fifth of its target, 60 at least.
int floorKbps(StreamKind kind, int width, int height, int fps);

class VideoEncoder {
public:
    using Output = std::function<void(const uint8_t* data, size_t bytes, bool key)>;

    VideoEncoder() = default;
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // (Re)opens for pictures of that size; false with `error` set when libvpx refuses.
    bool open(StreamKind kind, int width, int height, int fps, int kbps, QString* error);
    bool isOpen() const { return m_codec != nullptr; }
    StreamKind kind() const { return m_kind; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int kbps() const { return m_kbps; }
    // The picture the next encode() codes; fill it first.
    I420View input() const;
    // Codes the input picture (a key frame when asked), handing each coded
    // frame to `out`; false on an encoder error.
    bool encode(bool forceKey, const Output& out, QString* error = nullptr);
    // A new target rate, in effect from the next picture.
    void setKbps(int kbps);
    void close();

private:
    vpx_codec_ctx* m_codec = nullptr;
    vpx_image* m_image = nullptr;
    StreamKind m_kind = StreamKind::Camera;
    int m_width = 0;
    int m_height = 0;
    int m_kbps = 0;
    int64_t m_pts = 0;
};

class VideoDecoder {
public:
    enum class Codec { Vp8, Vp9 };

    VideoDecoder() = default;
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    bool open(Codec codec, QString* error);
    bool isOpen() const { return m_codec != nullptr; }
    Codec codec() const { return m_codecKind; }
    // Decodes one coded frame; the picture it shows, or false with `error`
    // set (corrupt or truncated data, or a frame that shows nothing).
    bool decode(const uint8_t* data, size_t bytes, I420View* picture, QString* error);
    void close();

private:
    vpx_codec_ctx* m_codec = nullptr;
    Codec m_codecKind = Codec::Vp8;
};

}  // namespace nk::engine::video
