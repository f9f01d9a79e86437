/*
 * Fetches the meeting view again for each question and keeps no pointer to it, so an answer holds
 * only for the moment it is given. A missing view, video region or participants panel ends the
 * chain early and gives false, 0 or -1.
 */
#include "meeting/participants/QNContactCellWindow.h"

#include "dispatch/QNMeetingDelegate.h"
#include "meeting/participants/QNContactView.h"
#include "meeting/participants/QNMeetingContactView2.h"
#include "meeting/video/QNVideoRegionView.h"
#include "meeting/window/QNMeetingWindowView2.h"

namespace {

// The cast gives null for a view of another class as well as for no view, and each caller tests
// the result.
QNMeetingWindowView2* contentView() {
    return dynamic_cast<QNMeetingWindowView2*>(QNMeetingDelegate::sharedInstance()->meetingView());
}

}  // namespace

bool QNContactCellWindow::isRegionInViewFullScreen() {
    const QNMeetingWindowView2* view = contentView();
    return view && view->isFullScreenViewMode() && (view->theFullScreenState() == 1 || view->theFullScreenState() == 2);
}

bool QNContactCellWindow::hasVideoItem(qint64 userID) {
    const QNMeetingWindowView2* view = contentView();
    return view && view->videoView() && view->videoView()->getVideoItemInfoByItemID(userID) != nullptr;
}

int QNContactCellWindow::videoItemCount() {
    const QNMeetingWindowView2* view = contentView();
    return view && view->videoView() ? int(view->videoView()->videoItemInfos().size()) : 0;
}

qint64 QNContactCellWindow::listedParticipantCount() {
    const QNMeetingWindowView2* view = contentView();
    const QNContactView* list = view && view->contactView() ? view->contactView()->contactView() : nullptr;
    return list ? qint64(list->userList().size()) : -1;
}

