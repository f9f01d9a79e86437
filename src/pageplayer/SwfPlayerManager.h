#pragma once
// The one owner of the page player: forwards each request to one slot of
// the player and turns the player's events, through a SwfPlayerSinkOSX,
// into calls on one delegate. Main thread only; no locks.
//
// Boolean results are the lowest bit of what the player answers. With no
// player (CreateSwfPlayer gave none) every operation answers 0 or false,
// nextAnimation -1 (no further step), and the first such call is logged.

#include <QString>
#include <cstdint>

class SwfPlayerBase;
class SwfPlayerDelegate;
class SwfPlayerSinkOSX;

class SwfPlayerManager {
public:
    // The process's manager, made on first use over CreateSwfPlayer().
    static SwfPlayerManager* shareSwfPlayerManager();
    // Tests only: the shared manager becomes one over this player (not
    // owned; null: no player); the earlier one is deleted.
    static void resetSharedInstanceForTesting(SwfPlayerBase* player);

    explicit SwfPlayerManager(SwfPlayerBase* player);
    ~SwfPlayerManager();
    SwfPlayerManager(const SwfPlayerManager&) = delete;
    SwfPlayerManager& operator=(const SwfPlayerManager&) = delete;

    // The delegate receives every event from now on; a new sink goes to the
    // player, and the one before is freed once the player holds the new one.
    void setSwfPlayerSink(SwfPlayerDelegate* delegate);
    SwfPlayerDelegate* swfPlayerDel() const { return m_delegate; }
    void setSwfPlayerDel(SwfPlayerDelegate* delegate);

    bool isFileOpened();
    bool OpenFile(const unsigned char* swfBuffer, int32_t swfSize, const unsigned char* xmlBuffer, int32_t xmlSize,
                  int32_t pageId);
    bool OpenFile(const QString& path, const QString& xmlUrl);
    void CloseFile();
    bool ReOpenFile();
    void Draw();
    void SetViewPort(float x, float viewY, float viewW, float viewH);
    void SetBkColor(int32_t red, int32_t green, int32_t blue);
    int32_t GetFrameCount();
    bool IsBitmapFontEnable();
    void EnableBitmapFont(bool enable);
    void callOnTimer();
    void GotoAnimation(int32_t step, bool animation);
    int32_t nextAnimation();
    int32_t getVersion();

private:
    bool hasPlayer(const char* operation);

    SwfPlayerBase* m_player;
    SwfPlayerSinkOSX* m_sink = nullptr;
    SwfPlayerDelegate* m_delegate = nullptr;
    bool m_loggedNoPlayer = false;
};
