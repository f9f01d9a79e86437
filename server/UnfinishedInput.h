#pragma once
// The input the relay holds unfinished (frames begun, not complete) over all
// of its connections, under one cap: past it, the connections whose partial
// frames began last are closed until the rest fits. One peer's slow large
// frame thus never makes room for a crowd of them.
// Main-thread object of the relay; pure.

#include <QHash>
#include <QList>

namespace nk::relay {

class PeerConnection;

class UnfinishedInput {
public:
    static constexpr qint64 kDefaultCap = 256LL * 1024 * 1024;
    explicit UnfinishedInput(qint64 cap = kDefaultCap) : m_cap(cap) {}
    void setCap(qint64 cap) { m_cap = cap; }
    qint64 cap() const { return m_cap; }
    qint64 total() const { return m_total; }

    // `connection` now holds `bytes` unfinished, in a frame that began as the
    // `order`-th (larger: later). Answers the connections to close, the
    // latest first, so that the others fit the cap.
    QList<PeerConnection*> hold(PeerConnection* connection, qint64 bytes, qint64 order);
    void forget(PeerConnection* connection) { hold(connection, 0, 0); }

private:
    struct Held {
        qint64 bytes = 0;
        qint64 order = 0;
    };
    qint64 m_cap;
    qint64 m_total = 0;
    QHash<PeerConnection*, Held> m_held;
};

}  // namespace nk::relay
