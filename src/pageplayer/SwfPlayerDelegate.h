#pragma once
// The receiver of the page player's events (the OpenGL page view). Every
// operation is required. A delegate registered with a manager clears itself
// from that manager when it is destroyed, so no event reaches a dead one.

#include <cstdint>

class SwfPlayerManager;

class SwfPlayerDelegate {
public:
    SwfPlayerDelegate() = default;
    SwfPlayerDelegate(const SwfPlayerDelegate&) = delete;
    SwfPlayerDelegate& operator=(const SwfPlayerDelegate&) = delete;
    virtual ~SwfPlayerDelegate();

    virtual void OnBeginDraw() = 0;
    virtual void OnEndDraw() = 0;
    virtual void NeedDraw() = 0;
    virtual void OnSetTimer() = 0;
    virtual void OnKillTimer() = 0;
    virtual void OnOpenComplete(int32_t pageId) = 0;

private:
    friend class SwfPlayerManager;
    SwfPlayerManager* m_manager = nullptr;  // the manager whose delegate this is, or null
};
