#pragma once
// A copied received video frame: its size, the engine's pixel format code and
// the bytes (packed YUV 4:2:2 from our engine, width x height x 2). Built once
// and then only read, on any thread.

#include <QByteArray>
#include <QtGlobal>

class VLVideoFrame {
public:
    VLVideoFrame(qint32 width, qint32 height, quint32 format, QByteArray bytes)
        : m_width(width), m_height(height), m_format(format), m_bytes(std::move(bytes)) {}

    qint32 width() const { return m_width; }
    qint32 height() const { return m_height; }
    quint32 format() const { return m_format; }
    const QByteArray& bytes() const { return m_bytes; }

private:
    qint32 m_width;
    qint32 m_height;
    quint32 m_format;
    QByteArray m_bytes;
};
