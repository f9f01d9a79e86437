/*
 * Builds complete frames as byte arrays: length, version, kind and channel, then the body. Control
 * messages become compact JSON and share frame() with ready-made media bytes, while the third way
 * in writes the header itself and leaves the body to the caller.
 */
#include "engine/protocol/FrameWriter.h"

#include <QJsonDocument>

namespace nk::proto {

// The message needs a non-empty string "op", which is not checked here; FrameReader fails on a
// control frame without one.
QByteArray FrameWriter::control(const QJsonObject& message) {
    return frame(FrameKind::Control, 0, QJsonDocument(message).toJson(QJsonDocument::Compact));
}

QByteArray FrameWriter::media(std::uint16_t channel, const QByteArray& bytes) {
    return frame(FrameKind::Media, channel, bytes);
}

QByteArray FrameWriter::media(std::uint16_t channel, qsizetype bodyBytes, char** body) {
    *body = nullptr;
    if (bodyBytes < 0 || bodyBytes > kMaxBody) return {};
    const quint32 length = quint32(kHeaderBytes + bodyBytes);
    // The body starts uninitialized, so the caller must fill all of it, and do so through *body
    // while the returned array is alive and not yet shared or resized.
    QByteArray out(kLengthBytes + qsizetype(length), Qt::Uninitialized);
    char* p = out.data();
    p[0] = char(length >> 24), p[1] = char(length >> 16), p[2] = char(length >> 8), p[3] = char(length);
    p[4] = char(kVersion), p[5] = char(FrameKind::Media), p[6] = char(channel >> 8), p[7] = char(channel);
    *body = p + kLengthBytes + kHeaderBytes;
    return out;
}

QByteArray FrameWriter::frame(FrameKind kind, std::uint16_t channel, const QByteArray& body) {
    if (body.size() > kMaxBody) return {};
    // A 5-byte body gives length 9 and 13 bytes in all, as the length field does not count itself.
    const quint32 length = quint32(kHeaderBytes + body.size());
    QByteArray out;
    out.reserve(kLengthBytes + int(length));
    out.append(char(length >> 24)).append(char(length >> 16)).append(char(length >> 8)).append(char(length));
    out.append(char(kVersion)).append(char(kind));
    out.append(char(channel >> 8)).append(char(channel));
    out.append(body);
    return out;
}

}  // namespace nk::proto
