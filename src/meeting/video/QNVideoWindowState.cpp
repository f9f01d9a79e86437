/*
 * Copies the window flags out of a pane context into a plain struct, unless an installed reader
 * answers instead.
 */
#include "meeting/video/QNVideoWindowState.h"


namespace {

std::function<QNVideoWindowState()>& reader() {
    // Built on first use, so it does not depend on the order in which statics of other files are
    // set up.
    static std::function<QNVideoWindowState()> r;
    return r;
}

}  // namespace

QNVideoWindowState QNVideoWindowState::current(const QNPaneContext& context) {
    if (reader()) return reader()();
    QNVideoWindowState state;
    if (!context.hasWindow()) return state;
    const QNPaneWindowState window = context.windowState();
    state.hasWindow = true;
    state.canDisplayVideo = window.canDisplayVideo;
    state.fullScreenViewMode = window.fullScreenViewMode;
    state.fullScreenState = window.fullScreenState;
    state.inFullScreenMode = window.inFullScreenMode;
    return state;
}

void QNVideoWindowState::setReaderForTests(std::function<QNVideoWindowState()> r) { reader() = std::move(r); }
