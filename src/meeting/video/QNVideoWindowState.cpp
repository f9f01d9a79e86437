#include "meeting/video/QNVideoWindowState.h"

#include "meeting/window/QNMeetingWindowView2.h"

namespace {

std::function<QNVideoWindowState()>& reader() {
    static std::function<QNVideoWindowState()> r;
    return r;
}

}  // namespace

QNVideoWindowState QNVideoWindowState::current(const QWidget* from) {
    if (reader()) return reader()();
    QNVideoWindowState state;
    const QNMeetingWindowView2* view = nullptr;
    for (const QWidget* w = from; w && !view; w = w->parentWidget()) view = qobject_cast<const QNMeetingWindowView2*>(w);
    if (!view) return state;
    state.hasWindow = true;
    state.canDisplayVideo = view->isCanDisplayVideoState();
    state.fullScreenViewMode = view->isFullScreenViewMode();
    state.fullScreenState = view->theFullScreenState();
    state.inFullScreenMode = view->window() && view->window()->isFullScreen();
    return state;
}

void QNVideoWindowState::setReaderForTests(std::function<QNVideoWindowState()> r) { reader() = std::move(r); }
