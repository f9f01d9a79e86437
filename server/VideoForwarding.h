#pragma once
// The relay's side of coded video: which receivers of each stream (a
// sender's camera or desktop share) can decode its next picture. A receiver
// that begins a stream (it starts displaying a camera, a share starts, it
// joins a running share or comes back), that fell behind or that lost
// pictures needs a key frame: the stream's other pictures are held from it
// (not sent) until the next key frame, and the sender is asked for one, again
// after kAskAgainMs while it does not come. The relay reads packet headers
// only, never the pictures.
//
// Main-thread object of the relay; no locking.

#include <QHash>
#include <QList>
#include <QSet>

namespace nk::relay {

class VideoForwarding {
public:
    static constexpr qint64 kAskAgainMs = 1000;

    struct Route {
        QList<qint64> forward;  // the receivers that get this picture
        int held = 0;           // the receivers it is held from
        bool askKey = false;    // ask the sender for a key frame now
    };

    // A picture of `sender`'s stream on `channel` for `receivers` (those the
    // meeting sends the stream to now).
    Route route(qint64 sender, int channel, bool key, const QList<qint64>& receivers, qint64 nowMs);
    // `receiver` lost pictures of the stream: it waits for the next key frame.
    // True when the sender must be asked for one now.
    bool resync(qint64 receiver, qint64 sender, int channel, qint64 nowMs);
    // True while `receiver` decodes the stream (it had a key frame since it began).
    bool inSync(qint64 receiver, qint64 sender, int channel) const;
    // A participant left: its streams and its place among receivers go.
    void forget(qint64 id);
    void reset() { m_streams.clear(); }

private:
    struct Stream {
        QSet<qint64> inSync;
        bool asked = false;
        qint64 askedAtMs = 0;
    };
    static qint64 keyOf(qint64 sender, int channel) { return sender * 8 + channel; }
    bool ask(Stream& stream, qint64 nowMs);

    QHash<qint64, Stream> m_streams;
};

}  // namespace nk::relay
