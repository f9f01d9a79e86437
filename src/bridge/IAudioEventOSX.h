#pragma once
// The audio sink: hands each audio event to the QNMeetingManager handler of
// the same name, on the engine's calling thread; without an owner it drops
// the event.

#include <LqRoutine/IAudioEvent.h>

class QNMeetingManagerAudio;

class IAudioEventOSX final : public IAudioEvent {
public:
    explicit IAudioEventOSX(QNMeetingManagerAudio* owner) : m_owner(owner) {}
    ~IAudioEventOSX() { m_owner = nullptr; }
    IAudioEventOSX(const IAudioEventOSX&) = delete;
    IAudioEventOSX& operator=(const IAudioEventOSX&) = delete;

    QNMeetingManagerAudio* owner() const { return m_owner; }

    void OnAudioJoinConfirm(int8_t result) override;
    void OnAudioMicAvailable(int8_t available) override;
    void OnAudioMicOpened() override;
    void OnAudioMicClosed() override;
    void OnAudioMicLevel(uint16_t level) override;
    void OnAudioMicVolume(uint16_t volume) override;
    void OnAudioSpeakerAvailable(int8_t available) override;
    void OnAudioSpeakerOpened() override;
    void OnAudioSpeakerClosed() override;
    void OnAudioSpeakerLevel(uint16_t level) override;
    void OnAudioSpeakerLevel(uint16_t level, int64_t userId) override;
    void OnAudioSpeakerVolume(uint16_t volume) override;
    void OnAudioStreamPlayStatus(AudioStreamStatus status) override;

private:
    QNMeetingManagerAudio* m_owner;
};
