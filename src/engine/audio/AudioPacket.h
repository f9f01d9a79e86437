#pragma once
// The body of an audio media frame (channel kChannelAudio), big-endian:
//   engine -> relay:  u32 sequence, u32 timestamp (48 kHz samples), Opus packet
//   relay -> engine:  i64 sender, then the body as the sender wrote it
// The relay reads nothing of it; a receiving engine reads it with parse().
// One Opus packet of 20 ms is at most kMaxPayload bytes.
//
// Pure functions; any thread.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace nk::engine::audio {

struct AudioPacket {
    std::int64_t sender = 0;
    std::uint32_t sequence = 0;
    std::uint32_t timestamp = 0;
    QByteArray payload;

    static constexpr int kHeaderBytes = 8;
    static constexpr int kRelayedHeaderBytes = 16;
    static constexpr int kMaxPayload = 1275;

    // What the engine sends.
    static QByteArray encode(std::uint32_t sequence, std::uint32_t timestamp, const QByteArray& payload);
    // A relayed body; false with the reason for one that is cut short, has no
    // payload or a payload longer than an Opus packet.
    static bool parse(const QByteArray& relayed, AudioPacket* packet, QString* error);
};

}  // namespace nk::engine::audio
