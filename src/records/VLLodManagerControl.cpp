// The media manager's control operations: the local play, pause and stop
// presses become live-on-demand requests through the engine bridge.

#include "VLLodManager.h"

#include "records/LodEngineRequests.h"
#include "util/StringBridge.h"

namespace {

constexpr qint64 kStartedOrPlaying = VLLiveodItem::kStarted | VLLiveodItem::kPlaying;

// The engine's last event left `item` the current item with one of `bits`:
// another participant's film plays (or stands paused) for everyone, with
// no start of these controls behind it.
bool runsForEveryone(const VLLodManager& manager, const VLLiveodItem& item, qint64 bits) {
    return !item.strID().isEmpty() && item.strID() == manager.currentLodID() && (manager.currentLodState() & bits) != 0;
}

}  // namespace

bool VLLodManager::callLodStart(const VLLiveodItem& item) {
    m_playerLodID = item.strID();
    if (m_playerLodState & kStartedOrPlaying) return callLodSkip(item);
    // A paused item goes on from where it paused, with the passes it had
    // left; the item's record holds where it was when it was announced.
    const quint64 from = m_pausePositions.value(item.strID(), item.dwCurrentTime());
    const qint64 times = m_pauseTimes.value(item.strID(), item.nPlayTimes());
    const bool sent = LodEngineRequests::current().LodStart(stdString(item.strID()), uint32_t(from), int32_t(times));
    if (sent) m_playerState |= kPlayerStarted | kPlayerPlaying;
    return sent;
}

bool VLLodManager::callLodSkip(const VLLiveodItem& item) {
    m_playerLodID = item.strID();
    if (!(m_playerLodState & kStartedOrPlaying)) return false;
    const bool sent = LodEngineRequests::current().LodSkip(stdString(item.strID()), uint32_t(item.dwCurrentTime()));
    if (sent) m_playerState |= kPlayerStarted;
    return sent;
}

bool VLLodManager::callLodPause(const VLLiveodItem& item) {
    m_playerLodID = item.strID();
    const bool localPlay = !(m_playerState & kPlayerPaused) && (m_playerState & kPlayerPlaying);
    if (!localPlay && !runsForEveryone(*this, item, kStartedOrPlaying)) return false;
    const bool sent = LodEngineRequests::current().LodPause(stdString(item.strID()));
    if (sent) m_playerState = (m_playerState | kPlayerPaused) & ~qint64(kPlayerPlaying);
    return sent;
}

bool VLLodManager::callLodStop(const VLLiveodItem& item) {
    m_playerLodID = item.strID();
    if (!(m_playerState & (kPlayerPaused | kPlayerPlaying)) && !(m_playerLodState & kStartedOrPlaying) &&
        !runsForEveryone(*this, item, kStartedOrPlaying | VLLiveodItem::kPaused))
        return false;
    // A playing item pauses first, where it stands for everyone; then the
    // stop ends it for everyone, so that no client counts it as running. A
    // paused item takes the stop alone (the service refuses a second pause).
    LodEngineRequests& engine = LodEngineRequests::current();
    const std::string id = stdString(item.strID());
    if (!m_pausePositions.contains(item.strID())) engine.LodPause(id);
    const bool sent = engine.LodStop(id);
    if (sent) m_playerState &= ~qint64(kPlayerStarted | kPlayerPaused | kPlayerPlaying);
    return sent;
}
