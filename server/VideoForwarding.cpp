/*
 * Tracks, per sender and channel, who had a key frame since beginning the stream, and limits key
 * frame requests by time. route() decides for each picture, resync() takes one receiver out, and
 * both ask through the same timer.
 */
#include "VideoForwarding.h"

namespace nk::relay {

bool VideoForwarding::ask(Stream& stream, qint64 nowMs) {
    // Asked at 5000, the next request goes at 6000 at the earliest, unless a key frame came
    // between.
    if (stream.asked && nowMs - stream.askedAtMs < kAskAgainMs) return false;
    stream.asked = true;
    stream.askedAtMs = nowMs;
    return true;
}

VideoForwarding::Route VideoForwarding::route(qint64 sender, int channel, bool key, const QList<qint64>& receivers, qint64 nowMs) {
    Stream& stream = m_streams[keyOf(sender, channel)];
    // A receiver that stops receiving the stream begins it anew next time.
    const QSet<qint64> now(receivers.begin(), receivers.end());
    stream.inSync.intersect(now);
    if (key) stream.asked = false;
    Route route;
    for (qint64 id : receivers) {
        if (key) stream.inSync.insert(id);
        if (stream.inSync.contains(id)) route.forward.append(id);
        else ++route.held;
    }
    route.askKey = route.held > 0 && ask(stream, nowMs);
    return route;
}

bool VideoForwarding::resync(qint64 receiver, qint64 sender, int channel, qint64 nowMs) {
    Stream& stream = m_streams[keyOf(sender, channel)];
    stream.inSync.remove(receiver);
    return ask(stream, nowMs);
}

bool VideoForwarding::inSync(qint64 receiver, qint64 sender, int channel) const {
    const auto it = m_streams.constFind(keyOf(sender, channel));
    return it != m_streams.constEnd() && it->inSync.contains(receiver);
}

void VideoForwarding::forget(qint64 id) {
    for (auto it = m_streams.begin(); it != m_streams.end();) {
        // Undoes keyOf(): sender 5 on channel 2 has key 42, and 42 / 8 is 5. Channels must stay
        // within 0 to 7.
        if (it.key() / 8 == id) {
            it = m_streams.erase(it);
            continue;
        }
        it->inSync.remove(id);
        ++it;
    }
}

}  // namespace nk::relay
