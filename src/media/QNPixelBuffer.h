#pragma once
// A BGRA picture in memory (bytes blue, green, red, alpha per pixel, alpha
// premultiplied): its size, the distance between row starts, and the bytes,
// shared between copies (QByteArray is implicitly shared, so handing a
// buffer on copies nothing). And a sample buffer: a pixel buffer with its
// timing, the form camera frames travel in.

#include <QByteArray>
#include <cstdint>

struct QNPixelBuffer {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerRow = 0;
    QByteArray bytes;

    // True when the bytes hold every row of the stated size.
    bool isValid() const {
        return width > 0 && height > 0 && bytesPerRow >= int64_t(width) * 4 &&
               int64_t(bytes.size()) >= int64_t(bytesPerRow) * (height - 1) + int64_t(width) * 4;
    }
    const uint8_t* constData() const { return reinterpret_cast<const uint8_t*>(bytes.constData()); }
};

// A time as value / timescale seconds; a timescale of 0 marks no time.
struct QNSampleTime {
    int64_t value = 0;
    int32_t timescale = 0;
    bool isValid() const { return timescale > 0; }
};

struct QNSampleBuffer {
    QNPixelBuffer pixelBuffer;
    QNSampleTime duration;
    QNSampleTime presentationTime;
    QNSampleTime decodeTime;  // none
};
