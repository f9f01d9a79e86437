#pragma once
// A 16-bit mono PCM WAV file, written as blocks come. The header's sizes are
// brought up to date every second of sound, when its sink stops and on close, so the file reads
// whole even when its writer is killed.

#include <QFile>
#include <cstdint>

namespace nk::engine::audio {

class WavWriter {
public:
    explicit WavWriter(const QString& path, int sampleRate);
    ~WavWriter();
    bool isOpen() const { return m_file.isOpen(); }
    QString error() const { return m_file.errorString(); }
    void write(const std::int16_t* samples, int count);
    void close();
    // Brings the header's sizes up to date.
    void updateHeader();

private:
    QFile m_file;
    int m_sampleRate;
    std::int64_t m_samples = 0;
    std::int64_t m_sinceUpdate = 0;
};

}  // namespace nk::engine::audio
