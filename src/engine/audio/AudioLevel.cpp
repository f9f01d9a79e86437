/*
 * Gathers squares and a sample count over calls, then turns them into one 0..100 level on take(),
 * which starts the count anew.
 */
#include "AudioLevel.h"

#include "AudioFormat.h"

#include <algorithm>
#include <cmath>

namespace nk::engine::audio {

void LevelMeter::add(const std::int16_t* samples, int count, int gainVolume) {
    const double gain = double(gainVolume) / kUnityVolume;
    for (int i = 0; i < count; ++i) {
        // The gain counts in the measure alone; the samples stay as they are.
        const double v = std::clamp(samples[i] * gain, -32768.0, 32767.0);
        m_sumSquares += v * v;
    }
    m_count += count;
}

std::uint16_t LevelMeter::take() {
    const double rms = m_count > 0 ? std::sqrt(m_sumSquares / double(m_count)) : 0.0;
    m_sumSquares = 0;
    m_count = 0;
    return levelOfRms(rms);
}

double LevelMeter::dbfs(double rms) { return rms > 0 ? 20.0 * std::log10(rms / 32768.0) : -200.0; }

std::uint16_t LevelMeter::levelOfRms(double rms) {
    const double db = dbfs(rms);
    // An RMS of 3276.8 is -20 dBFS: 40 * 100 / 60 rounds to 67. Zero RMS gives -200 dB, which
    // clamps to 0.
    return std::uint16_t(std::clamp(std::lround((db + 60.0) * 100.0 / 60.0), 0L, 100L));
}

void applyVolume(std::int16_t* samples, int count, int volume) {
    if (volume == kUnityVolume) return;
    for (int i = 0; i < count; ++i)
        samples[i] = std::int16_t(std::clamp<std::int64_t>(std::int64_t(samples[i]) * volume / kUnityVolume, -32768, 32767));
}

}  // namespace nk::engine::audio
