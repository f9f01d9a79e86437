#pragma once
// What the video region and its tiles read of the main meeting window's
// content view, the QNMeetingWindowView2 they sit in, as its pane context
// tells it: whether video may be displayed, and which region, if any, is in
// view full screen. Outside a main window every answer is no / 0. Tests
// install their own reader. Main thread.

#include "meeting/shared/QNPaneContext.h"

#include <QtGlobal>
#include <functional>

struct QNVideoWindowState {
    bool hasWindow = false;
    // QNMeetingWindowView2::isCanDisplayVideoState.
    bool canDisplayVideo = false;
    // QNMeetingWindowView2::isFullScreenViewMode and theFullScreenState
    // (0 none, 1 the document and media area, 2 the video pane).
    bool fullScreenViewMode = false;
    qint64 fullScreenState = 0;
    // The window itself is full screen.
    bool inFullScreenMode = false;

    // The state of the window `context` stands for.
    static QNVideoWindowState current(const QNPaneContext& context);
    // A null reader restores the main window's.
    static void setReaderForTests(std::function<QNVideoWindowState()> reader);
};
