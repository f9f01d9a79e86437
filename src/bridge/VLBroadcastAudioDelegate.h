#pragma once
// The audio delegate of QNMeetingManager. Its operations follow the shape of
// VLBroadcastDelegate: optional, empty by default, named after the keywords
// of their event text (in the comment). Levels, volumes and the stream status
// arrive widened to 64 bits and are never negative.

#include "bridge/VLWeakTarget.h"

#include <QtGlobal>
#include <cstdint>

class QNMeetingManager;

class VLBroadcastAudioDelegate : public VLWeakTarget {
public:
    // "broadcastManager:didReceiveAudioModuleInitResult:"
    virtual void didReceiveAudioModuleInitResult(QNMeetingManager*, int8_t result) { Q_UNUSED(result); }
    // "broadcastManager:isMicrophoneAvailable:"
    virtual void isMicrophoneAvailable(QNMeetingManager*, bool available) { Q_UNUSED(available); }
    // "broadcastManagerDidActivateMicrophone:"
    virtual void didActivateMicrophone(QNMeetingManager*) {}
    // "broadcastManagerDidInactivateMicrophone:"
    virtual void didInactivateMicrophone(QNMeetingManager*) {}
    // "broadcastManager:microphoneAudioWaveValue:"
    virtual void microphoneAudioWaveValue(QNMeetingManager*, qint64 level) { Q_UNUSED(level); }
    // "broadcastManager:didSetMicrophoneVolume:"
    virtual void didSetMicrophoneVolume(QNMeetingManager*, qint64 volume) { Q_UNUSED(volume); }
    // "broadcastManager:isSpeakerAvailable:"
    virtual void isSpeakerAvailable(QNMeetingManager*, bool available) { Q_UNUSED(available); }
    // "broadcastManagerDidActivateSpeaker:"
    virtual void didActivateSpeaker(QNMeetingManager*) {}
    // "broadcastManagerDidInactivateSpeaker:"
    virtual void didInactivateSpeaker(QNMeetingManager*) {}
    // "broadcastManager:speakerAudioWaveValue:" my speaker's level
    virtual void speakerAudioWaveValue(QNMeetingManager*, qint64 level) { Q_UNUSED(level); }
    // "broadcastManager:speakerAudioWaveValue:userID:" one participant's level
    virtual void speakerAudioWaveValueUserID(QNMeetingManager*, qint64 level, qint64 userID) {
        Q_UNUSED(level);
        Q_UNUSED(userID);
    }
    // "broadcastManager:didSetSpeakerVolume:"
    virtual void didSetSpeakerVolume(QNMeetingManager*, qint64 volume) { Q_UNUSED(volume); }
    // "broadcastManager:didSetAudioStreamPlayStatus:"
    virtual void didSetAudioStreamPlayStatus(QNMeetingManager*, qint64 status) { Q_UNUSED(status); }
};
