/*
 * Turns packets from many senders into one stream of 10 ms blocks. push() files a packet in its
 * sender's jitter buffer, and mix() pulls from all buffers, a 20 ms frame at a time, which two
 * blocks use up. Levels gather per voice during mix() until takeLevels() collects them. The
 * limiter's gain carries over from block to block.
 */
#include "AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace nk::engine::audio {

namespace {
// Each kind of a sender's refusals is logged on its own.
constexpr std::int64_t kSequenceRefusal = 1;
constexpr std::int64_t kPayloadRefusal = 2;
}  // namespace

void AudioMixer::push(std::int64_t sender, std::uint32_t sequence, const QByteArray& payload, std::int64_t nowMs) {
    auto& voice = m_voices[sender];
    if (!voice) voice = std::make_unique<Voice>();
    voice->lastHeardMs = nowMs;
    // A packet that is merely late returns null, so ordinary network delay logs nothing.
    if (const char* refused = voice->buffer.push(sequence, payload, nowMs))
        m_refusals.refuse({sender, kSequenceRefusal}, QStringLiteral("audio packet %1 from user %2 dropped: %3").arg(sequence).arg(sender).arg(QLatin1String(refused)));
}

void AudioMixer::mix(std::int16_t* out, int volume, bool mute, const std::int16_t* extra, std::int64_t nowMs) {
    std::int32_t sum[kBlockSamples] = {};
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        Voice& v = *it->second;
        // A new voice starts at 960, so its first block pops a frame; after the blocks at 0 and
        // 480 the position is 960 again.
        if (v.position >= kFrameSamples) {
            // pop() also returns true for a packet the decoder refused, so a change in this count
            // is what tells.
            const std::uint64_t undecodable = v.buffer.stats().undecodable;
            v.sounding = v.buffer.pop(v.frame);
            v.position = 0;
            if (v.buffer.stats().undecodable != undecodable)
                m_refusals.refuse({it->first, kPayloadRefusal}, QStringLiteral("audio from user %1 is not Opus the decoder reads; played as silence").arg(it->first));
        }
        if (v.sounding) {
            const std::int16_t* block = v.frame + v.position;
            for (int i = 0; i < kBlockSamples; ++i) sum[i] += block[i];
            v.level.add(block, kBlockSamples);
        } else {
            // Silence goes into the measure too; without it a pause would not lower the voice's
            // level.
            static const std::int16_t kSilence[kBlockSamples] = {};
            v.level.add(kSilence, kBlockSamples);
        }
        v.position += kBlockSamples;
        if (!v.sounding && !v.buffer.playing() && nowMs - v.lastHeardMs > kIdleVoiceMs) {
            m_refusals.forget({it->first, kSequenceRefusal});
            m_refusals.forget({it->first, kPayloadRefusal});
            it = m_voices.erase(it);
        } else {
            ++it;
        }
    }
    if (extra)
        for (int i = 0; i < kBlockSamples; ++i) sum[i] += extra[i];
    // Muting comes after the pops and the level measures, so both go on; the limiter's gain stays
    // where it was.
    if (mute) {
        std::fill(out, out + kBlockSamples, std::int16_t(0));
        return;
    }
    const double gain = double(volume) / kUnityVolume;
    std::int32_t peak = 0;
    for (int i = 0; i < kBlockSamples; ++i) peak = std::max(peak, std::abs(sum[i]));
    const double loud = peak * gain;
    // About half a second back to unity after a loud block.
    m_limiterGain = std::min(1.0, m_limiterGain * 1.014);
    // With the gain at most 1, `loud` exceeds kCeiling here and the division is never by zero. A
    // peak of 58000 at unity volume gives 0.5, which 50 quieter blocks at 1.014 bring back to 1.
    if (loud * m_limiterGain > kCeiling) m_limiterGain = kCeiling / loud;
    const double total = gain * m_limiterGain;
    for (int i = 0; i < kBlockSamples; ++i)
        out[i] = std::int16_t(std::clamp(std::lround(sum[i] * total), -32768L, 32767L));
}

void AudioMixer::clear() {
    m_voices.clear();
    m_refusals.clear();
    m_limiterGain = 1.0;
}

std::map<std::int64_t, LevelMeter> AudioMixer::takeLevels() {
    std::map<std::int64_t, LevelMeter> levels;
    // A voice that mix() forgets before this call takes its unread level with it.
    for (auto& [sender, voice] : m_voices) levels[sender] = std::exchange(voice->level, LevelMeter{});
    return levels;
}

JitterBuffer::Stats AudioMixer::stats(std::int64_t sender) const {
    const auto it = m_voices.find(sender);
    return it == m_voices.end() ? JitterBuffer::Stats{} : it->second->buffer.stats();
}

}  // namespace nk::engine::audio
