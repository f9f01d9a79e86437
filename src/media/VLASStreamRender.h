#pragma once
// The renderer of received desktop shares: takes each packed YUV 4:2:2 frame
// from the desktop-share family on the engine's calling thread, checks its
// size against the bytes delivered, copies it before the call returns and,
// on the main thread, converts it to an RGBA image that goes to the bridge's
// raw desktop-share observer and then to the stream delegate. Installed as
// the bridge's DesktopShareRenderCalls at start-up.

#include "bridge/DesktopShareRenderCalls.h"
#include "media/YuyvRgbaConverter.h"

#include <QByteArray>
#include <QImage>

class VLASStreamRender final : public DesktopShareRenderCalls {
public:
    static VLASStreamRender* sharedInstance();

    void OnAsStreamData(const uint8_t* data, uint32_t dataLen, int32_t width, int32_t height) override;

    // Main thread: the image of a copied frame (null when it cannot be
    // converted).
    QImage imageOf(const QByteArray& yuyv, int width, int height);

private:
    VLASStreamRender() = default;
    void deliver(const QByteArray& yuyv, int width, int height);

    YuyvRgbaConverter m_converter;  // main thread only
};
