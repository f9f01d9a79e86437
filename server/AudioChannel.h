#pragma once
// The relay's audio channel: which sound frames it forwards. A participant's
// audio reaches the others only while the meeting holds its microphone open
// and not muted, so a host closing someone's audio is enforced here, whatever
// that engine keeps sending. The relay never decodes a frame; it checks only
// that the body has an audio header and at most one Opus packet.
//
// A refused frame is dropped (answering each would flood the sender), with a
// log line at most every kLogIntervalMs per sender, carrying the count.
//
// Main-thread object of the relay; no locking.

#include "Participant.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>

namespace nk::relay {

class AudioChannel {
public:
    using Clock = std::function<qint64()>;
    using Log = std::function<void(qint64 sender, const QString&)>;  // a line about `sender`'s audio
    static constexpr qint64 kLogIntervalMs = 5000;
    // The engine's header (sequence, timestamp) and the largest Opus packet.
    static constexpr int kHeaderBytes = 8;
    static constexpr int kMaxPayloadBytes = 1275;

    AudioChannel(Clock clock, Log log) : m_clock(std::move(clock)), m_log(std::move(log)) {}

    // Why `sender`'s frame may not be forwarded; empty when it may.
    static QString refusal(const Participant& sender, const QByteArray& body);
    // True when the frame goes on; refusals are counted and logged.
    bool pass(const Participant& sender, const QByteArray& body);
    // Test hook: every n-th frame of each sender is dropped on the way, as a
    // lossy network would (0: none).
    void setDropEvery(int n) { m_dropEvery = n; }
    void forget(qint64 sender) { m_senders.remove(sender); }

    // The join answer for a hello that named `codec` in a meeting that
    // carries `meetingCodec`: 0 when they agree (or the hello named none),
    // else 5, the join result of codecs that do not match.
    static int joinResult(const QString& codec, const QString& meetingCodec);

private:
    struct Sender {
        qint64 frames = 0;
        qint64 refused = 0;
        qint64 loggedAtMs = -1;
    };
    Clock m_clock;
    Log m_log;
    int m_dropEvery = 0;
    QHash<qint64, Sender> m_senders;
};

}  // namespace nk::relay
