// Another participant's camera and desktop-share frames as the engine hands
// them over: a size, a format and bytes of any length. The input's first
// eight bytes are the width and the height (signed 16-bit, little-endian),
// the frame format and which entry takes the frame; the rest are the frame's
// bytes. Every entry runs on the main thread here, so each delivery happens
// before the next input.

#include "media/QNVideoConvert.h"
#include "media/QNYUV2RGBFFMpeg.h"
#include "media/VLASStreamRender.h"
#include "media/VLVideoRender.h"
#include "platform/MainDispatcher.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    const int32_t width = int16_t(data[0] | (data[1] << 8));
    const int32_t height = int16_t(data[2] | (data[3] << 8));
    const uint8_t formats[] = {2, 22, 0, 77};
    const uint32_t format = formats[data[4] % 4];
    const uint8_t entry = data[5] % 5;
    const uint8_t* frame = data + 8;
    const size_t length = size - 8;
    switch (entry) {
    case 0:
        VLVideoRender::sharedInstance()->OnVideoData4Render(1, width, height, format, 1.0f, frame, int32_t(length));
        break;
    case 1:
        VLASStreamRender::sharedInstance()->OnAsStreamData(frame, uint32_t(length), width, height);
        break;
    case 2:
        VLASStreamRender::sharedInstance()->OnAsStreamDataYUV(frame, uint32_t(length), width, height);
        break;
    case 3: {
        // The RGB routes' conversions, which their queues run.
        const QByteArray pixels = QNVideoConvert::ConvertYV12ToRGB32(frame, int32_t(length), width, height);
        VLVideoRender::copyFrameDataAlgin(pixels, width, height);
        VLASStreamRender::copyFrameRGB32Algin(frame, uint32_t(length), width, height);
        break;
    }
    default:
        // What a view does with a received record: the frame's size decides
        // how many bytes are read, so only whole frames are converted.
        if (width > 0 && height > 0 && uint64_t(width) * uint64_t(height) * 2 <= length && width <= 4096 &&
            height <= 4096) {
            std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
            YV12ToBGRA_FFmpeg(frame, rgba.data(), width, height);
        }
        break;
    }
    nk::MainDispatcher::drain();
    return 0;
}
