#pragma once
// One scroll line of the project's scroll views, as Qt's graphics view takes
// it: a twentieth of what the view shows along that direction, and never
// less than a line of text. A wheel notch scrolls the platform's
// wheelScrollLines() of them (3 unless the desktop says otherwise), so a
// notch moves a fixed share of the view at any zoom.

#include <algorithm>

namespace nk::ui {

inline constexpr int kShortestScrollLine = 20;

inline int scrollLineStep(int visibleExtent) { return std::max(kShortestScrollLine, visibleExtent / 20); }

}  // namespace nk::ui
