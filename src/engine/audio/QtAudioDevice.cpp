/*
 * Moves mono 16-bit blocks between the engine and Qt's default devices by polling. Starting a
 * direction creates its source or sink and keeps the QIODevice that start() returns; that device
 * belongs to the source or sink, so both are dropped together on stop. Captured bytes gather in
 * m_captured until a block is whole. Output is metered by blocksWanted(), whose count writeBlock()
 * advances.
 */
#include "QtAudioDevice.h"

#include "engine/EngineLog.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QMediaDevices>
#include <algorithm>
#include <cstring>

namespace nk::engine::audio {

namespace {

constexpr int kBlockBytes = kBlockSamples * 2;

QAudioFormat engineFormat() {
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

}  // namespace

QtAudioDevice::QtAudioDevice()
    : m_inputDevice(QMediaDevices::defaultAudioInput()), m_outputDevice(QMediaDevices::defaultAudioOutput()) {
    EngineLog::write(EngineLog::Info, QStringLiteral("sound input \"%1\", output \"%2\"")
                                          .arg(m_inputDevice.isNull() ? QStringLiteral("none") : m_inputDevice.description(),
                                               m_outputDevice.isNull() ? QStringLiteral("none") : m_outputDevice.description()));
}

QtAudioDevice::~QtAudioDevice() {
    stopInput();
    stopOutput();
}

bool QtAudioDevice::startInput() {
    if (m_in) return true;
    if (m_inputDevice.isNull()) return false;
    m_source = std::make_unique<QAudioSource>(m_inputDevice, engineFormat());
    m_source->setBufferSize(kBlockBytes * 10);
    m_in = m_source->start();
    if (!m_in) {
        EngineLog::write(EngineLog::Error, QStringLiteral("the sound input does not start (error %1)").arg(int(m_source->error())));
        m_source.reset();
        return false;
    }
    m_captured.clear();
    return true;
}

void QtAudioDevice::stopInput() {
    if (m_source) m_source->stop();
    m_source.reset();
    // The device went with its source, and a null m_in is also what lets startInput() open a new
    // one.
    m_in = nullptr;
    m_captured.clear();
}

bool QtAudioDevice::startOutput() {
    if (m_out) return true;
    if (m_outputDevice.isNull()) return false;
    m_sink = std::make_unique<QAudioSink>(m_outputDevice, engineFormat());
    m_sink->setBufferSize(kBlockBytes * 20);
    m_out = m_sink->start();
    m_outputClock.start();
    // Clock and count restart together, since blocksWanted() compares one with the other.
    m_blocksWritten = 0;
    if (!m_out) {
        EngineLog::write(EngineLog::Error, QStringLiteral("the sound output does not start (error %1)").arg(int(m_sink->error())));
        m_sink.reset();
        return false;
    }
    return true;
}

void QtAudioDevice::stopOutput() {
    if (m_sink) m_sink->stop();
    m_sink.reset();
    m_out = nullptr;
}

bool QtAudioDevice::readBlock(std::int16_t* block) {
    if (!m_in) return false;
    // Reads only when less than a block is held. A surplus or an incomplete block stays in
    // m_captured for the next call, so blocks need not match the chunks Qt hands over.
    if (m_captured.size() < kBlockBytes) m_captured.append(m_in->readAll());
    if (m_captured.size() < kBlockBytes) return false;
    std::memcpy(block, m_captured.constData(), kBlockBytes);
    m_captured.remove(0, kBlockBytes);
    return true;
}

int QtAudioDevice::blocksWanted() {
    if (!m_sink) return 0;
    // Paced by the clock, kOutputAheadMs ahead of it, and never past the room the sink has.
    const qint64 dueMs = m_outputClock.elapsed() + kOutputAheadMs;
    const qint64 wanted = dueMs / kBlockMs - m_blocksWritten;
    const qint64 room = m_sink->bytesFree() / kBlockBytes;
    // With 10 ms blocks, 106 due, 90 written and room for 4, wanted is 16, above 4 + 6. The count
    // moves to 102 and 4 is returned; writing those brings it to 106, so the backlog does not grow
    // without end.
    if (wanted > room + kOutputAheadMs / kBlockMs) {
        // The sound server plays slower than the clock runs: follow it.
        m_blocksWritten = dueMs / kBlockMs - room;
    }
    return int(std::clamp<qint64>(std::min(wanted, room), 0, 50));
}

void QtAudioDevice::writeBlock(const std::int16_t* block) {
    if (!m_out) return;
    m_out->write(reinterpret_cast<const char*>(block), kBlockBytes);
    ++m_blocksWritten;
}

int QtAudioDevice::echoDelayMs() const {
    // The divisor is bytes per millisecond, 96 at 48 kHz, so 1920 waiting bytes count as 20 ms.
    // Sound queued in the sink is added below.
    int ms = int(m_captured.size() / (kBlockBytes / kBlockMs));
    if (m_sink) ms += int((m_sink->bufferSize() - m_sink->bytesFree()) / (kBlockBytes / kBlockMs));
    return ms;
}

}  // namespace nk::engine::audio
