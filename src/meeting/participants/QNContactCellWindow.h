#pragma once
// What a participant row asks of the main meeting window around it: whether
// one region fills the window in view full screen (the row's action messages
// stay silent then), the video region's broadcast videos (the four-video
// limit) and the number of participants the list holds (the wheel's
// re-evaluation limit). The default reads the main window's content view
// through the event dispatch; tests put their own answers in place.
// Main thread.

#include <QtGlobal>

class QNContactCellWindow {
public:
    virtual ~QNContactCellWindow() = default;

    // View full screen of the multi-view area (1) or the video panel (2).
    virtual bool isRegionInViewFullScreen();
    virtual bool hasVideoItem(qint64 userID);
    virtual int videoItemCount();
    // The participants the list of the window's panel holds; -1 without one.
    virtual qint64 listedParticipantCount();

    static QNContactCellWindow& current();
    // Null restores the default; tests only.
    static void setForTests(QNContactCellWindow* window);
};
