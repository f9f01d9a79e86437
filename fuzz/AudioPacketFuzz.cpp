// A peer's relayed audio, as the receiving engine takes it: the bytes are a
// run of frame bodies, each led by a one-byte length (times five), read by
// the audio frame reader; every body it accepts goes into the sender's
// jitter buffer and is decoded (packets, error-correction copies and
// concealment) by Opus, as the mix would play it.

#include "engine/audio/AudioPacket.h"
#include "engine/audio/JitterBuffer.h"
#include "engine/audio/OpusCodec.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace audio = nk::engine::audio;
    audio::JitterBuffer buffer;
    audio::OpusFrameDecoder decoder;
    std::int16_t frame[audio::kFrameSamples];
    std::int64_t now = 0;
    size_t at = 0;
    while (at < size) {
        const size_t length = size_t(data[at]) * 5 + 1;
        ++at;
        const size_t take = length < size - at ? length : size - at;
        const QByteArray body(reinterpret_cast<const char*>(data + at), qsizetype(take));
        at += take;
        audio::AudioPacket packet;
        QString error;
        const bool ok = audio::AudioPacket::parse(body, &packet, &error);
        if (ok != error.isEmpty()) std::abort();  // a refusal always says why, an accepted body never carries a reason
        if (!ok) continue;
        if (packet.payload.isEmpty() || packet.payload.size() > audio::AudioPacket::kMaxPayload) std::abort();
        decoder.decode(packet.payload, frame);
        decoder.recover(packet.payload, frame);
        buffer.push(packet.sequence, packet.payload, now);
        now += 20;
        if (buffer.pop(frame) && buffer.bufferedMs() > audio::JitterBuffer::kMaxPackets * audio::kFrameMs) std::abort();
    }
    while (buffer.pop(frame)) {}
    return 0;
}
