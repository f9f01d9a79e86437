#pragma once
// What my speaker plays: every sender's voice from its jitter buffer, and a
// local stream, summed, times the speaker volume, through a limiter that
// keeps the sum out of clipping (it lowers the gain at once when a block
// would pass kCeiling and lets it recover over about half a second). Each
// voice's level is measured on its decoded samples before the mix; a muted
// speaker still drains the buffers, so unmuting plays what is current.
// Packets a voice cannot use (a wild sequence number, a payload that is not
// Opus) are logged at most once per 5 s per sender, with a count.
//
// Not thread-safe: the audio thread owns it.

#include "AudioFormat.h"
#include "AudioLevel.h"
#include "JitterBuffer.h"
#include "engine/RefusalLog.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace nk::engine::audio {

class AudioMixer {
public:
    static constexpr int kCeiling = 29000;
    // A voice that sent nothing for this long is forgotten.
    static constexpr std::int64_t kIdleVoiceMs = 10000;

    void push(std::int64_t sender, std::uint32_t sequence, const QByteArray& payload, std::int64_t nowMs);
    // The next 10 ms block (kBlockSamples). `extra`, when given, adds its
    // block (a local stream) before the volume.
    void mix(std::int16_t* out, int volume, bool mute, const std::int16_t* extra, std::int64_t nowMs);
    // Every voice and its buffered packets go.
    void clear();
    // Each voice's measure since the last take.
    std::map<std::int64_t, LevelMeter> takeLevels();
    std::size_t voices() const { return m_voices.size(); }
    JitterBuffer::Stats stats(std::int64_t sender) const;

private:
    struct Voice {
        JitterBuffer buffer;
        std::int16_t frame[kFrameSamples] = {};
        int position = kFrameSamples;  // the next sample of `frame`; at the end a new frame is due
        bool sounding = false;
        LevelMeter level;
        std::int64_t lastHeardMs = 0;
    };
    std::map<std::int64_t, std::unique_ptr<Voice>> m_voices;
    double m_limiterGain = 1.0;
    RefusalLog m_refusals;
};

}  // namespace nk::engine::audio
