#pragma once
// Converts packed YUV 4:2:2 (YUYV) frames to RGBA with libswscale. Keeps one
// scaler context for the last frame size. Not thread-safe: one converter per
// thread (the desktop-share renderer converts on the main thread).

#include <QByteArray>
#include <cstdint>

struct SwsContext;

class YuyvRgbaConverter {
public:
    YuyvRgbaConverter() = default;
    ~YuyvRgbaConverter();
    YuyvRgbaConverter(const YuyvRgbaConverter&) = delete;
    YuyvRgbaConverter& operator=(const YuyvRgbaConverter&) = delete;

    // `yuyv` holds at least width x height x 2 bytes (the caller checked);
    // the width is even. Answers width x height x 4 bytes, or an empty array
    // when the scaler refuses the size.
    QByteArray convert(const uint8_t* yuyv, int width, int height);

private:
    SwsContext* m_context = nullptr;
};
