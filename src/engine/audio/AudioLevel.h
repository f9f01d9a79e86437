#pragma once
// Sound levels on the meters' scale, 0..100: 60 dB of range, from -60 dBFS
// (0, silence) to full scale (100), from the RMS of the samples. A sine's
// RMS lies 3 dB below its peak.

#include <cstdint>

namespace nk::engine::audio {

class LevelMeter {
public:
    void add(const std::int16_t* samples, int count, int gainVolume = 32768);
    // The level of what was added since the last take (0 for nothing), and a fresh start.
    std::uint16_t take();
    static std::uint16_t levelOfRms(double rms);
    static double dbfs(double rms);
    // Adds what another meter holds.
    void merge(const LevelMeter& other) {
        m_sumSquares += other.m_sumSquares;
        m_count += other.m_count;
    }

private:
    double m_sumSquares = 0;
    std::int64_t m_count = 0;
};

// Samples times volume/32768, clipped: the 0..65535 volume scale as a gain.
void applyVolume(std::int16_t* samples, int count, int volume);

}  // namespace nk::engine::audio
