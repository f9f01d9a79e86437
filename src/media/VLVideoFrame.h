#pragma once
// A received YUV frame: its size, the engine's pixel format code and its
// bytes. `yuvData` holds packed YUV 4:2:2 (Y0, U, Y1, V per pair of pixels,
// rows of width x 2 bytes, top row first); the planar buffers stay empty in
// this client. Buffers are implicitly shared, so copyWithZone copies no
// bytes.
//
// A record handed to a delegate is valid during that hand-over only: the
// render empties it (releaseFrameYUV) once the call returns. A view that
// keeps a frame for redrawing keeps a copyWithZone.
//
// A frame the engine hands over by reference keeps that reference
// (`picture`, a buffer of the stream's pool) and `yuvData` reads its bytes
// in place: whoever keeps `yuvData` past the hand-over keeps `picture` as
// well, for the pool writes the buffer again once nobody holds it.

#include <LqRoutine/VideoPicture.h>

#include <QByteArray>
#include <QtGlobal>
#include <memory>

class VLVideoFrame {
public:
    VLVideoFrame() = default;
    ~VLVideoFrame() { cleanObj(); }

    float width() const { return m_width; }
    void setWidth(float width) { m_width = width; }
    float height() const { return m_height; }
    void setHeight(float height) { m_height = height; }
    // LQ_VIDEO_FORMAT_* of the engine; 0 when unknown.
    quint32 frameFormat() const { return m_frameFormat; }
    void setFrameFormat(quint32 format) { m_frameFormat = format; }

    const QByteArray& luma() const { return m_luma; }
    void setLuma(const QByteArray& bytes) { m_luma = bytes; }
    const QByteArray& chromaB() const { return m_chromaB; }
    void setChromaB(const QByteArray& bytes) { m_chromaB = bytes; }
    const QByteArray& chromaR() const { return m_chromaR; }
    void setChromaR(const QByteArray& bytes) { m_chromaR = bytes; }
    const QByteArray& yuvData() const { return m_yuvData; }
    void setYuvData(const QByteArray& bytes) {
        m_yuvData = bytes;
        m_picture.reset();
    }
    const std::shared_ptr<const VideoPicture>& picture() const { return m_picture; }
    // The picture's bytes become `yuvData`, read in place.
    void setPicture(std::shared_ptr<const VideoPicture> picture) {
        m_picture = std::move(picture);
        m_yuvData = m_picture ? QByteArray::fromRawData(reinterpret_cast<const char*>(m_picture->bytes.data()),
                                                        qsizetype(m_picture->bytes.size()))
                              : QByteArray();
    }

    std::shared_ptr<VLVideoFrame> copyWithZone() const { return std::make_shared<VLVideoFrame>(*this); }
    // Drops the four buffers; the size stays.
    void cleanObj() {
        m_luma = QByteArray();
        m_chromaB = QByteArray();
        m_chromaR = QByteArray();
        m_yuvData = QByteArray();
        m_picture.reset();
    }

private:
    float m_width = 0;
    float m_height = 0;
    quint32 m_frameFormat = 0;
    QByteArray m_luma;
    QByteArray m_chromaB;
    QByteArray m_chromaR;
    QByteArray m_yuvData;
    std::shared_ptr<const VideoPicture> m_picture;
};
