/*
 * Forwards audio events straight through, with no queueing, conversion or state of its own besides
 * the owner pointer. That pointer is set at construction, is not owned and is tested on each call,
 * so the owner has to outlive the delivery of events. Work that belongs on another thread has to
 * be posted by the handler.
 */
#include "IAudioEventOSX.h"

#include "bridge/QNMeetingManagerAudio.h"

void IAudioEventOSX::OnAudioJoinConfirm(int8_t result) {
    if (m_owner) m_owner->OnAudioJoinConfirm(result);
}
void IAudioEventOSX::OnAudioMicAvailable(int8_t available) {
    if (m_owner) m_owner->OnAudioMicAvailable(available);
}
void IAudioEventOSX::OnAudioMicOpened() {
    if (m_owner) m_owner->OnAudioMicOpened();
}
void IAudioEventOSX::OnAudioMicClosed() {
    if (m_owner) m_owner->OnAudioMicClosed();
}
void IAudioEventOSX::OnAudioMicLevel(uint16_t level) {
    if (m_owner) m_owner->OnAudioMicLevel(level);
}
void IAudioEventOSX::OnAudioMicVolume(uint16_t volume) {
    if (m_owner) m_owner->OnAudioMicVolume(volume);
}
void IAudioEventOSX::OnAudioSpeakerAvailable(int8_t available) {
    if (m_owner) m_owner->OnAudioSpeakerAvailable(available);
}
void IAudioEventOSX::OnAudioSpeakerOpened() {
    if (m_owner) m_owner->OnAudioSpeakerOpened();
}
void IAudioEventOSX::OnAudioSpeakerClosed() {
    if (m_owner) m_owner->OnAudioSpeakerClosed();
}
void IAudioEventOSX::OnAudioSpeakerLevel(uint16_t level) {
    if (m_owner) m_owner->OnAudioSpeakerLevel(level);
}
// Separate overload for the level of one user; the argument list alone decides which of the
// owner's two handlers runs.
void IAudioEventOSX::OnAudioSpeakerLevel(uint16_t level, int64_t userId) {
    if (m_owner) m_owner->OnAudioSpeakerLevel(level, userId);
}
void IAudioEventOSX::OnAudioSpeakerVolume(uint16_t volume) {
    if (m_owner) m_owner->OnAudioSpeakerVolume(volume);
}
void IAudioEventOSX::OnAudioStreamPlayStatus(AudioStreamStatus status) {
    if (m_owner) m_owner->OnAudioStreamPlayStatus(status);
}
