#pragma once
// Splits a byte stream into frames (layout in Frame.h). Not thread-safe: one
// reader per connection, used by the thread that reads the socket.
//
// A malformed or oversized frame puts the reader into a final error state
// with a reason for the log; the oversize check happens on the header, so a
// hostile length never makes the reader buffer the body.
//
// A media frame whose channel the media filter refuses is skipped as it
// arrives: its body is neither kept nor copied out, and next() goes on to the
// frame after it. A caller that reads wanted() bytes at a time lets the
// reader see each header before its body arrives, and can drop the skipped
// rest at its source (skipping(), skipped()).

#include "engine/protocol/Frame.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace nk::proto {

class FrameReader {
public:
    enum class Result { NeedMore, Ready, Error };

    void append(const char* data, qsizetype size);
    void append(const QByteArray& bytes) { append(bytes.constData(), bytes.size()); }
    // Room for `size` bytes read straight into the reader; commit(n) keeps the
    // first n of them (0 <= n <= size).
    char* reserve(qsizetype size);
    void commit(qsizetype n);

    // True for the media channels whose frames are wanted; unset: all are.
    using MediaFilter = std::function<bool(std::uint16_t channel)>;
    void setMediaFilter(MediaFilter wanted) { m_wanted = std::move(wanted); }
    // The bytes of a skipped frame still to come: append() drops them, and a
    // caller that dropped them itself reports how many with skipped().
    qsizetype skipping() const { return m_skip; }
    void skipped(qsizetype n);
    qint64 framesSkipped() const { return m_framesSkipped; }
    // The bytes the frame now arriving still needs (the rest of its header,
    // then of its body, or of what is skipped); at least 1.
    qsizetype wanted() const;

    // Takes the next complete frame into *frame when Ready.
    Result next(Frame* frame);

    bool failed() const { return !m_error.isEmpty(); }
    const QString& error() const { return m_error; }
    qsizetype buffered() const { return m_buffer.size() - m_offset; }
    // The memory the buffer holds (at least what it buffers).
    qsizetype bufferCapacity() const { return m_buffer.capacity(); }

private:
    // Nothing when it skipped a frame.
    std::optional<Result> nextFrame(Frame* frame);
    Result fail(const QString& reason);
    void compact();

    QByteArray m_buffer;
    qsizetype m_offset = 0;
    qsizetype m_reserved = -1;  // the buffer's size before reserve(), while it holds
    qsizetype m_skip = 0;
    qint64 m_framesSkipped = 0;
    MediaFilter m_wanted;
    QString m_error;
};

}  // namespace nk::proto
