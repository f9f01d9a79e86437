// The library's one exported function.

#include "PagePlayer.h"

extern "C" SwfPlayerBase* CreateSwfPlayer() { return new nk::swfview::PagePlayer(); }
