#pragma once
// The audio family of QNMeetingManager: the wrappers of engine slots 70 to
// 83, the handlers of the audio sink and the object-level operations on my
// microphone and speaker. The client neither captures nor plays audio; the
// engine does both.

#include "bridge/AudioDelegate.h"
#include "bridge/QNMeetingManagerFamily.h"
#include "bridge/VLBroadcastAudioDelegate.h"

#include <LqRoutine/IAudioEvent.h>

#include <QtGlobal>
#include <memory>
#include <string>

class QNMeetingManagerAudio : public virtual QNMeetingManagerFamily {
public:
    virtual VLBroadcastAudioDelegate* audioDelegate() const = 0;
    virtual std::shared_ptr<AudioDelegate> audioController() const = 0;

    // Wrappers: false (0 for the volumes) without an engine object.
    bool AudioOpenMic();
    bool AudioCloseMic();
    bool AudioOpenSpeaker();
    bool AudioCloseSpeaker();
    bool AudioMuteMic(bool bMute);
    bool AudioIsMicMute();
    bool AudioMuteSpeaker(bool bMute);
    bool AudioIsSpeakerMute();
    uint16_t AudioGetMicVolume();
    bool AudioSetMicVolume(uint16_t volume);
    uint16_t AudioGetSpeakerVolume();
    bool AudioSetSpeakerVolume(uint16_t volume);
    bool AudioStreamPlay(const std::string& stream, const std::string& streamType, bool notifyOther,
                         const std::string& localCachingPath);
    bool AudioStreamStop();

    // Handlers, called by the audio sink.
    void OnAudioJoinConfirm(int8_t result);
    void OnAudioMicAvailable(int8_t available);
    void OnAudioMicOpened();
    void OnAudioMicClosed();
    void OnAudioMicLevel(uint16_t level);
    void OnAudioMicVolume(uint16_t volume);
    void OnAudioSpeakerAvailable(int8_t available);
    void OnAudioSpeakerOpened();
    void OnAudioSpeakerClosed();
    void OnAudioSpeakerLevel(uint16_t level);
    void OnAudioSpeakerLevel(uint16_t level, int64_t userId);
    void OnAudioSpeakerVolume(uint16_t volume);
    void OnAudioStreamPlayStatus(AudioStreamStatus status);

    // Object-level operations: one request line, then "mRoutine is nil" and
    // false (0) without an engine object.
    bool activateMicrophone();
    bool inactivateMicrophone();
    // Clears the engine's play buffer first, also without an engine object.
    bool activateSpeaker();
    bool inactivateSpeaker();
    bool muteMicrophone(bool mute);
    bool isMicrophoneMute();
    bool muteSpeaker(bool mute);
    bool isSpeakerMute();
    qint64 microphoneVolume();
    // The volume is clamped to 0..65535 before it reaches the engine.
    bool setMicrophoneVolume(qint64 volume);
    qint64 speakerVolume();
    bool setSpeakerVolume(qint64 volume);

    // What the engine's unsigned 16-bit volume receives for a requested one.
    static uint16_t clampedVolume(qint64 volume);
};
