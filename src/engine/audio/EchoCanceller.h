#pragma once
// Echo cancellation, noise suppression and gain control of the captured
// sound (webrtc-audio-processing), in 10 ms blocks: farEnd() takes each
// block the speaker plays, nearEnd() processes each captured block in place,
// told how long the sound takes from the speaker's mix back into the
// capture.
//
// Not thread-safe: the audio thread owns it.

#include "AudioFormat.h"

#include <cstdint>
#include <memory>

namespace webrtc {
class AudioProcessing;
}

namespace nk::engine::audio {

class EchoCanceller {
public:
    struct Options {
        bool echo = true;
        bool noise = true;
        bool gain = true;
    };
    explicit EchoCanceller(Options options);
    EchoCanceller() : EchoCanceller(Options{}) {}
    ~EchoCanceller();
    EchoCanceller(const EchoCanceller&) = delete;
    EchoCanceller& operator=(const EchoCanceller&) = delete;

    bool valid() const { return bool(m_apm); }
    void farEnd(const std::int16_t* block);
    void nearEnd(std::int16_t* block, int delayMs);

private:
    std::unique_ptr<webrtc::AudioProcessing> m_apm;
};

}  // namespace nk::engine::audio
