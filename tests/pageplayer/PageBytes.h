#pragma once
// Pages for the player's tests: images encoded as a participant's client
// sends them, and animation configurations.

#include "engine/protocol/PageFormat.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRect>

namespace nk::test {

inline QByteArray encoded(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

inline QImage plainImage(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Red top-left, green top-right, blue bottom-left, yellow bottom-right.
inline QImage quadrantImage(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    const int w = size.width() / 2, h = size.height() / 2;
    QPainter p(&image);
    p.fillRect(0, 0, w, h, Qt::red);
    p.fillRect(w, 0, size.width() - w, h, Qt::green);
    p.fillRect(0, h, w, size.height() - h, Qt::blue);
    p.fillRect(w, h, size.width() - w, size.height() - h, Qt::yellow);
    return image;
}

inline QByteArray pngPage(QSize size = {80, 60}, QColor colour = Qt::gray) {
    return encoded(plainImage(size, colour), "png");
}

// The configuration text the engine writes for these steps.
inline QByteArray stepsConfig(const QList<QRect>& steps) { return nk::proto::PageFormat::animationConfig(steps); }

inline const unsigned char* bytesOf(const QByteArray& a) { return reinterpret_cast<const unsigned char*>(a.constData()); }

}  // namespace nk::test
