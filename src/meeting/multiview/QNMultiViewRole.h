#pragma once
// What a multi-view area is to the process: the main window's own, which the
// document manager draws into and the title manager knows (the container,
// its title bar's controls, the show mode it starts in), or a spare one
// (the tabbed arrangement's), which takes none of them over from the window.

enum class QNMultiViewRole { Window, Spare };
