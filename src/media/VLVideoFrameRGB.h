#pragma once
// A converted frame: RGBA, 4 bytes per pixel, rows without padding. Built
// once and then only read, on any thread.

#include <QByteArray>
#include <QtGlobal>

class VLVideoFrameRGB {
public:
    VLVideoFrameRGB(qint32 width, qint32 height, QByteArray rgba)
        : m_width(width), m_height(height), m_rgba(std::move(rgba)) {}

    qint32 width() const { return m_width; }
    qint32 height() const { return m_height; }
    qint32 bytesPerRow() const { return m_width * 4; }
    const QByteArray& rgba() const { return m_rgba; }

private:
    qint32 m_width;
    qint32 m_height;
    QByteArray m_rgba;
};
