#pragma once
// Knows every live-on-demand item of the meeting and tracks its play state
// from the engine's events; its control operations drive an item from this
// client through the engine bridge (LodEngineRequests).
//
// Touched only on the main thread (the engine delivers its events there and
// the panes query there), so it needs no lock.

#include "records/VLLiveodItem.h"

#include <QMap>
#include <QString>
#include <memory>

class VLLodManager {
public:
    using ItemTable = QMap<QString, std::shared_ptr<VLLiveodItem>>;

    // Bits of `playerState`: what the local controls' own requests did.
    enum : qint64 {
        kPlayerStarted = 0x1,
        kPlayerPaused = 0x2,
        kPlayerPlaying = 0x4,
    };

    static VLLodManager* shareLodMediaManager();
    static VLLodManager* sharedInstance();

    // Queries.
    std::shared_ptr<VLLiveodItem> getLiveodItem(const QString& lodID) const;
    bool canDeleteLiveodItemWithLodID(const QString& lodID) const;
    bool isHasOneLodItemRunning() const;

    // Control operations (main thread): each records the item as the
    // player's, then sends its request through LodEngineRequests; a request
    // refused here or by the engine answers false and leaves playerState.
    // Plays from the item's position (a paused item from where it paused),
    // or moves there while it runs.
    bool callLodStart(const VLLiveodItem& item);
    // Moves a running item to its position.
    bool callLodSkip(const VLLiveodItem& item);
    // Pauses what the local controls are playing.
    bool callLodPause(const VLLiveodItem& item);
    // Stops a running item for everyone: a playing one pauses first.
    bool callLodStop(const VLLiveodItem& item);

    // Events, in the order the engine reports them.
    void OnLodJoinConfirm(qint32 result);
    void OnLodResourceAdd(const std::shared_ptr<VLLiveodItem>& item);
    void OnLodResourceRemove(const QString& lodID);
    void OnLodFailed(const QString& lodID);
    void OnLodStart(const std::shared_ptr<VLLiveodItem>& item);
    void OnLodPlaying(const std::shared_ptr<VLLiveodItem>& item);
    void OnLodPause(const std::shared_ptr<VLLiveodItem>& item);
    void OnLodStop(const std::shared_ptr<VLLiveodItem>& item);
    void OnLodSkip(const std::shared_ptr<VLLiveodItem>& item);

    const ItemTable& lodmedias() const { return m_lodmedias; }
    void setLodmedias(const ItemTable& value) { m_lodmedias = value; }
    const ItemTable& eventLodmedias() const { return m_eventLodmedias; }
    void setEventLodmedias(const ItemTable& value) { m_eventLodmedias = value; }
    QString currentLodID() const { return m_currentLodID; }
    void setCurrentLodID(const QString& value) { m_currentLodID = value; }
    qint64 currentLodState() const { return m_currentLodState; }
    void setCurrentLodState(qint64 value) { m_currentLodState = value; }
    QString playerLodID() const { return m_playerLodID; }
    void setPlayerLodID(const QString& value) { m_playerLodID = value; }
    qint64 playerLodState() const { return m_playerLodState; }
    void setPlayerLodState(qint64 value) { m_playerLodState = value; }
    qint64 playerState() const { return m_playerState; }
    void setPlayerState(qint64 value) { m_playerState = value; }
    // Where each item that stands paused stands, from its latest pause (or
    // move while paused); an item that starts, stops, fails or goes has none.
    const QMap<QString, quint64>& pausePositions() const { return m_pausePositions; }

    // Tests only: back to the state of a new manager.
    static void resetForTests();

private:
    VLLodManager() = default;
    bool isPlayerItem(const QString& lodID) const;
    // Sets currentLodState to 1, then applies `set` and `clear` to it and to
    // the item's state.
    void applyEvent(VLLiveodItem& item, qint64 set, qint64 clear);

    ItemTable m_lodmedias;
    ItemTable m_eventLodmedias;
    QString m_currentLodID;
    qint64 m_currentLodState = 0;
    QString m_playerLodID;
    qint64 m_playerLodState = 0;
    qint64 m_playerState = 0;
    QMap<QString, quint64> m_pausePositions;
    // The passes a paused item had left, its own included (the service's play count at the pause).
    QMap<QString, qint64> m_pauseTimes;
};
