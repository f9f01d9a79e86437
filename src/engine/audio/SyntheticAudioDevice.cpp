/*
 * Stands in for a sound card by counting blocks against the steady clock. Each direction keeps its
 * start time and a count of blocks done; due() turns them into the blocks owed, and readBlock()
 * and writeBlock() advance the counts. The WAV writer outlives stopOutput(), so a restarted output
 * goes on in the same recording.
 */
#include "SyntheticAudioDevice.h"

#include "engine/EngineLog.h"

#include <cmath>

namespace nk::engine::audio {

SyntheticAudioDevice::SyntheticAudioDevice(const AudioDeviceOptions& options) : m_options(options) {}

SyntheticAudioDevice::~SyntheticAudioDevice() = default;

bool SyntheticAudioDevice::startInput() {
    if (!m_inputOn) {
        m_inputOn = true;
        m_inputSince = Clock::now();
        m_inputBlocks = 0;
    }
    return true;
}

bool SyntheticAudioDevice::startOutput() {
    if (!m_outputOn) {
        m_outputOn = true;
        m_outputSince = Clock::now();
        m_outputBlocks = 0;
        if (!m_options.recordPath.isEmpty() && !m_wav) {
            m_wav = std::make_unique<WavWriter>(m_options.recordPath, kSampleRate);
            // A file that does not open is only logged: the output still starts and keeps its
            // pace, and the writer drops the samples.
            if (!m_wav->isOpen())
                EngineLog::write(EngineLog::Error,
                                 QStringLiteral("cannot write %1: %2").arg(m_options.recordPath, m_wav->error()));
        }
    }
    return true;
}

void SyntheticAudioDevice::stopOutput() {
    m_outputOn = false;
    if (m_wav) m_wav->updateHeader();
}

std::int64_t SyntheticAudioDevice::due(Clock::time_point since, std::int64_t* done) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
    const std::int64_t total = elapsed / kBlockMs;
    // With 10 ms blocks the limit is 20. If 100 are due and 30 done, the count jumps to 80 and 20
    // remain owed.
    if (total - *done > kMaxLagMs / kBlockMs) *done = total - kMaxLagMs / kBlockMs;
    return total - *done;
}

// 0 dBFS gives a peak of 32767 and -20 about 3277; dbfs must not exceed 0, or the peak leaves the
// 16-bit range. The caller keeps the phase between calls, so consecutive blocks join without a
// click. A frequency of 0 gives silence.
void SyntheticAudioDevice::tone(std::int16_t* out, int count, double hz, double dbfs, double* phase) {
    const double amplitude = 32767.0 * std::pow(10.0, dbfs / 20.0);
    const double step = 2 * M_PI * hz / kSampleRate;
    for (int i = 0; i < count; ++i) {
        out[i] = hz > 0 ? std::int16_t(std::lround(amplitude * std::sin(*phase))) : 0;
        *phase = std::fmod(*phase + step, 2 * M_PI);
    }
}

bool SyntheticAudioDevice::readBlock(std::int16_t* block) {
    if (!m_inputOn || due(m_inputSince, &m_inputBlocks) <= 0) return false;
    ++m_inputBlocks;
    tone(block, kBlockSamples, m_options.toneHz, m_options.toneDbfs, &m_phase);
    return true;
}

int SyntheticAudioDevice::blocksWanted() { return m_outputOn ? int(due(m_outputSince, &m_outputBlocks)) : 0; }

void SyntheticAudioDevice::writeBlock(const std::int16_t* block) {
    ++m_outputBlocks;
    if (m_wav) m_wav->write(block, kBlockSamples);
}

}  // namespace nk::engine::audio
