/*
 * Wraps WebRTC's audio processing for one mono stream. The constructor sets up the stages; then
 * farEnd() shows the canceller what the speaker plays, and nearEnd() cleans the captured block
 * against it. Both go through a frame on the stack.
 */
#include "EchoCanceller.h"

#include <webrtc/modules/audio_processing/include/audio_processing.h>
#include <webrtc/modules/interface/module_common_types.h>

#include <algorithm>

namespace nk::engine::audio {

namespace {

// The library takes its rate and length from these fields; `block` must hold 480 samples.
void load(webrtc::AudioFrame* frame, const std::int16_t* block) {
    frame->sample_rate_hz_ = kSampleRate;
    frame->num_channels_ = 1;
    frame->samples_per_channel_ = kBlockSamples;
    std::copy_n(block, kBlockSamples, frame->data_);
}

}  // namespace

EchoCanceller::EchoCanceller(Options options) {
    webrtc::Config config;
    // The delay between my mix and the capture is estimated, not trusted.
    config.Set<webrtc::ExtendedFilter>(new webrtc::ExtendedFilter(true));
    config.Set<webrtc::DelayAgnostic>(new webrtc::DelayAgnostic(true));
    m_apm.reset(webrtc::AudioProcessing::Create(config));
    // Without a processor valid() is false and both block calls return at once, so the captured
    // sound passes unchanged.
    if (!m_apm) return;
    m_apm->echo_cancellation()->enable_drift_compensation(false);
    m_apm->echo_cancellation()->set_suppression_level(webrtc::EchoCancellation::kHighSuppression);
    m_apm->echo_cancellation()->Enable(options.echo);
    // Moderate: a steady voice is not taken for noise.
    m_apm->noise_suppression()->set_level(webrtc::NoiseSuppression::kModerate);
    m_apm->noise_suppression()->Enable(options.noise);
    m_apm->gain_control()->set_mode(webrtc::GainControl::kAdaptiveDigital);
    m_apm->gain_control()->Enable(options.gain);
    m_apm->high_pass_filter()->Enable(true);
}

EchoCanceller::~EchoCanceller() = default;

void EchoCanceller::farEnd(const std::int16_t* block) {
    if (!m_apm) return;
    webrtc::AudioFrame frame;
    load(&frame, block);
    m_apm->ProcessReverseStream(&frame);
}

void EchoCanceller::nearEnd(std::int16_t* block, int delayMs) {
    if (!m_apm) return;
    webrtc::AudioFrame frame;
    load(&frame, block);
    // The delay belongs to the one block that follows, so it is set before each ProcessStream(). A
    // delay of 700 counts as 500, a negative one as 0.
    m_apm->set_stream_delay_ms(std::clamp(delayMs, 0, 500));
    // On an error the captured block keeps its samples.
    if (m_apm->ProcessStream(&frame) == webrtc::AudioProcessing::kNoError)
        std::copy_n(frame.data_, kBlockSamples, block);
}

}  // namespace nk::engine::audio
