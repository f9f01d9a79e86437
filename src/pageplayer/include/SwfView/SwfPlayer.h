#pragma once
// The page player's public interface: CreateSwfPlayer, the player object
// SwfPlayerBase and its event sink SwfPlayerSink. Plain C++17, no Qt.
//
// Conventions:
// - Every operation is one virtual slot; the trailing number is the slot.
//   Slots nobody calls are reserved virtuals (reservedN) so that the
//   numbering stays true; do not insert or reorder operations.
// - Boolean results are ints: only the lowest bit carries the answer.
// - Byte buffers handed in are read during the call only; the player keeps
//   copies of what it needs.
// - The player calls its sink synchronously, on the thread that called the
//   operation that caused the event (the host's main thread).
// - Neither interface has a destructor among its slots: the player object
//   lives until the process ends, and a sink is deleted by its owner through
//   its own (final) class.

#ifndef SWFVIEW_API
#define SWFVIEW_API __attribute__((visibility("default")))
#endif

class SwfPlayerBase;

class SwfPlayerSink {
public:
    virtual void OnBeginDraw(SwfPlayerBase* player) = 0;                  // 0
    virtual void OnEndDraw(SwfPlayerBase* player) = 0;                    // 1
    virtual void OnSetTimer(SwfPlayerBase* player) = 0;                   // 2: start ticking callOnTimer
    virtual void OnKillTimer(SwfPlayerBase* player) = 0;                  // 3: stop ticking
    virtual void NeedDraw(SwfPlayerBase* player) = 0;                     // 4: schedule a redraw
    virtual void OnOpenComplete(SwfPlayerBase* player, int pageId) = 0;   // 5

protected:
    ~SwfPlayerSink() = default;
};

class SwfPlayerBase {
public:
    // The sink of all events from now on (null: none); the caller keeps it
    // alive until it hands over another.
    virtual void setSwfPlayerSink(SwfPlayerSink* sink) = 0;              // 0
    virtual int reserved1() { return 0; }                                 // 1
    virtual int reserved2() { return 0; }                                 // 2
    virtual int isFileOpened() = 0;                                       // 3
    // Page form: the page data (PNG or JPEG bytes) and its animation
    // configuration (UTF-8 XML, may be empty). False, with the open page
    // kept, for anything the player refuses.
    virtual int OpenFile(const unsigned char* swfBuffer, int swfSize, const unsigned char* xmlBuffer, int xmlSize,
                         int pageId) = 0;                                 // 4
    // Path form: the page data file and, when xmlUrl is not null, the
    // configuration file (both UTF-8 paths); pageId is reported on open.
    virtual int OpenFile(const char* path, const char* xmlUrl, int pageId) = 0;  // 5
    virtual void CloseFile() = 0;                                         // 6
    virtual int ReOpenFile() = 0;                                         // 7
    // Draws the open page into the OpenGL context current at the call.
    virtual void Draw(void* reserved) = 0;                                // 8
    virtual void SetViewPort(float x, float viewY, float viewW, float viewH) = 0;  // 9
    virtual void SetBkColor(int red, int green, int blue) = 0;           // 10
    virtual int GetFrameCount() = 0;                                      // 11: animation steps of the page
    virtual int reserved12() { return 0; }                                // 12
    virtual int IsBitmapFontEnable() = 0;                                 // 13
    virtual void EnableBitmapFont(int enable) = 0;                        // 14
    virtual void callOnTimer() = 0;                                       // 15: one timer tick
    virtual void GotoAnimation(int step, int animation) = 0;             // 16: animation 0 or 1
    // Animates to the next step and answers it; -1 after the last.
    virtual int nextAnimation() = 0;                                      // 17
    virtual int reserved18() { return 0; }                                // 18
    virtual int getVersion() = 0;                                         // 19

protected:
    ~SwfPlayerBase() = default;  // lives until the process ends
};

extern "C" {

// A new player object; null when none can be made. Call on the main thread.
SWFVIEW_API SwfPlayerBase* CreateSwfPlayer();

}  // extern "C"
