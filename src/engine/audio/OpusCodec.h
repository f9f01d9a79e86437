#pragma once
// libopus behind two small objects. The encoder speaks VOIP at 28 kbit/s
// with in-band forward error correction (each packet carries a coarse copy
// of the one before it) and DTX, which shrinks silence to a byte or two. The
// decoder decodes a packet, conceals a lost one, or rebuilds a lost one from
// the forward error correction of the packet after it. Every call decodes
// exactly one 20 ms frame. Neither object is thread-safe.

#include "AudioFormat.h"

#include <QByteArray>
#include <cstdint>

struct OpusEncoder;
struct OpusDecoder;

namespace nk::engine::audio {

class OpusFrameEncoder {
public:
    static constexpr int kBitrate = 28000;
    static constexpr int kExpectedLossPercent = 10;

    OpusFrameEncoder();
    ~OpusFrameEncoder();
    OpusFrameEncoder(const OpusFrameEncoder&) = delete;
    OpusFrameEncoder& operator=(const OpusFrameEncoder&) = delete;

    bool valid() const { return m_encoder != nullptr; }
    // One 20 ms frame; empty on an encoder error. A packet of at most two
    // bytes is DTX: silence that need not be sent.
    QByteArray encode(const std::int16_t* frame);
    static bool isDtx(const QByteArray& packet) { return packet.size() <= 2; }

private:
    OpusEncoder* m_encoder = nullptr;
};

class OpusFrameDecoder {
public:
    OpusFrameDecoder();
    ~OpusFrameDecoder();
    OpusFrameDecoder(const OpusFrameDecoder&) = delete;
    OpusFrameDecoder& operator=(const OpusFrameDecoder&) = delete;

    bool valid() const { return m_decoder != nullptr; }
    // Each writes kFrameSamples samples to `out` and answers true, or fills
    // it with silence and answers false for a packet it cannot decode.
    bool decode(const QByteArray& packet, std::int16_t* out);
    // The frame before `next`, from the forward error correction in `next`;
    // concealment where `next` carries none.
    bool recover(const QByteArray& next, std::int16_t* out);
    bool conceal(std::int16_t* out);
    void reset();

private:
    bool finish(int samples, std::int16_t* out);
    OpusDecoder* m_decoder = nullptr;
};

}  // namespace nk::engine::audio
