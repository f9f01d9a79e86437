#pragma once
// One coded picture on the video and desktop channels. The engine sends
// (all integers big-endian):
//   u32 width, u32 height   the picture's size in pixels (width even)
//   u32 codec               kCodecVp8 (cameras) or kCodecVp9 (desktop shares)
//   u32 sequence            counts the pictures of the stream, from 0
//   u8  flags               kKeyFrame: decodable on its own
//   ... payload             one libvpx frame, passed through unread
// and the relay forwards it unchanged with the sender's id (i64) in front. The
// relay reads the header only (whether a picture is a key frame), never the
// payload; receivers decode it.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace nk::proto {

struct VideoPacket {
    static constexpr std::uint32_t kCodecVp8 = 0x56503830;  // "VP80"
    static constexpr std::uint32_t kCodecVp9 = 0x56503930;  // "VP90"
    static constexpr std::uint8_t kKeyFrame = 0x01;
    static constexpr int kHeaderBytes = 17;
    // Larger pictures are refused before any decoder sees them.
    static constexpr std::uint32_t kMaxSide = 8192;
    // What each stream may carry, sent and received: a desktop share up to
    // kMaxSide per side; a camera up to the largest size its settings offer;
    // a media item's pictures up to kMaxMediaSide per side.
    static constexpr std::uint32_t kMaxCameraWidth = 1920;
    static constexpr std::uint32_t kMaxCameraHeight = 1080;
    static constexpr std::uint32_t kMaxMediaSide = 4096;

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t codec = 0;
    std::uint32_t sequence = 0;
    bool key = false;
    const char* payload = nullptr;  // points into the bytes read
    qsizetype payloadBytes = 0;

    // The packet in `bytes` (no sender id in front), or nothing with `error`
    // set: too short, an unknown codec or flag, a size of 0 or past kMaxSide,
    // an odd width, or no payload.
    static std::optional<VideoPacket> read(const char* bytes, qsizetype size, QString* error = nullptr);
    static std::optional<VideoPacket> read(const QByteArray& bytes, QString* error = nullptr) {
        return read(bytes.constData(), bytes.size(), error);
    }
    // Whether the packet in `bytes` is a key frame, reading the flag only:
    // false for anything too short to say.
    static bool isKey(const char* bytes, qsizetype size) {
        return size >= kHeaderBytes && (std::uint8_t(bytes[16]) & kKeyFrame) != 0;
    }
    // Writes the header's kHeaderBytes at `out`.
    static void writeHeader(char* out, std::uint32_t width, std::uint32_t height, std::uint32_t codec,
                            std::uint32_t sequence, bool key);
    // The header followed by `payloadBytes` bytes of `payload`.
    static QByteArray make(std::uint32_t width, std::uint32_t height, std::uint32_t codec, std::uint32_t sequence,
                           bool key, const void* payload, qsizetype payloadBytes);
};

}  // namespace nk::proto
