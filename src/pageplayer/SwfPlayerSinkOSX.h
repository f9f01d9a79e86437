#pragma once
// The sink the manager hands to the player: each event goes to the
// manager's delegate of the moment, or nowhere when none is set. The player
// argument is not used. Deleted by its manager through this final class.

#include "SwfView/SwfPlayer.h"

class SwfPlayerManager;

class SwfPlayerSinkOSX final : public SwfPlayerSink {
public:
    explicit SwfPlayerSinkOSX(SwfPlayerManager* manager) : m_manager(manager) {}
    ~SwfPlayerSinkOSX() = default;
    SwfPlayerSinkOSX(const SwfPlayerSinkOSX&) = delete;
    SwfPlayerSinkOSX& operator=(const SwfPlayerSinkOSX&) = delete;

    void OnBeginDraw(SwfPlayerBase* player) override;
    void OnEndDraw(SwfPlayerBase* player) override;
    void OnSetTimer(SwfPlayerBase* player) override;
    void OnKillTimer(SwfPlayerBase* player) override;
    void NeedDraw(SwfPlayerBase* player) override;
    void OnOpenComplete(SwfPlayerBase* player, int pageId) override;

private:
    SwfPlayerManager* m_manager;  // outlives the sink: the manager owns it
};
