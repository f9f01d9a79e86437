/*
 * Packs and unpacks the fixed header in front of each coded picture. make() relies on
 * writeHeader(), and read() takes back the same byte offsets but also checks every field it
 * accepts except the sequence.
 */
#include "VideoPacket.h"

#include <QtEndian>
#include <cstring>

namespace nk::proto {

std::optional<VideoPacket> VideoPacket::read(const char* bytes, qsizetype size, QString* error) {
    auto fail = [error](const char* why) -> std::optional<VideoPacket> {
        if (error) *error = QString::fromLatin1(why);
        return std::nullopt;
    };
    // Must come first: the fields below are read at offsets up to 16.
    if (!bytes || size < kHeaderBytes) return fail("shorter than a video header");
    VideoPacket p;
    p.width = qFromBigEndian<quint32>(bytes);
    p.height = qFromBigEndian<quint32>(bytes + 4);
    p.codec = qFromBigEndian<quint32>(bytes + 8);
    p.sequence = qFromBigEndian<quint32>(bytes + 12);
    const auto flags = std::uint8_t(bytes[16]);
    if (p.codec != kCodecVp8 && p.codec != kCodecVp9) return fail("unknown codec");
    // Any bit besides kKeyFrame refuses the packet, so 0x03 fails although its key bit is set.
    if ((flags & ~kKeyFrame) != 0) return fail("unknown flags");
    if (p.width == 0 || p.height == 0 || p.width > kMaxSide || p.height > kMaxSide) return fail("picture size out of range");
    if (p.width % 2 != 0) return fail("odd picture width");
    if (size == kHeaderBytes) return fail("no payload");
    p.key = (flags & kKeyFrame) != 0;
    // Not a copy: the caller must keep `bytes` alive as long as the packet is used.
    p.payload = bytes + kHeaderBytes;
    p.payloadBytes = size - kHeaderBytes;
    return p;
}

// Checks nothing; `p` must have room for kHeaderBytes.
void VideoPacket::writeHeader(char* p, std::uint32_t width, std::uint32_t height, std::uint32_t codec, std::uint32_t sequence,
                              bool key) {
    qToBigEndian<quint32>(width, p);
    qToBigEndian<quint32>(height, p + 4);
    qToBigEndian<quint32>(codec, p + 8);
    qToBigEndian<quint32>(sequence, p + 12);
    p[16] = char(key ? kKeyFrame : 0);
}

QByteArray VideoPacket::make(std::uint32_t width, std::uint32_t height, std::uint32_t codec, std::uint32_t sequence, bool key,
                             const void* payload, qsizetype payloadBytes) {
    // Left uninitialized because the header and the payload copy together fill every byte.
    QByteArray out(kHeaderBytes + payloadBytes, Qt::Uninitialized);
    char* p = out.data();
    writeHeader(p, width, height, codec, sequence, key);
    if (payloadBytes > 0) std::memcpy(p + kHeaderBytes, payload, size_t(payloadBytes));
    return out;
}

}  // namespace nk::proto
