#pragma once
// One frame of the engine <-> relay wire protocol.
//
// On the wire (all integers big-endian):
//   u32 length    bytes that follow this field: the 4 header bytes + the body
//   u8  version   kVersion
//   u8  kind      FrameKind
//   u16 channel   0 for control frames; the media stream for media frames
//   ... body      control: one compact JSON object with a string "op";
//                 media: raw bytes, passed through unread
//
// A body larger than kMaxBody, an unknown version or kind, a control frame on
// a channel other than 0, or a control body that is not a JSON object with an
// "op" string is malformed: the reader stops and the connection is closed.

#include <QByteArray>
#include <QJsonObject>
#include <cstdint>

namespace nk::proto {

inline constexpr std::uint8_t kVersion = 1;
inline constexpr int kLengthBytes = 4;
inline constexpr int kHeaderBytes = 4;
// A 2560x1440 desktop frame in YUV 4:2:2 is about 7.4 MB; twice that fits.
inline constexpr qsizetype kMaxBody = 16 * 1024 * 1024;

// The media channel of sound (op::kChannelAudio), which queues keep longest.
inline constexpr std::uint16_t kAudioChannel = 3;

enum class FrameKind : std::uint8_t {
    Control = 1,
    Media = 2,
};

struct Frame {
    FrameKind kind = FrameKind::Control;
    std::uint16_t channel = 0;
    QJsonObject control;  // control frames: the parsed body
    QByteArray media;     // media frames: the body as received
};

}  // namespace nk::proto
