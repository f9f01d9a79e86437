#pragma once
// Whether a compositing manager runs on the display: it owns the
// _NET_WM_CM_S<screen> selection. Only then does a window's transparency
// blend with what lies under it; without one (a plain window manager, Xvfb)
// the X server shows a transparent pixel as black, so windows that would
// draw translucent draw opaque instead. Asked of the X server each time, on
// Qt's own xcb connection; false on other platforms. Main thread.

namespace nk {

bool compositorRuns();

}  // namespace nk
