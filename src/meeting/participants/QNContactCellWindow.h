#pragma once
// What a participant row asks of the main meeting window around it, read
// from the window's content view through the event dispatch (all answers
// are "none" while there is no window): whether one region fills the
// window in view full screen (the row's action messages stay silent then),
// the video region's broadcast videos (the four-video limit) and the
// number of participants the panel's list holds (the wheel's re-evaluation
// limit). Main thread.

#include <QtGlobal>

struct QNContactCellWindow {
    // View full screen of the multi-view area (1) or the video panel (2).
    static bool isRegionInViewFullScreen();
    static bool hasVideoItem(qint64 userID);
    static int videoItemCount();
    // -1 without a panel.
    static qint64 listedParticipantCount();
};
