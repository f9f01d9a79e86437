#pragma once
// The backend for machines without sound: the input is a sine (or silence)
// and the output a WAV file (or nothing), both paced by the steady clock as
// a sound card would pace them. A device that falls more than kMaxLagMs
// behind its clock (a stalled thread) skips ahead instead of bursting.

#include "AudioDevice.h"
#include "WavWriter.h"

#include <chrono>
#include <memory>

namespace nk::engine::audio {

class SyntheticAudioDevice final : public AudioDevice {
public:
    static constexpr int kMaxLagMs = 200;

    explicit SyntheticAudioDevice(const AudioDeviceOptions& options);
    ~SyntheticAudioDevice() override;

    QString name() const override { return QStringLiteral("synthetic"); }
    bool hasInput() const override { return true; }
    bool hasOutput() const override { return true; }
    bool startInput() override;
    void stopInput() override { m_inputOn = false; }
    bool startOutput() override;
    void stopOutput() override;
    bool readBlock(std::int16_t* block) override;
    int blocksWanted() override;
    void writeBlock(const std::int16_t* block) override;
    int echoDelayMs() const override { return 0; }

    // The tone's samples from `phase` on (radians, advanced), for tests and benchmarks.
    static void tone(std::int16_t* out, int count, double hz, double dbfs, double* phase);

private:
    using Clock = std::chrono::steady_clock;
    static std::int64_t due(Clock::time_point since, std::int64_t* done);

    AudioDeviceOptions m_options;
    bool m_inputOn = false;
    bool m_outputOn = false;
    Clock::time_point m_inputSince;
    Clock::time_point m_outputSince;
    std::int64_t m_inputBlocks = 0;
    std::int64_t m_outputBlocks = 0;
    double m_phase = 0;
    std::unique_ptr<WavWriter> m_wav;
};

}  // namespace nk::engine::audio
