/*
 * Turns environment variables into audio options and builds the matching device.
 */
#include "AudioDevice.h"

#include "QtAudioDevice.h"
#include "SyntheticAudioDevice.h"

namespace nk::engine::audio {

AudioDeviceOptions AudioDeviceOptions::fromEnvironment() {
    AudioDeviceOptions options;
    options.backend = qEnvironmentVariable("NETKORVEL_AUDIO_BACKEND", QStringLiteral("qt"));
    bool ok = false;
    // An unset or unreadable number fails the conversion and the default stays. A tone must lie
    // below half the sample rate, the highest frequency samples can carry.
    if (const double hz = qEnvironmentVariable("NETKORVEL_AUDIO_TONE").toDouble(&ok); ok && hz > 0 && hz < kSampleRate / 2)
        options.toneHz = hz;
    // 0 dBFS is full scale, so a positive level is ignored.
    if (const double db = qEnvironmentVariable("NETKORVEL_AUDIO_TONE_DBFS").toDouble(&ok); ok && db <= 0 && db > -120)
        options.toneDbfs = db;
    options.recordPath = qEnvironmentVariable("NETKORVEL_AUDIO_RECORD");
    return options;
}

std::unique_ptr<AudioDevice> makeAudioDevice(const AudioDeviceOptions& options) {
    if (options.backend == QLatin1String("synthetic")) return std::make_unique<SyntheticAudioDevice>(options);
    return std::make_unique<QtAudioDevice>();
}

}  // namespace nk::engine::audio
