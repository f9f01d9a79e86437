#pragma once
// Raw observer of the audio events: offered each event with the engine's
// own values before the delegate, like RoomDelegate. No part of the client
// sets one.

#include <LqRoutine/IAudioEvent.h>

class AudioDelegate {
public:
    virtual ~AudioDelegate() = default;

    virtual void OnAudioJoinConfirm(int8_t) {}
    virtual void OnAudioMicAvailable(int8_t) {}
    virtual void OnAudioMicOpened() {}
    virtual void OnAudioMicClosed() {}
    virtual void OnAudioMicLevel(uint16_t) {}
    virtual void OnAudioMicVolume(uint16_t) {}
    virtual void OnAudioSpeakerAvailable(int8_t) {}
    virtual void OnAudioSpeakerOpened() {}
    virtual void OnAudioSpeakerClosed() {}
    virtual void OnAudioSpeakerLevel(uint16_t) {}
    virtual void OnAudioSpeakerLevel(uint16_t, int64_t) {}
    virtual void OnAudioSpeakerVolume(uint16_t) {}
    virtual void OnAudioStreamPlayStatus(AudioStreamStatus) {}
};
