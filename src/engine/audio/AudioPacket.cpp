/*
 * Writes and reads the big-endian header in front of an Opus packet. The two sides differ:
 * encode() writes 8 bytes, parse() expects 16, since the relay puts the sender in front.
 */
#include "AudioPacket.h"

#include <QtEndian>

namespace nk::engine::audio {

QByteArray AudioPacket::encode(std::uint32_t sequence, std::uint32_t timestamp, const QByteArray& payload) {
    QByteArray body(kHeaderBytes, Qt::Uninitialized);
    qToBigEndian<quint32>(sequence, body.data());
    qToBigEndian<quint32>(timestamp, body.data() + 4);
    body.append(payload);
    return body;
}

bool AudioPacket::parse(const QByteArray& relayed, AudioPacket* packet, QString* error) {
    // A body of exactly 16 bytes passes here and is refused below for its empty payload.
    if (relayed.size() < kRelayedHeaderBytes) {
        *error = QStringLiteral("audio frame cut short (%1 bytes)").arg(relayed.size());
        return false;
    }
    const qsizetype payload = relayed.size() - kRelayedHeaderBytes;
    if (payload == 0 || payload > kMaxPayload) {
        *error = QStringLiteral("audio frame with a payload of %1 bytes").arg(payload);
        return false;
    }
    // Both checks come before the first write, so a refused body leaves `packet` as it was.
    const char* p = relayed.constData();
    packet->sender = qFromBigEndian<qint64>(p);
    packet->sequence = qFromBigEndian<quint32>(p + 8);
    packet->timestamp = qFromBigEndian<quint32>(p + 12);
    packet->payload = relayed.mid(kRelayedHeaderBytes);
    return true;
}

}  // namespace nk::engine::audio
