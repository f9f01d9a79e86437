// Another participant's relayed video, as the receiving engine takes it: the
// bytes are a run of packets, each led by a two-byte length (big-endian);
// every packet goes through the header reader and, when accepted, into the
// libvpx decoder of its codec and the conversion to the client's 4:2:2, as
// the decoding thread does; the whole run then goes through the decoding
// thread itself (video/VideoReceiver.h), sender id in front.

#include "engine/protocol/VideoPacket.h"
#include "engine/video/VideoCodec.h"
#include "engine/video/VideoReceiver.h"

#include <QByteArray>
#include <QtEndian>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <libyuv/convert_from.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace video = nk::engine::video;
    using nk::proto::VideoPacket;
    video::VideoDecoder vp8, vp9;
    QString error;
    if (!vp8.open(video::VideoDecoder::Codec::Vp8, &error) || !vp9.open(video::VideoDecoder::Codec::Vp9, &error)) std::abort();
    std::vector<QByteArray> bodies;
    size_t at = 0;
    while (at + 2 <= size && bodies.size() < 64) {
        const size_t length = (size_t(data[at]) << 8) | data[at + 1];
        at += 2;
        const size_t take = length < size - at ? length : size - at;
        const QByteArray packet(reinterpret_cast<const char*>(data + at), qsizetype(take));
        at += take;
        QByteArray body(8, Qt::Uninitialized);
        qToBigEndian<qint64>(10002, body.data());
        bodies.push_back(body + packet);
        const std::optional<VideoPacket> p = VideoPacket::read(packet, &error);
        if (!p) continue;
        if (p->payloadBytes <= 0 || p->width == 0 || p->width % 2 || p->width > VideoPacket::kMaxSide) std::abort();
        video::VideoDecoder& decoder = p->codec == VideoPacket::kCodecVp8 ? vp8 : vp9;
        video::I420View picture;
        if (!decoder.decode(reinterpret_cast<const uint8_t*>(p->payload), size_t(p->payloadBytes), &picture, &error)) continue;
        if (picture.width != int(p->width) || picture.height != int(p->height)) continue;
        std::vector<uint8_t> yuyv(size_t(picture.width) * size_t(picture.height) * 2);
        libyuv::I420ToYUY2(picture.y, picture.strideY, picture.u, picture.strideU, picture.v, picture.strideV, yuyv.data(),
                           picture.width * 2, picture.width, picture.height);
    }
    video::VideoReceiver receiver([](int64_t, uint16_t) {});
    for (const QByteArray& body : bodies) receiver.push(1, body);
    receiver.drain();
    for (const video::VideoReceiver::Picture& p : receiver.take())
        if (p.bytes() != size_t(p.width) * size_t(p.height) * 2) std::abort();
    return 0;
}
