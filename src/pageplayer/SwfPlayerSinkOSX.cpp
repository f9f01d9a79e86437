/*
 * Passes each player event on to the delegate that the manager holds when the event arrives. As
 * the delegate is looked up per event and not stored here, it can be changed or cleared without
 * giving the player a new sink.
 */
#include "SwfPlayerSinkOSX.h"

#include "SwfPlayerDelegate.h"
#include "SwfPlayerManager.h"

void SwfPlayerSinkOSX::OnBeginDraw(SwfPlayerBase*) {
    if (SwfPlayerDelegate* d = m_manager->swfPlayerDel()) d->OnBeginDraw();
}

void SwfPlayerSinkOSX::OnEndDraw(SwfPlayerBase*) {
    if (SwfPlayerDelegate* d = m_manager->swfPlayerDel()) d->OnEndDraw();
}

void SwfPlayerSinkOSX::OnSetTimer(SwfPlayerBase*) {
    if (SwfPlayerDelegate* d = m_manager->swfPlayerDel()) d->OnSetTimer();
}

void SwfPlayerSinkOSX::OnKillTimer(SwfPlayerBase*) {
    if (SwfPlayerDelegate* d = m_manager->swfPlayerDel()) d->OnKillTimer();
}

void SwfPlayerSinkOSX::NeedDraw(SwfPlayerBase*) {
    if (SwfPlayerDelegate* d = m_manager->swfPlayerDel()) d->NeedDraw();
}

void SwfPlayerSinkOSX::OnOpenComplete(SwfPlayerBase*, int pageId) {
    if (SwfPlayerDelegate* d = m_manager->swfPlayerDel()) d->OnOpenComplete(pageId);
}
