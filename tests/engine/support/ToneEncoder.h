#pragma once
// A tone as an engine sends it: each next() is the following 20 ms of a
// sine, encoded with the engine's Opus encoder, as an audio body
// (AudioPacket::encode) with its sequence number.

#include "engine/audio/AudioPacket.h"
#include "engine/audio/OpusCodec.h"
#include "engine/audio/SyntheticAudioDevice.h"

namespace nk::test {

class ToneEncoder {
public:
    explicit ToneEncoder(double hz, double dbfs = -12) : m_hz(hz), m_dbfs(dbfs) {}

    // The next frame's Opus packet alone.
    QByteArray nextPacket() {
        std::int16_t frame[nk::engine::audio::kFrameSamples];
        nk::engine::audio::SyntheticAudioDevice::tone(frame, nk::engine::audio::kFrameSamples, m_hz, m_dbfs, &m_phase);
        ++m_sequence;
        return m_encoder.encode(frame);
    }
    // The next frame as the engine's audio body.
    QByteArray nextBody() {
        const std::uint32_t sequence = m_sequence;
        const QByteArray packet = nextPacket();
        return nk::engine::audio::AudioPacket::encode(sequence, sequence * nk::engine::audio::kFrameSamples, packet);
    }

private:
    nk::engine::audio::OpusFrameEncoder m_encoder;
    double m_hz;
    double m_dbfs;
    double m_phase = 0;
    std::uint32_t m_sequence = 0;
};

}  // namespace nk::test
