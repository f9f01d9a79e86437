/*
 * Declares the callbacks through which the engine tells a client sink about microphone, speaker
 * and stream playback.
 */
#pragma once
// Audio events (rules of IRoomEvent.h).

#include <cstdint>

// Play state of an audio stream started with IRoutine::AudioStreamPlay.
enum AudioStreamStatus : int32_t {
    AUDIO_STREAM_STOPPED = 0,
    AUDIO_STREAM_PLAYING = 1,
    AUDIO_STREAM_FAILED = 2,
};

// The trailing numbers count the virtual methods in declaration order. Engine and client must be
// built with the same order: a method inserted in the middle shifts the later slots, and calls
// would land in the wrong one. No method has a default body, so a sink implements them all.
class IAudioEvent {
public:
    virtual void OnAudioJoinConfirm(int8_t result) = 0;                 // 0
    virtual void OnAudioMicAvailable(int8_t available) = 0;             // 1
    virtual void OnAudioMicOpened() = 0;                                // 2
    virtual void OnAudioMicClosed() = 0;                                // 3
    virtual void OnAudioMicLevel(uint16_t level) = 0;                   // 4
    virtual void OnAudioMicVolume(uint16_t volume) = 0;                 // 5
    virtual void OnAudioSpeakerAvailable(int8_t available) = 0;         // 6
    virtual void OnAudioSpeakerOpened() = 0;                            // 7
    virtual void OnAudioSpeakerClosed() = 0;                            // 8
    virtual void OnAudioSpeakerLevel(uint16_t level) = 0;               // 9: my speaker
    virtual void OnAudioSpeakerLevel(uint16_t level, int64_t userId) = 0;  // 10: one participant
    virtual void OnAudioSpeakerVolume(uint16_t volume) = 0;             // 11
    virtual void OnAudioStreamPlayStatus(AudioStreamStatus status) = 0; // 12

protected:
    ~IAudioEvent() = default;
};
