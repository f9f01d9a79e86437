/*
 * Encodes and decodes single 20 ms mono frames with libopus. The decoder has three ways to fill a
 * frame: from its own packet, from the copy inside the next packet, or by concealment, and they
 * fall back in that order when a recovery fails. Each ends in finish(), so 960 samples are written
 * whatever happens. Codec state runs from frame to frame, so calls must follow the stream's order.
 */
#include "OpusCodec.h"

#include <opus/opus.h>

#include <algorithm>

namespace nk::engine::audio {

OpusFrameEncoder::OpusFrameEncoder() {
    int error = OPUS_OK;
    m_encoder = opus_encoder_create(kSampleRate, 1, OPUS_APPLICATION_VOIP, &error);
    if (error != OPUS_OK) {
        m_encoder = nullptr;
        return;
    }
    opus_encoder_ctl(m_encoder, OPUS_SET_BITRATE(kBitrate));
    // The encoder adds the spare copy that recover() reads when this is on and the expected loss
    // is above zero, hence both settings.
    opus_encoder_ctl(m_encoder, OPUS_SET_INBAND_FEC(1));
    opus_encoder_ctl(m_encoder, OPUS_SET_PACKET_LOSS_PERC(kExpectedLossPercent));
    opus_encoder_ctl(m_encoder, OPUS_SET_DTX(1));
    opus_encoder_ctl(m_encoder, OPUS_SET_SIGNAL(OPUS_SIGNAL_VOICE));
}

OpusFrameEncoder::~OpusFrameEncoder() {
    if (m_encoder) opus_encoder_destroy(m_encoder);
}

QByteArray OpusFrameEncoder::encode(const std::int16_t* frame) {
    if (!m_encoder) return {};
    // As long as the largest payload AudioPacket::parse() accepts.
    unsigned char packet[1275];
    const opus_int32 bytes = opus_encode(m_encoder, frame, kFrameSamples, packet, opus_int32(sizeof packet));
    // Empty stands for a failed encode as well as for a missing encoder.
    if (bytes <= 0) return {};
    return QByteArray(reinterpret_cast<const char*>(packet), bytes);
}

OpusFrameDecoder::OpusFrameDecoder() {
    int error = OPUS_OK;
    m_decoder = opus_decoder_create(kSampleRate, 1, &error);
    if (error != OPUS_OK) m_decoder = nullptr;
}

OpusFrameDecoder::~OpusFrameDecoder() {
    if (m_decoder) opus_decoder_destroy(m_decoder);
}

bool OpusFrameDecoder::finish(int samples, std::int16_t* out) {
    // A packet longer than 20 ms cannot come from our encoder; its first 20 ms count.
    if (samples < kFrameSamples) {
        // A negative Opus error code counts as 0 samples, so the whole frame is zeroed; a 10 ms
        // packet keeps its 480 samples and gets 480 zeros.
        std::fill(out + std::max(samples, 0), out + kFrameSamples, std::int16_t(0));
        return samples > 0;
    }
    return true;
}

bool OpusFrameDecoder::decode(const QByteArray& packet, std::int16_t* out) {
    if (!m_decoder || packet.isEmpty()) return finish(0, out);
    // A packet may hold up to 120 ms; decode into room for that and keep the first frame.
    std::int16_t pcm[kSampleRate * 120 / 1000];
    // The last argument, 0, decodes the packet's own sound. A 60 ms packet yields 2880 samples, of
    // which 960 are kept.
    const int samples = opus_decode(m_decoder, reinterpret_cast<const unsigned char*>(packet.constData()), opus_int32(packet.size()),
                                    pcm, int(sizeof pcm / sizeof pcm[0]), 0);
    std::copy_n(pcm, std::clamp(samples, 0, kFrameSamples), out);
    return finish(samples, out);
}

bool OpusFrameDecoder::recover(const QByteArray& next, std::int16_t* out) {
    if (!m_decoder || next.isEmpty()) return conceal(out);
    // The 1 asks for the copy of the frame before `next`. The same packet is decoded normally on
    // the following pop, so it must stay in the buffer.
    const int samples = opus_decode(m_decoder, reinterpret_cast<const unsigned char*>(next.constData()), opus_int32(next.size()), out,
                                    kFrameSamples, 1);
    if (samples <= 0) return conceal(out);
    return finish(samples, out);
}

bool OpusFrameDecoder::conceal(std::int16_t* out) {
    if (!m_decoder) return finish(0, out);
    // A null packet makes the decoder continue from the sound it last produced.
    return finish(opus_decode(m_decoder, nullptr, 0, out, kFrameSamples, 0), out);
}

void OpusFrameDecoder::reset() {
    // Forgets the past sound, so that a new stretch of the stream is not predicted from the old
    // one.
    if (m_decoder) opus_decoder_ctl(m_decoder, OPUS_RESET_STATE);
}

}  // namespace nk::engine::audio
