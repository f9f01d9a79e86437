#pragma once
// What a test reads from recorded sound: the samples of a 16-bit mono WAV
// file, its spectrum, and its quiet stretches.

#include <QString>
#include <cstdint>
#include <vector>

namespace nk::test {

struct Recording {
    int sampleRate = 0;
    std::vector<std::int16_t> samples;
    // Empty when the file is no 16-bit mono PCM WAV file.
    static Recording read(const QString& path);
    double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0; }
};

// Magnitudes of a Hann-windowed FFT of the largest power of two of samples
// from `from` on.
class Spectrum {
public:
    Spectrum(const std::vector<std::int16_t>& samples, int sampleRate, std::size_t from = 0);
    // The strongest frequency between 20 Hz and 20 kHz, interpolated between bins.
    double dominantHz() const;
    // The strongest magnitude within `width` Hz of `hz`, in dB below the dominant one (0 for the peak itself).
    double relativeDb(double hz, double width = 5) const;

private:
    std::vector<double> m_magnitude;
    double m_binHz = 0;
};

// The RMS of samples[from, from + count) in dBFS (-200 for digital silence).
double rmsDbfs(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t count);
// How many windows of `windowMs` from `fromSeconds` on have an RMS below `thresholdDbfs`.
int quietWindows(const Recording& r, double fromSeconds, int windowMs, double thresholdDbfs = -60);

}  // namespace nk::test
