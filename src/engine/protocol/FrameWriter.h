#pragma once
// Encodes frames for the wire (layout in Frame.h). Pure functions; any thread.

#include "engine/protocol/Frame.h"

#include <QByteArray>
#include <QJsonObject>

namespace nk::proto {

class FrameWriter {
public:
    // An empty array when the encoded body would exceed kMaxBody.
    static QByteArray control(const QJsonObject& message);
    static QByteArray media(std::uint16_t channel, const QByteArray& bytes);
    // A media frame with room for `bodyBytes` bytes of body, left for the
    // caller to write at *body (so a converter can write into the frame
    // itself); an empty array and no body above kMaxBody or below 0.
    static QByteArray media(std::uint16_t channel, qsizetype bodyBytes, char** body);

private:
    static QByteArray frame(FrameKind kind, std::uint16_t channel, const QByteArray& body);
};

}  // namespace nk::proto
