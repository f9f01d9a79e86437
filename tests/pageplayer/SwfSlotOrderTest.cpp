// The client calls the page player, and the player its sink, by vtable slot
// (read as VtableSlot.h says): every operation must sit at its number.

#include "VtableSlot.h"

#include "SwfView/SwfPlayer.h"

#include <type_traits>

#if defined(__x86_64__) || defined(__i386__)

TEST(SwfSlotOrder, PlayerMatchesTheSlotTable) {
    using P = SwfPlayerBase;
    using PageForm = int (P::*)(const unsigned char*, int, const unsigned char*, int, int);
    using PathForm = int (P::*)(const char*, const char*, int);
    nk::test::expectSlots({
        NK_SLOT(P, setSwfPlayerSink, 0), NK_SLOT(P, reserved1, 1), NK_SLOT(P, reserved2, 2),
        NK_SLOT(P, isFileOpened, 3), NK_OVERLOAD(P, OpenFile, PageForm, 4), NK_OVERLOAD(P, OpenFile, PathForm, 5),
        NK_SLOT(P, CloseFile, 6), NK_SLOT(P, ReOpenFile, 7), NK_SLOT(P, Draw, 8), NK_SLOT(P, SetViewPort, 9),
        NK_SLOT(P, SetBkColor, 10), NK_SLOT(P, GetFrameCount, 11), NK_SLOT(P, reserved12, 12),
        NK_SLOT(P, IsBitmapFontEnable, 13), NK_SLOT(P, EnableBitmapFont, 14), NK_SLOT(P, callOnTimer, 15),
        NK_SLOT(P, GotoAnimation, 16), NK_SLOT(P, nextAnimation, 17), NK_SLOT(P, reserved18, 18),
        NK_SLOT(P, getVersion, 19),
    });
}

TEST(SwfSlotOrder, SinkMatchesTheSlotTable) {
    using S = SwfPlayerSink;
    nk::test::expectSlots({
        NK_SLOT(S, OnBeginDraw, 0), NK_SLOT(S, OnEndDraw, 1), NK_SLOT(S, OnSetTimer, 2),
        NK_SLOT(S, OnKillTimer, 3), NK_SLOT(S, NeedDraw, 4), NK_SLOT(S, OnOpenComplete, 5),
    });
}

#else

TEST(SwfSlotOrder, NeedsTheItaniumMemberPointerLayout) { GTEST_SKIP() << "not an x86 target"; }

#endif

// No side deletes the other's object through an interface: the destructors
// are protected and non-virtual, so such a delete fails to compile.
static_assert(!std::is_destructible_v<SwfPlayerBase> && !std::has_virtual_destructor_v<SwfPlayerBase>);
static_assert(!std::is_destructible_v<SwfPlayerSink> && !std::has_virtual_destructor_v<SwfPlayerSink>);
