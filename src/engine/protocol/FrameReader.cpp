#include "engine/protocol/FrameReader.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace nk::proto {
namespace {

quint32 readU32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

}  // namespace

void FrameReader::append(const char* data, qsizetype size) {
    if (failed() || size <= 0) return;
    compact();
    m_buffer.append(data, size);
}

FrameReader::Result FrameReader::next(Frame* frame) {
    if (failed()) return Result::Error;
    const qsizetype available = buffered();
    if (available < kLengthBytes + kHeaderBytes) return Result::NeedMore;

    const char* p = m_buffer.constData() + m_offset;
    const quint32 length = readU32(p);
    if (length < quint32(kHeaderBytes)) return fail(QStringLiteral("frame length %1 is shorter than its header").arg(length));
    const qint64 bodySize = qint64(length) - kHeaderBytes;
    if (bodySize > kMaxBody) return fail(QStringLiteral("frame body of %1 bytes exceeds the %2-byte limit").arg(bodySize).arg(kMaxBody));
    const auto version = std::uint8_t(p[4]);
    if (version != kVersion) return fail(QStringLiteral("unknown protocol version %1").arg(version));
    const auto kind = std::uint8_t(p[5]);
    if (kind != std::uint8_t(FrameKind::Control) && kind != std::uint8_t(FrameKind::Media))
        return fail(QStringLiteral("unknown frame kind %1").arg(kind));
    const std::uint16_t channel = std::uint16_t((std::uint8_t(p[6]) << 8) | std::uint8_t(p[7]));
    if (kind == std::uint8_t(FrameKind::Control) && channel != 0)
        return fail(QStringLiteral("control frame on channel %1").arg(channel));
    if (available < kLengthBytes + qint64(length)) return Result::NeedMore;

    const QByteArray body = m_buffer.mid(m_offset + kLengthBytes + kHeaderBytes, bodySize);
    m_offset += kLengthBytes + qsizetype(length);

    frame->kind = FrameKind(kind);
    frame->channel = channel;
    frame->control = QJsonObject();
    frame->media.clear();
    if (frame->kind == FrameKind::Media) {
        frame->media = body;
        return Result::Ready;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("control body is not JSON (%1 at %2)").arg(parseError.errorString()).arg(parseError.offset));
    if (!document.isObject()) return fail(QStringLiteral("control body is not a JSON object"));
    frame->control = document.object();
    if (!frame->control.value(QLatin1String("op")).isString() || frame->control.value(QLatin1String("op")).toString().isEmpty())
        return fail(QStringLiteral("control body has no \"op\""));
    return Result::Ready;
}

FrameReader::Result FrameReader::fail(const QString& reason) {
    m_error = reason;
    m_buffer.clear();
    m_offset = 0;
    return Result::Error;
}

void FrameReader::compact() {
    if (m_offset == 0) return;
    if (m_offset == m_buffer.size()) {
        m_buffer.clear();
        m_offset = 0;
    } else if (m_offset > 64 * 1024 && m_offset * 2 > m_buffer.size()) {
        m_buffer.remove(0, m_offset);
        m_offset = 0;
    }
}

}  // namespace nk::proto
