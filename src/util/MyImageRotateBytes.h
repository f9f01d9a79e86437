#pragma once
// Quarter, half and three-quarter turns of an image and of raw buffers of
// 32-bit pixels (rows of exactly width * 4 bytes, top row first).
// Stateless; any thread.

#include <QImage>
#include <QtGlobal>

class MyImageRotateBytes {
public:
    // State 0: an unturned copy; 1: a quarter turn clockwise; 2: a half turn;
    // 3: a quarter turn counter-clockwise; any other state or a null image: a
    // null image. The result's display size is its pixel size.
    static QImage rotateImageBitsByState(qint64 state, const QImage& image);

    // Copies the source turned by `state` into the destination. False for a
    // null buffer or a destination whose size is not the turned size (which
    // would be written out of bounds); true without copying for a state
    // outside 1..3.
    static bool rotateBitsByState(qint64 state, const quint32* srcBytes, qint64 srcWidth, qint64 srcHeight,
                                  quint32* tagBytes, qint64 tagWidth, qint64 tagHeight);

    static QImage imageFromNSImage(const QImage& image);
};
