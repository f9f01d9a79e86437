/*
 * Writes a 44-byte header with provisional sizes, then appends samples as little-endian whatever
 * the host's byte order. updateHeader() patches the two size fields in place from the running
 * sample count.
 */
#include "WavWriter.h"

#include <QtEndian>

namespace nk::engine::audio {

namespace {

void putLe32(char* p, quint32 v) { qToLittleEndian<quint32>(v, p); }
void putLe16(char* p, quint16 v) { qToLittleEndian<quint16>(v, p); }

}  // namespace

WavWriter::WavWriter(const QString& path, int sampleRate) : m_file(path), m_sampleRate(sampleRate) {
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    char header[44] = {};
    std::copy_n("RIFF", 4, header);
    std::copy_n("WAVEfmt ", 8, header + 8);
    putLe32(header + 16, 16);
    putLe16(header + 20, 1);  // PCM
    putLe16(header + 22, 1);  // mono
    putLe32(header + 24, quint32(sampleRate));
    // Bytes per second: 48000 samples of 2 bytes make 96000.
    putLe32(header + 28, quint32(sampleRate * 2));
    putLe16(header + 32, 2);
    putLe16(header + 34, 16);
    std::copy_n("data", 4, header + 36);
    m_file.write(header, sizeof header);
    updateHeader();
}

WavWriter::~WavWriter() { close(); }

void WavWriter::write(const std::int16_t* samples, int count) {
    if (!m_file.isOpen()) return;
    QByteArray bytes(qsizetype(count) * 2, Qt::Uninitialized);
    for (int i = 0; i < count; ++i) qToLittleEndian<qint16>(samples[i], bytes.data() + 2 * i);
    m_file.write(bytes);
    m_samples += count;
    m_sinceUpdate += count;
    if (m_sinceUpdate >= m_sampleRate) updateHeader();
}

void WavWriter::updateHeader() {
    m_sinceUpdate = 0;
    // The position is restored after patching, or the next samples would overwrite the start of
    // the sound.
    const qint64 at = m_file.pos();
    char size[4];
    // The first size counts all that follows its own field, 36 header bytes plus the data: 480
    // samples give 996 here and 960 at offset 40.
    putLe32(size, quint32(36 + m_samples * 2));
    m_file.seek(4);
    m_file.write(size, 4);
    putLe32(size, quint32(m_samples * 2));
    m_file.seek(40);
    m_file.write(size, 4);
    m_file.seek(at);
    m_file.flush();
}

void WavWriter::close() {
    // Makes a second close harmless, such as the destructor's after an explicit one.
    if (!m_file.isOpen()) return;
    updateHeader();
    m_file.close();
}

}  // namespace nk::engine::audio
