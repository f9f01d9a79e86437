/*
 * Decides frame by frame whether a participant's audio goes on: pass asks refusal for a reason and
 * keeps per-sender counters that thin out the log.
 */
#include "AudioChannel.h"

namespace nk::relay {

QString AudioChannel::refusal(const Participant& sender, const QByteArray& body) {
    if (!(sender.status & kStatusMicOpen)) return QStringLiteral("its microphone is closed");
    if (sender.status & kStatusMicMute) return QStringLiteral("its microphone is muted");
    // With an 8-byte header and at most 1275 bytes of payload, 9 to 1283 bytes pass; a bare header
    // is refused.
    if (body.size() <= kHeaderBytes || body.size() > kHeaderBytes + kMaxPayloadBytes)
        return QStringLiteral("a frame of %1 bytes is no audio packet").arg(body.size());
    return {};
}

bool AudioChannel::pass(const Participant& sender, const QByteArray& body) {
    Sender& s = m_senders[sender.id];
    const QString reason = refusal(sender, body);
    // Refused frames do not advance this count. With m_dropEvery at 3, the accepted frames 3, 6
    // and 9 are lost.
    if (reason.isEmpty()) return m_dropEvery <= 0 || ++s.frames % m_dropEvery != 0;
    ++s.refused;
    const qint64 now = m_clock();
    // A sender starts at -1, so its first refusal is logged at once.
    if (s.loggedAtMs < 0 || now - s.loggedAtMs >= kLogIntervalMs) {
        m_log(sender.id, QStringLiteral("audio of user %1 not forwarded (%2 frames): %3").arg(sender.id).arg(s.refused).arg(reason));
        s.loggedAtMs = now;
        s.refused = 0;
    }
    return false;
}

int AudioChannel::joinResult(const QString& codec, const QString& meetingCodec) {
    return codec.isEmpty() || codec == meetingCodec ? 0 : 5;
}

}  // namespace nk::relay
