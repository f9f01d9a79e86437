/*
 * Carries microphone and speaker control in both directions between the application and the
 * engine. A request enters through an object-level operation, which logs it, checks for an engine
 * object and then calls the engine, mostly through the wrapper of the same purpose. Events come
 * back through the On... handlers, which pass each one to the shared observer and then, with Qt
 * types, to the delegate. No audio state is kept here: engine object, observer and delegate are
 * looked up anew on each call, and each may be absent.
 */
#include "QNMeetingManagerAudio.h"

#include "platform/Log.h"

#include <LqRoutine/IRoutine.h>

#include <algorithm>

// ---- Wrappers --------------------------------------------------------------

bool QNMeetingManagerAudio::AudioOpenMic() {
    // The local variable hides the method of the same name, so this-> is needed to call it.
    // Reading the pointer once also means that the check and the call below use the same object.
    IRoutine* routine = this->routine();
    return routine ? routine->AudioOpenMic() : false;
}

bool QNMeetingManagerAudio::AudioCloseMic() {
    IRoutine* routine = this->routine();
    return routine ? routine->AudioCloseMic() : false;
}

bool QNMeetingManagerAudio::AudioOpenSpeaker() {
    IRoutine* routine = this->routine();
    return routine ? routine->AudioOpenSpeaker() : false;
}

bool QNMeetingManagerAudio::AudioCloseSpeaker() {
    IRoutine* routine = this->routine();
    return routine ? routine->AudioCloseSpeaker() : false;
}

bool QNMeetingManagerAudio::AudioMuteMic(bool bMute) {
    IRoutine* routine = this->routine();
    return routine ? routine->AudioMuteMic(bMute) : false;
}

bool QNMeetingManagerAudio::AudioIsMicMute() {
    IRoutine* routine = this->routine();
    return routine ? routine->AudioIsMicMute() : false;
}

bool QNMeetingManagerAudio::AudioMuteSpeaker(bool bMute) {
    IRoutine* routine = this->routine();
    return routine ? routine->AudioMuteSpeaker(bMute) : false;
}

bool QNMeetingManagerAudio::AudioIsSpeakerMute() {
    IRoutine* routine = this->routine();
    return routine ? routine->AudioIsSpeakerMute() : false;
}

uint16_t QNMeetingManagerAudio::AudioGetMicVolume() {
    IRoutine* routine = this->routine();
    // A result of 0 is ambiguous: the engine may have reported volume 0, or there is no engine
    // object.
    return routine ? routine->AudioGetMicVolume() : 0;
}

// No range check happens here. A caller holding a wider integer must go through clampedVolume
// first, as setMicrophoneVolume does, because the conversion to the parameter type keeps just the
// low 16 bits.
bool QNMeetingManagerAudio::AudioSetMicVolume(uint16_t volume) {
    IRoutine* routine = this->routine();
    return routine ? routine->AudioSetMicVolume(volume) : false;
}

uint16_t QNMeetingManagerAudio::AudioGetSpeakerVolume() {
    IRoutine* routine = this->routine();
    return routine ? routine->AudioGetSpeakerVolume() : 0;
}

bool QNMeetingManagerAudio::AudioSetSpeakerVolume(uint16_t volume) {
    IRoutine* routine = this->routine();
    return routine ? routine->AudioSetSpeakerVolume(volume) : false;
}

bool QNMeetingManagerAudio::AudioStreamPlay(const std::string& stream, const std::string& streamType,
                                            bool notifyOther, const std::string& localCachingPath) {
    // Playing and stopping a stream have no object-level operation in this class, so a call made
    // without an engine object leaves no log line here; the false result is the one sign of it.
    IRoutine* routine = this->routine();
    return routine ? routine->AudioStreamPlay(stream, streamType, notifyOther, localCachingPath) : false;
}

bool QNMeetingManagerAudio::AudioStreamStop() {
    IRoutine* routine = this->routine();
    return routine ? routine->AudioStreamStop() : false;
}

// ---- Handlers: the raw observer first, then the delegate -------------------

void QNMeetingManagerAudio::OnAudioJoinConfirm(int8_t result) {
    // The observer comes as a shared_ptr, and the local copy keeps it alive until its callback
    // returns. The delegate is a raw pointer that nothing here keeps alive, so it has to outlive
    // the call. It is fetched after the observer has run, so a delegate changed inside that
    // callback already takes effect for this event. The other handlers follow the same pattern.
    if (auto controller = audioController()) controller->OnAudioJoinConfirm(result);
    if (auto* delegate = audioDelegate()) delegate->didReceiveAudioModuleInitResult(meetingManager(), result);
}

void QNMeetingManagerAudio::OnAudioMicAvailable(int8_t available) {
    if (auto controller = audioController()) controller->OnAudioMicAvailable(available);
    // The observer gets the raw 8-bit value, the delegate a yes or no: any nonzero value counts as
    // available, so 1 and -1 both become true.
    if (auto* delegate = audioDelegate()) delegate->isMicrophoneAvailable(meetingManager(), available != 0);
}

void QNMeetingManagerAudio::OnAudioMicOpened() {
    if (auto controller = audioController()) controller->OnAudioMicOpened();
    if (auto* delegate = audioDelegate()) delegate->didActivateMicrophone(meetingManager());
}

void QNMeetingManagerAudio::OnAudioMicClosed() {
    if (auto controller = audioController()) controller->OnAudioMicClosed();
    if (auto* delegate = audioDelegate()) delegate->didInactivateMicrophone(meetingManager());
}

void QNMeetingManagerAudio::OnAudioMicLevel(uint16_t level) {
    if (auto controller = audioController()) controller->OnAudioMicLevel(level);
    // Widening an unsigned value keeps it positive: level 65535 reaches the delegate as 65535, not
    // as -1.
    if (auto* delegate = audioDelegate()) delegate->microphoneAudioWaveValue(meetingManager(), qint64(level));
}

void QNMeetingManagerAudio::OnAudioMicVolume(uint16_t volume) {
    if (auto controller = audioController()) controller->OnAudioMicVolume(volume);
    if (auto* delegate = audioDelegate()) delegate->didSetMicrophoneVolume(meetingManager(), qint64(volume));
}

void QNMeetingManagerAudio::OnAudioSpeakerAvailable(int8_t available) {
    if (auto controller = audioController()) controller->OnAudioSpeakerAvailable(available);
    if (auto* delegate = audioDelegate()) delegate->isSpeakerAvailable(meetingManager(), available != 0);
}

void QNMeetingManagerAudio::OnAudioSpeakerOpened() {
    if (auto controller = audioController()) controller->OnAudioSpeakerOpened();
    if (auto* delegate = audioDelegate()) delegate->didActivateSpeaker(meetingManager());
}

void QNMeetingManagerAudio::OnAudioSpeakerClosed() {
    if (auto controller = audioController()) controller->OnAudioSpeakerClosed();
    if (auto* delegate = audioDelegate()) delegate->didInactivateSpeaker(meetingManager());
}

void QNMeetingManagerAudio::OnAudioSpeakerLevel(uint16_t level) {
    if (auto controller = audioController()) controller->OnAudioSpeakerLevel(level);
    if (auto* delegate = audioDelegate()) delegate->speakerAudioWaveValue(meetingManager(), qint64(level));
}

// The overload for the level of one user. It has its own delegate method and does not call the
// overload without a user ID, so neither event triggers the other.
void QNMeetingManagerAudio::OnAudioSpeakerLevel(uint16_t level, int64_t userId) {
    if (auto controller = audioController()) controller->OnAudioSpeakerLevel(level, userId);
    if (auto* delegate = audioDelegate())
        delegate->speakerAudioWaveValueUserID(meetingManager(), qint64(level), qint64(userId));
}

void QNMeetingManagerAudio::OnAudioSpeakerVolume(uint16_t volume) {
    if (auto controller = audioController()) controller->OnAudioSpeakerVolume(volume);
    if (auto* delegate = audioDelegate()) delegate->didSetSpeakerVolume(meetingManager(), qint64(volume));
}

// The delegate gets a plain number instead of the enum. Going through uint32_t keeps that number
// from being negative: a status of -1 would arrive as 4294967295.
void QNMeetingManagerAudio::OnAudioStreamPlayStatus(AudioStreamStatus status) {
    if (auto controller = audioController()) controller->OnAudioStreamPlayStatus(status);
    // Widened with zero fill, like the 16-bit values.
    if (auto* delegate = audioDelegate())
        delegate->didSetAudioStreamPlayStatus(meetingManager(), qint64(uint32_t(status)));
}

// ---- Object-level operations -----------------------------------------------

bool QNMeetingManagerAudio::activateMicrophone() {
    LQSDK_LOG(QString());
    // The macro hides a return: without an engine object it logs that and leaves the method with
    // the value in parentheses. It stands after the request line so that refused requests are
    // logged too.
    NK_FAMILY_REQUIRE_ROUTINE(false);
    return AudioOpenMic();
}

bool QNMeetingManagerAudio::inactivateMicrophone() {
    LQSDK_LOG(QString());
    NK_FAMILY_REQUIRE_ROUTINE(false);
    return AudioCloseMic();
}

bool QNMeetingManagerAudio::activateSpeaker() {
    LQSDK_LOG(QString());
    engineClearAudioPlaybuffer();
    NK_FAMILY_REQUIRE_ROUTINE(false);
    // Calls the engine directly instead of through AudioOpenSpeaker(), so there is no null check
    // in this expression. It relies on the guard right above, which must stay in front of it.
    return routine()->AudioOpenSpeaker();
}

bool QNMeetingManagerAudio::inactivateSpeaker() {
    LQSDK_LOG(QString());
    NK_FAMILY_REQUIRE_ROUTINE(false);
    return AudioCloseSpeaker();
}

bool QNMeetingManagerAudio::muteMicrophone(bool mute) {
    LQSDK_LOG(QStringLiteral("bMute: %1").arg(int(mute)));
    NK_FAMILY_REQUIRE_ROUTINE(false);
    return AudioMuteMic(mute);
}

// False means either that the microphone is not muted or that there is no engine object; the log
// tells the two apart.
bool QNMeetingManagerAudio::isMicrophoneMute() {
    LQSDK_LOG(QString());
    NK_FAMILY_REQUIRE_ROUTINE(false);
    return AudioIsMicMute();
}

bool QNMeetingManagerAudio::muteSpeaker(bool mute) {
    LQSDK_LOG(QStringLiteral("bMute: %1").arg(int(mute)));
    NK_FAMILY_REQUIRE_ROUTINE(false);
    // Dereferences routine() without a check of its own, so the guard has to come first.
    return routine()->AudioMuteSpeaker(mute);
}

bool QNMeetingManagerAudio::isSpeakerMute() {
    LQSDK_LOG(QString());
    NK_FAMILY_REQUIRE_ROUTINE(false);
    return AudioIsSpeakerMute();
}

qint64 QNMeetingManagerAudio::microphoneVolume() {
    LQSDK_LOG(QString());
    NK_FAMILY_REQUIRE_ROUTINE(0);
    return qint64(AudioGetMicVolume());
}

// Values inside the range pass unchanged, those outside go to the nearest end: -5 gives 0, 40000
// stays 40000, 70000 gives 65535. The explicit qint64 is needed because the int literals would
// otherwise conflict with the type of the volume when the template argument is deduced.
uint16_t QNMeetingManagerAudio::clampedVolume(qint64 volume) {
    // Taking the low 16 bits would turn 70000 into 4464 and 65536 into silence.
    return uint16_t(std::clamp<qint64>(volume, 0, 65535));
}

bool QNMeetingManagerAudio::setMicrophoneVolume(qint64 volume) {
    // Logs the volume as requested, before clamping: for 70000 the line shows 70000 while the
    // engine receives 65535.
    LQSDK_LOG(QStringLiteral("vol : %1").arg(volume));
    NK_FAMILY_REQUIRE_ROUTINE(false);
    return AudioSetMicVolume(clampedVolume(volume));
}

qint64 QNMeetingManagerAudio::speakerVolume() {
    LQSDK_LOG(QString());
    NK_FAMILY_REQUIRE_ROUTINE(0);
    return qint64(AudioGetSpeakerVolume());
}

bool QNMeetingManagerAudio::setSpeakerVolume(qint64 volume) {
    LQSDK_LOG(QStringLiteral("vol : %1").arg(volume));
    NK_FAMILY_REQUIRE_ROUTINE(false);
    // Clamps like setMicrophoneVolume but calls the engine directly, so the null check is the
    // guard's alone.
    return routine()->AudioSetSpeakerVolume(clampedVolume(volume));
}
