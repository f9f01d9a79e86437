#pragma once
// Splits a byte stream into frames (layout in Frame.h). Not thread-safe: one
// reader per connection, used by the thread that reads the socket.
//
// A malformed or oversized frame puts the reader into a final error state
// with a reason for the log; the oversize check happens on the header, so a
// hostile length never makes the reader buffer the body.

#include "engine/protocol/Frame.h"

#include <QByteArray>
#include <QString>

namespace nk::proto {

class FrameReader {
public:
    enum class Result { NeedMore, Ready, Error };

    void append(const char* data, qsizetype size);
    void append(const QByteArray& bytes) { append(bytes.constData(), bytes.size()); }

    // Takes the next complete frame into *frame when Ready.
    Result next(Frame* frame);

    bool failed() const { return !m_error.isEmpty(); }
    const QString& error() const { return m_error; }
    qsizetype buffered() const { return m_buffer.size() - m_offset; }

private:
    Result fail(const QString& reason);
    void compact();

    QByteArray m_buffer;
    qsizetype m_offset = 0;
    QString m_error;
};

}  // namespace nk::proto
