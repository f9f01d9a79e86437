/*
 * Folds the engine's media events into three kinds of state word: one on each item, one for the
 * current item and one for the player's item. The list of known items is filled and emptied by the
 * resource events, while pause positions and play counts are kept per id from a pause until a
 * start, stop, failure or removal. Handlers take the id first and use its emptiness as the guard
 * against a null item.
 */
#include "VLLodManager.h"

#include "platform/TestReset.h"
#include "records/MeetingCenterQueries.h"

namespace {

constexpr qint64 kStarted = VLLiveodItem::kStarted;
constexpr qint64 kPlaying = VLLiveodItem::kPlaying;
constexpr qint64 kPaused = VLLiveodItem::kPaused;

// Setting comes before clearing, so a bit named in both ends up cleared. Playing on a started
// item: (2 | 4) & ~8 = 6; a pause then gives (6 | 8) & ~6 = 8.
qint64 applied(qint64 word, qint64 set, qint64 clear) { return (word | set) & ~clear; }

// A missing item gives a null id, which the callers' isEmpty() and isNull() tests both catch.
QString idOf(const std::shared_ptr<VLLiveodItem>& item) { return item ? item->strID() : QString(); }

}  // namespace

// The static flag registers the reset hook just once, on the first call. The hook assigns a fresh
// manager into the same object, so pointers handed out earlier remain valid.
VLLodManager* VLLodManager::shareLodMediaManager() {
    static VLLodManager manager;
    static const bool resettable =
        (nk::addTestReset("VLLodManager", nk::TestResetKind::Singleton, [] { manager = VLLodManager(); }), true);
    (void)resettable;
    return &manager;
}

VLLodManager* VLLodManager::sharedInstance() { return shareLodMediaManager(); }

void VLLodManager::resetForTests() { *shareLodMediaManager() = VLLodManager(); }

std::shared_ptr<VLLiveodItem> VLLodManager::getLiveodItem(const QString& lodID) const {
    if (lodID.isEmpty()) return nullptr;
    return m_lodmedias.value(lodID);
}

// An organizer passes before the lookup, even for an unknown id. Anyone else needs a listed item
// of type 1.
bool VLLodManager::canDeleteLiveodItemWithLodID(const QString& lodID) const {
    if (MeetingCenterQueries::current().isMyUserRoleOrganizer()) return true;
    const std::shared_ptr<VLLiveodItem> item = getLiveodItem(lodID);
    return item && item->type() == 1;
}

bool VLLodManager::isHasOneLodItemRunning() const {
    return (m_currentLodState & (kStarted | kPlaying | kPaused)) != 0;
}

// Null strings compare equal in Qt, so without the null tests an event with no item would match
// while no player item is set.
bool VLLodManager::isPlayerItem(const QString& lodID) const {
    return !lodID.isNull() && !m_playerLodID.isNull() && lodID == m_playerLodID;
}

// The manager's word restarts from 1 and so reflects just the newest event, while the item's word
// accumulates. Start then playing leaves a new item at 6 and the manager at 5.
void VLLodManager::applyEvent(VLLiveodItem& item, qint64 set, qint64 clear) {
    m_currentLodState = 1;
    item.setLodState(applied(item.lodState(), set, clear));
    m_currentLodState = applied(m_currentLodState, set, clear);
}

void VLLodManager::OnLodJoinConfirm(qint32 /*result*/) {
    m_lodmedias.clear();
    m_pausePositions.clear();
    m_pauseTimes.clear();
}

// A repeated id replaces the stored record, so the newest one wins.
void VLLodManager::OnLodResourceAdd(const std::shared_ptr<VLLiveodItem>& item) {
    const QString id = idOf(item);
    if (id.isNull()) return;
    m_lodmedias.insert(id, item);
}

void VLLodManager::OnLodResourceRemove(const QString& lodID) {
    if (!lodID.isNull()) {
        m_lodmedias.remove(lodID);
        m_pausePositions.remove(lodID);
        m_pauseTimes.remove(lodID);
    }
    // An emptied list clears the current item even when the removed id was null or belonged to
    // another item.
    if (m_lodmedias.isEmpty() || (!lodID.isNull() && m_currentLodID == lodID)) {
        m_currentLodID = QString();
        m_currentLodState = 0;
    }
}

void VLLodManager::OnLodFailed(const QString& lodID) {
    if (!lodID.isEmpty()) {
        m_currentLodID = lodID;
        // A failure overwrites the word instead of merging bits, so no started, playing or paused
        // bit survives it.
        m_currentLodState = 1;
        if (const std::shared_ptr<VLLiveodItem> item = m_lodmedias.value(lodID)) item->setLodState(1);
        m_eventLodmedias.remove(lodID);
        m_pausePositions.remove(lodID);
        m_pauseTimes.remove(lodID);
    }
    if (isPlayerItem(lodID)) m_playerLodState = 1;
}

void VLLodManager::OnLodStart(const std::shared_ptr<VLLiveodItem>& item) {
    const QString id = idOf(item);
    if (!id.isEmpty()) {
        m_currentLodID = id;
        // Changes the item handed in, which need not be the object stored in the list under the
        // same id.
        applyEvent(*item, kStarted, kPaused);
        m_eventLodmedias.insert(id, item);
        m_pausePositions.remove(id);
        m_pauseTimes.remove(id);
    }
    if (isPlayerItem(id)) m_playerLodState = applied(m_playerLodState, kStarted, kPaused);
}

// Unlike a start, this leaves the current id as it was.
void VLLodManager::OnLodPlaying(const std::shared_ptr<VLLiveodItem>& item) {
    const QString id = idOf(item);
    if (!id.isEmpty()) applyEvent(*item, kPlaying, kPaused);
    if (isPlayerItem(id)) m_playerLodState = applied(m_playerLodState, kPlaying, kPaused);
}

void VLLodManager::OnLodPause(const std::shared_ptr<VLLiveodItem>& item) {
    const QString id = idOf(item);
    if (!id.isEmpty()) {
        applyEvent(*item, kPaused, kStarted | kPlaying);
        // Both values are stored together under the id, so a later move can update them as a pair.
        m_pausePositions.insert(id, item->dwCurrentTime());
        m_pauseTimes.insert(id, item->nPlayTimes());
    }
    if (isPlayerItem(id)) m_playerLodState = applied(m_playerLodState, kPaused, kStarted | kPlaying);
}

void VLLodManager::OnLodStop(const std::shared_ptr<VLLiveodItem>& item) {
    const QString id = idOf(item);
    if (!id.isEmpty()) {
        // An item at 6 drops to 0, and the manager's word ends at 1, which
        // isHasOneLodItemRunning() reports as not running.
        applyEvent(*item, 0, kStarted | kPaused | kPlaying);
        // A stopped item plays again from the start.
        m_pausePositions.remove(id);
        m_pauseTimes.remove(id);
    }
    // The player's word keeps a paused mark after a stop, so that a following
    // start is sent as a new start rather than as a move.
    if (isPlayerItem(id)) m_playerLodState = applied(m_playerLodState, kPaused, kStarted | kPlaying);
}

void VLLodManager::OnLodSkip(const std::shared_ptr<VLLiveodItem>& item) {
    // A move while paused leaves the item paused at its new place.
    const QString id = idOf(item);
    // OnLodPause stores no empty id, so a null item fails this test and is never dereferenced.
    if (m_pausePositions.contains(id)) {
        m_pausePositions.insert(id, item->dwCurrentTime());
        m_pauseTimes.insert(id, item->nPlayTimes());
    }
}
