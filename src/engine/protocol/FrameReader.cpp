/*
 * Collects stream bytes in one buffer and cuts frames out of it, checking each header before it
 * waits for the body. Bytes come in through append() or through reserve() and commit(); next()
 * then parses from m_offset, which marks how much of the buffer is already consumed. A refused
 * media frame leaves a count in m_skip, and both ways in discard that many bytes first. The first
 * malformed frame sets m_error, after which input is discarded and next() returns Error.
 */
#include "engine/protocol/FrameReader.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>

namespace nk::proto {
namespace {

quint32 readU32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

}  // namespace

void FrameReader::append(const char* data, qsizetype size) {
    if (failed() || size <= 0) return;
    // The skipped body's remainder comes first in the stream, so it is taken off the front: with
    // m_skip 700 and 1000 bytes arriving, the last 300 are kept.
    const qsizetype dropped = std::min(size, m_skip);
    m_skip -= dropped;
    if (dropped == size) return;
    compact();
    m_buffer.append(data + dropped, size - dropped);
}

// The pointer holds only until the buffer next changes, so commit() must follow before any
// append() or next(). Compacting comes first because it would shift the position saved in
// m_reserved.
char* FrameReader::reserve(qsizetype size) {
    compact();
    m_reserved = m_buffer.size();
    m_buffer.resize(m_reserved + std::max<qsizetype>(size, 0));
    return m_buffer.data() + m_reserved;
}

void FrameReader::commit(qsizetype n) {
    if (m_reserved < 0) return;
    const qsizetype start = m_reserved;
    m_reserved = -1;
    n = std::clamp<qsizetype>(n, 0, m_buffer.size() - start);
    m_buffer.resize(start + n);
    // The room was handed out even in the error state, so what was read into it is thrown away
    // here.
    if (failed()) {
        m_buffer.clear();
        return;
    }
    const qsizetype dropped = std::min(n, m_skip);
    m_skip -= dropped;
    if (dropped > 0) m_buffer.remove(start, dropped);
}

void FrameReader::skipped(qsizetype n) { m_skip -= std::clamp<qsizetype>(n, 0, m_skip); }

qsizetype FrameReader::wanted() const {
    if (m_skip > 0) return m_skip;
    const qsizetype available = buffered();
    if (available < kLengthBytes + kHeaderBytes) return kLengthBytes + kHeaderBytes - available;
    const qint64 total = kLengthBytes + qint64(readU32(m_buffer.constData() + m_offset));
    // For a length field of 104 the frame takes 108 bytes, so with 8 buffered this gives 100. The
    // cap keeps a huge length from asking for more than the largest legal frame, and the floor of
    // 1 covers a complete frame that next() has not taken yet.
    return qsizetype(std::max<qint64>(1, std::min<qint64>(total, kLengthBytes + kHeaderBytes + kMaxBody) - available));
}

FrameReader::Result FrameReader::next(Frame* frame) {
    // An empty result means a frame was skipped, so the loop tries whatever follows it in the
    // buffer.
    for (;;)
        if (const std::optional<Result> result = nextFrame(frame)) return *result;
}

std::optional<FrameReader::Result> FrameReader::nextFrame(Frame* frame) {
    if (failed()) return Result::Error;
    if (m_skip > 0) return Result::NeedMore;
    const qsizetype available = buffered();
    if (available < kLengthBytes + kHeaderBytes) return Result::NeedMore;

    const char* p = m_buffer.constData() + m_offset;
    const quint32 length = readU32(p);
    // The length counts the 4 header bytes, so a smaller value would make bodySize negative.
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
    // Tested before the check for a complete body, so that a refused frame is never buffered
    // whole. With a body of 1000 bytes and 300 of them here, m_offset moves on by 308 and m_skip
    // becomes 700. A nonzero m_skip therefore means the buffer is fully consumed.
    if (kind == std::uint8_t(FrameKind::Media) && m_wanted && !m_wanted(channel)) {
        // What of the body is here goes at once, the rest as it arrives.
        const qsizetype here = std::min<qsizetype>(available - kLengthBytes - kHeaderBytes, qsizetype(bodySize));
        m_offset += kLengthBytes + kHeaderBytes + here;
        m_skip = qsizetype(bodySize) - here;
        ++m_framesSkipped;
        return std::nullopt;
    }
    // Nothing has been consumed yet, so the next call reads the same header again.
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

// The non-empty reason is itself the error state that failed() tests, so a reason must never be
// empty.
FrameReader::Result FrameReader::fail(const QString& reason) {
    m_error = reason;
    m_buffer.clear();
    m_offset = 0;
    return Result::Error;
}

// Drops consumed bytes only when all are consumed, or when they exceed 64 KiB and half the buffer,
// so that small frames do not each cost a removal. With 70,000 of 150,000 bytes consumed it still
// waits.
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
