/*
 * Keeps a running total over the connections and picks whom to close when it passes the cap; the
 * picked ones stay counted until hold() or forget() is called for them.
 */
#include "UnfinishedInput.h"

#include <algorithm>
#include <vector>

namespace nk::relay {

QList<PeerConnection*> UnfinishedInput::hold(PeerConnection* connection, qint64 bytes, qint64 order) {
    const auto it = m_held.find(connection);
    if (it != m_held.end()) {
        m_total -= it->bytes;
        if (bytes <= 0) m_held.erase(it);
    }
    if (bytes > 0) {
        m_held.insert(connection, {bytes, order});
        m_total += bytes;
    }
    if (m_total <= m_cap) return {};
    std::vector<std::pair<qint64, PeerConnection*>> latest;
    latest.reserve(size_t(m_held.size()));
    for (auto h = m_held.cbegin(); h != m_held.cend(); ++h) latest.emplace_back(h->order, h.key());
    std::sort(latest.begin(), latest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<PeerConnection*> close;
    qint64 left = m_total;
    // With a cap of 100, 60 begun first and 50 second: 110 is over, closing the second leaves 60,
    // and the first stays.
    for (const auto& [o, c] : latest) {
        if (left <= m_cap) break;
        left -= m_held.value(c).bytes;
        close.append(c);
    }
    return close;
}

}  // namespace nk::relay
