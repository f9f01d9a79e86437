#pragma once
// Where the engine's sound comes from and goes to. The audio thread polls a
// device every few milliseconds: it reads every complete 10 ms block the
// input holds and writes as many blocks as the output wants. Each device is
// made, used and destroyed on the audio thread.
//
// makeAudioDevice() picks the backend: NETKORVEL_AUDIO_BACKEND=synthetic
// (a tone source and a sink that writes a WAV file or discards, see
// SyntheticAudioDevice.h), otherwise the platform's sound server through Qt
// Multimedia.

#include "AudioFormat.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace nk::engine::audio {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual QString name() const = 0;
    virtual bool hasInput() const = 0;
    virtual bool hasOutput() const = 0;
    virtual bool startInput() = 0;
    virtual void stopInput() = 0;
    virtual bool startOutput() = 0;
    virtual void stopOutput() = 0;

    // One captured block (kBlockSamples); false while no complete block waits.
    virtual bool readBlock(std::int16_t* block) = 0;
    // How many blocks the output takes now.
    virtual int blocksWanted() = 0;
    virtual void writeBlock(const std::int16_t* block) = 0;
    // How long a block written now takes to come back through the capture
    // (what the output holds plus what the input holds), for the echo canceller.
    virtual int echoDelayMs() const = 0;
};

struct AudioDeviceOptions {
    QString backend;          // "synthetic" or "qt"
    double toneHz = 0;        // synthetic source: a sine of this frequency, 0 for silence
    double toneDbfs = -12;    // its peak level
    QString recordPath;       // synthetic sink: a WAV file of what plays; empty to discard

    // From the environment: NETKORVEL_AUDIO_BACKEND, NETKORVEL_AUDIO_TONE
    // (Hz), NETKORVEL_AUDIO_TONE_DBFS, NETKORVEL_AUDIO_RECORD (a WAV path).
    static AudioDeviceOptions fromEnvironment();
};

std::unique_ptr<AudioDevice> makeAudioDevice(const AudioDeviceOptions& options);

}  // namespace nk::engine::audio
