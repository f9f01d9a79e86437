/*
 * Turns recorded 16-bit samples into figures a test can compare: the strongest frequency, levels
 * in dB and a count of quiet windows. Recording::read() supplies the samples; Spectrum transforms
 * one stretch of them in its constructor and answers from the stored magnitudes, while the RMS
 * functions work on the samples directly. Input too short or silent yields 0 or -200 instead of an
 * error.
 */
#include "SoundAnalysis.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <complex>

namespace nk::test {

Recording Recording::read(const QString& path) {
    QFile file(path);
    Recording r;
    if (!file.open(QIODevice::ReadOnly)) return r;
    const QByteArray bytes = file.readAll();
    // Only the plain 44-byte header is accepted, with "data" at offset 36; a file with other
    // chunks before it reads as empty.
    if (bytes.size() < 44 || !bytes.startsWith("RIFF") || bytes.mid(8, 8) != "WAVEfmt ") return r;
    const char* p = bytes.constData();
    if (qFromLittleEndian<quint16>(p + 20) != 1 || qFromLittleEndian<quint16>(p + 22) != 1 || qFromLittleEndian<quint16>(p + 34) != 16)
        return r;
    if (bytes.mid(36, 4) != "data") return r;
    // The smaller size wins, so a file shorter than its header claims gives the samples it has.
    const qint64 size = std::min<qint64>(qFromLittleEndian<quint32>(p + 40), bytes.size() - 44);
    r.sampleRate = int(qFromLittleEndian<quint32>(p + 24));
    r.samples.resize(std::size_t(size / 2));
    for (std::size_t i = 0; i < r.samples.size(); ++i) r.samples[i] = qFromLittleEndian<qint16>(p + 44 + 2 * i);
    return r;
}

Spectrum::Spectrum(const std::vector<std::int16_t>& samples, int sampleRate, std::size_t from) {
    const std::size_t available = samples.size() > from ? samples.size() - from : 0;
    std::size_t n = 1;
    while (n * 2 <= available && n < (1u << 19)) n *= 2;
    // Below 1024 samples the magnitudes stay empty, and the queries return 0 and -200. One second
    // at 48000 Hz uses 32768 samples, making bins of about 1.46 Hz.
    if (n < 1024) return;
    std::vector<std::complex<double>> a(n);
    // The Hann window fades both ends out, so a tone that doesn't fit a whole number of periods
    // leaks less into distant bins.
    for (std::size_t i = 0; i < n; ++i) a[i] = samples[from + i] * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(n - 1)));
    // Iterative radix-2 FFT.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        // Counts j upwards with its bits reversed: for n = 8 it runs 4, 2, 6, 1, 5, 3, 7. Swapping
        // only when i < j moves each pair once.
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * M_PI / double(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> wn = 1;
            for (std::size_t k = 0; k < len / 2; ++k, wn *= w) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wn;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
    // The input is real, so the upper half would only mirror the lower.
    m_magnitude.resize(n / 2);
    for (std::size_t i = 0; i < n / 2; ++i) m_magnitude[i] = std::abs(a[i]);
    m_binHz = double(sampleRate) / double(n);
}

double Spectrum::dominantHz() const {
    if (m_magnitude.empty()) return 0;
    // The bounds leave a neighbour on each side of the best bin for the interpolation below.
    const std::size_t lo = std::size_t(20 / m_binHz) + 1;
    const std::size_t hi = std::min(m_magnitude.size() - 2, std::size_t(20000 / m_binHz));
    std::size_t best = lo;
    for (std::size_t i = lo; i <= hi; ++i)
        if (m_magnitude[i] > m_magnitude[best]) best = i;
    // Fits a parabola through three bins: 6, 10 and 8 give 0.5 * -2 / -6, about 0.17 bins towards
    // the stronger neighbour.
    const double l = m_magnitude[best - 1], c = m_magnitude[best], r = m_magnitude[best + 1];
    const double denominator = l - 2 * c + r;
    const double offset = denominator != 0 ? 0.5 * (l - r) / denominator : 0;
    return (double(best) + offset) * m_binHz;
}

double Spectrum::relativeDb(double hz, double width) const {
    if (m_magnitude.empty()) return -200;
    // Bin 0 is skipped, so a constant offset in the samples can't pass for the peak.
    const double peak = *std::max_element(m_magnitude.begin() + 1, m_magnitude.end());
    const std::size_t lo = std::size_t(std::max(1.0, (hz - width) / m_binHz));
    const std::size_t hi = std::min(m_magnitude.size() - 1, std::size_t((hz + width) / m_binHz));
    double best = 0;
    for (std::size_t i = lo; i <= hi; ++i) best = std::max(best, m_magnitude[i]);
    return best > 0 && peak > 0 ? 20 * std::log10(best / peak) : -200;
}

double rmsDbfs(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t count) {
    double sum = 0;
    // A range past the end is cut short; one that starts there counts as silence.
    const std::size_t end = std::min(samples.size(), from + count);
    for (std::size_t i = from; i < end; ++i) sum += double(samples[i]) * samples[i];
    const double rms = end > from ? std::sqrt(sum / double(end - from)) : 0;
    return rms > 0 ? 20 * std::log10(rms / 32768.0) : -200;
}

int quietWindows(const Recording& r, double fromSeconds, int windowMs, double thresholdDbfs) {
    const std::size_t window = std::size_t(r.sampleRate) * std::size_t(windowMs) / 1000;
    int quiet = 0;
    // An incomplete window at the end isn't counted, and a window of 0 samples ends the loop at
    // once.
    for (std::size_t at = std::size_t(fromSeconds * r.sampleRate); window > 0 && at + window <= r.samples.size(); at += window)
        if (rmsDbfs(r.samples, at, window) < thresholdDbfs) ++quiet;
    return quiet;
}

}  // namespace nk::test
