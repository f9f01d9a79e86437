#pragma once
// A converted frame: `data` holds rows of width x 4 bytes, top row first,
// each pixel the bytes blue, green, red, 0; `width` is the padded row width
// (a multiple of 4 pixels). Valid during its hand-over only, like
// VLVideoFrame: a view that keeps one keeps a copyWithZone.

#include <QByteArray>
#include <memory>

class VLVideoFrameRGB {
public:
    VLVideoFrameRGB() = default;
    ~VLVideoFrameRGB() { cleanObj(); }

    float width() const { return m_width; }
    void setWidth(float width) { m_width = width; }
    float height() const { return m_height; }
    void setHeight(float height) { m_height = height; }
    const QByteArray& data() const { return m_data; }
    void setData(const QByteArray& data) { m_data = data; }

    std::shared_ptr<VLVideoFrameRGB> copyWithZone() const { return std::make_shared<VLVideoFrameRGB>(*this); }
    void cleanObj() { m_data = QByteArray(); }

private:
    float m_width = 0;
    float m_height = 0;
    QByteArray m_data;
};
